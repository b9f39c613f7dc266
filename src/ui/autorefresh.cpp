// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/autorefresh.h"

#include "core/currency.h"
#include "core/ecbcalendar.h"
#include "core/ecbreader.h"
#include "core/linestore.h"
#include "core/ratereaders.h"
#include "core/sources.h"
#include "platform/downloadbuffer.h"
#include "platform/errorreport.h"
#include "platform/httpclient.h"
#include "platform/regional.h"
#include "platform/registry.h"
#include "ui/controls.h"
#include "ui/firstpaint.h"
#include "ui/form1.h"
#include "ui/form2.h"
#include "ui/form4.h"
#include "ui/globals.h"
#include "ui/rateorigin.h"
#include "ui/rateupdate.h"
#include "ui/settingsnames.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <new>

namespace solvano::ui {
namespace {

std::function<QDateTime()> &testClock() {
    static std::function<QDateTime()> clock;
    return clock;
}

RefreshTiming &timing() {
    static RefreshTiming value;
    return value;
}

bool addressIsTheEcbs() {
    return classifySource(Form4->Edit7->text(), rateSources()) == SourceKind::Ecb;
}

// What an ECB document gives: five rates and the day, DD.MM.YYYY.
struct EcbRates {
    QList<QPair<RateField, QString>> rates;
    QString day;
};

// All or nothing: the reader throws before it writes anything.
EcbRates readEcbDocument(QByteArray document) {
    LineStore lines;
    lines.append(std::move(document));
    EcbRates result;
    readEcb(lines, regionalSettings().decimalSeparator,
            {[&](RateField field, const QString &text) {
                 result.rates.append({field, text});
             },
             [&](const QString &text) { result.day = text; }});
    return result;
}

class AutoRefresh : public QObject {
public:
    explicit AutoRefresh(QObject *parent);
    // The client, a child, outlives the buffer it writes to: end its download first.
    ~AutoRefresh() override { client_->abort(); }

    void check();
    void abort();
    bool downloading() const { return client_->isBusy(); }
    const std::optional<RefreshFailure> &failure() const { return failure_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void download();
    void downloaded(std::exception_ptr failure);
    void applyWhenWindowsClosed();
    void apply(const EcbRates &rates);
    void saveAndConvert();
    void recordFailure(const QString &reason);

    HttpClient *client_;
    DownloadBuffer buffer_;
    QTimer timer_;
    QDateTime lastDownload_;
    std::optional<EcbRates> waiting_; // downloaded while the user may be editing the rates
    std::optional<RefreshFailure> failure_;
};

QPointer<AutoRefresh> &instance() {
    static QPointer<AutoRefresh> refresh;
    return refresh;
}

AutoRefresh::AutoRefresh(QObject *parent) : QObject(parent), client_(new HttpClient(this)) {
    // Wall-clock times decide, read at each tick: a timer stands still while
    // the machine sleeps, so after waking the next check comes within one
    // interval and finds the hour long past.
    timer_.setInterval(timing().checkEvery);
    connect(&timer_, &QTimer::timeout, this, &AutoRefresh::check);
    timer_.start();
    Form2->installEventFilter(this);
    Form4->installEventFilter(this);
}

bool AutoRefresh::eventFilter(QObject *, QEvent *event) {
    if (event->type() == QEvent::Hide && waiting_)
        QTimer::singleShot(0, this, &AutoRefresh::applyWhenWindowsClosed);
    return false;
}

void AutoRefresh::check() {
    // The day shown falls behind at each publication: the tip says so.
    updateRateOriginTips();
    if (downloading() || waiting_ || !addressIsTheEcbs())
        return;
    const QDateTime time = currentRefreshTime();
    if (!ratesAreDue(Form4->Label10->text(), time))
        return;
    if (lastDownload_.isValid()) {
        const qint64 since = lastDownload_.msecsTo(time);
        // A clock set back counts as time passed.
        if (since >= 0 && since < qint64(timing().downloadGap.count()))
            return;
    }
    lastDownload_ = time;
    download();
}

// The Ok button's download, without its wait: same address, proxy, limits
// and TLS trust, its own buffer and line store.
void AutoRefresh::download() {
    buffer_.clear();
    client_->setUrl(Form4->Edit7->text());
    client_->setProxy(QString());
    client_->setProxyPort(QStringLiteral("80"));
    client_->setReceiveBuffer(&buffer_);
    try {
        client_->start([this](std::exception_ptr failure) { downloaded(failure); });
    } catch (...) {
        recordFailure(errorMessage(std::current_exception()));
    }
}

void AutoRefresh::downloaded(std::exception_ptr failure) {
    try {
        if (failure)
            std::rethrow_exception(failure);
        waiting_ = readEcbDocument(buffer_.take());
        failure_.reset();
        updateRateOriginTips();
    } catch (...) {
        recordFailure(errorMessage(std::current_exception()));
        return;
    }
    applyWhenWindowsClosed();
}

void AutoRefresh::applyWhenWindowsClosed() {
    if (!waiting_ || Form2->isVisible() || Form4->isVisible())
        return;
    const EcbRates rates = *std::exchange(waiting_, std::nullopt);
    try {
        apply(rates);
    } catch (...) {
        recordFailure(errorMessage(std::current_exception()));
    }
}

// Only a newer day than the one shown now: the user may have updated or
// typed meanwhile. The address is checked again for the same reason.
void AutoRefresh::apply(const EcbRates &rates) {
    if (!addressIsTheEcbs())
        return;
    const QDate shown = dayOfRatesText(Form4->Label10->text());
    if (shown.isValid() && dayOfRatesText(rates.day) <= shown)
        return;
    const RateSink sink = rateWindowSink();
    for (const auto &[field, text] : rates.rates)
        sink.setRate(field, text);
    sink.setDate(rates.day);
    saveAndConvert();
}

// As the rates window's Next saves, plus the factor the configuration's Next
// would compute for the pair shown, in one save. A pair of fixed rates keeps
// its factor text. Whatever fails leaves the old factor and is remembered.
void AutoRefresh::saveAndConvert() {
    QList<QPair<QString, QString>> values = Form4->savedRateValues();
    const QString oldFactor = Form1->Label5->text();
    std::optional<QString> failure;
    if (hasEditableRate(Form1->Label2->text()) || hasEditableRate(Form1->Label3->text())) {
        try {
            const QString factor =
                conversionFactorText(Form1->Label2->text(), Form1->Label3->text(),
                                     Form4->rateTexts(), regionalSettings().decimalSeparator);
            values.append({settings::kFactor, factor});
            setCaption(Form1->Label5, factor);
        } catch (...) {
            failure = errorMessage(std::current_exception());
        }
    }
    try {
        Registry registry;
        registry.setRootKey(RootKey::LocalMachine);
        registry.openKey(settings::kSetupKey, true);
        registry.writeStrings(values);
    } catch (...) {
        setCaption(Form1->Label5, oldFactor);
        failure = errorMessage(std::current_exception());
    }
    Form1->Edit1Change();
    if (failure)
        recordFailure(*failure);
    else
        updateRateOriginTips();
}

void AutoRefresh::recordFailure(const QString &reason) {
    failure_ = RefreshFailure{currentRefreshTime(), reason};
    updateRateOriginTips();
}

void AutoRefresh::abort() {
    client_->abort();
    waiting_.reset();
}

} // namespace

void startAutoRefreshAfterFirstPaint(QWidget *window) {
    afterFirstPaint(window, [window] {
        if (instance())
            return;
        instance() = new AutoRefresh(window);
        QTimer::singleShot(timing().firstCheckAfter, instance(), &AutoRefresh::check);
    });
}

void abortAutomaticRefresh() {
    if (instance())
        instance()->abort();
}

std::optional<RefreshFailure> lastRefreshFailure() {
    return instance() ? instance()->failure() : std::nullopt;
}

QDateTime currentRefreshTime() {
    return testClock() ? testClock()() : QDateTime::currentDateTime();
}

void setRefreshClockForTesting(std::function<QDateTime()> clock) {
    testClock() = std::move(clock);
}

void setRefreshTimingForTesting(const RefreshTiming &value) {
    timing() = value;
}

bool automaticDownloadRunning() {
    return instance() && instance()->downloading();
}

} // namespace solvano::ui
