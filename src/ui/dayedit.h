// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QLineEdit>

class QCalendarWidget;

namespace solvano::ui {

// A day field that takes the day as typed: 23.03.2013 or 2013-03-23, with
// or without separators, digit by digit (core/typedday.h reads it); inside
// a whole day a digit types over the one at the cursor. Up and
// Down step the day, month or year under the cursor; the button at its end,
// Alt+Down or F4 open a calendar. Text that is no day is kept as typed and
// reported; leaving the field then shows the last day again.
class DayEdit : public QLineEdit {
    Q_OBJECT
    Q_DISABLE_COPY(DayEdit)
public:
    explicit DayEdit(QWidget *parent);

    QDate date() const { return date_; }
    void setDate(QDate day);

    // The calendar, made when first opened (for tests).
    QCalendarWidget *calendar() const { return calendar_; }
    void openCalendar();

signals:
    void dateChanged(QDate day);
    // The text typed is no day: `typed` as it stands; or it is one again
    // (an empty text).
    void notADay(const QString &typed);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void readTyped(const QString &text);
    void finishTyping();
    void step(int amount);
    bool typeOver(const QString &typed);
    void take(QDate day);

    QDate date_;
    QString notADay_; // the last text typed that was no day, until a day is
    QCalendarWidget *calendar_ = nullptr;
};

} // namespace solvano::ui
