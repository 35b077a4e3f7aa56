#include "handler/oxmcheckcombobox.h"

#include "handler/inputrows.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

namespace {

// Check states travel as plain ints: a variant of the enum would not compare equal to the stored int.
int checkStateValue(Qt::CheckState state)
{
    return static_cast<int>(state);
}

bool isReturnKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

// --- Model ---

OxmCheckComboModel::OxmCheckComboModel(QObject *parent) : QStandardItemModel(0, 1, parent) {}

OxmCheckComboModel::~OxmCheckComboModel() = default;

QVariant OxmCheckComboModel::data(const QModelIndex &index, int role) const
{
    const QVariant value = QStandardItemModel::data(index, role);
    if (index.isValid() && role == Qt::CheckStateRole && !value.isValid()
        && !QStandardItemModel::data(index, ComboRole::NoCheckMark).isValid())
        return checkStateValue(Qt::Unchecked);
    return value;
}

bool OxmCheckComboModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const bool stored = QStandardItemModel::setData(index, value, role);
    if (stored && role == Qt::CheckStateRole) {
        // Every accepted write counts as a change, also one that keeps the state: the combo recounts its checks.
        emit dataChanged(index, index);
        emit checkStateChanged();
    }
    return stored;
}

Qt::ItemFlags OxmCheckComboModel::flags(const QModelIndex &index) const
{
    const Qt::ItemFlags standard = QStandardItemModel::flags(index);
    if (QStandardItemModel::data(index, ComboRole::NoCheckMark).isValid())
        return standard;
    return standard | Qt::ItemIsUserCheckable;
}

// --- Combo box ---

OxmCheckComboBox::OxmCheckComboBox(QWidget *parent) : QComboBox(parent)
{
    auto *checkModel = new OxmCheckComboModel(this);
    setModel(checkModel);

    connect(this, &QComboBox::activated, this, &OxmCheckComboBox::toggleCheckState);
    connect(checkModel, &OxmCheckComboModel::checkStateChanged, this, &OxmCheckComboBox::updateCheckedItems);
    connect(checkModel, &QAbstractItemModel::rowsInserted, this, &OxmCheckComboBox::updateCheckedItems);
    connect(checkModel, &QAbstractItemModel::rowsRemoved, this, &OxmCheckComboBox::updateCheckedItems);

    // The field only shows the checked rows: nothing the user types may reach the combo's list.
    auto *field = new QLineEdit(this);
    field->setReadOnly(true);
    setLineEdit(field);
    field->disconnect(this);
    setInsertPolicy(QComboBox::NoInsert);

    // Installed after the popup's own filters, so that this filter sees the popup's events first. Not on the combo
    // itself: Up, Down and the wheel on the closed combo keep their ordinary meaning.
    QAbstractItemView *list = view();
    list->installEventFilter(this);
    list->window()->installEventFilter(this);
    list->viewport()->installEventFilter(this);
}

OxmCheckComboBox::~OxmCheckComboBox() = default;

QStringList OxmCheckComboBox::checkedItems() const
{
    const QAbstractItemModel *rows = model();
    if (!rows)
        return {};
    const QModelIndex first = rows->index(0, modelColumn(), rootModelIndex());
    if (!first.isValid())
        return {};
    QStringList texts;
    const QModelIndexList checked =
        rows->match(first, Qt::CheckStateRole, checkStateValue(Qt::Checked), -1, Qt::MatchExactly);
    for (const QModelIndex &row : checked)
        texts << row.data(Qt::DisplayRole).toString();
    return texts;
}

Qt::CheckState OxmCheckComboBox::itemCheckState(int index) const
{
    return static_cast<Qt::CheckState>(itemData(index, Qt::CheckStateRole).toInt());
}

void OxmCheckComboBox::setItemCheckState(int index, Qt::CheckState state)
{
    if (index < 0 || index >= count())
        return;
    setItemData(index, checkStateValue(state), Qt::CheckStateRole);
}

void OxmCheckComboBox::refreshCheckedItems()
{
    const QStringList items = checkedItems();
    if (!items.isEmpty())
        setEditText(items.join(m_joinText));
}

void OxmCheckComboBox::hidePopup()
{
    // A click on a row asks to close as well; only a press outside the list really closes. A combo that was just
    // disabled or hidden asks too, and closes if it still is once the event loop runs again: its popup must not stay
    // open and take picks, but a refill that disables and enables it again in one go leaves the popup open.
    if (m_pressOnPopup) {
        QComboBox::hidePopup();
    } else if (!isEnabled() || !isVisible()) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!isEnabled() || !isVisible())
                    QComboBox::hidePopup();
            },
            Qt::QueuedConnection);
    }
}

bool OxmCheckComboBox::eventFilter(QObject *watched, QEvent *event)
{
    const bool onPopup = watched == view()->window();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_pressOnPopup = onPopup;
        return false;
    case QEvent::MouseButtonRelease:
        m_pressOnPopup = false;
        return false;
    case QEvent::ShortcutOverride: {
        // The popup activates its current row on this event, before any key press: take it, so that the key
        // press follows and closes the popup without a toggle.
        auto *key = static_cast<QKeyEvent *>(event);
        if (!isReturnKey(key->key()))
            return false;
        key->accept();
        return true;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (watched == this && (key == Qt::Key_Up || key == Qt::Key_Down)) {
            showPopup();
            return true;
        }
        if (isReturnKey(key)) {
            QComboBox::hidePopup();
            return true;
        }
        if (key == Qt::Key_Escape)
            QComboBox::hidePopup();
        m_pressOnPopup = onPopup;
        return false;
    }
    default:
        return false;
    }
}

void OxmCheckComboBox::setCheckedItems(const QStringList &items)
{
    for (const QString &text : items) {
        const int row = findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (row >= 0)
            setItemCheckState(row, Qt::Checked);
    }
}

void OxmCheckComboBox::updateCheckedItems()
{
    refreshCheckedItems();
    emit checkedItemsChanged(checkedItems());
}

void OxmCheckComboBox::toggleCheckState(int index)
{
    const QVariant state = itemData(index, Qt::CheckStateRole);
    if (!state.isValid() || itemData(index, ComboRole::NoCheckMark).isValid())
        return;
    setItemCheckState(index, state.toInt() == checkStateValue(Qt::Unchecked) ? Qt::Checked : Qt::Unchecked);
}

// --- Row delegate ---

namespace {

constexpr int SeparatorRowHeight = 6;
constexpr int OrdinaryRowHeight = 20;
// The line keeps this distance from both ends of the row.
constexpr int SeparatorInset = 2;

bool isSeparatorRow(const QModelIndex &index)
{
    return index.data(ComboRole::Key).toString() == InputRow::Separator;
}

} // namespace

OxCommboxDelegate::OxCommboxDelegate(QObject *parent) : QItemDelegate(parent) {}

OxCommboxDelegate::~OxCommboxDelegate() = default;

void OxCommboxDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (!isSeparatorRow(index)) {
        QItemDelegate::paint(painter, option, index);
        return;
    }
    const QRect &row = option.rect;
    const int y = (row.top() + row.bottom()) / 2;
    painter->drawLine(row.left() + SeparatorInset, y, row.right() - SeparatorInset, y);
}

QSize OxCommboxDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const
{
    return {0, isSeparatorRow(index) ? SeparatorRowHeight : OrdinaryRowHeight};
}
