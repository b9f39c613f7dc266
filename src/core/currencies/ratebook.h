// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/currencies/currency.h"

#include <QChar>
#include <QDate>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <optional>

// The rates that change, in one shape whatever their source, and the factor
// of a pair read from them.
namespace solvano {

// A currency's euro rate: units per euro as its source wrote it, and the day
// it is of.
struct BookRate {
    // System: in the system's notation, as a rate field shows it (typed, or
    // put there by a document). Dot and Comma: with that decimal mark,
    // whatever the system's: as the ECB writes it, or as the settings file
    // holds it.
    enum class Notation { System, Dot, Comma };
    QString text;
    QDate day; // invalid when its source wrote no day this program reads
    Notation notation = Notation::Dot;
    // The program's own start value, or its default in place of a rate that
    // does not read: no source's rate.
    bool startValue = false;
    bool operator==(const BookRate &) const = default;
};

// The decimal mark the rate is written with.
QChar decimalMarkOf(const BookRate &rate, QChar decimalSeparator);
// Units per euro, held as a 48-bit real. Throws ConvertError for a text that
// is no number in its notation.
long double perEuro(const BookRate &rate, QChar decimalSeparator);
// A rate field's text as the settings file holds it: with the decimal mark
// it holds, a dot or a comma, whatever this system writes; an integer, or a
// text with both marks, in the saved notation (a comma when none is saved,
// as the program writes before any is chosen).
BookRate::Notation savedNotation(const QString &text, bool dotNotationSaved);

// The rates by ISO code: those of the six rate fields and the ECB's others.
// The six share their source's day, kept as the source wrote it since the
// rates window shows it and the settings keep it unchanged; each of the
// others has a day of its own. Fixed rates are the currency table's.
class RateBook {
public:
    // The six fields' start texts, of their start day, with the system's
    // decimal mark.
    static RateBook atStart(QChar decimalSeparator);

    // None for a currency the book holds no rate of.
    std::optional<BookRate> rate(const QString &code) const;
    // The text alone; empty for none.
    QString text(const QString &code) const;
    bool contains(const QString &code) const { return rates_.contains(code); }
    // Every rate, by ISO code.
    const QMap<QString, BookRate> &rates() const { return rates_; }

    // A rate field's text, of the six's day: typed or from a document, in
    // the system's notation; restored, in the one it was saved in.
    void setFieldText(const QString &code, const QString &text,
                      BookRate::Notation notation = BookRate::Notation::System);
    // In place of a rate field's text that does not read: its default, a
    // start value, with a dot.
    void setFieldDefault(const QString &code);
    // The rate field's text reads as a number in its notation, and as one a
    // currency can have: positive and within the bounds of a rate.
    bool readsWell(const QString &code, QChar decimalSeparator) const;
    // A rate as it stands, of whatever currency.
    void put(const QString &code, const BookRate &rate) { rates_.insert(code, rate); }
    // The six's texts, from another book; none when it holds none.
    void setFieldTextsOf(const RateBook &other);
    // The six's day as its source wrote it, a DD.MM.YYYY text or any other.
    const QString &fieldsDay() const { return fieldsDay_; }
    void setFieldsDay(const QString &written);
    // A rate's day as the rates window and the tips show it: the six's as
    // their source wrote it, any other's DD.MM.YYYY.
    QString shownDay(const QString &code) const;
    // A rate's text in the system's notation, white space around it aside;
    // empty for none. A field's text shows as it stands.
    QString shownText(const QString &code, QChar decimalSeparator) const;
    // A rate of a currency without a field, with a dot, of its own day.
    void setOtherRate(const QString &code, const QString &text, QDate day);
    // Those rates alone, by ISO code.
    QMap<QString, BookRate> otherRates() const;
    // Holds the six's texts: false only for settings that saved none.
    bool hasFields() const;
    // This book with the program's start values for what it lacks: the six
    // fields' texts and their day.
    RateBook orStart(QChar decimalSeparator) const;
    // As every face converts today: orStart(), with a default (a start value
    // too) in place of a field's text that does not read well.
    RateBook forConversion(QChar decimalSeparator) const;

    // A document's rates by ISO code and its day as it wrote it: the six's
    // go in the fields, the others (an ECB document's) of the document's
    // day, and only when it is a DD.MM.YYYY day. A rate the document lacks
    // stays as it was.
    void takeDocument(const QList<QPair<QString, QString>> &rates,
                      const std::optional<QString> &writtenDay);

    bool operator==(const RateBook &) const = default;

private:
    QMap<QString, BookRate> rates_;
    QString fieldsDay_;
    QDate fieldsDate_; // fieldsDay_ read as a DD.MM.YYYY day
};

struct RateSources;

// Where a rate that changes came from, by the book's address and whether the
// user typed in the book since a document or the settings filled it: an ECB
// currency's is the ECB's; a rate field's is the address's, typed counting
// as another address; the peso's, which the ECB does not publish, is the
// user's own under the ECB's address. The tip and the command line both
// tell it from here.
enum class FloatingOrigin { Ecb, OtherOrTyped, OwnRate };
FloatingOrigin floatingOrigin(const Currency &currency, const QString &address, bool typed,
                              const RateSources &sources);

// Which rates a factor reads. The configuration's Next reads all six
// whichever currencies are chosen, so any unreadable one fails it; the
// automatic refresh, the settings load and the command line read only
// those of the pair.
enum class RatesRead { AllSix, PairOnly };

// The first currency of the pair whose rate comes from the ECB and that has
// none in the book yet.
std::optional<Currency> firstWithoutRate(const QString &primary, const QString &secondary,
                                         const RateBook &book);

// Units of `primary` per unit of `secondary` from the book, by pairFactor:
// the factor of the configuration's Next, the automatic refresh, the
// restore and the command line. A name outside the table matches nothing:
// an unknown primary gives 0, an unknown secondary leaves the primary's
// rate. Throws ConvertError on the first rate text read that is not a
// number, MissingRateError for an ECB currency with no rate.
QString factorFromBook(const QString &primary, const QString &secondary, const RateBook &book,
                       QChar decimalSeparator, RatesRead read = RatesRead::AllSix);

} // namespace solvano
