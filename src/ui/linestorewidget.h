// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/linestore.h"

#include <QWidget>

namespace solvano::ui {

// The rates window's invisible line store: where a downloaded document is
// held, line by line, for the readers.
class LineStoreWidget : public QWidget {
    Q_OBJECT
public:
    explicit LineStoreWidget(QWidget *parent) : QWidget(parent) { hide(); }

    LineStore &lines() { return lines_; }
    const LineStore &lines() const { return lines_; }

private:
    LineStore lines_;
};

} // namespace solvano::ui
