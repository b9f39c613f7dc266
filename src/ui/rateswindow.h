// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/currencies/currency.h"
#include "core/documents/ratereaders.h"
#include "core/updates/rateupdater.h"

#include "ui/secondarywindow.h"

#include <array>
#include <exception>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace solvano {
class Model;
class SettingsStore;
} // namespace solvano

namespace solvano::ui {

// The rates window: the six editable euro rates, the source address and the
// day of the rates. Ok updates them from the address; Next keeps them.
class RatesWindow : public SecondaryWindow {
    Q_OBJECT
    Q_DISABLE_COPY(RatesWindow)
public:
    // Opens to the right of `configurationWindow`. An ECB document's days go
    // to the store of past rates at `historyPath` (none when empty).
    RatesWindow(Model &model, SettingsStore &store, QWidget *configurationWindow,
                QString historyPath = {});

    QLabel *headingLabel = nullptr;
    std::array<QLabel *, 6> rateLabels{}; // "Euro - Dollar" .. "Euro - Norvegian Crown"
    std::array<QLineEdit *, 6>
        rateEdits{}; // USD, GBP, JPY, COP, CHF, NOK: the fields' order in the currency table
    QPushButton *okButton = nullptr;
    QLabel *addressCaption = nullptr;
    QLineEdit *addressEdit = nullptr;
    QLabel *dateCaption = nullptr;
    QLabel *rateDateLabel = nullptr;
    QRadioButton *compactModeButton = nullptr;
    QPushButton *nextButton = nullptr;
    RateUpdater *updater = nullptr; // Ok's download and read

    QLineEdit *rateEdit(const Currency &currency) const {
        return rateEdits.at(std::size_t(currency.field.number - 1));
    }
    void placeOnShow() override;
    // Ok's download or the read of what it brought is running.
    bool isUpdating() const { return updater->isBusy(); }

signals:
    void updateRequested(); // Ok: the automatic refresh gives way
    void updateFinished();  // Ok's download ended, applied or failed
    void compactModeRequested();
    void ratesKept(); // Next saved them, with the pair's factor

private:
    void createControls();
    void createConnections();
    void showRates();
    void startUpdate();
    void finishUpdate(RateUpdater::Result result);
    void keepRates();

    Model &model_;
    SettingsStore &store_;
    QWidget *configurationWindow_;
    QString historyPath_;
};

} // namespace solvano::ui
