// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/rateswindow.h"

#include "core/currencies/ratebook.h"
#include "core/currencies/sources.h"
#include "core/settings/model.h"
#include "core/settings/settingsrestore.h"
#include "core/settings/settingsstore.h"
#include "platform/httpclient.h"
#include "ui/addresslist.h"
#include "ui/controls.h"
#include "ui/handlers.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace solvano::ui {

RatesWindow::RatesWindow(Model &model, SettingsStore &store, QWidget *configurationWindow,
                         QString historyPath)
    : SecondaryWindow(QRect(294, 229, 397, 207)), model_(model), store_(store),
      configurationWindow_(configurationWindow), historyPath_(std::move(historyPath)) {
    setObjectName(QStringLiteral("Form4"));
    createControls();
    createConnections();
    showRates();
}

void RatesWindow::createControls() {
    auto edit = [this](const char *name, QRect geometry) {
        return place<QLineEdit>(this, name, geometry);
    };

    headingLabel = place<QLabel>(this, "Label7", {16, 8, 122, 16});
    headingLabel->setFont(designFont("MS Sans Serif", 10, true));
    setCaption(headingLabel, QStringLiteral("Tassi di Cambio :"));
    rateLabels = {placeLabel(this, "Label1", {16, 40, 58, 13}, "Euro - Dollar"),
                  placeLabel(this, "Label2", {16, 64, 62, 13}, "Euro - Pound"),
                  placeLabel(this, "Label3", {16, 88, 50, 13}, "Euro - Yen"),
                  placeLabel(this, "Label4", {16, 112, 107, 13}, "Euro - Colombian Peso"),
                  placeLabel(this, "Label5", {16, 136, 88, 13}, "Euro - Swiss Franc"),
                  placeLabel(this, "Label6", {16, 160, 113, 13}, "Euro - Norvegian Crown")};
    rateEdits = {edit("Edit1", {144, 32, 65, 21}),  edit("Edit2", {144, 56, 65, 21}),
                 edit("Edit3", {144, 80, 65, 21}),  edit("Edit4", {144, 104, 65, 21}),
                 edit("Edit5", {144, 128, 65, 21}), edit("Edit6", {144, 152, 65, 21})};
    okButton = place<QPushButton>(this, "Button1", {360, 24, 33, 25});
    okButton->setText(QStringLiteral("Ok"));
    addressCaption = placeLabel(this, "Label8", {216, 32, 104, 13}, "Aggiorna via Internet :");
    addressEdit = edit("Edit7", {216, 56, 177, 21});
    offerAddresses(addressEdit, rateSources().knownAddresses());
    dateCaption = placeLabel(this, "Label9", {216, 88, 108, 13}, "Ultimo aggiornamento :");
    rateDateLabel = place<QLabel>(this, "Label10", {328, 88, 65, 13});
    rateDateLabel->setProperty("fixedSize", true);
    // The date starts a few pixels into its label, clear of the design-time
    // caption of Label9, which in the mapped font reaches 2 px past 328.
    rateDateLabel->setIndent(4);
    // Alone in its window, so alone in its group: a click checks it for good.
    compactModeButton = place<QRadioButton>(this, "RadioButton1", {216, 120, 153, 17});
    compactModeButton->setText(QStringLiteral("Accesso veloce"));
    nextButton = place<QPushButton>(this, "Button2", {320, 176, 73, 25});
    nextButton->setText(QStringLiteral("Avanti  >"));
    updater = new RateUpdater(this);
    updater->client().setObjectName(QStringLiteral("HttpCli1"));

    // A label's buddy is named by the label's current text, so the name
    // follows the language; the heading names the window.
    for (std::size_t i = 0; i < rateLabels.size(); ++i)
        rateLabels[i]->setBuddy(rateEdits[i]);
    addressCaption->setBuddy(addressEdit);
    dateCaption->setBuddy(rateDateLabel);
    nameFieldBy(headingLabel, this);

    const auto &[usd, gbp, jpy, cop, chf, nok] = rateEdits;
    setTabOrderOf(
        {usd, gbp, jpy, cop, chf, nok, okButton, addressEdit, nextButton, compactModeButton});
}

void RatesWindow::createConnections() {
    connectClick(okButton, this, [this] { startUpdate(); });
    connectClick(nextButton, this, [this] { keepRates(); });
    // What the user types counts at once (the configuration's Next computes
    // the factor from it); only Next saves it.
    for (const Currency *currency : fieldCurrencies()) {
        connect(rateEdit(*currency), &QLineEdit::textChanged, this,
                [this, code = QString(currency->code)](const QString &text) {
                    model_.setRateText(code, text);
                });
    }
    connect(addressEdit, &QLineEdit::textChanged, &model_, &Model::setAddress);
    connect(&model_, &Model::ratesChanged, this, &RatesWindow::showRates);
}

void RatesWindow::showRates() {
    const Rates &rates = model_.rates();
    for (const Currency *currency : fieldCurrencies()) {
        QLineEdit *field = rateEdit(*currency);
        const QString text = rates.book.text(QString(currency->code));
        if (field->text() != text)
            field->setText(text);
    }
    if (addressEdit->text() != rates.address) {
        addressEdit->setText(rates.address);
        // A long address shows its host, not its end.
        addressEdit->setCursorPosition(0);
    }
    setCaption(rateDateLabel, rates.book.fieldsDay());
}

// To the right of the configuration window.
void RatesWindow::placeOnShow() {
    const QRect configuration = outerGeometry(configurationWindow_);
    moveOuter(this, QPoint(configuration.left() + configuration.width(), configuration.top()));
}

// Ok: the Internet update. Download the document at the address; when it has
// come, read rates and day from it (off the window's thread) if the address
// is a known source. A running automatic refresh gives way first. The
// windows stay live meanwhile.
void RatesWindow::startUpdate() {
    emit updateRequested();
    // Refused before anything changes while another update runs.
    updater->throwIfBusy();
    const QString address = model_.rates().address;
    updater->start(
        address, classifySource(address, rateSources()),
        [this] { return model_.conversion().dotNotation; },
        [this](RateUpdater::Result result) {
            guarded([&] { finishUpdate(std::move(result)); });
            emit updateFinished();
        });
}

// A reader that stops on a bad rate keeps what it read before. An ECB
// document's days go to the store of past rates whatever the rates window
// keeps; a failure there shows only in the factor's tooltip.
void RatesWindow::finishUpdate(RateUpdater::Result result) {
    model_.applyDocument(result.document);
    updater->keepDays(result, historyPath_,
                      [this](std::exception_ptr failure) { model_.setDaysFailure(failure); });
    if (result.failure)
        std::rethrow_exception(result.failure);
}

// Next: the six rates, the address, the day, the ECB's other rates and the
// factor of the saved pair from them in one save, then on request compact
// mode. A save that fails keeps nothing:
// the saved rates, and so the automatic refresh, stay as they were.
void RatesWindow::keepRates() {
    const RatesSave saved = store_.saveRates(model_.rates());
    model_.setSavedRates(saved.savedRates);
    if (saved.choice)
        restoreChoice(model_, *saved.choice);
    emit ratesKept();
    if (compactModeButton->isChecked())
        emit compactModeRequested();
    close();
}

} // namespace solvano::ui
