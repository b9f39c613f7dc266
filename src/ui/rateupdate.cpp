// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/rateupdate.h"
#include "core/ecbreader.h"
#include "core/ratereaders.h"
#include "core/sources.h"
#include "platform/httpclient.h"
#include "platform/regional.h"
#include "ui/autorefresh.h"
#include "ui/controls.h"
#include "ui/form2.h"
#include "ui/form4.h"
#include "ui/globals.h"
#include "ui/linestorewidget.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

using namespace solvano;

// Ok: the Internet update. Download the document at the address, then read
// rates and date from it when the address is a known source. A running
// automatic refresh gives way first: the user's update runs as ever.
void TForm4::Button1Click() {
    ui::abortAutomaticRefresh();
    downloadIntoLineStore();
    readRates();
}

void TForm4::downloadIntoLineStore() {
    // Refused before anything changes while another download runs.
    HttpCli1->throwIfBusy();
    Memo1->lines().clear();
    // Released when this returns, also when the download fails.
    DownloadBuffer buffer;
    HttpCli1->setUrl(Edit7->text());
    HttpCli1->setProxy(QString());
    HttpCli1->setProxyPort(QStringLiteral("80"));
    HttpCli1->setReceiveBuffer(&buffer);
    HttpCli1->get();
    Memo1->lines().append(buffer.take());
}

RateSink ui::rateWindowSink() {
    return {
        [](RateField field, const QString &text) {
            Form4->rateField(static_cast<int>(field))->setText(text);
        },
        [](const QString &text) { ui::setCaption(Form4->Label10, text); },
    };
}

void TForm4::readRates() {
    const bool dotNotation = Form2->CheckBox1->isChecked();
    const RateSink sink = ui::rateWindowSink();
    switch (classifySource(Edit7->text(), rateSources())) {
    case SourceKind::Teletext: {
        const RegionalSettings &regional = regionalSettings();
        readTeletext(Memo1->lines(), dotNotation, regional.decimalSeparator,
                     today().toString(regional.shortDateFormat), sink);
        break;
    }
    case SourceKind::Quotes:
        readQuotesRewritingStore(Memo1->lines(), dotNotation, sink);
        break;
    case SourceKind::Ecb:
        readEcb(Memo1->lines(), regionalSettings().decimalSeparator, sink);
        break;
    case SourceKind::Other:
        break;
    }
}
