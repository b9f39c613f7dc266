// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/pastdays/seriestext.h"

#include "core/currencies/decimalmark.h"
#include "core/pastdays/dayratetext.h"

#include <array>
#include <cmath>

namespace solvano {
namespace {

using Texts = std::array<const char *, 4>; // by Language

QString pick(const Texts &texts, std::optional<Language> language) {
    // The tables follow the order of Language, Italian first; no language selected reads the
    // English text.
    return QString::fromUtf8(texts[static_cast<std::size_t>(language.value_or(Language::English))]);
}

QString people(QDate day) {
    return dayText(day, DayStyle::People);
}

QString iso(QDate day) {
    return dayText(day, DayStyle::Iso);
}

// The change from the first point to the last, in per cent with two
// decimals and its sign.
QString changeText(const PairSeries &series, QChar separator) {
    // The series must have a point, as front() and back() are undefined on an empty vector;
    // seriesSummary returns earlier in that case.
    const double first = series.points.front().value;
    const double last = series.points.back().value;
    // From 1.25 to 1.40 the change is (1.12 - 1) * 100, written "+12.00" before the mark is set. A
    // first value of 0 gives no change instead of a division by zero.
    double change = first == 0 ? 0 : (last / first - 1) * 100;
    // A change that would round to zero is made exactly zero, so that the text is "0.00" and not
    // "-0.00" or "+0.00".
    if (std::abs(change) < 0.005)
        change = 0;
    QString text = QString::number(change, 'f', 2);
    if (change > 0)
        text.prepend(QLatin1Char('+'));
    return factorForPeople(text, separator);
}

} // namespace

QString factorForPeople(const QString &factorWithDot, QChar separator) {
    return withDecimalMark(factorWithDot, separator);
}

QString seriesTabText(const PairSeries &series) {
    QString text;
    // Room for the usual line, not a limit: "2013-03-22\t1.294800" with its newline takes 20
    // characters, and longer text makes the string grow.
    text.reserve(qsizetype(series.points.size()) * 22);
    for (const SeriesPoint &point : series.points)
        text += iso(point.day) + QLatin1Char('\t') + point.factor + QLatin1Char('\n');
    return text;
}

QString seriesCsvText(const PairSeries &series, const QString &from, const QString &to) {
    // Nothing is quoted, so no field may hold a comma: the days are ISO, the factors have a dot,
    // and `from` and `to` are expected to be codes.
    QString text = QStringLiteral("day,%1 per %2\n").arg(from, to);
    text.reserve(qsizetype(series.points.size()) * 22);
    for (const SeriesPoint &point : series.points)
        text += iso(point.day) + QLatin1Char(',') + point.factor + QLatin1Char('\n');
    return text;
}

QString pointText(const SeriesPoint &point, QChar separator) {
    // Uses `shown`, not `factor`, so a rate against the euro keeps the digits it was published
    // with.
    return people(point.day) + QStringLiteral(": ") + factorForPeople(point.shown, separator);
}

QString seriesSummary(const PairSeries &series, QChar separator, std::optional<Language> language) {
    // Must come first: the code below reads the first and last points and dereferences `lowest`
    // and `highest`, which are unset without points. The range asked is named here, as there are
    // no points to take days from.
    if (series.points.empty())
        return pick({"Nessun tasso per questa coppia dal %1 al %2.",
                     "No rate for this pair from %1 to %2.",
                     "Aucun taux pour cette paire du %1 au %2.",
                     "Ningún tipo para este par del %1 al %2."},
                    language)
            .arg(people(series.first), people(series.last));
    const SeriesPoint &first = series.points.front();
    const SeriesPoint &last = series.points.back();
    // A fixed pair has one rate throughout, so the first point speaks for all and lowest, highest
    // and change are left out.
    if (series.fixed)
        return pick({"Tasso fisso %1 dal %2 al %3.", "Fixed rate %1 from %2 to %3.",
                     "Taux fixe %1 du %2 au %3.", "Tipo fijo %1 del %2 al %3."},
                    language)
            .arg(factorForPeople(first.shown, separator), people(first.day), people(last.day));
    const SeriesPoint &lowest = series.points[*series.lowest];
    const SeriesPoint &highest = series.points[*series.highest];
    // The days are those of the first and last points, which can lie inside the range asked. The
    // last "%" has no digit after it, so arg() leaves it as the per cent sign.
    return pick({"Dal %1 al %2: minimo %3 il %4, massimo %5 il %6, variazione %7 %.",
                 "From %1 to %2: lowest %3 on %4, highest %5 on %6, change %7 %.",
                 "Du %1 au %2 : plus bas %3 le %4, plus haut %5 le %6, variation %7 %.",
                 "Del %1 al %2: mínimo %3 el %4, máximo %5 el %6, variación %7 %."},
                language)
        .arg(people(first.day), people(last.day), factorForPeople(lowest.shown, separator),
             people(lowest.day), factorForPeople(highest.shown, separator), people(highest.day),
             changeText(series, separator));
}

QString fixedMark(std::optional<Language> language) {
    return pick({"fisso", "fixed", "fixe", "fijo"}, language);
}

QString lowestMark(std::optional<Language> language) {
    return pick({"minimo", "lowest", "plus bas", "mínimo"}, language);
}

QString highestMark(std::optional<Language> language) {
    return pick({"massimo", "highest", "plus haut", "máximo"}, language);
}

QString euroDayMark(const QString &code, QDate day, std::optional<Language> language) {
    // Both values go into one arg() call, so a text put in for %1 is not searched again for %2.
    return pick({"%1: euro dal %2", "%1: euro since %2", "%1 : euro depuis le %2",
                 "%1: euro desde el %2"},
                language)
        .arg(code, people(day));
}

} // namespace solvano
