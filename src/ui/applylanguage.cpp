// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/applylanguage.h"

#include "core/language.h"
#include "ui/controls.h"
#include "ui/form1.h"
#include "ui/form2.h"
#include "ui/form4.h"
#include "ui/globals.h"
#include "ui/qttexts.h"
#include "ui/rateorigin.h"

#include <QRadioButton>

using namespace solvano;

namespace {

QObject *windowNamed(QLatin1StringView window) {
    if (window == QLatin1StringView("Form1"))
        return Form1;
    if (window == QLatin1StringView("Form2"))
        return Form2;
    if (window == QLatin1StringView("Form4"))
        return Form4;
    return nullptr;
}

} // namespace

QObject *ui::captionTarget(const CaptionRow &row) {
    QObject *window = windowNamed(QLatin1StringView(row.window));
    return window ? window->findChild<QObject *>(QLatin1StringView(row.control)) : nullptr;
}

// Writes the captions of the current language, checks its radio button in
// the configuration window and puts Qt's own texts in that language. An
// unknown code changes no caption; the tooltips on the rate are then in
// English, as the design captions are.
void TForm1::applyLanguage() {
    const std::optional<Language> language = selectLanguage(languageCode);
    ui::updateRateOriginTips();
    if (!language)
        return;
    Form2->languageButton(*language)->setChecked(true);
    ui::speakQtTextsIn(*language);
    for (const CaptionRow &row : captionTable()) {
        const QString text = caption(row, *language);
        if (text.isNull())
            continue;
        if (QObject *control = ui::captionTarget(row))
            ui::setCaption(control, text);
    }
}
