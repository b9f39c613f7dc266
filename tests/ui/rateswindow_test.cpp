// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/forms_fixture.h"

#include "platform/registry.h"
#include "ui/form1.h"
#include "ui/form2.h"
#include "ui/form4.h"
#include "ui/globals.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

class RatesNext : public FormsTest {};

TEST_F(RatesNext, SavesTheEightTextsAsTypedAndHides) {
    start();
    Form1->MainMenu->trigger();
    Form2->BitBtn1->click();
    const char *names[] = {"USD", "BTP", "YEN", "PCO", "FSV", "CNO"};
    const char *texts[] = {"1,2", "not a number", "", "2100", "1,5", "9"};
    for (int i = 0; i < 6; ++i)
        Form4->rateField(i)->setText(QString::fromUtf8(texts[i]));
    Form4->Edit7->setText("http://127.0.0.1:9/quotes.txt");
    Form4->Button2->click();

    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(stored(QString::fromLatin1(names[i])), QString::fromUtf8(texts[i])) << names[i];
    EXPECT_EQ(stored("site"), "http://127.0.0.1:9/quotes.txt");
    EXPECT_EQ(stored("Date"), "05.01.1999");
    EXPECT_FALSE(Form4->isVisible());
    EXPECT_TRUE(Form2->isVisible());
    EXPECT_FALSE(Form1->N1->isChecked());
}

TEST_F(RatesNext, AnUnwritableRegistryStopsAtTheFirstValue) {
    // The registry's folder is a plain file: nothing can be created under it.
    const QString blocker = folder_.filePath("blocker");
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    solvano::setRegistryFilePath(blocker + "/registry.reg");

    Form1->MainMenu->trigger();
    Form2->BitBtn1->click();
    Form4->RadioButton1->click();
    Form4->Button2->click();
    ASSERT_EQ(errors_.size(), 1);
    EXPECT_EQ(errors_[0], "Failed to set data for 'USD'");
    EXPECT_TRUE(Form4->isVisible());
    EXPECT_FALSE(Form1->N1->isChecked());
}

} // namespace
