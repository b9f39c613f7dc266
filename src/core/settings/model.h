// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/currencies/currency.h"
#include "core/currencies/ratebook.h"
#include "core/documents/ratereaders.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <exception>
#include <optional>

// The program's state: what the windows show and the settings keep. The
// windows show it and write the user's edits into it; the settings load, the
// two Next buttons, the rates window's Ok and the automatic refresh change
// it. It announces every change.
namespace solvano {

// The book of rates with the address it is updated from.
struct Rates {
    // Restored: as the settings held them. Typed: the user changed one of
    // them by hand (or Next put a default in place of an unreadable one).
    enum class Origin { Restored, Document, Typed };

    // The six fields' from their start (as the program was made, with
    // commas, until the settings load writes them with the system's mark);
    // the ECB's others once a document brings them (one that lacks one
    // leaves it as it was).
    RateBook book = RateBook::atStart(QLatin1Char(','));
    QString address;
    Origin origin = Origin::Restored;
};

// The rates as the settings file holds them, as the last load or save left
// them: without the six fields' before their first save; the address and
// the six's day before it are those the program starts with.
struct SavedRates {
    RateBook book;
    QString address;
};

struct Conversion;

// What the factor in use was computed from.
struct FactorBasis {
    // Fixed: both currencies have a fixed euro rate (or none at all).
    // Unknown: a restored factor that the saved rates do not give.
    enum class Kind { Fixed, Rates, Unknown };
    Kind kind = Kind::Fixed;
    RateBook book; // Rates: the rates it was computed from
    QString address;
    bool typed = false;

    static FactorBasis fromRates(const Rates &rates);
    // The basis of `conversion`'s factor computed from `rates`: Fixed for a
    // pair that uses no floating rate.
    static FactorBasis of(const Conversion &conversion, const Rates &rates);
};

// The choice of the configuration window and the factor it gave.
struct Conversion {
    int languageCode = 1;
    QString primary = QStringLiteral("Italian Liras");
    QString secondary = QStringLiteral("Euro");
    QString factor = QStringLiteral("1936,27");
    FactorBasis basis;
    bool dotNotation = false;
};

// The last automatic update, when it failed.
struct RefreshFailure {
    QDateTime when;
    QString reason;
};

// What a rates document gave: some of the six rates and perhaps a day; an
// ECB document also the rates of currencies without a field, of that day.
struct DocumentRates {
    QList<QPair<QString, QString>> rates; // by ISO code, as the reader wrote them
    std::optional<QString> day;

    RateSink sink(); // a reader writes into this
};

class Model : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(Model)
public:
    Model() = default;

    const Conversion &conversion() const { return conversion_; }
    void setConversion(const Conversion &conversion);
    // The live conversion's dotted copy of the factor: same basis.
    void setFactorText(const QString &factor);
    void setLanguageCode(int code);
    void setDotNotation(bool dot);

    // What the rates window shows: rates typed and not yet saved included.
    const Rates &rates() const { return rates_; }
    // The address and the six's day as the settings file holds them;
    // before the first save, those the program starts with. Only these
    // drive the automatic refresh: an address typed and not kept does not.
    const QString &savedAddress() const { return saved_.address; }
    const QString &savedDay() const { return saved_.book.fieldsDay(); }
    // The saved rates: the shown texts stand in for field texts not saved
    // yet.
    Rates savedRates() const;
    // The rates as the settings file holds them: without the six before
    // their first save.
    const RateBook &savedBook() const { return saved_.book; }
    // Counts every change of the rates, by whatever means; the address
    // shown is none.
    quint64 ratesRevision() const { return ratesRevision_; }

    void setRates(const Rates &rates);
    void setRateText(const QString &code, const QString &text); // typed, in a rate field
    void setAddress(const QString &address);
    // A document's rates and day, read from `address`.
    void applyDocument(const DocumentRates &document);
    // What the settings store just loaded or saved: the one way the saved
    // rates change. The rates shown then count as kept.
    void setSavedRates(SavedRates saved);
    // The rates shown that were not kept since the settings were loaded or
    // saved: typed, or brought by Ok; with the six's day when it changed.
    RateBook unsavedRates() const;

    const std::optional<RefreshFailure> &refreshFailure() const { return refreshFailure_; }
    void setRefreshFailure(std::optional<RefreshFailure> failure);
    // The store of past rates could not take a document's days, or the
    // days missing there could not be downloaded; the rates a document
    // brought, and their save, stand.
    // The newer of the two failures below.
    std::optional<RefreshFailure> daysFailure() const;
    // Why a document's days were not kept, now; none when they were.
    void setDaysFailure(std::exception_ptr failure);
    // Why the days missing were not downloaded, now; none when they were.
    // Apart from the above: a document's day kept fills no gap.
    void setGapFailure(std::exception_ptr failure);

signals:
    void conversionChanged();
    void ratesChanged();
    void refreshFailureChanged();

private:
    void ratesEdited();

    Conversion conversion_;
    Rates rates_;
    SavedRates saved_;
    RateBook kept_; // the rates shown when the saved ones were last set
    quint64 ratesRevision_ = 0;
    std::optional<RefreshFailure> refreshFailure_;
    std::optional<RefreshFailure> daysFailure_;
    std::optional<RefreshFailure> gapFailure_;
};

} // namespace solvano
