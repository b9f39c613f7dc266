#pragma once

#include "core/linesplit.h"

#include <QByteArray>
#include <QByteArrayView>
#include <vector>

// A downloaded document held as lines of bytes (one byte, one Latin-1
// character). The text is kept once; lines are spans into it.
namespace solvano {

class LineStore {
public:
    void clear();

    // Splits at CR, LF or CR LF; a NUL cuts its line; no empty line after a
    // final break; an empty document adds no line.
    void append(QByteArray document);

    int count() const;
    QByteArray line(int index) const;                // empty beyond the last
    void setLine(int index, const QByteArray &text); // ignored beyond the last

    // The same bytes as line() without a copy; valid until the store changes.
    QByteArrayView lineView(int index) const;

private:
    // QByteArray's heap data does not move when the array object does, so
    // the spans may point into these while the vectors grow.
    std::vector<QByteArray> documents_;
    std::vector<QByteArray> rewritten_;
    std::vector<LineSpan> spans_;
};

} // namespace solvano
