#pragma once

#include "items/oxmglobal.h"

#include <QList>
#include <QMap>
#include <QModelIndex>
#include <QModelIndexList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

struct EffectEdit;
class OxEffectItemData;
class OxProperty;
class OxmProfileData;
class OxmTaskItem;
class OxmTaskItemData;
class OxmTaskItemModel;
class OxmTaskItemProxyModel;
class OxmTaskItemView;
class QDialog;
class QRegularExpression;

Q_MOC_INCLUDE("items/oxmtaskitem.h")
Q_MOC_INCLUDE("profiles/oxmprofiledata.h")
Q_MOC_INCLUDE("profiles/oxprofileproperty.h")

// The edit controller of one task list: everything the host and the view change in the tree after import. It
// removes, clears, clones, renames, joins, clips, moves and checks tasks, and spreads profiles, profile parameters and
// effects over the selection or the whole list. It changes the tree only through the model and the items, and
// makes no connection of its own: the handler wires it.
//
// Operations find their tasks in one of two ways. The selection is read once per call, in the form the operation
// needs (selection order, tree order or cells), and turned into items before anything moves; a whole-list operation
// walks the items level by level, top-level rows first, whatever the view shows. An item that must outlive a
// removal, a move or the model reset of a clone is held by address and looked up in the model's live set before
// use, never through an index kept across the change.
//
// Defined by concern in controllers/: the construction, the selection and the index search in editcontroller.cpp;
// check states in checkstates.cpp; chapters, disc information and the disc test in chapters.cpp; clips in
// clips.cpp; the host's queries in selectionqueries.cpp; removal and clearing in removal.cpp; invalid items in
// invaliditems.cpp; joining in joins.cpp; editing a joined item in jointedit.cpp; transition lengths in
// transitions.cpp; clones in clones.cpp; renames in renames.cpp; moves in moves.cpp; apply-to-all in
// applytoall.cpp; profile replacement, the acceleration switch and saving in profilesync.cpp; the profile
// preconditions in profilechecks.cpp; property edits from the panel in propertyedits.cpp; the display time of
// pictures in timedelay.cpp; effects in effects.cpp.
class EditController : public QObject
{
    Q_OBJECT

public:
    // The controller lives as a child of the view; neither the model nor the view is owned.
    EditController(OxmTaskItemModel *model, OxmTaskItemView *view);
    ~EditController() override;

    // --- The model, the view and the index search (editcontroller.cpp) ---
    OxmTaskItemModel *sourceModel() const { return m_model; }
    // The view's model as the sorting proxy; null when the view shows the task model itself.
    OxmTaskItemProxyModel *proxyModel() const;
    // The column-0 index of the item in the task model, below parent (the whole tree for an invalid parent);
    // invalid for a null or stale pointer, which it never follows.
    QModelIndex findIndexByItem(const OxmTaskItem *item, const QModelIndex &parent) const;

    // --- Panel edits (propertyedits.cpp) ---
    // Whether the task's settings are in the hands of a run: the task, a task below it or one above it is waiting,
    // working or paused. Such a task takes no panel edit, for its run could not honour it.
    static bool settingsInUse(const OxmTaskItem &item);

    // --- Check states, chapters and disc information (checkstates.cpp, chapters.cpp) ---
    void showChapters(bool show);
    // Answers the number of selected rows.
    int restoreAllDVDInfo();
    // Whether the task is converting (waiting counts) from a source on an optical disc; false for a stale pointer.
    bool itemInDiscWillPlay(const OxmTaskItem *item) const;

    // --- Clips (clips.cpp) ---
    // The records are the clip editor's (controllers/editrecords.h): times in ms with "isMs" true, "index" from 1,
    // a unique "nID".
    OxmTaskItem *createClip(QList<QMap<QString, QVariant>> &clips, OxmTaskItem *task, bool merge, int clipIndex);
    QModelIndex addClipItems(OxmTaskItemData *data, const QList<QMap<QString, QVariant>> &clips, bool merge,
                             ItemDefines::ITEM_TYPE kind);
    // False, with nothing changed but the source's chapter count, when a part converts and stopping was not asked.
    bool setClip(QList<QMap<QString, QVariant>> &clips, OxmTaskItem *task, OxmTaskItem *clipRoot, bool merge,
                 bool stopConverting);
    // The handle is the clip root's address; it is looked up among the top-level rows before it is followed.
    bool clipIsConverting(qulonglong handle) const;
    bool selectedItemsCanClip(const QList<OxmTaskItem *> &items) const;

    // --- Queries for the host (selectionqueries.cpp) ---
    // Never null: the invisible root when there is no current row.
    OxmTaskItem *currentTaskItem() const;
    QStringList selectedValues(const QString &key) const;
    QString destUrlOfSelections(const QList<OxmTaskItem *> &items, const QString &folder) const;
    bool isOnlyOneConvertable(const QList<OxmTaskItem *> &items, QString &url, QString &group,
                              QString &mediaType) const;
    // Reads the one selected row, whichever row is current.
    bool bitratePropsOfSelectedItem(qint64 &duration, int &videoBitrate, int &audioBitrate) const;
    bool bitCalculatorEnable(const QList<OxmTaskItem *> &items) const;
    bool hasConvertableItem() const;
    void itemCountOf(int &convertable, int &checked) const;

    // --- Removing and clearing (removal.cpp) ---
    void removeSelected();
    // The selection widened to whole groups; changes nothing.
    QSet<OxmTaskItem *> getAllRemovedItem() const;
    bool selectedItemsCanRemoved(const QList<OxmTaskItem *> &items) const;
    void removeItem(OxmTaskItem *item);
    // One row of the view's model with everything below it, or every row for an invalid index.
    void clear(const QModelIndex &index = QModelIndex());

    // --- Invalid items (invaliditems.cpp) ---
    bool hasInvalidItem() const;
    // The parent is an index of the task model.
    void removeInvalidItems(const QModelIndex &parent);
    // The parent is an index of the view's model; a call for the whole tree also stores hide for new imports.
    void hideInvalidItem(const QModelIndex &parent, bool hide);

    // --- Joining (joins.cpp) and editing a joined item (jointedit.cpp) ---
    // Copies the media among the rows into a new joined root; the rows stay as they are.
    void join(const QList<QModelIndex> &indexes);
    bool selectedItemsCanMerge(const QList<OxmTaskItem *> &items) const;
    // The edited copy is the host's and stays with it; the dialog only parents the questions.
    bool applyJointEdit(OxmTaskItem *edited, OxmTaskItem *joint, QDialog *dialog);

    // --- Transition lengths of joined pictures (transitions.cpp) ---
    void adjustTtransition(const QSet<OxmTaskItem *> &roots);

    // --- Cloning, renaming and moving (clones.cpp, renames.cpp, moves.cpp) ---
    bool canClone(const QList<OxmTaskItem *> &items) const;
    void clone();
    QList<OxmTaskItem *> cloneList() const;
    QString cloneName(OxmTaskItem *item) const;
    void renameSelected(const QStringList &names);
    void renameSelected(const QRegularExpression &expression, const QString &replacement);
    void editCurrentName();
    bool canRename(const QList<OxmTaskItem *> &items) const;
    void moveUpSelected(int steps);
    void moveDownSelected(int steps);

    // --- Profiles of all tasks and saving (applytoall.cpp, profilesync.cpp) ---
    // Copies the panel's profile into a task's own, keeping what belongs to the task.
    void applyProfileData(const OxmProfileData &source, OxmProfileData &destination) const;
    void refreshAudioExtendForApplyAll(OxmTaskItem *item, const QString &profileUrl) const;
    void saveItemProfile(const QString &url, const QString &group);
    QString saveAsItemProfile(const QString &name, const QString &url, const QString &group);
    // Has the panel fill the task's own profile in place.
    void getProfileData(OxmTaskItem *item);

    // --- Profile preconditions (profilechecks.cpp) ---
    bool isAllImageItem(const QList<OxmTaskItem *> &items) const;
    bool isSameProfile(const QList<OxmTaskItem *> &items, QString &url, QString &group) const;
    bool canModifyProfile(const QList<OxmTaskItem *> &items) const;
    bool selectedItemsCanAddProfile(const QList<OxmTaskItem *> &items) const;

    // --- Property edits and display times (propertyedits.cpp, timedelay.cpp) ---
    void outSizeOrCodecChanged();
    void setTimeDelay(OxProperty *prop);

    // --- Effects (effects.cpp) ---
    // 3D goes first; the other effects on the next call.
    void clearEffect();
    void applyEffectPropsToAll(const QMap<QString, QVariant> &values, const QString &category);
    void applyEffectToAll(const OxEffectItemData *entry, const QString &category, int index);
    bool hasEffects(const QList<OxmTaskItem *> &items) const;
    // The effect editor's edits written into each task, whose "effect" cell and preview then follow.
    void applyEffectEdits(const QList<EffectEdit> &edits, const QList<OxmTaskItem *> &tasks);
    // The task's "effect" cell and its preview follow an effect already written into it.
    void showEffectEdited(OxmTaskItem *task);
    bool selectedItemsCanAddEffects(const QList<OxmTaskItem *> &items) const;
    bool selectedItemsCan3D(const QList<OxmTaskItem *> &items) const;

signals:
    // A rename by expression finished: the common new name, or empty when the names differ.
    void itemRenamed(const QString &name);
    void outParamChanged();
    void id3CoverChanged();
    void nameChanged(const OxmTaskItem *mi);
    void updateInfoWindow(const QModelIndex &idx);
    void effectChanged(const OxmTaskItem *mi);
    void updateDvdInfoWindow();
    // Rows were moved inside a clip.
    void setWindowRefreshTag(bool refresh);
    void applyToAllBegin();
    void applyToAllEnd();
    // The panel fills data before the emission returns; connect it directly, by qOverload (a member shares the
    // name).
    void getProfileData(OxmProfileData &data, bool forsave = false);

public slots:
    // Properties are the panel's; their values are read during the call only.
    void slotPropertyValueChanged(OxProperty *prop);
    void slotProfileReplaced(const QString &srcUrl, const QString &repUrl, const QString &repGroup);
    void slotIpFinished(OxmTaskItem *ti);
    void on_checkInvert();
    void slotDragAddJointItems(QModelIndex index, QModelIndexList list);
    // Writes the task-model row just after the moved block into position, or -1 when nothing moved.
    void slotMoveItems(QModelIndex target, QModelIndexList list, int &position);
    void slotCheckAllChanged(int checkAll);
    void applyCurrentProfileToAllItem();
    void slotGPUAccelerationStateChanged();

private:
    // --- The selection and the walk (editcontroller.cpp) ---
    // The selection model's rows in column 0, in its order; empty without a selection model.
    QModelIndexList selectedRows() const;
    // The same rows in tree order (the view's sorted selection).
    QModelIndexList sortedSelection() const;
    // Their tasks, in the same order; the tasks outlive removals where the indexes do not.
    QList<OxmTaskItem *> itemsOf(const QModelIndexList &rows) const;
    // Calls visit for every task of the tree, level by level, top-level rows first, each level in row order;
    // stops when visit answers false. The one walk of every whole-list operation.
    void forEachTask(const std::function<bool(OxmTaskItem *)> &visit) const;
    // Makes the row (of the task model) current and the only selection, whole.
    void selectOnly(const QModelIndex &modelIndex);
    // The sorting proxy's switch is put back as the host left it, whatever the operation turned it to.
    bool suspendSorting();
    void resumeSorting(bool previous);

    // --- Check states (checkstates.cpp) ---
    // Gives every convertable task the state asked for it and reports the check-box cell of each changed task; one
    // signal per cell, as the queue reaction needs them.
    void setCheckStates(const std::function<Qt::CheckState(const OxmTaskItem *)> &stateOf);

    // --- Removal (removal.cpp) ---
    // The removal set of the selected tasks, given in tree order.
    QSet<OxmTaskItem *> removalSetOf(const QList<OxmTaskItem *> &selectedItems) const;
    // The topmost removed rows grouped by parent, each parent's rows removed bottom-up in contiguous runs; answers
    // the parents that stay and lost rows.
    QList<OxmTaskItem *> removeTopmostRuns(const QSet<OxmTaskItem *> &removed,
                                           const QSet<const OxmTaskItem *> &selected);
    // A parent that loses all its children, or its profile folder, keeps the settings of the output profile that was
    // left unselected, or gets fresh ones.
    void keepParentSettings(OxmTaskItem *parent, const QList<OxmTaskItem *> &leaving,
                            const QSet<OxmTaskItem *> &removed, const QSet<const OxmTaskItem *> &selected);
    // The row at the shown row under the ancestor that stays becomes current, or the ancestor itself.
    void placeCurrentAfterRemoval(OxmTaskItem *ancestor, int shownRow);

    // --- Invalid items (invaliditems.cpp) ---
    // A model reset shows hidden rows again.
    void rehideInvalidItems();
    // The item's row in the view, through the proxy when there is one.
    void setRowHidden(const OxmTaskItem *item, bool hide);

    // --- Joining (joins.cpp, jointedit.cpp) ---
    // The kinds that join, in the order they are sought.
    static bool isJoinableKind(ItemDefines::ITEM_TYPE kind);
    bool editJointFrom(OxmTaskItem *edited, OxmTaskItem *joint, QDialog *dialog);
    void addJointFrom(OxmTaskItem *edited);
    void updateJointItems(const QModelIndex &index, OxmTaskItem *edited);

    // --- Moving (moves.cpp) ---
    enum class MoveDirection { Up, Down };
    void moveSelected(int steps, MoveDirection direction);
    // One step of every selected row; false when nothing is selected or a row stands at the edge.
    bool moveSelectionOneStep(MoveDirection direction);
    // Brings the rows of the task model into the order the view shows, wherever a header sort changed it, so that
    // neighbours in the view are neighbours in the model and the proxy shows them as before.
    void arrangeInShownOrder();

    // --- Cloning (clones.cpp) ---
    // The names of one parent's children, read once for every clone under it.
    QString numberedName(const OxmTaskItem *item, const QStringList &siblingNames) const;

    // --- Saving profiles (profilesync.cpp) ---
    // The profile a save stores: the panel's settings under the url and group without a selection, the one
    // selected task's own profile as the panel fills it; none for several rows or a row without its first cell.
    std::optional<OxmProfileData> profileToSave(const QString &url, const QString &group);

    // --- Property edits and display times (propertyedits.cpp, timedelay.cpp) ---
    void renameFromPanel(const QList<OxmTaskItem *> &items, const QString &name);
    // The output size is estimated again; times also show a new duration.
    void refreshOutputCells(const QList<OxmTaskItem *> &items, bool timesChanged);
    // Each sets the display time of the pictures a selected row stands for and answers their joined root, or null
    // when the row stands for none.
    OxmTaskItem *showPictureFor(OxmTaskItem &picture, int ms, const QString &durationText);
    OxmTaskItem *showRootPicturesFor(OxmTaskItem &root, int ms, const QString &durationText);
    OxmTaskItem *showOutputPicturesFor(OxmTaskItem &output, int ms, const QString &durationText);
    // The root, or each of its output profiles, records the time its pictures share, or -1.
    void settleCommonDisplayTime(OxmTaskItem &root);
    void refreshTimeCells(const OxmTaskItem *item, bool withOutSize);

    OxmTaskItemModel *m_model;
    OxmTaskItemView *m_view;
    // Invalid items are hidden in the view, also those imported later.
    bool m_hideInvalid = false;
};

// Whether a path lies on an optical disc; out receives the framework's text (chapters.cpp).
bool isInDiscSafe(const QString &path, QString &out);
// Kept for the host: every output folder text is accepted (selectionqueries.cpp).
bool isURLValid(const QString &url);
// Same length and the same characters, case-sensitive (selectionqueries.cpp).
bool isSameDestUrl(const QString &first, const QString &second);
