// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/qttexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace solvano::ui {
namespace {

const char *qtTranslationFile(Language language) {
    switch (language) {
    case Language::Italian:
        return "qtbase_it";
    case Language::French:
        return "qtbase_fr";
    case Language::Spanish:
        return "qtbase_es";
    case Language::English:
        break;
    }
    return nullptr;
}

} // namespace

void speakQtTextsIn(Language language) {
    // Qt's texts are the application's, not a window's: one translator for
    // the whole run, owned by the application.
    static Language current = Language::English;
    static QTranslator *translator = nullptr;
    if (language == current)
        return;
    current = language;
    if (translator)
        QCoreApplication::removeTranslator(translator);
    const char *file = qtTranslationFile(language);
    if (!file)
        return;
    if (!translator)
        translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QLatin1String(file), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
}

} // namespace solvano::ui
