// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dayedit.h"

#include "core/currencies/typedday.h"
#include "core/pastdays/dayratetext.h"

#include <QAction>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <QStyle>

namespace solvano::ui {
namespace {

// Where the parts of "23.03.2013" begin.
constexpr int kMonthStart = 3;
constexpr int kYearStart = 6;

} // namespace

DayEdit::DayEdit(QWidget *parent) : QLineEdit(parent) {
    // Digits and separators only: a letter is never a day's.
    setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9./\\- ]{0,12}")), this));
    QAction *open =
        addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    open->setObjectName(QStringLiteral("OpenCalendar"));
    connect(open, &QAction::triggered, this, &DayEdit::openCalendar);
    connect(this, &QLineEdit::textEdited, this, &DayEdit::readTyped);
    connect(this, &QLineEdit::editingFinished, this, &DayEdit::finishTyping);
}

void DayEdit::setDate(QDate day) {
    if (!day.isValid())
        return;
    setText(dayText(day, DayStyle::People));
    take(day);
    if (!notADay_.isEmpty()) {
        notADay_.clear();
        emit notADay(QString());
    }
}

void DayEdit::take(QDate day) {
    if (day == date_)
        return;
    date_ = day;
    emit dateChanged(day);
}

// A whole day counts at once; a text that can no longer become one is
// reported while it stands.
void DayEdit::readTyped(const QString &text) {
    const TypedDay typed = readTypedDay(text);
    switch (typed.state) {
    case TypedDay::State::Day:
        take(typed.day);
        if (!notADay_.isEmpty()) {
            notADay_.clear();
            emit notADay(QString());
        }
        break;
    case TypedDay::State::NotADay:
        notADay_ = text.trimmed();
        emit notADay(notADay_);
        break;
    case TypedDay::State::Partial:
        break;
    }
}

// Leaving the field, or Enter: the day in its short form, or the last day
// again after a text that was none.
void DayEdit::finishTyping() {
    const TypedDay typed = readTypedDay(text());
    if (typed.state != TypedDay::State::Day && !text().trimmed().isEmpty() &&
        notADay_ != text().trimmed()) {
        notADay_ = text().trimmed();
        emit notADay(notADay_);
    }
    const QString shown = dayText(date_, DayStyle::People);
    if (date_.isValid() && text() != shown)
        setText(shown);
}

// The part of the day under the cursor, as the arrows of a date field do.
void DayEdit::step(int amount) {
    if (!date_.isValid())
        return;
    const int at = cursorPosition();
    const QDate day = at >= kYearStart    ? date_.addYears(amount)
                      : at >= kMonthStart ? date_.addMonths(amount)
                                          : date_.addDays(amount);
    setDate(day);
    setCursorPosition(at);
}

void DayEdit::openCalendar() {
    if (!calendar_) {
        calendar_ = new QCalendarWidget(this);
        calendar_->setWindowFlags(Qt::Popup);
        calendar_->setObjectName(QStringLiteral("DayCalendar"));
        connect(calendar_, &QCalendarWidget::clicked, this, [this](QDate day) {
            calendar_->hide();
            setDate(day);
            setFocus();
        });
        connect(calendar_, &QCalendarWidget::activated, this, [this](QDate day) {
            calendar_->hide();
            setDate(day);
            setFocus();
        });
    }
    if (date_.isValid())
        calendar_->setSelectedDate(date_);
    calendar_->adjustSize();
    calendar_->move(mapToGlobal(QPoint(0, height())));
    calendar_->show();
    calendar_->setFocus();
}

void DayEdit::keyPressEvent(QKeyEvent *event) {
    const bool alt = event->modifiers() & Qt::AltModifier;
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (alt && event->key() == Qt::Key_Down) {
            openCalendar();
        } else {
            finishTyping();
            step(event->key() == Qt::Key_Up ? 1 : -1);
        }
        event->accept();
        return;
    case Qt::Key_F4:
        openCalendar();
        event->accept();
        return;
    default:
        if (typeOver(event->text()))
            event->accept();
        else
            QLineEdit::keyPressEvent(event);
    }
}

// Inside a whole day with nothing selected, a digit types over the one at
// the cursor and a separator steps over the one there, as on a form.
bool DayEdit::typeOver(const QString &typed) {
    const int at = cursorPosition();
    if (typed.size() != 1 || hasSelectedText() || at >= text().size() ||
        readTypedDay(text()).state != TypedDay::State::Day)
        return false;
    const QChar c = typed[0];
    const bool separatorHere = !text()[at].isDigit();
    if (c.isDigit() && c.unicode() < 128) {
        const int over = separatorHere ? at + 1 : at;
        if (over >= text().size())
            return false;
        setSelection(over, 1);
        insert(typed);
        return true;
    }
    if ((c == u'.' || c == u'/' || c == u'-') && separatorHere) {
        setCursorPosition(at + 1);
        return true;
    }
    return false;
}

} // namespace solvano::ui
