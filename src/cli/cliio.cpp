// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cliio.h"

#include "core/currencies/amounttext.h"
#include "core/currencies/isoday.h"
#include "platform/clock.h"
#include "platform/numtext.h"

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace solvano::cli {

namespace {

// C0, DEL and C1, the format characters (the bidirectional overrides and
// isolates, zero widths) and the line and paragraph separators.
bool steersTerminal(QChar c) {
    // The test goes by Unicode category, so a tab or a line break counts as a control too and gets
    // written out. Letters, blanks and symbols fall to the default and pass.
    switch (c.category()) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

} // namespace

QString terminalText(const QString &text) {
    // Text with nothing to escape is returned as it is, without building a second string.
    if (std::none_of(text.cbegin(), text.cend(), steersTerminal))
        return text;
    QString shown;
    shown.reserve(text.size() + 16);
    for (QChar c : text) {
        if (!steersTerminal(c))
            shown += c;
        else if (c.unicode() < 0x100)
            shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            shown += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    }
    return shown;
}

void printOut(const QString &line) {
    // The line break is added after terminalText, which would otherwise write it out as \x0a. For
    // the same reason a line break inside the line cannot start a second one.
    const QByteArray text = terminalText(line).toUtf8() + '\n';
    std::fwrite(text.constData(), 1, std::size_t(text.size()), stdout);
}

void printHelp(CommandLineText help) {
    // terminalText is left out because it would turn the line breaks of the help into \x0a. The
    // parameter type admits only the program's own sentences, so no quoted input takes this way.
    const QByteArray text = sentence(help).toUtf8() + '\n';
    std::fwrite(text.constData(), 1, std::size_t(text.size()), stdout);
}

void printError(const QString &line) {
    // Standard output may be buffered while standard error is not. Flushing first keeps the error
    // after the lines printed before it when both go to the same place.
    std::fflush(stdout);
    const QByteArray text = terminalText(line).toUtf8() + '\n';
    std::fwrite(text.constData(), 1, std::size_t(text.size()), stderr);
}

bool outputIsTerminal() {
    return isatty(fileno(stdout)) == 1;
}

QString shownInput(const QString &text, qsizetype limit) {
    // The cut comes before the escaping, so the limit counts characters of the input and the
    // result may be longer: 64 control characters are shown as 256. Text of exactly the limit gets
    // no ellipsis.
    const QString shown = terminalText(text.left(limit));
    return text.size() > limit ? shown + QChar(0x2026) : shown;
}

namespace {

// The language of a saved configuration; none without one.
std::optional<Language> languageOf(const StoredSettings &stored) {
    if (!stored.choice)
        return std::nullopt;
    // A saved code that is not a number counts as no language instead of stopping the command.
    try {
        return languageOfCode(strToInt(stored.choice->languageCode));
    } catch (const ConvertError &) {
        return std::nullopt;
    }
}

} // namespace

std::optional<Language> savedLanguage() {
    // The result is kept for the whole run, a failed load included. Errors are swallowed here
    // because sentence() words the error messages themselves: settings that cannot be read must
    // not keep another failure from being reported.
    static const std::optional<Language> language = [] {
        try {
            return languageOf(SettingsStore().load());
        } catch (const Error &) {
            return std::optional<Language>();
        }
    }();
    return language;
}

QString sentence(CommandLineText text) {
    return commandLineText(text, savedLanguage());
}

Setup readSetup() {
    Setup setup;
    setup.today = today();
    // Unlike savedLanguage(), this lets an error from the load through to the caller. The language
    // comes from the same load, so it matches the settings next to it.
    setup.stored = SettingsStore().load();
    setup.language = languageOf(setup.stored);
    return setup;
}

QStringList takeOperands(QStringList &arguments) {
    const qsizetype end = arguments.indexOf(QStringLiteral("--"));
    if (end < 0)
        return {};
    // The operands are copied before the arguments are cut. The first "--" ends up in neither
    // list, while a later one stays an operand: "5 -- -- x" leaves "5" and gives "-- x". Call this
    // before the other functions that take options, or they would also read the words meant as
    // operands.
    QStringList operands = arguments.mid(end + 1);
    arguments.resize(end);
    return operands;
}

std::optional<QDate> takeDayOption(QStringList &arguments) {
    std::optional<QDate> day;
    QStringList kept;
    // Each day given is checked and the last one wins. The caller's list is replaced only after
    // the loop, so a throw leaves it untouched.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        QString value;
        if (arguments[i] == QLatin1String("--on")) {
            if (i + 1 >= arguments.size())
                throw UsageError(sentence(CommandLineText::DayNeeded));
            // The next argument is taken as the day whatever it looks like, and the index moves
            // past it so that it is not kept as a word.
            value = arguments[++i];
        } else if (arguments[i].startsWith(QLatin1String("--on="))) {
            value = arguments[i].mid(5);
        } else {
            kept << arguments[i];
            continue;
        }
        day = isoDay(value);
        if (!day)
            throw UsageError(sentence(CommandLineText::NotADay).arg(shownInput(value)));
    }
    arguments = kept;
    return day;
}

bool takeFlag(QStringList &arguments, std::initializer_list<const char *> names) {
    bool found = false;
    for (const char *name : names)
        found = arguments.removeAll(QLatin1String(name)) > 0 || found;
    return found;
}

void refuseOptions(const QStringList &arguments, const QString &command) {
    // Run this after the known options are taken out, since it refuses whatever still looks like
    // one. "-5", "-.5", "-,5" and a lone "-" pass; "-x" and "--on" do not.
    for (const QString &argument : arguments) {
        // A negative amount is no option.
        if (argument.size() > 1 && argument[0] == u'-' && !argument[1].isDigit() &&
            argument[1] != u'.' && argument[1] != u',')
            throw UsageError(
                sentence(CommandLineText::UnknownOption).arg(command, shownInput(argument)));
    }
}

} // namespace solvano::cli
