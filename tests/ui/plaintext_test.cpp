// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/forms_fixture.h"
#include "support/local_http_server.h"

#include "ui/configurationwindow.h"
#include "ui/controls.h"
#include "ui/errorbox.h"
#include "ui/helpwindow.h"
#include "ui/mainwindow.h"
#include "ui/rateswindow.h"
#include "ui/windows.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>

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

} // namespace
