#include "core/language.h"
#include "ui/controls.h"
#include "ui/form1.h"
#include "ui/form2.h"
#include "ui/form4.h"
#include "ui/globals.h"

#include <QRadioButton>

using namespace solvano;

namespace {

QObject *windowNamed(const char *name) {
    const QLatin1String window(name);
    if (window == QLatin1String("Form1"))
        return Form1;
    if (window == QLatin1String("Form2"))
        return Form2;
    return Form4;
}

} // namespace

// Writes the captions of the current language and checks its radio button in
// the configuration window. An unknown code changes nothing.
void TForm1::applyLanguage() {
    const std::optional<Language> language = selectLanguage(languageCode);
    if (!language)
        return;
    QRadioButton *buttons[] = {Form2->RadioButton1, Form2->RadioButton2, Form2->RadioButton3,
                               Form2->RadioButton4};
    buttons[static_cast<int>(*language)]->setChecked(true);
    for (const CaptionRow &row : captionTable()) {
        const QString text = caption(row, *language);
        if (text.isNull())
            continue;
        QObject *window = windowNamed(row.window);
        if (QObject *control = window->findChild<QObject *>(QLatin1String(row.control)))
            ui::setCaption(control, text);
    }
}
