#pragma once

#include <QByteArray>
#include <cstdint>
#include <unordered_map>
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
    QByteArray line(int index) const;                  // empty beyond the last
    void setLine(int index, const QByteArray &text); // ignored beyond the last

private:
    struct Span {
        std::int64_t start;
        std::int64_t length;
    };
    std::vector<QByteArray> documents_;
    std::vector<std::pair<std::uint32_t, Span>> spans_; // document index, span
    std::unordered_map<int, QByteArray> rewritten_;
};

} // namespace solvano
