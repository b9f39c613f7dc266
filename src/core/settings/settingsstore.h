// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/currencies/currency.h"
#include "core/currencies/sources.h"
#include "core/documents/ratereaders.h"
#include "core/settings/model.h"
#include "core/settings/seriesrange.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QSize>
#include <QString>
#include <functional>
#include <optional>

// The one place that opens the settings: the load at start, and one save per
// user action, each all its values or none.
namespace solvano {

// What the settings hold, by the load's rules: an empty value counts as
// absent.
struct StoredSettings {
    QString problem;                 // the file exists but cannot be used
    std::optional<bool> dotNotation; // "format": true for "dot"
    // The six fields' only when "USD" is saved, of the six's day "Date"
    // (empty when absent); the ECB's others that read well, each of its day.
    RateBook rates;
    std::optional<QString> address; // "site"
    // A saved configuration ("Valuta1" present): the pair, the factor and
    // the language code text as saved.
    struct Choice {
        QString primary;
        QString secondary;
        QString factor;
        QString languageCode; // may be empty
    };
    std::optional<Choice> choice;
};

// What the automatic refresh's save did.
struct RefreshSave {
    // The file as it holds after the save, by the load's rules; as it was
    // when nothing was written.
    StoredSettings settings;
    bool written = false;
    // The factor written for the file's pair; none when nothing was written
    // or the file holds no pair.
    std::optional<QString> factor;
    // The file's pair, factor, rates, day or address differed from what this
    // program last loaded or saved: another program or a hand edit changed
    // them.
    bool changedElsewhere = false;
    // The saved rates after the save, for the model.
    SavedRates savedRates;
};

// What the configuration's Next saved: the factor of the pair from the
// file's rates under the settings' lock, with the rates shown and not yet
// kept, which it saves with it.
struct ChoiceSave {
    QString factor;
    // The rates the factor was computed from, as the rates window shows
    // them: defaults in place of rates that do not read.
    RateBook book;
    bool defaultsPut = false; // one or more of them
    SavedRates savedRates;    // the file's, after the save
};

// What the rates window's Next saved.
struct RatesSave {
    SavedRates savedRates;
    // The file's pair with the factor saved for it from the rates saved;
    // none when the file holds no pair.
    std::optional<StoredSettings::Choice> choice;
};

// What the "Rates over time" window keeps: each part only when the
// settings hold a readable one.
struct OverTimeSettings {
    std::optional<QSize> size;
    std::optional<QString> from; // ISO codes
    std::optional<QString> to;
    std::optional<SeriesRange> range;
};

class SettingsStore {
public:
    // Reads the settings key; creates nothing and changes nothing.
    StoredSettings load() const;
    // The load at start: also remembers what it read, so that the refresh
    // can tell a change made elsewhere.
    StoredSettings loadAtStart();
    // The rate source addresses, defaults where the settings name none.
    RateSources sources() const;

    // The first run's language, when the file can be used. A save that fails
    // (the settings locked by another program, a read-only file) throws
    // nothing: the language is written with the next save that succeeds,
    // unless the file has one by then.
    void saveLanguage(int languageCode);
    // The configuration's Next, in one save under the settings' lock: the
    // pair, the notation, the language and the pair's factor, computed from
    // the file's rates as they are then with `unsaved` (the rates the
    // program shows and has not kept) over them; `unsaved` is saved with
    // it, all six fields when it holds one. Throws what choiceFactor or the
    // save throws, the file unchanged.
    ChoiceSave saveConfiguration(const Conversion &conversion, const RateBook &unsaved);
    // The rates window's Next: the six rates, the address, the day and the
    // ECB's other rates, and the factor of the file's pair from the rates
    // the file then holds, in one save.
    RatesSave saveRates(const Rates &rates);
    // The automatic refresh, in one save decided under the settings' lock
    // from the file as it is then, not from what the program holds: when
    // the file's address (or, before any was saved, the first run's, the
    // ECB's) is `address` and the document's day is newer than the file's,
    // it writes the document's rates, its day, the address and, for the
    // file's pair, the factor those rates give with the file's other saved
    // rates. Otherwise it writes nothing. Throws what the factor or the save
    // throws, the file unchanged.
    RefreshSave saveRefresh(const DocumentRates &document, const QString &address);

    // The "Rates over time" window's size, pair and range.
    OverTimeSettings loadOverTime() const;
    void saveOverTime(QSize size, const QString &from, const QString &to, SeriesRange range);

private:
    using Values = QList<QPair<QString, QString>>;
    // The values this program reads, by name; none for a value whose type is
    // no text.
    using Snapshot = QMap<QString, std::optional<QString>>;

    // One save of what `decide` returns for the file as it is under the lock;
    // a language not yet recorded goes with it. Returns the file's values
    // after the save.
    Snapshot commit(const QString &firstName,
                    const std::function<Values(const Snapshot &)> &decide);

    Snapshot known_; // the file as this program last loaded or saved it
    std::optional<int> pendingLanguage_;
};

} // namespace solvano
