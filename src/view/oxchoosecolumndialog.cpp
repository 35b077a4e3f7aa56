/*
 * Lists a header's titled columns as checkable rows and writes the user's choice back to that
 * header. setHeaderView() reads the sections into two structures that must stay in step: the item
 * model, holding titled sections only, and m_keyOrder, holding the key of each section by
 * on-screen position. Editing touches just these two, and the pending state is then worked out by
 * comparing the ticked titles with what the header shows. The enabled state of the Apply button
 * carries that result: accept() reads it to decide whether apply() has to run.
 */
#include "view/oxchoosecolumndialog.h"

#include "items/columnmanager.h"
#include "items/writelog.h"

#include <QAbstractProxyModel>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>

namespace {

constexpr QSize InitialSize{363, 265};

QString sectionTitle(const QHeaderView *header, int logicalIndex)
{
    return header->model()->headerData(logicalIndex, Qt::Horizontal, Qt::DisplayRole).toString();
}

// The titles of the header's titled, visible sections in their on-screen order.
QStringList shownTitles(const QHeaderView *header)
{
    QStringList titles;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        const QString title = sectionTitle(header, logical);
        if (!title.isEmpty() && !header->isSectionHidden(logical))
            titles.append(title);
    }
    return titles;
}

// The model whose column manager names the header's columns: the task model, also behind a sorting proxy.
const QAbstractItemModel *columnOwner(const QHeaderView *header)
{
    // Unwraps proxy after proxy and gives null for a header without a model. keyOf() passes the
    // header's own logical index on, so a proxy in between must leave the column numbers as they
    // are.
    const QAbstractItemModel *model = header->model();
    while (const auto *proxy = qobject_cast<const QAbstractProxyModel *>(model))
        model = proxy->sourceModel();
    return model;
}

} // namespace

// --- The form ---

void Ui_chooseColumnDialog::setupUi(QDialog *dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("chooseColumnDialog"));
    dialog->setWindowModality(Qt::WindowModal);
    dialog->resize(InitialSize);

    gridLayout = new QGridLayout(dialog);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));

    verticalLayout_2 = new QVBoxLayout();
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    label = new QLabel(dialog);
    label->setObjectName(QStringLiteral("label"));
    verticalLayout_2->addWidget(label);
    listView = new QListView(dialog);
    listView->setObjectName(QStringLiteral("listView"));
    verticalLayout_2->addWidget(listView);
    horizontalLayout->addLayout(verticalLayout_2);

    verticalLayout = new QVBoxLayout();
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    const auto addButton = [&](const char *name) {
        auto *button = new QPushButton(dialog);
        button->setObjectName(QLatin1StringView(name));
        verticalLayout->addWidget(button);
        return button;
    };
    pushButton_up = addButton("pushButton_up");
    pushButton_down = addButton("pushButton_down");
    pushButton_show = addButton("pushButton_show");
    pushButton_hide = addButton("pushButton_hide");
    verticalSpacer = new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
    verticalLayout->addItem(verticalSpacer);
    horizontalLayout->addLayout(verticalLayout);
    gridLayout->addLayout(horizontalLayout, 0, 0);

    buttonBox = new QDialogButtonBox(dialog);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    buttonBox->setOrientation(Qt::Horizontal);
    buttonBox->setLayoutDirection(Qt::LeftToRight);
    buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply);
    gridLayout->addWidget(buttonBox, 1, 0);

    retranslateUi(dialog);
    QObject::connect(buttonBox, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttonBox, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
}

void Ui_chooseColumnDialog::retranslateUi(QDialog *dialog)
{
    const auto tr = [](const char *text) { return QCoreApplication::translate("chooseColumnDialog", text); };
    dialog->setWindowTitle(tr("Select Column(s)"));
    label->setText(tr("Please select the columns to be displayed in the list:"));
    pushButton_up->setText(tr("Up"));
    pushButton_down->setText(tr("Down"));
    pushButton_show->setText(tr("Show"));
    pushButton_hide->setText(tr("Hide"));
}

// --- The dialog ---

OxChooseColumnDialog::OxChooseColumnDialog(QWidget *parent) : OxDialog(parent, Qt::MSWindowsFixedSizeDialogHint)
{
    m_ui.setupUi(this);
    m_model = new QStandardItemModel(this);
    m_ui.listView->setModel(m_model);

    connect(m_ui.buttonBox, &QDialogButtonBox::clicked, this, &OxChooseColumnDialog::slotClicked);
    connect(m_ui.pushButton_up, &QPushButton::clicked, this, &OxChooseColumnDialog::upColumn);
    connect(m_ui.pushButton_down, &QPushButton::clicked, this, &OxChooseColumnDialog::downColumn);
    connect(m_ui.pushButton_show, &QPushButton::clicked, this, &OxChooseColumnDialog::showColumn);
    connect(m_ui.pushButton_hide, &QPushButton::clicked, this, &OxChooseColumnDialog::hideColumn);
    // setModel() gives the list view a new selection model, so this connection has to come after
    // it; made earlier, it would watch an object that the view no longer uses.
    connect(m_ui.listView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &OxChooseColumnDialog::updateUI);
    connect(m_model, &QStandardItemModel::dataChanged, this, &OxChooseColumnDialog::enableApply);
    connect(m_model, &QStandardItemModel::dataChanged, this, &OxChooseColumnDialog::updateUI);

    applyButton()->setEnabled(false);
    // Titles are not for editing; the check boxes still take clicks.
    m_ui.listView->setEditTriggers(QAbstractItemView::NoEditTriggers);

    // The buttons of the box stand at the right edge, whatever the style's own button layout.
    m_ui.gridLayout->removeWidget(m_ui.buttonBox);
    auto *buttonRow = new QHBoxLayout();
    buttonRow->addStretch(1);
    buttonRow->addWidget(m_ui.buttonBox);
    // rowCount() does not shrink when a widget is removed: it is still 2 here, so the new layout
    // lands in grid row 2, below the emptied row 1.
    m_ui.gridLayout->addLayout(buttonRow, m_ui.gridLayout->rowCount(), 0);

    updateUI();
}

OxChooseColumnDialog::~OxChooseColumnDialog()
{
    // The list goes quietly: nothing is left to enable.
    disconnect(m_model, nullptr, this, nullptr);
    clearModel();
}

QPushButton *OxChooseColumnDialog::applyButton() const
{
    return m_ui.buttonBox->button(QDialogButtonBox::Apply);
}

QString OxChooseColumnDialog::keyOf(int logicalIndex) const
{
    // Without a column manager the key is empty; apply() skips such entries.
    const ColumnManager *columns = ColumnManager::instance(m_header ? columnOwner(m_header) : nullptr);
    return columns ? columns->columnKey(logicalIndex) : QString();
}

// --- Filling the list ---

void OxChooseColumnDialog::setListView(QTreeView *view)
{
    // apply() needs m_view as well as the header, so a list meant to be written back is filled
    // through this method.
    m_view = view;
    setHeaderView(view ? view->header() : nullptr);
}

void OxChooseColumnDialog::setHeaderView(QHeaderView *header)
{
    clearModel();
    m_keyOrder.clear();
    // keyOf() works on m_header, so the new header must be in place before the loop asks for keys.
    m_header = header;
    if (header && header->model()) {
        for (int visual = 0; visual < header->count(); ++visual) {
            const int logical = header->logicalIndex(visual);
            const QString title = sectionTitle(header, logical);
            // The key is noted before untitled sections are skipped, so an index into m_keyOrder
            // is an on-screen position while a list row is not. With an untitled first section
            // followed by two titled ones, m_keyOrder has three entries, the list has two rows,
            // and row 0 belongs to position 1.
            m_keyOrder.append(keyOf(logical));
            if (title.isEmpty())
                continue;
            auto *row = new QStandardItem(title);
            const QVariant decoration = header->model()->headerData(logical, Qt::Horizontal, Qt::DecorationRole);
            if (decoration.isValid())
                row->setIcon(qvariant_cast<QIcon>(decoration));
            row->setCheckable(true);
            row->setCheckState(header->isSectionHidden(logical) ? Qt::Unchecked : Qt::Checked);
            row->setData(m_keyOrder.last(), ColumnKeyRole);
            m_model->appendRow(row);
        }
    }
    // Clearing the model resets the selection without a currentChanged signal, so the buttons are
    // refreshed by hand. A freshly filled list equals what the header shows, which turns Apply
    // off.
    updateUI();
    enableApply();
}

void OxChooseColumnDialog::clearModel()
{
    // Takes the items with it; taking them one by one would report a change of each empty cell.
    m_model->clear();
}

QStringList OxChooseColumnDialog::checkedColumns() const
{
    QStringList titles;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (const QStandardItem *item = m_model->item(row); item && item->checkState() == Qt::Checked)
            titles.append(item->text());
    }
    return titles;
}

// --- Editing the list ---

void OxChooseColumnDialog::updateUI()
{
    // All four go off first, so that the return below leaves them off when no row is current.
    for (QPushButton *button : {m_ui.pushButton_up, m_ui.pushButton_down, m_ui.pushButton_show, m_ui.pushButton_hide})
        button->setEnabled(false);
    const QModelIndex current = m_ui.listView->currentIndex();
    const QStandardItem *item = current.isValid() ? m_model->itemFromIndex(current) : nullptr;
    if (!item)
        return;
    const bool checked = item->checkState() == Qt::Checked;
    m_ui.pushButton_show->setEnabled(!checked);
    m_ui.pushButton_hide->setEnabled(checked);
    m_ui.pushButton_up->setEnabled(current.row() >= 1);
    m_ui.pushButton_down->setEnabled(current.row() < m_model->rowCount() - 1);
}

void OxChooseColumnDialog::setCurrentChecked(bool checked)
{
    if (QStandardItem *item = m_model->itemFromIndex(m_ui.listView->currentIndex()))
        item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    updateUI();
    enableApply();
}

void OxChooseColumnDialog::showColumn()
{
    setCurrentChecked(true);
}

void OxChooseColumnDialog::hideColumn()
{
    setCurrentChecked(false);
}

// The step must be -1 or +1. Taking a row out and inserting it again exchanges two neighbours, but
// over a longer distance it would shift the rows between, while m_keyOrder below swaps just two
// entries.
void OxChooseColumnDialog::moveCurrentRow(int step)
{
    const int row = m_ui.listView->currentIndex().row();
    const int partner = row + step;
    // Without a current row, row is -1, and a step of +1 would make partner a valid 0; hence the
    // separate test of row.
    if (row < 0 || partner < 0 || partner >= m_model->rowCount())
        return;
    const QString key = m_model->item(row)->data(ColumnKeyRole).toString();
    const QString partnerKey = m_model->item(partner)->data(ColumnKeyRole).toString();

    // Whole rows move: an item taken alone would leave an empty cell that reports a change.
    m_model->insertRow(partner, m_model->takeRow(row));
    const QModelIndex moved = m_model->index(partner, 0);
    m_ui.listView->setCurrentIndex(moved);
    m_ui.listView->scrollTo(moved);

    // Unlisted columns between the two keep their places.
    const qsizetype at = m_keyOrder.indexOf(key);
    const qsizetype partnerAt = m_keyOrder.indexOf(partnerKey);
    if (at >= 0 && partnerAt >= 0)
        m_keyOrder.swapItemsAt(at, partnerAt);

    updateUI();
    enableApply();
}

void OxChooseColumnDialog::upColumn()
{
    moveCurrentRow(-1);
}

void OxChooseColumnDialog::downColumn()
{
    moveCurrentRow(+1);
}

// --- Applying ---

void OxChooseColumnDialog::enableApply()
{
    // Only what the header would show counts: moving hidden columns among themselves changes nothing on screen.
    applyButton()->setEnabled(m_header && m_header->model() && checkedColumns() != shownTitles(m_header));
}

void OxChooseColumnDialog::apply()
{
    if (!m_view || !m_header || !m_header->model()) {
        OXM_LOG_POINT();
        return;
    }
    // Visibility goes by title: sections that share a title are shown or hidden together, and
    // untitled ones are left alone.
    const QStringList checked = checkedColumns();
    for (int logical = 0; logical < m_header->count(); ++logical) {
        const QString title = sectionTitle(m_header, logical);
        if (!title.isEmpty())
            m_header->setSectionHidden(logical, !checked.contains(title));
    }
    // Positions are filled from left to right; while each entry has a key, later moves start
    // further right and do not disturb the sections already placed. For a header A, B, C and the
    // wanted order C, A, B, position 0 moves C from 2 to 0, after which A and B already fit at 1
    // and 2.
    for (int position = 0; position < m_keyOrder.size(); ++position) {
        if (m_keyOrder.at(position).isEmpty())
            continue;
        for (int visual = 0; visual < m_header->count(); ++visual) {
            if (keyOf(m_header->logicalIndex(visual)) != m_keyOrder.at(position))
                continue;
            if (visual != position)
                m_header->moveSection(visual, position);
            // moveSection() has changed the visual indexes, so the scan for this key ends here.
            break;
        }
    }
}

// The box reports clicks on OK and Cancel here too; those are handled by accept() and reject(), so
// only the Apply role passes.
void OxChooseColumnDialog::slotClicked(QAbstractButton *button)
{
    if (m_ui.buttonBox->buttonRole(button) != QDialogButtonBox::ApplyRole)
        return;
    apply();
    applyButton()->setEnabled(false);
}

void OxChooseColumnDialog::accept()
{
    // An enabled Apply means pending changes. After a click on Apply it is off, so OK does not
    // write the same choice twice.
    if (applyButton()->isEnabled())
        apply();
    OxDialog::accept();
}

void OxChooseColumnDialog::reject()
{
    OxDialog::reject();
}

void OxChooseColumnDialog::retranslate()
{
    // Read before the list is rebuilt, which drops the current index. The row number is restored,
    // not the column, and only if the list still has that many rows.
    const int current = m_ui.listView->currentIndex().row();
    m_ui.retranslateUi(this);
    // Titles follow the language too; choices not yet applied go with the old list.
    if (QHeaderView *header = m_view ? m_view->header() : m_header.data())
        setHeaderView(header);
    if (current >= 0 && current < m_model->rowCount())
        m_ui.listView->setCurrentIndex(m_model->index(current, 0));
}
