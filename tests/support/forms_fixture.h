#pragma once

#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A fresh set of the four windows per test, on a system with the given
// decimal separator, with a temporary registry file and the error box
// replaced by a recorder. Nothing is shown until start().
class FormsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void useSeparator(QChar separator);
    void useSystemLocale(const QString &localeId);
    void start(); // shows the main window: the settings load runs

    static QString stored(const QString &name); // a value of the settings key
    static void store(const QString &name, const QString &value);

    QTemporaryDir folder_;
    QStringList errors_;
};

// The same tests on a decimal-comma and a decimal-dot system.
class FormsOnBothSystems : public FormsTest, public ::testing::WithParamInterface<QChar> {
protected:
    void SetUp() override;
    QChar sep() const { return GetParam(); }
    // "1,5" on a comma system, "1.5" on a dot system.
    QString local(QString text) const;
};

void processEvents();

// Readable QStrings in test failures.
inline void PrintTo(const QString &text, std::ostream *out) {
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QSize &size, std::ostream *out) {
    *out << size.width() << 'x' << size.height();
}
inline void PrintTo(const QPoint &point, std::ostream *out) {
    *out << '(' << point.x() << ", " << point.y() << ')';
}
inline void PrintTo(const QRect &rect, std::ostream *out) {
    *out << rect.width() << 'x' << rect.height() << " at (" << rect.x() << ", " << rect.y() << ')';
}
