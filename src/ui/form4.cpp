// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/form4.h"

#include "core/sources.h"
#include "platform/errorreport.h"
#include "platform/httpclient.h"
#include "platform/registry.h"
#include "ui/addresslist.h"
#include "ui/controls.h"
#include "ui/form1.h"
#include "ui/form2.h"
#include "ui/globals.h"
#include "ui/handlers.h"
#include "ui/linestorewidget.h"
#include "ui/ratefields.h"
#include "ui/secondarywindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace solvano;
using namespace solvano::ui;

// Holds the six euro rates, the source address and the update date as texts in controls, and hands
// them on without parsing them. Other code reaches a rate by its index through rateField;
// rateTexts collects the six for computing a factor, and savedRateValues pairs them, the address
// and the date with their settings names. The Next button writes these pairs to the registry,
// switches to compact mode if asked, and closes the window. Controls are created before the
// connections that use them.
TForm4::TForm4() : SecondaryWindow(QRect(294, 229, 397, 207)) {
    setObjectName(QStringLiteral("Form4"));
    createControls();
    createConnections();
}

void TForm4::createControls() {
    auto edit = [this](const char *name, QRect geometry, const QString &text) {
        auto *control = place<QLineEdit>(this, name, geometry);
        control->setText(text);
        return control;
    };

    Label7 = place<QLabel>(this, "Label7", {16, 8, 122, 16});
    Label7->setFont(designFont("MS Sans Serif", 10, true));
    setCaption(Label7, QStringLiteral("Tassi di Cambio :"));
    Label1 = placeLabel(this, "Label1", {16, 40, 58, 13}, "Euro - Dollar");
    Label2 = placeLabel(this, "Label2", {16, 64, 62, 13}, "Euro - Pound");
    Label3 = placeLabel(this, "Label3", {16, 88, 50, 13}, "Euro - Yen");
    Label4 = placeLabel(this, "Label4", {16, 112, 107, 13}, "Euro - Colombian Peso");
    Label5 = placeLabel(this, "Label5", {16, 136, 88, 13}, "Euro - Swiss Franc");
    Label6 = placeLabel(this, "Label6", {16, 160, 113, 13}, "Euro - Norvegian Crown");
    Edit1 = edit("Edit1", {144, 32, 65, 21}, QStringLiteral("1,16675"));
    Edit2 = edit("Edit2", {144, 56, 65, 21}, QStringLiteral("0,705455"));
    Edit3 = edit("Edit3", {144, 80, 65, 21}, QStringLiteral("132,800"));
    Edit4 = edit("Edit4", {144, 104, 65, 21}, QStringLiteral("2000,00"));
    Edit5 = edit("Edit5", {144, 128, 65, 21}, QStringLiteral("1,60778"));
    Edit6 = edit("Edit6", {144, 152, 65, 21}, QStringLiteral("8,87140"));
    Button1 = place<QPushButton>(this, "Button1", {360, 24, 33, 25});
    Button1->setText(QStringLiteral("Ok"));
    Label8 = placeLabel(this, "Label8", {216, 32, 104, 13}, "Aggiorna via Internet :");
    // The field starts with one address from the rate sources and is then offered the known ones.
    Edit7 = edit("Edit7", {216, 56, 177, 21}, rateSources().teletextAddress());
    offerAddresses(Edit7, rateSources().knownAddresses());
    Label9 = placeLabel(this, "Label9", {216, 88, 108, 13}, "Ultimo aggiornamento :");
    Label10 = place<QLabel>(this, "Label10", {328, 88, 65, 13});
    Label10->setProperty("fixedSize", true);
    // The date starts a few pixels into its label, clear of the design-time
    // caption of Label9, which in the mapped font reaches 2 px past 328.
    Label10->setIndent(4);
    setCaption(Label10, QStringLiteral("05.01.1999"));
    // Alone in its window, so alone in its group: a click checks it for good.
    RadioButton1 = place<QRadioButton>(this, "RadioButton1", {216, 120, 153, 17});
    RadioButton1->setText(QStringLiteral("Accesso veloce"));
    Button2 = place<QPushButton>(this, "Button2", {320, 176, 73, 25});
    Button2->setText(QStringLiteral("Avanti  >"));
    Memo1 = new LineStoreWidget(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(16, 184, 265, 33);
    HttpCli1 = new HttpClient(this);
    HttpCli1->setObjectName(QStringLiteral("HttpCli1"));

    QWidget *tabOrder[] = {Edit1, Edit2,   Edit3, Edit4,   Edit5,
                           Edit6, Button1, Edit7, Button2, RadioButton1};
    // Each call links a control to the one before it, so the loop starts at 1 and the ten controls
    // take nine calls. The order is that of the array, not of the positions: Button2 comes before
    // RadioButton1.
    for (std::size_t i = 1; i < std::size(tabOrder); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
}

void TForm4::createConnections() {
    connectClick(Button1, this, &TForm4::Button1Click);
    connectClick(Button2, this, &TForm4::Button2Click);
}

// The index must lie between 0 and kRateFieldCount - 1, as it is not checked. Index 3, for
// example, gives Edit4, the Colombian peso. The order has to match the rows of kRateFields,
// because callers use one index for both.
QLineEdit *TForm4::rateField(int index) const {
    QLineEdit *const fields[] = {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6};
    // Stops the build when the number of rates changes but this list does not.
    static_assert(std::size(fields) == kRateFieldCount);
    return fields[index];
}

// Returns the texts exactly as they stand in the fields, readable as numbers or not. The
// configuration window replaces unreadable ones before it calls this.
EditableRateTexts TForm4::rateTexts() const {
    EditableRateTexts texts;
    static_assert(std::tuple_size_v<EditableRateTexts> == kRateFieldCount);
    for (int i = 0; i < kRateFieldCount; ++i)
        texts[i] = rateField(i)->text();
    return texts;
}

QList<QPair<QString, QString>> TForm4::savedRateValues() const {
    QList<QPair<QString, QString>> values;
    // Field i is saved under the name in row i, so reordering only one of the two lists would
    // store a rate under another currency's name.
    for (int i = 0; i < kRateFieldCount; ++i)
        values.append({kRateFields[i].settingsValue, rateField(i)->text()});
    values.append({settings::kSourceAddress, Edit7->text()});
    values.append({settings::kUpdateDate, Label10->text()});
    return values;
}

// To the right of the configuration window.
void TForm4::FormShow() {
    // Read anew at each call, so the window follows wherever the configuration window has been
    // moved. Form2 must exist by then. If its outer rectangle starts at (62, 227) and is 271 wide,
    // this window goes to (333, 227).
    const QRect configuration = outerGeometry(Form2);
    moveOuter(this, QPoint(configuration.left() + configuration.width(), configuration.top()));
}

// Next: keep the eight values in one save, then on request switch to
// compact mode.
void TForm4::Button2Click() {
    {
        // The block ends the registry object's life before compact mode is entered and the window
        // closes.
        Registry registry;
        registry.setRootKey(RootKey::LocalMachine);
        // The key is created if it is missing, unlike in the configuration window's save, which
        // opens an existing key only.
        registry.openKey(settings::kSetupKey, true);
        registry.writeStrings(savedRateValues());
    }
    // Tested after the save, so the current rates are already written when the main window
    // switches.
    if (RadioButton1->isChecked())
        Form1->enterCompactModeFromRates();
    // Closes the window whether or not compact mode was chosen.
    close();
}
