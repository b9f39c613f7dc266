// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/currency.h"

#include "ui/secondarywindow.h"

#include <QList>
#include <QPair>
#include <QString>

class LineStoreWidget;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
namespace solvano {
class HttpClient;
}

// The rates window: the six editable euro rates, the source address and the
// date of the last update. Ok refreshes them from the address; Next keeps them.
class TForm4 : public solvano::ui::SecondaryWindow {
    Q_OBJECT
    Q_DISABLE_COPY(TForm4)
public:
    TForm4();

    QLabel *Label7 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *Label5 = nullptr;
    QLabel *Label6 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QLineEdit *Edit3 = nullptr;
    QLineEdit *Edit4 = nullptr;
    QLineEdit *Edit5 = nullptr;
    QLineEdit *Edit6 = nullptr;
    QPushButton *Button1 = nullptr;
    QLabel *Label8 = nullptr;
    QLineEdit *Edit7 = nullptr;
    QLabel *Label9 = nullptr;
    QLabel *Label10 = nullptr;
    QRadioButton *RadioButton1 = nullptr;
    QPushButton *Button2 = nullptr;
    LineStoreWidget *Memo1 = nullptr;
    solvano::HttpClient *HttpCli1 = nullptr;

    void FormShow() override;
    void Button1Click();
    void Button2Click();

    QLineEdit *rateField(int index) const; // Edit1..Edit6 by index 0..5
    solvano::EditableRateTexts rateTexts() const;
    // What Next saves, in order: "USD" .. "CNO", "site", "Date", as shown.
    QList<QPair<QString, QString>> savedRateValues() const;

private:
    void createControls();
    void createConnections();
    void downloadIntoLineStore();
    void readRates();
};
