// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/currencycombo.h"

#include "core/currencies/currency.h"
#include "core/currencies/currencyfinder.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <optional>

namespace solvano::ui {

// The combo box's own entries that match a search: the text within the name
// or at the start of the ISO code, in any letter case, or a currency the
// currency finder finds for it (a name in another language, a start of
// one, a symbol). Separators never match.
class CurrencySearchModel : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    void setSearchText(const QString &text) {
        text_ = text.trimmed();
        found_.clear();
        for (const Currency *currency : findCurrencies(text_).found)
            found_ << QString(currency->code);
        invalidateFilter();
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex &parent) const override {
        const QModelIndex entry = sourceModel()->index(row, 0, parent);
        const QString code = entry.data(CurrencyCombo::CodeRole).toString();
        if (code.isEmpty())
            return false;
        return code.startsWith(text_, Qt::CaseInsensitive) ||
               entry.data(Qt::DisplayRole).toString().contains(text_, Qt::CaseInsensitive) ||
               found_.contains(code);
    }

private:
    QString text_;
    QStringList found_; // ISO codes
};

namespace {

// A line edit's text, cursor and selection, to put back after something
// else rewrote the text.
class TypedField {
public:
    explicit TypedField(QLineEdit *field)
        : field_(field), text_(field->text()), cursor_(field->cursorPosition()),
          selectionStart_(field->selectionStart()), selectionLength_(field->selectionLength()) {}

    void restore() const {
        if (field_->text() == text_)
            return;
        field_->setText(text_);
        if (selectionLength_ == 0)
            field_->setCursorPosition(cursor_);
        else if (cursor_ == selectionStart_) // selected leftwards
            field_->setSelection(selectionStart_ + selectionLength_, -selectionLength_);
        else
            field_->setSelection(selectionStart_, selectionLength_);
    }

private:
    QLineEdit *field_;
    QString text_;
    int cursor_;
    int selectionStart_;
    int selectionLength_;
};

} // namespace

CurrencyCombo::CurrencyCombo(QWidget *parent)
    : QComboBox(parent), matches_(new CurrencySearchModel(this)), search_(new QCompleter(this)) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // The completer an editable combo box comes with completes "eur" into
    // "Euro" and a code into the start of a name as they are typed.
    setCompleter(nullptr);
    fillList();

    // The matches are a view on the entries themselves, tooltips included.
    // Their completer is the line edit's only while they are shown, so that
    // typing opens nothing.
    matches_->setSourceModel(model());
    search_->setModel(matches_);
    search_->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    search_->setCaseSensitivity(Qt::CaseInsensitive);
    // Installed after the completer's own filter, so it sees the keys first.
    search_->popup()->installEventFilter(this);
    connect(search_, qOverload<const QModelIndex &>(&QCompleter::activated), this,
            [this](const QModelIndex &match) { choose(match.data().toString()); });
    connect(lineEdit(), &QLineEdit::textEdited, this, &CurrencyCombo::narrowMatches);
}

// The design's, the ECB's and the former currencies, each group after a
// separator.
void CurrencyCombo::fillList() {
    std::optional<Currency::Group> group;
    for (const Currency &currency : currencies()) {
        if (group && *group != currency.group)
            insertSeparator(count());
        group = currency.group;
        addItem(QString(currency.name), QString(currency.code)); // Qt::UserRole: CodeRole
    }
}

void CurrencyCombo::setTips(const std::function<QString(const Currency &)> &tipOf) {
    // A change to the current entry makes QComboBox put that entry's name
    // into the field; what the user typed there stays, cursor and all.
    const TypedField typed(lineEdit());
    for (int row = 0; row < count(); ++row) {
        const Currency *currency = findCurrency(itemText(row));
        if (!currency)
            continue; // a separator
        const QString tip = tipOf(*currency);
        if (itemData(row, Qt::ToolTipRole).toString() != tip)
            setItemData(row, tip, Qt::ToolTipRole);
    }
    typed.restore();
}

void CurrencyCombo::showPopup() {
    const QString text = currentText();
    if (!text.trimmed().isEmpty() && !findCurrency(text)) {
        showMatches(text);
        return;
    }
    if (!text.isEmpty())
        setCurrentIndex(findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
    QComboBox::showPopup();
}

void CurrencyCombo::showMatches(const QString &text) {
    typedText_ = text;
    matches_->setSearchText(text);
    if (matches_->rowCount() == 0)
        return;
    lineEdit()->setCompleter(search_);
    search_->setWidget(this); // below the whole combo box, as its own list
    search_->setCompletionPrefix(text);
    search_->complete();
}

// Typing while the matches are shown narrows them; the line edit then
// updates the list, or closes it when nothing is left.
void CurrencyCombo::narrowMatches(const QString &text) {
    if (lineEdit()->completer() != search_)
        return;
    typedText_ = text;
    matches_->setSearchText(text);
}

void CurrencyCombo::choose(const QString &name) {
    setCurrentIndex(findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive));
    setEditText(name);
}

bool CurrencyCombo::eventFilter(QObject *watched, QEvent *event) {
    if (watched != search_->popup())
        return QComboBox::eventFilter(watched, event);
    if (event->type() == QEvent::Hide) {
        // Later: the completer may still be delivering the choice that closed it.
        QMetaObject::invokeMethod(this, &CurrencyCombo::detachSearch, Qt::QueuedConnection);
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Escape) {
            search_->popup()->hide();
            setEditText(typedText_); // arrowing through the list showed other names
            return true;
        }
        // Enter takes the first match when none is highlighted, so that "sek"
        // and Enter give "Swedish Crowns".
        QAbstractItemView *list = search_->popup();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !list->currentIndex().isValid() &&
            list->model()->rowCount() > 0)
            list->setCurrentIndex(list->model()->index(0, 0));
    }
    return QComboBox::eventFilter(watched, event);
}

void CurrencyCombo::detachSearch() {
    if (lineEdit()->completer() == search_ && !search_->popup()->isVisible())
        lineEdit()->setCompleter(nullptr);
}

} // namespace solvano::ui
