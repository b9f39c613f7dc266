// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/errorreport.h"

#include <QAbstractButton>

namespace solvano::ui {

// A button's click runs a handler of `context`; whatever the handler throws
// goes to the error box.
template <class Handler>
void connectClick(QAbstractButton *button, QObject *context, Handler handler) {
    QObject::connect(button, &QAbstractButton::clicked, context, [handler] { guarded(handler); });
}

} // namespace solvano::ui
