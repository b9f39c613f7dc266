// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QComboBox>
#include <QString>
#include <functional>

class QCompleter;

namespace solvano {
struct Currency;
}

namespace solvano::ui {

class CurrencySearchModel;

// An editable combo box of the currencies: the design's, then the ECB's,
// then the former ones, each group after a separator. What is typed stays as
// typed (a name or an ISO code); nothing completes it and no list opens
// while typing. Opening the list (arrow, Alt+Down, F4) with a part of a name
// or the start of a code typed shows only the currencies that match; with
// nothing or a whole name typed, the full list. When nothing matches, no
// list opens and the text stays for Next to judge.
class CurrencyCombo : public QComboBox {
    Q_OBJECT
    Q_DISABLE_COPY(CurrencyCombo)
public:
    // The ISO code of each currency's entry.
    static constexpr int CodeRole = Qt::UserRole;

    explicit CurrencyCombo(QWidget *parent = nullptr);

    // Each currency's entry gets the tooltip `tipOf` gives it; the list of
    // matches shows the same entries.
    void setTips(const std::function<QString(const Currency &)> &tipOf);

    void showPopup() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillList();
    void showMatches(const QString &text);
    void narrowMatches(const QString &text);
    void choose(const QString &name);
    void detachSearch();

    CurrencySearchModel *matches_;
    QCompleter *search_;
    QString typedText_; // what the user typed before the matches opened
};

} // namespace solvano::ui
