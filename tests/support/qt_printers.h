#pragma once

#include <QByteArray>
#include <QString>
#include <ostream>

// Readable Qt texts in GoogleTest failure messages. gtest finds these by
// argument-dependent lookup, so they live in the global namespace like the types.
inline void PrintTo(const QString &text, std::ostream *out) {
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QByteArray &bytes, std::ostream *out) {
    *out << '"' << bytes.toStdString() << '"';
}
