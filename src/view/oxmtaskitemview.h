#pragma once

#include "view/taskitemviewgrid.h"

#include <QBasicTimer>
#include <QElapsedTimer>
#include <QModelIndexList>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QSet>
#include <QTreeView>

class OxSkin;
class OxmTaskItem;
class OxmTaskItemData;
class OxmTaskItemModel;
class QAction;
class QActionGroup;
class QCheckBox;
class QFrame;
class QMenu;
class StatusColumnDelegate;
class TaskItemDelegate;
class TaskLogger;

Q_MOC_INCLUDE("framework/oxskin.h")
Q_MOC_INCLUDE("itemdata/oxmtaskitemdata.h")
Q_MOC_INCLUDE("items/oxmtaskitem.h")
Q_MOC_INCLUDE("conversion/tasklogger.h")

// The tree view of the task list. Its model is the sorting proxy over the task model, or the task model itself; its
// selection is what the controllers act on, reported at once for the interface and, once it settles, to the
// controllers. While the list is empty a start panel may cover it, and files dropped there are imported.
//
// Defined by concern: construction, model, settings, grid and start panel in view/oxmtaskitemview.cpp; selection,
// current row, rename and mouse signals in view/viewselection.cpp; the header's check-all box and the reactions to
// check states in view/viewchecks.cpp; drag and drop in view/viewdragdrop.cpp.
class OxmTaskItemView : public QTreeView
{
    Q_OBJECT

public:
    OxmTaskItemView(QWidget *parent, bool startPanel);
    ~OxmTaskItemView() override;

    // --- Model, settings and looks ---
    void setModel(QAbstractItemModel *model) override;
    // The task model behind the view, through the sorting proxy if there is one; null otherwise.
    OxmTaskItemModel *sourceModel() const;
    void restoreSettings();
    void saveSettings();
    static QString headerStateKey();
    // True drops the saved header layout, so that the next start builds the default one.
    void setFirstRunOfCurrentVersion(bool first);
    Oxm::TaskItemViewGrid grid() const;
    void setGrid(Oxm::TaskItemViewGrid grid);
    // Suspends the sorting proxy's comparisons while false; nothing without a sorting proxy.
    void setSortable(bool sortable);
    // Large rows with 60 x 45 thumbnails, or small ones with 16 x 16 icons.
    void refreshForViewType(bool large);
    void setStopWatingAndPendingWhenUnchecked(bool on) { m_stopWaitingAndPendingWhenUnchecked = on; }
    QWidget *getGSOxWebView() const { return m_gettingStartedView; }

    // --- Selection (view/viewselection.cpp) ---
    int selectedItemCount() const;
    void emitSelectionChanged();
    // Appends the task of every selected row, in the selection's order, leaving out a row that resolves to no task;
    // answers the number of selected rows.
    int selectedItems(QList<OxmTaskItem *> &items) const;
    // The selected rows, column 0, in the order the tree reads from top to bottom.
    QModelIndexList getSortSelectionIndexList() const;
    // Reports the selection as settled at once, unless the view's signals are blocked.
    void notfifySelection();
    void emitMouseMoveOutTargetColumn();

    // --- Header check-all box (view/viewchecks.cpp) ---
    Qt::CheckState checkState() const;
    // Sets the box without sending checkAllChanged.
    void setHeaderCheckState(Qt::CheckState state);
    // Places the box over the check-box column's section, or out of sight while that section is hidden.
    void refreshCheckBoxOnHeader();

    // --- Header menu and column widths ---
    void retranslate();
    void adjustColumnWidth(bool fit);
    void adjustNameColumnWidth(int width);

    // The names of the view's dynamic properties.
    static constexpr const char *SelectionDelayedProperty = "selectionDelayed";
    static constexpr const char *DragFileTypeProperty = "dragFileType";
    static constexpr const char *SameParentProperty = "sameParent";

    // What an internal drop would do: nothing, move the rows among their siblings, or join them into a joined item.
    enum DropKind : int { NoDrop = 0, MoveDrop = 1, JoinDrop = 2 };

signals:
    void clickTargetColumn(QRect rect, QModelIndex idx);
    void clickOtherColumn(QModelIndex idx);
    void mouseMoveInTargetColumn(QRect rect, QModelIndex idx);
    void mouseMoveOutTargetColumn();
    // The selection has settled: 300 ms without a change, the end of a drag-select, or on request.
    void selectionNotified();
    void itemRenamed(const QString &name);
    void dropFiles(const QStringList &files, bool recursive);
    void currentItemChanged(const OxmTaskItemData &item);
    // Both indexes are the task model's.
    void currentItemChanged(const QModelIndex &current, const QModelIndex &previous);
    void selectionItemChanged(int count);
    void on_dropEvent(QDropEvent *event);
    void on_dropEventInternal(QDropEvent *event, int dropKind);
    void statusChanged(OxmTaskItem *ti);
    void dragImportFiles(int nCount);
    // Every change of the selection, at once.
    void notfifySelectionChangedForUI();
    void currentLoggerChanged(TaskLogger *logger);
    void dragAddJointItems(QModelIndex index, QModelIndexList list);
    void dragMoveItems(QModelIndex index, QModelIndexList list, int &position);
    void checkAllChanged(int state);

public slots:
    void on_customColumn();
    void on_selectInvert();
    void slotIpFinished(OxmTaskItem *ti);

protected slots:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;
    void showHeaderContextMenu(const QPoint &pos);
    void on_headerContextMenu(QAction *action);
    void slotSkinChanged(OxSkin *newSkin);
    void slotExpandTheIndex(QModelIndex index);
    void slotRefreshLastColumnKey();
    void slotSectionClicked(int logicalIndex);
    void slotSectionMoved(int logicalIndex, int oldVisualIndex, int newVisualIndex);
    // After every insertion or removal of rows: the start panel while the list is empty, the header otherwise.
    void slotRowsChanged();
    void dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                     const QList<int> &roles = QList<int>()) override;
    void slotChildrenChanged(const QModelIndex &parent);
    void slotHeaderSectionHandleDoubleClicked(int logicIndex);
    void refreshSelectedItemCount();
    void commitData(QWidget *editor) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    // The drag carries no row data: every internal drop is handled by the view from its selection.
    void startDrag(Qt::DropActions supportedActions) override;
    // Whether the drag began in this view.
    virtual bool isInternalDrag(const QDropEvent *event) const;

private:
    void buildStartPanel();
    void connectHeader();
    void applyDefaultLayout();
    // Keeps the start panel over the whole view while the list is empty.
    void fitStartPanel();
    void showHorizontalScrollBar(Qt::ScrollBarPolicy policy);
    bool listIsEmpty() const;
    bool isStartPanelPart(const QObject *object) const;
    QCheckBox *checkAllBox() const;
    void installItemDelegate(int rowHeight);
    // Selection (view/viewselection.cpp).
    int targetColumn() const;
    QRect targetRect(const QModelIndex &index) const;
    void reportSettledSelection();
    // Check states (view/viewchecks.cpp).
    void queueSelectedItemCount();
    // Drag and drop (view/viewdragdrop.cpp).
    void classifyDraggedRows();
    QModelIndexList draggedRows() const;
    DropKind dropKindAt(const QModelIndex &target) const;
    DropKind cachedDropKindAt(const QModelIndex &target);
    void dropMovedRows(const QModelIndex &target);
    void dropJoinedRows(const QModelIndex &target);
    void dropFromOutside(QDropEvent *event);
    void endInternalDrag();

    QMenu *m_headerMenu = nullptr;
    QActionGroup *m_headerMenuGroup = nullptr;
    QAction *m_moreAction = nullptr;
    TaskItemDelegate *m_itemDelegate = nullptr;
    StatusColumnDelegate *m_statusDelegate = nullptr;
    DropKind m_dropKind = NoDrop;
    bool m_stopWaitingAndPendingWhenUnchecked = true;
    // The 30 ms poll that reports a settled selection, and the time since the last change.
    QBasicTimer m_settleTimer;
    QElapsedTimer m_settleClock;
    QWidget *m_gettingStartedView = nullptr;
    QFrame *m_startPanel = nullptr;
    // The task model whose row signals reach the view.
    QPointer<OxmTaskItemModel> m_connectedModel;
    // One recount of the selected tasks for any number of check changes handled in a row.
    bool m_selectedItemCountQueued = false;
    // The rows of an internal drag, kept from its entry, and what is known of them for the drop rules: the addresses
    // of their tasks and of all their ancestors, compared with the target's and never followed.
    QList<QPersistentModelIndex> m_dragRows;
    QSet<const OxmTaskItem *> m_dragItems;
    QSet<const OxmTaskItem *> m_dragAncestors;
    // The last target's answer, so that a drag resting over one row asks the tree once.
    QPersistentModelIndex m_dropKindTarget;
    DropKind m_dropKindOfTarget = NoDrop;
};
