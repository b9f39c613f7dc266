// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/forms_fixture.h"

#include "platform/registry.h"
#include "ui/configurationwindow.h"
#include "ui/mainwindow.h"
#include "ui/rateswindow.h"
#include "ui/windows.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Drives the Next button of the rates window through the real windows and checks what reaches the
// settings. One test types rates, among them an empty one and one that is no number, and reads
// them back unchanged. The other makes every write fail and expects one error, with the window
// still open.
class RatesNext : public FormsTest {};

TEST_F(RatesNext, SavesTheEightTextsAsTypedAndHides) {
    start();
    mainWindow->configureAction->trigger();
    configWindow->advancedButton->click();
    // Names and texts pair up by index with the rate fields, so field 3 holds "2100" and is read
    // back under PCO.
    const char *names[] = {"USD", "BTP", "YEN", "PCO", "FSV", "CNO"};
    const char *texts[] = {"1,2", "not a number", "", "2100", "1,5", "9"};
    for (int i = 0; i < 6; ++i)
        ratesWindow->rateEdits.at(i)->setText(QString::fromUtf8(texts[i]));
    ratesWindow->addressEdit->setText("http://127.0.0.1:9/quotes.txt");
    ratesWindow->nextButton->click();

    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(stored(QString::fromLatin1(names[i])), QString::fromUtf8(texts[i])) << names[i];
    EXPECT_EQ(stored("site"), "http://127.0.0.1:9/quotes.txt");
    // No test step types the date: Next saves the one the window already shows.
    EXPECT_EQ(stored("Date"), "05.01.1999");
    EXPECT_FALSE(ratesWindow->isVisible());
    EXPECT_TRUE(configWindow->isVisible());
    EXPECT_FALSE(mainWindow->compactModeAction->isChecked());
}

TEST_F(RatesNext, AnUnwritableRegistryStopsAtTheFirstValue) {
    // The registry's folder is a plain file: nothing can be created under it.
    const QString blocker = folder_.filePath("blocker");
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    solvano::setRegistryFilePath(blocker + "/registry.reg");

    mainWindow->configureAction->trigger();
    configWindow->advancedButton->click();
    // Pressed so that the last check means something: a failed save must leave the main window's
    // compact mode off.
    ratesWindow->compactModeButton->click();
    ratesWindow->nextButton->click();
    ASSERT_EQ(errors_.size(), 1);
    EXPECT_EQ(errors_[0], "Failed to set data for 'USD': Not a directory");
    EXPECT_TRUE(ratesWindow->isVisible());
    EXPECT_FALSE(mainWindow->compactModeAction->isChecked());
}

} // namespace
