// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/currencies/language.h"
#include "core/currencies/currency.h"
#include "core/currencies/sources.h"
#include "core/settings/model.h"
#include "core/settings/rateorigin.h"
#include "platform/clock.h"
#include "ui/configurationwindow.h"
#include "ui/controls.h"
#include "ui/mainwindow.h"
#include "ui/qttexts.h"
#include "ui/rateswindow.h"
#include "ui/windows.h"

#include <QRadioButton>

namespace solvano::ui {

QObject *Windows::captionTarget(const CaptionRow &row) const {
    const QLatin1StringView window(row.window);
    QObject *form = nullptr;
    if (window == QLatin1StringView("Form1"))
        form = main_.get();
    else if (window == QLatin1StringView("Form2"))
        form = configuration_.get();
    else if (window == QLatin1StringView("Form4"))
        form = rates_.get();
    return form ? form->findChild<QObject *>(QLatin1StringView(row.control)) : nullptr;
}

// Writes the captions of the current language, checks its radio button in
// the configuration window and puts Qt's own texts in that language. An
// unknown code changes no caption; the tooltips on the rate are then in
// English, as the design captions are.
void Windows::applyLanguage() {
    int code = model_.conversion().languageCode;
    const std::optional<Language> language = selectLanguage(code);
    model_.setLanguageCode(code);
    showRateOrigin();
    if (!language)
        return;
    configuration_->languageButton(*language)->setChecked(true);
    speakQtTextsIn(*language);
    for (const CaptionRow &row : captionTable()) {
        const QString text = caption(row, *language);
        if (text.isNull())
            continue;
        if (QObject *control = captionTarget(row))
            setCaption(control, text);
    }
}

// In the language in use, how old the rate behind the conversion is and
// where it came from, and when the last automatic refresh failed.
// The label shows what fits of the factor; the tip then begins with all of it.
void Windows::showRateOrigin() {
    QString tip = rateOriginText(rateOriginOf(model_, currentTime(), rateSources()),
                                 languageOfCode(model_.conversion().languageCode));
    const QString &factor = model_.conversion().factor;
    if (shownFactor(factor) != factor)
        tip = factor + u'\n' + tip;
    main_->showRateOrigin(tip);
}

} // namespace solvano::ui
