// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/currencies/commandlinetexts.h"
#include "core/currencies/language.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace solvano;

namespace {

// Pins the texts and codes that users meet: the language chosen for a numeric code, window
// captions, and command line sentences. The tests share no state and compare results with
// literals, except that translated sentences are measured against the English sentence of the same
// number. Selecting a language also rewrites the code passed in, so both the result and the
// changed argument are checked. Captions and sentences are then read by row or number together
// with a language.
TEST(LanguageSelection, CodesAndSystemLocaleNumbers) {
    struct Case {
        int code;
        std::optional<Language> language;
        int codeAfter;
    };
    const Case cases[] = {
        {410, Language::Italian, 410}, {1, Language::English, 1},   {2, Language::French, 2},
        {3, Language::Spanish, 3},     {409, Language::English, 1}, {809, Language::English, 1},
        {403, Language::French, 2},    {407, std::nullopt, 407},    {0, std::nullopt, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        // selectLanguage changes its argument, so it needs a copy of the const case: 809 yields
        // English and leaves 1, while 407 yields no language and stays 407.
        int code = c.code;
        EXPECT_EQ(selectLanguage(code), c.language);
        EXPECT_EQ(code, c.codeAfter);
    }
}

TEST(CaptionTable, BlanksAndAccentsArePartOfTheCaptions) {
    // Both names are needed because a control name such as Label1 occurs on several windows. The
    // reference returned points into the table, so captionTable() must hand out rows that outlive
    // this call.
    auto find = [](const char *window, const char *control) -> const CaptionRow & {
        for (const CaptionRow &row : captionTable())
            if (QLatin1String(row.window) == QLatin1String(window) &&
                QLatin1String(row.control) == QLatin1String(control))
                return row;
        throw std::runtime_error("no row");
    };
    EXPECT_EQ(caption(find("Form1", "AOT"), Language::English), "&Always On Top ");
    EXPECT_EQ(caption(find("Form2", "Button2"), Language::French), "Avant  >");
    EXPECT_EQ(caption(find("Form2", "Button2"), Language::Spanish), "Adelante >");
    EXPECT_EQ(caption(find("Form2", "Label1"), Language::Spanish),
              QString::fromUtf8("Configuraciòn"));
    EXPECT_EQ(caption(find("Form4", "Label9"), Language::Spanish),
              QString::fromUtf8("Ultima actualización:"));
    // isNull() tells a missing caption from an empty one, which isEmpty() would not.
    EXPECT_TRUE(caption(find("Form4", "Label2"), Language::French).isNull());
    EXPECT_FALSE(caption(find("Form4", "Label1"), Language::French).isNull());
}

} // namespace

// Every sentence of the command line has every language, with the same
// placeholders as the English one, and each help's lines fit a terminal of
// 80 columns.
TEST(CommandLineTexts, EveryLanguageWithTheSamePlaceholders) {
    using solvano::CommandLineText;
    const QRegularExpression placeholder(QStringLiteral("%[1-9]"));
    // Sorting and removing duplicates lets a translation reorder or repeat its placeholders: "%2
    // %1 %2" and "%1 %2" both give {"%1", "%2"}.
    auto placeholders = [&](const QString &text) {
        QStringList found;
        for (const QRegularExpressionMatch &match : placeholder.globalMatch(text))
            found << match.captured();
        found.sort();
        found.removeDuplicates();
        return found;
    };
    // Walks the enumerators by number, so they must run from 0 without gaps, and one placed after
    // StrangeBusOwner would not be visited.
    for (int each = 0; each <= int(CommandLineText::StrangeBusOwner); ++each) {
        const auto text = CommandLineText(each);
        const QString english = commandLineText(text, Language::English);
        for (Language language : kLanguages) {
            SCOPED_TRACE(each);
            SCOPED_TRACE(int(language));
            const QString translated = commandLineText(text, language);
            ASSERT_FALSE(translated.isEmpty());
            EXPECT_EQ(placeholders(translated), placeholders(english));
            // The width check goes by enumerator order: a help text numbered after ShowHelp would
            // escape it.
            if (text <= CommandLineText::ShowHelp) {
                for (const QString &line : translated.split(u'\n'))
                    EXPECT_LE(line.size(), 80) << line.toStdString();
            }
        }
    }
    EXPECT_EQ(commandLineText(CommandLineText::BatchLine, std::nullopt), "line %1: %2");
}
