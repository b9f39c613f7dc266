// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/qt_printers.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace solvano::test {
class LocalHttpServer;
}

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
    // The teletext host and the third quotes address, "/quotes.txt", on `server`.
    static void useRateServer(const solvano::test::LocalHttpServer &server);

    // The rates window's Ok for the address, and what it shows: Edit1..Edit6, then the date.
    static void pressRatesOk(const QString &address);
    static QStringList rateWindowFields();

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
