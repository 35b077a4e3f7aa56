/*
 * Keeps a three-column table of tasks that could not start, one row per task, each with its output
 * place and a readable reason. addItem() adds a row or updates the existing one and starts a
 * timer; on each tick refresh() asks the waiting and working tasks again and drops the rows of
 * those that can begin. The task pointer, reason code and tip live in data roles of the name cell,
 * and the visible texts are derived from them. m_rows finds the row of a task, so a row and its
 * entry there have to come and go together.
 */
#include "conversion/oxmdesterrordialog.h"

#include "framework/oxfolders.h"
#include "framework/oxpref.h"
#include "framework/oxwidgethelper.h"
#include "itemdata/oxmtaskitemdata.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "items/writelog.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QTableWidget>
#include <QTimerEvent>
#include <QVBoxLayout>

namespace {

constexpr QSize DefaultSize{500, 300};
// Narrower than the 500 that the constructor sets as minimum right after setupForm(), so the
// minimum widens the window from 400 to 500.
constexpr QSize FormSize{400, 300};

// The place that a reason concerns: the temporary folder, the device, or the output folder.
QString outputText(const OxmTaskItem *item, int reason)
{
    // Asked before the device test: a device task that lacks temporary space must show the
    // temporary folder, not the device's name.
    if (reason == OxmTaskItem::NoRoomInTempFolder)
        return Ox::tempPath();
    if (OxmTaskItem::isOutputToDevice(item->targetUrl()))
        return item->targetDeviceName();
    return item->realTargetPath();
}

// A long path or reason is cut at the cell's edge; its tip shows it whole.
void setCellText(QTableWidgetItem *cell, const QString &text)
{
    cell->setText(text);
    cell->setToolTip(text);
}

QTableWidgetItem *newCell(const QString &text)
{
    auto *cell = new QTableWidgetItem;
    setCellText(cell, text);
    cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
    return cell;
}

} // namespace

OxmDestErrorDialog::OxmDestErrorDialog(OxmTaskItemModel *model, QWidget *parent) : OxDialog(parent, {}), m_model(model)
{
    setupForm();
    setSizingEnabled(true);
    helper()->setDefaultSize(DefaultSize);
    setMinimumSize(DefaultSize);
    helper()->setAllWindowTitle(OxPref::product_name());
}

OxmDestErrorDialog::~OxmDestErrorDialog() = default;

void OxmDestErrorDialog::setupForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("destErrorWidget"));
    resize(FormSize);

    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));

    m_table = new QTableWidget(0, ColumnCount, this);
    m_table->setObjectName(QStringLiteral("tableWidget"));
    // The header cells are made empty here because retranslateForm() only sets the text of
    // existing ones; horizontalHeaderItem() would give it null without them.
    for (int column = 0; column < ColumnCount; ++column)
        m_table->setHorizontalHeaderItem(column, new QTableWidgetItem);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->verticalHeader()->hide();
    layout->addWidget(m_table);

    m_buttons = new QDialogButtonBox(Qt::Horizontal, this);
    m_buttons->setObjectName(QStringLiteral("buttonBox"));
    m_buttons->setStandardButtons(QDialogButtonBox::Close);
    layout->addWidget(m_buttons);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    // Close has the reject role, so the one button of this box ends the dialog through this
    // connection.
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    retranslateForm();
}

void OxmDestErrorDialog::retranslateForm()
{
    // The macro only marks the strings for translation; the lookup happens in the loop below, so
    // each call follows the language of the moment.
    static constexpr const char *Headers[ColumnCount] = {
        QT_TRANSLATE_NOOP("destErrorWidget", "Name"),
        QT_TRANSLATE_NOOP("destErrorWidget", "Output"),
        QT_TRANSLATE_NOOP("destErrorWidget", "Description"),
    };
    for (int column = 0; column < ColumnCount; ++column)
        m_table->horizontalHeaderItem(column)->setText(QCoreApplication::translate("destErrorWidget", Headers[column]));
}

QString OxmDestErrorDialog::description(int reason, const QString &tip)
{
    switch (reason) {
    case OxmTaskItem::NoRoomInTempFolder:
        return tr("Not enough free space in the temporary folder, please free up enough space first.");
    case OxmTaskItem::NoRoomAtTarget:
        return tr("Not enough free space in the output folder, please free up enough space first.");
    case OxmTaskItem::DeviceNotConnected:
        return tr("Your selected device is unavailable, please check whether the device is connected to your "
                  "computer.");
    case OxmTaskItem::MusicLibraryRunning:
        return tr("iTunes is running, please close it!");
    case OxmTaskItem::OutputFolderMissing:
        return tr("The output folder does not exist, please select another folder.");
    case OxmTaskItem::SourceMissing:
        // The path is shown as it stands, on a line of its own.
        return tr("Target file does not exist.") + u'\n' + tip;
    // An unlisted code, CanBegin among them, is logged and gives an empty text, which leaves the
    // row's description blank.
    default:
        OXM_LOG_POINT();
        return {};
    }
}

OxmTaskItem *OxmDestErrorDialog::taskAt(int row) const
{
    const QTableWidgetItem *cell = m_table->item(row, NameColumn);
    if (!cell)
        return nullptr;
    const QVariant value = cell->data(TaskRole);
    // A cell without the role yields an invalid variant, which fails this test instead of being
    // cast. The cast back is exact because addItem() stored an OxmTaskItem pointer as void. The
    // result may point to a task that is gone, so callers have to check it against the model
    // before using it.
    if (value.metaType() != QMetaType::fromType<void *>())
        return nullptr;
    return static_cast<OxmTaskItem *>(value.value<void *>());
}

void OxmDestErrorDialog::removeRow(int row)
{
    // The task is read from the name cell, so its entry must go before removeRow() deletes that
    // cell.
    m_rows.remove(taskAt(row));
    m_table->removeRow(row);
}

void OxmDestErrorDialog::addItem(OxmTaskItem *mi, int reason, const QString &tip)
{
    if (!mi) {
        OXM_LOG_POINT();
        return;
    }
    // An unlisted task gives an invalid index here, and so does one whose row has already gone;
    // both take the branch that adds a row.
    const QPersistentModelIndex listed = m_rows.value(mi);
    if (listed.isValid()) {
        QTableWidgetItem *cell = m_table->item(listed.row(), NameColumn);
        const int storedReason = cell->data(ReasonRole).toInt();
        cell->setData(TipRole, tip);
        // With an unchanged reason only the stored tip is renewed and the visible cells stay as
        // they are.
        if (storedReason != reason)
            updateItem(listed.row(), mi, reason, tip);
    } else {
        const int row = m_table->rowCount();
        m_table->insertRow(row);
        auto *name = newCell(mi->itemData() ? mi->itemData()->displayName() : QString());
        name->setData(TaskRole, QVariant::fromValue(static_cast<void *>(mi)));
        name->setData(ReasonRole, reason);
        name->setData(TipRole, tip);
        m_table->setItem(row, NameColumn, name);
        m_table->setItem(row, OutputColumn, newCell(outputText(mi, reason)));
        m_table->setItem(row, DescriptionColumn, newCell(description(reason, tip)));
        // The index is persistent because row numbers shift: with tasks in rows 0, 1 and 2,
        // removing row 0 makes the last one row 1, and its index then says 1.
        m_rows.insert(mi, QPersistentModelIndex(m_table->model()->index(row, NameColumn)));
    }
    // Zero means that no timer runs yet. Once started it goes on after the list empties, when a
    // tick simply walks no rows, and later additions reuse it.
    if (m_refreshTimerId == 0)
        m_refreshTimerId = startTimer(RefreshIntervalMs);
}

void OxmDestErrorDialog::removeItem(OxmTaskItem *mi)
{
    // The pointer serves only as a key and is not followed, so this also works for a task under
    // destruction. An unlisted task changes nothing.
    const QPersistentModelIndex listed = m_rows.take(mi);
    if (listed.isValid())
        m_table->removeRow(listed.row());
}

void OxmDestErrorDialog::updateItem(int index, OxmTaskItem *mi, int reason, const QString &tip)
{
    // The three cells are handled one by one: a missing cell is logged and the others are still
    // updated. A null task leaves the output cell alone.
    if (QTableWidgetItem *name = m_table->item(index, NameColumn)) {
        name->setData(ReasonRole, reason);
        name->setData(TipRole, tip);
    } else {
        OXM_LOG_POINT();
    }
    if (QTableWidgetItem *output = m_table->item(index, OutputColumn); output && mi)
        setCellText(output, outputText(mi, reason));
    else
        OXM_LOG_POINT();
    if (QTableWidgetItem *text = m_table->item(index, DescriptionColumn))
        setCellText(text, description(reason, tip));
    else
        OXM_LOG_POINT();
}

void OxmDestErrorDialog::walkRows(const std::function<bool(int, OxmTaskItem *)> &keep)
{
    if (!m_model) {
        OXM_LOG_POINT();
        return;
    }
    // The loop head has no step, because the row number advances only past a row that stays. With
    // rows A, B and C and B dropped at row 1, C moves up to row 1 and is looked at next.
    for (int row = 0; row < m_table->rowCount();) {
        OxmTaskItem *item = taskAt(row);
        if (!item) {
            OXM_LOG_POINT();
            // The order matters: contains() compares the address first, and keep(), which may use
            // the task, runs only when the model still holds it.
            ++row;
        } else if (!m_model->contains(item) || !keep(row, item)) {
            // The row below moves up into this one.
            removeRow(row);
        } else {
            ++row;
        }
    }
}

void OxmDestErrorDialog::refresh()
{
    walkRows([this](int row, OxmTaskItem *item) {
        const auto status = Oxm::TaskStatus(item->status(Oxm::StatusStatusRole).toInt());
        // Tasks in other states keep their row without being asked again.
        if (status != Oxm::Waiting && status != Oxm::Working)
            return true;
        int reason = OxmTaskItem::CanBegin;
        QString tip;
        // Returning false makes walkRows() remove the row, since nothing stops the task any
        // longer.
        if (item->canBeginConvert(reason, tip))
            return false;
        // The cells are rewritten only when the cause has changed, for example from a missing
        // device to a lack of room at the target.
        if (reason != m_table->item(row, NameColumn)->data(ReasonRole).toInt())
            updateItem(row, item, reason, tip);
        return true;
    });
}

void OxmDestErrorDialog::retranslate()
{
    retranslateForm();
    walkRows([this](int row, OxmTaskItem *item) {
        const QTableWidgetItem *name = m_table->item(row, NameColumn);
        // The stored reason and tip are enough to build the texts again in the new language,
        // without repeating the start check.
        updateItem(row, item, name->data(ReasonRole).toInt(), name->data(TipRole).toString());
        return true;
    });
}

void OxmDestErrorDialog::clearItems()
{
    m_table->setRowCount(0);
    // The table and the lookup are emptied together; an entry left behind would hold an invalid
    // index.
    m_rows.clear();
}

void OxmDestErrorDialog::timerEvent(QTimerEvent *event)
{
    OxDialog::timerEvent(event);
    // The base class may run timers of its own on this object, so the id is compared before the
    // re-check.
    if (event->timerId() == m_refreshTimerId)
        refresh();
}
