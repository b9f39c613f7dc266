// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/addresslist.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>

namespace solvano::ui {
namespace {

constexpr int popupMargin = 40; // room for the frame, item margins and a scroll bar

// The field is narrower than most addresses; the list shows them whole.
// Sized when the field is first used, so start-up does not build the list.
void fitListToAddresses(QCompleter *completer, const QStringList &addresses) {
    QAbstractItemView *list = completer->popup();
    int widest = 0;
    for (const QString &address : addresses)
        widest = qMax(widest, list->fontMetrics().horizontalAdvance(address));
    list->setMinimumWidth(widest + popupMargin);
}

// Down in the field opens the full list, as a combo box would.
class OpenListOnDown : public QObject {
public:
    OpenListOnDown(QCompleter *completer, const QStringList &addresses, QObject *parent)
        : QObject(parent), completer_(completer), addresses_(addresses) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        const bool used = event->type() == QEvent::KeyPress || event->type() == QEvent::FocusIn;
        if (used && !listFitted_) {
            fitListToAddresses(completer_, addresses_);
            listFitted_ = true;
        }
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Down || key->modifiers() != Qt::NoModifier ||
            completer_->popup()->isVisible())
            return QObject::eventFilter(watched, event);
        completer_->setCompletionPrefix(QString());
        completer_->complete();
        return true;
    }

private:
    QCompleter *completer_;
    QStringList addresses_;
    bool listFitted_ = false;
};

} // namespace

void offerAddresses(QLineEdit *field, const QStringList &addresses) {
    auto *completer = new QCompleter(addresses, field);
    completer->setFilterMode(Qt::MatchContains);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    completer->setMaxVisibleItems(static_cast<int>(addresses.size()));
    field->setCompleter(completer);
    field->installEventFilter(new OpenListOnDown(completer, addresses, field));
}

} // namespace solvano::ui
