/*
 * Shows a joined item as a table and turns the table back into an edit record. The form keeps its
 * own copy of the edit it was given, and each row remembers the position in that copy of the
 * member it shows. edit() starts from the stored member and lays the row's widget values over it,
 * so whatever the table does not show is carried through. Moving a member takes the same path: the
 * table is read, two members are swapped, the result is stored as the new copy and the rows are
 * built again from it.
 */
#include "jointform.h"

#include "itemdata/oxmtaskitemdata.h"
#include "items/oxmtaskitem.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Table columns from left to right; ColumnCount stays last because the constructor takes it as the
// number of columns.
enum Column { MemberColumn, TransitionColumn, LengthColumn, DisplayColumn, ColumnCount };
// Where a row keeps the member it shows, as its position in the edit given to the form.
constexpr int MemberRole = Qt::UserRole + 1;
// The upper ends of the spin boxes, one minute and one hour. A longer stored time is cut to the
// limit when its row is built, and edit() then returns the cut value.
constexpr int MaxLengthMs = 60'000;
constexpr int MaxDisplayMs = 3'600'000;

// The item data holds the name that edit() reads back, and an empty string stands for no
// transition. findData gives -1 for a name the table lacks, which qMax turns into row 0, so an
// unknown name shows as "None".
QComboBox *transitionBox(const QString &chosen, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->addItem(JointForm::tr("None"), QString());
    for (int row = 0; row < g_transCount(); ++row) {
        const QString name = QString::fromLatin1(g_transAll[row].displayName);
        box->addItem(name, name);
    }
    box->setCurrentIndex(qMax(0, box->findData(chosen)));
    return box;
}

QSpinBox *msBox(qint64 ms, int maximum, bool enabled, QWidget *parent)
{
    auto *box = new QSpinBox(parent);
    box->setRange(0, maximum);
    box->setSingleStep(100);
    box->setSuffix(JointForm::tr(" ms"));
    // The smaller value is taken in 64 bits before the cast, so a huge time cannot wrap round:
    // with a maximum of 60000, 90000 becomes 60000.
    box->setValue(int(qMin<qint64>(ms, maximum)));
    box->setEnabled(enabled);
    return box;
}

} // namespace

JointForm::JointForm(const JointEdit &edit, QWidget *parent)
    : QDialog(parent), m_edit(edit), m_name(new QLineEdit(edit.name, this)),
      m_table(new QTableWidget(0, ColumnCount, this))
{
    setWindowTitle(tr("Joined Item"));
    m_table->setHorizontalHeaderLabels({tr("Member"), tr("Transition"), tr("Length"), tr("Display Time")});
    m_table->horizontalHeader()->setSectionResizeMode(MemberColumn, QHeaderView::Stretch);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    for (const JointMember &member : edit.members)
        addRow(member);
    // Only after the loop is it known which row is the last.
    closeLastRow();

    auto *up = new QPushButton(tr("Move &Up"), this);
    auto *down = new QPushButton(tr("Move &Down"), this);
    // With no current row the table gives -1, which moveMember ignores.
    connect(up, &QPushButton::clicked, this, [this] { moveMember(m_table->currentRow(), -1); });
    connect(down, &QPushButton::clicked, this, [this] { moveMember(m_table->currentRow(), 1); });
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *name = new QFormLayout;
    name->addRow(tr("&Name:"), m_name);
    auto *moves = new QHBoxLayout;
    moves->addWidget(up);
    moves->addWidget(down);
    moves->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(name);
    layout->addWidget(m_table);
    layout->addLayout(moves);
    layout->addWidget(buttons);
    resize(640, 360);
}

// Rows must be added to an emptied table in the order of m_edit.members, because the row number is
// stored as the member's position there.
void JointForm::addRow(const JointMember &member)
{
    const int row = m_table->rowCount();
    m_table->insertRow(row);
    auto *title = new QTableWidgetItem(member.item ? member.item->itemData()->displayName() : tr("(removed)"));
    title->setFlags(title->flags() & ~Qt::ItemIsEditable);
    title->setData(MemberRole, row);
    m_table->setItem(row, MemberColumn, title);
    m_table->setCellWidget(row, TransitionColumn,
                           transitionBox(member.transitionOn ? member.transition : QString(), m_table));
    m_table->setCellWidget(row, LengthColumn, msBox(member.transitionMs, MaxLengthMs, true, m_table));
    // The box is disabled for anything but a picture, yet edit() still reads its value.
    const bool picture = member.item && member.item->itemType() == ItemDefines::Picture;
    m_table->setCellWidget(row, DisplayColumn, msBox(member.displayMs, MaxDisplayMs, picture, m_table));
}

// The last member has no next one to pass into: its transition shows as none and cannot be chosen. The member
// keeps the one it had, for when it moves up again.
void JointForm::closeLastRow()
{
    const int last = m_table->rowCount() - 1;
    if (last < 0)
        return;
    auto *box = qobject_cast<QComboBox *>(m_table->cellWidget(last, TransitionColumn));
    box->setCurrentIndex(0);
    box->setEnabled(false);
    box->setToolTip(tr("The last member has no transition: nothing follows it."));
    m_table->cellWidget(last, LengthColumn)->setEnabled(false);
}

// Rows are rebuilt rather than their widgets moved: a cell widget cannot change rows.
void JointForm::moveMember(int row, int step)
{
    const int other = row + step;
    if (row < 0 || other < 0 || other >= m_table->rowCount())
        return;
    // The widgets are read before the rows go, so choices not yet stored survive the move. With
    // members A, B, C, moving row 2 by -1 gives A, C, B.
    JointEdit current = edit();
    current.members.swapItemsAt(row, other);
    // Stored before the rows are rebuilt, since the new rows' positions refer to this new order.
    m_edit = current;
    m_table->setRowCount(0);
    for (const JointMember &member : std::as_const(m_edit.members))
        addRow(member);
    closeLastRow();
    // The selection follows the member, so pressing the button again moves the same one further.
    m_table->setCurrentCell(other, MemberColumn);
}

void JointForm::setTransition(int row, const QString &transition, qint64 ms)
{
    // A row outside the table has no cell widgets, so both casts give null and nothing changes.
    auto *box = qobject_cast<QComboBox *>(m_table->cellWidget(row, TransitionColumn));
    auto *length = qobject_cast<QSpinBox *>(m_table->cellWidget(row, LengthColumn));
    if (!box || !length)
        return;
    box->setCurrentIndex(qMax(0, box->findData(transition)));
    length->setValue(int(ms));
}

JointEdit JointForm::edit() const
{
    JointEdit result;
    result.kind = m_edit.kind;
    // A blank name falls back to the stored one, which is the name as of the last move if there
    // was one.
    result.name = m_name->text().trimmed().isEmpty() ? m_edit.name : m_name->text().trimmed();
    const int last = m_table->rowCount() - 1;
    for (int row = 0; row <= last; ++row) {
        const int origin = m_table->item(row, MemberColumn)->data(MemberRole).toInt();
        JointMember member = m_edit.members.value(origin);
        member.displayMs = qobject_cast<QSpinBox *>(m_table->cellWidget(row, DisplayColumn))->value();
        // The last row's box was forced to none by closeLastRow; reading it would switch off the
        // transition the member keeps for moving up again.
        if (row < last) {
            const QString transition =
                qobject_cast<QComboBox *>(m_table->cellWidget(row, TransitionColumn))->currentData().toString();
            member.transitionOn = !transition.isEmpty();
            // A member switched off keeps the pattern it had, so that switching on again brings it back.
            if (member.transitionOn)
                member.transition = transition;
            member.transitionMs = qobject_cast<QSpinBox *>(m_table->cellWidget(row, LengthColumn))->value();
        }
        result.members.append(member);
    }
    return result;
}
