// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/forms_fixture.h"
#include "support/local_http_server.h"

#include "core/currencies/currency.h"
#include "core/currencies/language.h"
#include "ui/configurationwindow.h"
#include "ui/controls.h"
#include "ui/errorbox.h"
#include "ui/helpwindow.h"
#include "ui/mainwindow.h"
#include "ui/rateswindow.h"
#include "ui/windows.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>

using solvano::test::HttpResponse;
using solvano::test::LocalHttpServer;

namespace {

// Looks like markup, with a link that must never be followed.
const QString markup = QStringLiteral("<b>05.01.1999</b><a href=\"file:///etc\">x</a>");

class PlainText : public FormsTest {
protected:
    static QByteArray quotesWithDate(const QByteArray &date) {
        return "1,17\n0,70\n132\n2000\n1,6\n8,8\n" + date + "\n";
    }
    LocalHttpServer server_;
};

// Every label of the four windows shows its text as it stands: markup shows
// as typed, as wide as its characters.
TEST_F(PlainText, EveryLabelShowsItsTextAsItStands) {
    start();
    int labels = 0;
    for (const QWidget *form :
         {static_cast<QWidget *>(mainWindow), static_cast<QWidget *>(configWindow),
          static_cast<QWidget *>(helpWindow), static_cast<QWidget *>(ratesWindow)}) {
        for (const QLabel *label : form->findChildren<QLabel *>()) {
            SCOPED_TRACE((form->objectName() + '.' + label->objectName()).toStdString());
            EXPECT_EQ(label->textFormat(), Qt::PlainText);
            ++labels;
        }
    }
    EXPECT_GT(labels, 0);

    solvano::ui::setCaption(mainWindow->primaryLabel, markup);
    EXPECT_EQ(mainWindow->primaryLabel->text(), markup);
    EXPECT_GE(mainWindow->primaryLabel->width(),
              QFontMetrics(mainWindow->primaryLabel->font()).horizontalAdvance(markup));
}

// A date from a quotes file and one restored from the settings file show as
// they stand.
TEST_F(PlainText, DatesFromADocumentAndFromTheSettingsShowAsTheyStand) {
    store("Valuta1", "Euro");
    store("USD", "1,2");
    store("Date", markup);
    start();
    EXPECT_EQ(ratesWindow->rateDateLabel->text(), markup);

    const QString other = QStringLiteral("<i>06.01.1999</i>");
    useRateServer(server_);
    server_.setResponse("/quotes.txt", HttpResponse::ok(quotesWithDate(other.toLatin1())));
    pressRatesOk(server_.url("/quotes.txt"));
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
    EXPECT_EQ(ratesWindow->rateDateLabel->text(), other);
    EXPECT_EQ(ratesWindow->rateDateLabel->textFormat(), Qt::PlainText);
}

// A date line longer than 64 characters is refused whole: the error box
// says why and no field changes.
TEST_F(PlainText, ALongQuotesDateChangesNoField) {
    start();
    useRateServer(server_);
    const QStringList before = rateWindowFields();
    server_.setResponse("/quotes.txt", HttpResponse::ok(quotesWithDate(QByteArray(65, '9'))));
    pressRatesOk(server_.url("/quotes.txt"));
    EXPECT_EQ(errors_, QStringList({"The date in the quotes file is 65 characters long; a date "
                                    "has at most 64"}));
    EXPECT_EQ(rateWindowFields(), before);
}

// The error box shows a server's or a document's text as typed: no markup,
// so no link to follow.
TEST_F(PlainText, TheErrorBoxShowsItsMessageAsItStands) {
    const auto box = solvano::ui::makeErrorBox(markup, nullptr);
    EXPECT_EQ(box->windowTitle(), "Solvano");
    EXPECT_EQ(box->icon(), QMessageBox::Critical);
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    const auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(label->text(), markup);
}

// The program's own sentences show whole: the no-rate box of the longest
// name, in each language, fits its label and the screen at every scale the
// tests run at (1, 1.5 and 2).
TEST_F(PlainText, TheNoRateBoxShowsItsWholeText) {
    const solvano::Currency *longest = nullptr;
    for (const solvano::Currency &currency : solvano::currencies()) {
        if (currency.rate == solvano::Currency::Rate::Ecb &&
            (!longest || currency.name.size() > longest->name.size()))
            longest = &currency;
    }
    ASSERT_NE(longest, nullptr);
    for (const solvano::Language language : solvano::kLanguages) {
        const QString message =
            solvano::missingRateText(QString(longest->name), QString(longest->code), language);
        SCOPED_TRACE(message.toStdString());
        ASSERT_GT(message.size(), 160);
        const auto box = solvano::ui::makeErrorBox(message, nullptr);
        auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), message);
        box->show();
        processEvents();
        EXPECT_GE(label->height(), label->heightForWidth(label->width()));
        EXPECT_LE(box->frameGeometry().width(), QApplication::primaryScreen()->size().width());
        EXPECT_LE(box->frameGeometry().height(), QApplication::primaryScreen()->size().height());
        box->hide();
    }
}

// Text quoted from outside can be one endless run of characters: a run
// without a space is cut to 160 characters, the message to 12 lines, and
// what lies around the cut stays.
TEST_F(PlainText, TheErrorBoxCutsOnlyEndlessRuns) {
    const QString run(1000, QLatin1Char('7'));
    const QString message = QStringLiteral("The ECB document's rate for SEK is out of range: ") +
                            run + QStringLiteral(" and so on");
    const auto box = solvano::ui::makeErrorBox(message, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("The ECB document's rate for SEK is out of range: ") +
                               run.first(159) + QChar(0x2026) + QStringLiteral(" and so on"));

    QStringList lines;
    for (int i = 0; i < 20; ++i)
        lines << QStringLiteral("line %1").arg(i);
    const QStringList shown =
        solvano::ui::makeErrorBox(lines.join('\n'), nullptr)->text().split('\n');
    EXPECT_EQ(shown.size(), 12);
    EXPECT_EQ(shown.last(), QString(QChar(0x2026)));

    // Words without end are cut too, so no box holds more than a normal one;
    // what lies beyond is never looked at.
    EXPECT_LE(solvano::ui::makeErrorBox(QString(1 << 24, QLatin1Char('7')), nullptr)->text().size(),
              160);
    QString words;
    for (int i = 0; i < 10000; ++i)
        words += QStringLiteral("word ");
    EXPECT_LE(solvano::ui::makeErrorBox(words, nullptr)->text().size(), 12 * 160);
}

} // namespace
