// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/documentreader.h"
#include "core/ratereaders.h"
#include "platform/downloadbuffer.h"

#include "ui/secondarywindow.h"

#include <array>
#include <exception>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace solvano {
class HttpClient;
class Model;
class SettingsStore;
} // namespace solvano

namespace solvano::ui {

class LineStoreWidget;

// The rates window: the six editable euro rates, the source address and the
// day of the rates. Ok updates them from the address; Next keeps them.
class RatesWindow : public SecondaryWindow {
    Q_OBJECT
    Q_DISABLE_COPY(RatesWindow)
public:
    // Opens to the right of `configurationWindow`.
    RatesWindow(Model &model, SettingsStore &store, QWidget *configurationWindow);
    ~RatesWindow() override;

    QLabel *headingLabel = nullptr;
    std::array<QLabel *, 6> rateLabels{};   // "Euro - Dollar" .. "Euro - Norvegian Crown"
    std::array<QLineEdit *, 6> rateEdits{}; // dollar, pound, yen, peso, franc, crown
    QPushButton *okButton = nullptr;
    QLabel *addressCaption = nullptr;
    QLineEdit *addressEdit = nullptr;
    QLabel *dateCaption = nullptr;
    QLabel *rateDateLabel = nullptr;
    QRadioButton *compactModeButton = nullptr;
    QPushButton *nextButton = nullptr;
    LineStoreWidget *lineStore = nullptr;
    HttpClient *httpClient = nullptr;

    QLineEdit *rateEdit(RateField field) const { return rateEdits[static_cast<int>(field)]; }
    void placeOnShow() override;
    // Ok's download or the read of what it brought is running.
    bool isUpdating() const { return reader_.isBusy() || httpClientBusy(); }

signals:
    void updateRequested(); // Ok: the automatic refresh gives way
    void updateFinished();  // Ok's download ended, applied or failed
    void compactModeRequested();

private:
    bool httpClientBusy() const;
    void createControls();
    void createConnections();
    void showRates();
    void startUpdate();
    void downloaded(const QString &address, std::exception_ptr failure);
    void finishUpdate(DocumentReader::Result result);
    void keepRates();

    Model &model_;
    SettingsStore &store_;
    QWidget *configurationWindow_;
    DownloadBuffer buffer_; // Ok's download, read into the line store when it ends
    DocumentReader reader_;
};

} // namespace solvano::ui
