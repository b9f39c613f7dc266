#include "ui/addresslist.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>

namespace solvano::ui {
namespace {

constexpr int popupMargin = 40; // room for the frame, item margins and a scroll bar

// Down in the field opens the full list, as a combo box would.
class OpenListOnDown : public QObject {
public:
    OpenListOnDown(QCompleter *completer, QObject *parent)
        : QObject(parent), completer_(completer) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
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
};

} // namespace

void offerAddresses(QLineEdit *field, const QStringList &addresses) {
    auto *completer = new QCompleter(addresses, field);
    completer->setFilterMode(Qt::MatchContains);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    completer->setMaxVisibleItems(static_cast<int>(addresses.size()));
    field->setCompleter(completer);

    // The field is narrower than most addresses; the list shows them whole.
    QAbstractItemView *list = completer->popup();
    int widest = 0;
    for (const QString &address : addresses)
        widest = qMax(widest, list->fontMetrics().horizontalAdvance(address));
    list->setMinimumWidth(widest + popupMargin);

    field->installEventFilter(new OpenListOnDown(completer, field));
}

} // namespace solvano::ui
