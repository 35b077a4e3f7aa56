#pragma once

#include <QComboBox>
#include <QItemDelegate>
#include <QStandardItemModel>
#include <QStringList>

// The roles of a combo row, as every combo of the input panel uses them. The row's key lives where QComboBox keeps
// item data by default; a row holding any value under the no-check mark gets no check box.
namespace ComboRole {
inline constexpr int Key = Qt::UserRole;
inline constexpr int NoCheckMark = Qt::UserRole + 2;
} // namespace ComboRole

// The model that a check combo box makes for itself. Every row is user-checkable and reads as unchecked unless it
// carries the no-check mark; check states are stored as plain ints (0, 1, 2), never as Qt::CheckState variants, so
// that comparisons by value hold. Every accepted write of a check state is announced, also when it changes nothing.
class OxmCheckComboModel : public QStandardItemModel
{
    Q_OBJECT

public:
    explicit OxmCheckComboModel(QObject *parent = nullptr);
    ~OxmCheckComboModel() override;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

signals:
    // After dataChanged, for each accepted write of Qt::CheckStateRole.
    void checkStateChanged();
};

// A combo box whose popup rows carry check boxes, so that several audio tracks can be chosen at once. A click on a
// row toggles it and leaves the popup open; its read-only text shows the checked rows' texts joined by ",", and
// every change is reported with the list of checked texts. While nothing is checked it leaves the text to the base
// combo box (the current row's).
//
// The popup's own key handling acts on ShortcutOverride before an event filter sees the key, so the filter consumes
// that event for Return and Enter: they close the popup without toggling the current row.
//
// Defined in handler/oxmcheckcombobox.cpp, with its model and OxCommboxDelegate.
class OxmCheckComboBox : public QComboBox
{
    Q_OBJECT
    Q_PROPERTY(QStringList checkedItems READ checkedItems WRITE setCheckedItems)

public:
    explicit OxmCheckComboBox(QWidget *parent = nullptr);
    ~OxmCheckComboBox() override;

    // The display texts of the rows stored as checked, in row order; a text appears once per checked row.
    QStringList checkedItems() const;
    // 0 for a row outside the list, and for a marked row without a stored state.
    Qt::CheckState itemCheckState(int index) const;
    // Writes the state as an int; the mark is not consulted; a row outside the list is left alone.
    void setItemCheckState(int index, Qt::CheckState state);
    // Shows the joined texts of the checked rows; with none checked the text stays. Emits nothing.
    void refreshCheckedItems();

    // Closes the popup only after a press outside the list (see eventFilter), or once the combo is disabled or hidden.
    void hidePopup() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    // Checks the first row of each named text; never unchecks. Each row found emits checkedItemsChanged once.
    void setCheckedItems(const QStringList &items);
    // refreshCheckedItems, then checkedItemsChanged, also with an empty list.
    void updateCheckedItems();
    // Checked becomes unchecked and anything else checked; a marked row is never toggled.
    void toggleCheckState(int index);

signals:
    void checkedItemsChanged(const QStringList &items);

private:
    const QString m_joinText = QStringLiteral(",");
    // The last press the filter saw landed on the popup window, outside the list.
    bool m_pressOnPopup = false;
};

// The row delegate of the input panel's combos: a row whose key is "separator" is drawn as one line and is 6 pixels
// high; every other row is 20 pixels high and drawn by the base delegate. Check behaviour is the model's.
class OxCommboxDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    // Each combo gets its own delegate, parented to the combo, so that it goes with it.
    explicit OxCommboxDelegate(QObject *parent = nullptr);
    ~OxCommboxDelegate() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
