// The editing gestures: one action per operation of the edit and profile controllers, enabled by their
// preconditions, and the host's own forms for clips, joined items and effects.

#include "editmenus.h"

#include "clipform.h"
#include "effectform.h"
#include "hostsession.h"
#include "jointform.h"
#include "subtitleform.h"

#include "controllers/editcontroller.h"
#include "controllers/editrecords.h"
#include "controllers/editrules.h"
#include "controllers/profilecontroller.h"
#include "controllers/viewrows.h"
#include "conversion/convertcontroller.h"
#include "effects/effectkeys.h"
#include "effects/oxeffectitemdata.h"
#include "effects/oxeffectmodel.h"
#include "framework/oxmessagebox.h"
#include "handler/oxmconverttaskhandler.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/oxmconverttaskutils.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "items/oxtaskcolumn.h"
#include "profiles/oxmprofiledata.h"
#include "view/oxmplayermgr.h"
#include "view/oxmtaskitemview.h"

#include <QAbstractProxyModel>
#include <QAction>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QMenu>

using namespace ItemDefines;

namespace {

// One row of the gesture table, from which createActions builds one action.
struct GestureEntry
{
    EditMenus::Gesture gesture;
    // Kept untranslated, because the table is a compile-time constant; createActions passes it
    // through tr() when the action is made.
    const char *text;
    const char *shortcut;
    bool checkable;
};

// Rows must follow the order of the Gesture enum. The translation context must match the class
// name, since tr() looks the texts up under it.
constexpr GestureEntry Gestures[] = {
    {EditMenus::Remove, QT_TRANSLATE_NOOP("EditMenus", "&Remove"), "Del", false},
    {EditMenus::Clear, QT_TRANSLATE_NOOP("EditMenus", "C&lear List"), "", false},
    {EditMenus::Clone, QT_TRANSLATE_NOOP("EditMenus", "Clo&ne"), "Ctrl+Shift+N", false},
    {EditMenus::Rename, QT_TRANSLATE_NOOP("EditMenus", "Re&name..."), "F2", false},
    {EditMenus::MoveUp, QT_TRANSLATE_NOOP("EditMenus", "Move &Up"), "Ctrl+Up", false},
    {EditMenus::MoveDown, QT_TRANSLATE_NOOP("EditMenus", "Move &Down"), "Ctrl+Down", false},
    {EditMenus::Join, QT_TRANSLATE_NOOP("EditMenus", "&Join"), "Ctrl+J", false},
    {EditMenus::EditJoined, QT_TRANSLATE_NOOP("EditMenus", "Edit &Joined Item..."), "", false},
    {EditMenus::Clip, QT_TRANSLATE_NOOP("EditMenus", "&Clip..."), "Ctrl+T", false},
    {EditMenus::Effects, QT_TRANSLATE_NOOP("EditMenus", "&Effects..."), "Ctrl+E", false},
    {EditMenus::ClearEffects, QT_TRANSLATE_NOOP("EditMenus", "Clear E&ffects"), "", false},
    {EditMenus::AddOutputProfile, QT_TRANSLATE_NOOP("EditMenus", "Add &Output Profile"), "", false},
    {EditMenus::ApplyToAll, QT_TRANSLATE_NOOP("EditMenus", "&Apply Profile to All"), "", false},
    {EditMenus::SaveProfile, QT_TRANSLATE_NOOP("EditMenus", "&Save Profile As..."), "", false},
    {EditMenus::ShowChapters, QT_TRANSLATE_NOOP("EditMenus", "Show C&hapters"), "", true},
    {EditMenus::HideInvalid, QT_TRANSLATE_NOOP("EditMenus", "&Hide Unreadable Files"), "", true},
    {EditMenus::RemoveInvalid, QT_TRANSLATE_NOOP("EditMenus", "Remove Unreada&ble Files"), "", false},
    {EditMenus::CheckAll, QT_TRANSLATE_NOOP("EditMenus", "Chec&k All"), "", false},
    {EditMenus::UncheckAll, QT_TRANSLATE_NOOP("EditMenus", "Unchec&k All"), "", false},
    {EditMenus::InvertChecks, QT_TRANSLATE_NOOP("EditMenus", "&Invert Checks"), "", false},
};

// The position of the category's chosen entry, or -1.
int chosenEntry(const OxEffectModel &effects, const QString &category)
{
    for (int at = 0; at < effects.childCount(category); ++at) {
        // A position without an entry is skipped, and the first checked entry wins if several are
        // checked.
        const OxEffectItemData *entry = effects.getDataItem(category, at);
        if (entry && entry->isChecked())
            return at;
    }
    return -1;
}

// Compares each row's gesture with its position, then the row count with the enum's. Swapping two
// rows fails the first test; leaving out the last row passes it but fails the second.
constexpr bool listsEveryGestureInOrder()
{
    for (std::size_t i = 0; i < std::size(Gestures); ++i) {
        if (Gestures[i].gesture != static_cast<int>(i))
            return false;
    }
    return std::size(Gestures) == EditMenus::GestureCount;
}
// A gesture added to the enum without a row here stops the build, rather than leaving updateStates
// and run with no action for it.
static_assert(listsEveryGestureInOrder());

// The menu's sections, separated by lines.
constexpr std::initializer_list<EditMenus::Gesture> Sections[] = {
    {EditMenus::Remove, EditMenus::Clear, EditMenus::Clone, EditMenus::Rename, EditMenus::MoveUp, EditMenus::MoveDown},
    {EditMenus::Join, EditMenus::EditJoined, EditMenus::Clip, EditMenus::Effects, EditMenus::ClearEffects},
    {EditMenus::AddOutputProfile, EditMenus::ApplyToAll, EditMenus::SaveProfile},
    {EditMenus::ShowChapters, EditMenus::HideInvalid, EditMenus::RemoveInvalid},
    {EditMenus::CheckAll, EditMenus::UncheckAll, EditMenus::InvertChecks},
};

// The wait that lets a burst of list changes end in a single refresh of the actions.
constexpr int UpdateDelayMs = 50;

// The item's address as a number, the form in which the edit controller is asked about a clip. It
// identifies the item only as long as the item lives.
qulonglong handleOf(const OxmTaskItem *item)
{
    return qulonglong(quintptr(item));
}

// The next number of a clip of the task: one more than the clips already cut from it.
int nextClipIndex(const OxmTaskItem &root, const OxmTaskItem &task)
{
    int clips = 0;
    // Only top-level rows are looked at. With two clips of this task among them the answer is 3,
    // and with none it is 1.
    for (int row = 0; row < root.childCount(); ++row) {
        const OxmTaskItem *top = root.child(row);
        if (ClipEdit::isClipOf(*top, task))
            ++clips;
    }
    return clips + 1;
}

// True for an item that stands for its members as a whole, a clip or the root of a joined item.
// The item must not be null.
bool isGroupOf(const OxmTaskItem *group)
{
    return group->itemType() == ItemDefines::Clip || group->isJointRootNode();
}

// Null counts as no folder. canMove relies on that for the first row, which has no row above it.
bool isProfileFolder(const OxmTaskItem *task)
{
    return task && task->itemType() == ItemDefines::ProfileFolder;
}

// The task of a row as the view shows it, through the sorting proxy when there is one.
OxmTaskItem *shownTask(const OxmTaskItemModel &model, const QModelIndex &shownRow)
{
    if (!shownRow.isValid())
        return nullptr;
    // An index from a proxy must be mapped back before the task model can read it; without a proxy
    // it is the model's own already.
    const auto *proxy = qobject_cast<const QAbstractProxyModel *>(shownRow.model());
    return model.getItem(proxy ? proxy->mapToSource(shownRow) : shownRow);
}

// Sound alone takes the sound effects, which the library offers only with a picture: a sound file, a disc's or a
// sheet's track, sound files joined, a merged clip of sound, or a piece of sound cut on its own.
bool takesSoundEffects(const OxmTaskItem *task)
{
    // Needed for every type below: no picture, convertible, and nothing converting at the moment.
    const bool idleSound = !task->isVideoSource() && task->isConvertable() && !task->hasConvertingItem(true);
    switch (task->itemType()) {
    case ItemDefines::Audio:
    case ItemDefines::CdTrack:
    case ItemDefines::CueTrack:
    case ItemDefines::JointAudio:
        return idleSound;
    case ItemDefines::Clip:
        // A clip whose pieces stay separate files is refused here; its pieces are judged one by
        // one as segments.
        return task->typeMark().testFlag(OxmTaskItem::ClipsMerged) && idleSound;
    case ItemDefines::Segment:
        // A segment that carries any type mark is refused.
        return !task->typeMark() && idleSound;
    default:
        return false;
    }
}

// The plain Audio category shares the prefix but is excluded, so applyEffectsToAll does not repeat
// it for the sound files.
bool isSoundEffect(const QString &category)
{
    return category.startsWith(QLatin1StringView("Audio")) && category != EffectCategory::Audio;
}

// Every selected task takes effects; the form then edits them together.
bool takesEffects(const QList<OxmTaskItem *> &tasks)
{
    // The empty test is needed because all_of is true for an empty list, and editEffects takes the
    // first task once this has passed. A single null or unsuitable task refuses the whole
    // selection.
    return !tasks.isEmpty() && std::all_of(tasks.cbegin(), tasks.cend(), [](const OxmTaskItem *task) {
        return task && (task->isEditEffectable() || takesSoundEffects(task));
    });
}

} // namespace

// The steps depend on their order: the menu is filled from the actions, and the first refresh
// needs all of them. The session's handler, view and model must exist by now, as these steps use
// them. The window owns this object and the context menu.
EditMenus::EditMenus(HostSession &session, QWidget *window)
    : QObject(window), m_session(session), m_window(window), m_contextMenu(new QMenu(window))
{
    createActions();
    fillMenu(m_contextMenu);
    watchSelection();
    updateStates();
}

EditController *EditMenus::edits() const
{
    return m_session.handler()->editController();
}

ProfileController *EditMenus::profiles() const
{
    return m_session.handler()->profileController();
}

void EditMenus::createActions()
{
    for (const GestureEntry &entry : Gestures) {
        auto *action = new QAction(tr(entry.text), m_window);
        if (*entry.shortcut) {
            action->setShortcut(QKeySequence(QString::fromLatin1(entry.shortcut)));
            // The list has the focus while a person edits it; elsewhere the keys are the editors' own.
            action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            // A shortcut of this context fires only through a widget the action was added to, so
            // the list has to hold the action itself, besides any menu.
            m_session.view()->addAction(action);
        }
        action->setCheckable(entry.checkable);
        // The gesture is captured by value, as the loop variable is gone when the action fires.
        // The signal's checked flag is dropped; run reads the state from the action.
        connect(action, &QAction::triggered, this, [this, gesture = entry.gesture] { run(gesture); });
        m_actions[entry.gesture] = action;
    }
}

// May be called for several menus. They share the same actions, so enabling or checking one shows
// in all of them.
void EditMenus::fillMenu(QMenu *menu) const
{
    for (const auto &section : Sections) {
        // No line is drawn before the first section of an empty menu, while a menu that already
        // has entries gets one.
        if (!menu->isEmpty())
            menu->addSeparator();
        for (const Gesture gesture : section)
            menu->addAction(m_actions[gesture]);
    }
    // A refresh may still be waiting on the timer when the menu opens, so the states are brought
    // up to date first.
    connect(menu, &QMenu::aboutToShow, this, &EditMenus::updateStates);
}

void EditMenus::watchSelection()
{
    OxmTaskItemView *view = m_session.view();
    // The view emits this only while its context menu policy is Qt::CustomContextMenu.
    connect(view, &QWidget::customContextMenuRequested, this, &EditMenus::showContextMenu);
    m_updateTimer.setSingleShot(true);
    m_updateTimer.setInterval(UpdateDelayMs);
    connect(&m_updateTimer, &QTimer::timeout, this, &EditMenus::updateStates);
    // This watches the selection model the view has now. Giving the view another model afterwards
    // replaces it, and this connection would not follow.
    connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this, &EditMenus::scheduleUpdate);
    OxmTaskItemModel *model = m_session.model();
    // These two signals have the same signature and can share a loop; the reset and data signals
    // differ and are connected on their own.
    for (const auto change : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(model, change, this, &EditMenus::scheduleUpdate);
    connect(model, &QAbstractItemModel::modelReset, this, &EditMenus::scheduleUpdate);
    connect(model, &QAbstractItemModel::dataChanged, this, &EditMenus::scheduleUpdate);
}

// A running timer is left alone, not restarted, so a steady stream of changes cannot put the
// refresh off. Changes at 0, 10 and 40 ms give one refresh at about 50 ms.
void EditMenus::scheduleUpdate()
{
    if (!m_updateTimer.isActive())
        m_updateTimer.start();
}

void EditMenus::showContextMenu(const QPoint &position)
{
    updateStates();
    // The position comes in the viewport's coordinates, not those of the view with its header and
    // frame.
    m_contextMenu->popup(m_session.view()->viewport()->mapToGlobal(position));
}

QList<OxmTaskItem *> EditMenus::selectedTasks() const
{
    QList<OxmTaskItem *> tasks;
    m_session.view()->selectedItems(tasks);
    return tasks;
}

// Null both when nothing and when more than one task is selected, so callers need no separate
// count.
OxmTaskItem *EditMenus::singleSelected() const
{
    const QList<OxmTaskItem *> tasks = selectedTasks();
    return tasks.size() == 1 ? tasks.first() : nullptr;
}

// Sets every action from the current selection and list. It asks the controller afresh each time
// and keeps nothing, so it may run at any moment and as often as needed.
void EditMenus::updateStates()
{
    const EditController &edit = *edits();
    const QList<OxmTaskItem *> tasks = selectedTasks();
    const OxmTaskItem *single = tasks.size() == 1 ? tasks.first() : nullptr;
    const bool listed = m_session.model()->rowCount() > 0;
    const bool convertable = edit.hasConvertableItem();
    const auto enable = [this](Gesture gesture, bool on) { m_actions[gesture]->setEnabled(on); };

    enable(Remove, !tasks.isEmpty() && edit.selectedItemsCanRemoved(tasks));
    enable(Clear, listed);
    enable(Clone, edit.canClone(tasks));
    enable(Rename, edit.canRename(tasks));
    enable(MoveUp, canMove(tasks, EditRules::MoveEdge::Top));
    enable(MoveDown, canMove(tasks, EditRules::MoveEdge::Bottom));
    enable(Join, edit.selectedItemsCanMerge(tasks));
    enable(EditJoined, single && single->isJointRootNode() && !single->hasConvertingItem(true));
    // An existing clip is accepted besides what the controller allows, because clip() cuts it
    // again from its source.
    enable(Clip, edit.selectedItemsCanClip(tasks) || (single && single->itemType() == ItemDefines::Clip));
    enable(Effects, takesEffects(tasks));
    enable(ClearEffects, edit.hasEffects(tasks));
    enable(AddOutputProfile, edit.selectedItemsCanAddProfile(tasks));
    enable(ApplyToAll, convertable && edit.canModifyProfile(tasks));
    // No selection is fine too: saveProfile then takes the panel's settings. Two or more tasks
    // would leave open whose profile is meant.
    enable(SaveProfile, tasks.size() <= 1);
    enable(ShowChapters, listed);
    // While checked it stays enabled even with no unreadable file left, as the person could not
    // switch the hiding off otherwise.
    enable(HideInvalid, edit.hasInvalidItem() || m_actions[HideInvalid]->isChecked());
    enable(RemoveInvalid, edit.hasInvalidItem());
    for (const Gesture gesture : {CheckAll, UncheckAll, InvertChecks})
        enable(gesture, convertable);
}

// A step moves rows as the list shows them, and the edit controller refuses it when a row is at that edge already.
bool EditMenus::canMove(const QList<OxmTaskItem *> &tasks, EditRules::MoveEdge edge) const
{
    const OxmTaskItemView &view = *m_session.view();
    const OxmTaskItemModel &model = *m_session.model();
    for (const OxmTaskItem *task : tasks) {
        // Edges are judged by the row in the view, which sorting can make differ from the row in
        // the model. A task the view has no row for blocks the move.
        const QModelIndex row = ViewRows::toView(view, model.indexOf(task));
        if (!row.isValid())
            return false;
        // For row 0 this asks for row -1, which gives an invalid index, then a null task, and so
        // false.
        const bool belowFolder = isProfileFolder(shownTask(model, row.siblingAtRow(row.row() - 1)));
        if (EditRules::atMoveEdge(edge, row.row(), view.model()->rowCount(row.parent()), belowFolder,
                                  isProfileFolder(task)))
            return false;
    }
    // The loop finds no obstacle in an empty selection, which still has nothing to move.
    return !tasks.isEmpty();
}

// Carries out one gesture and refreshes the actions at once, without the timer. Gestures with a
// form return only after it closes, so the refresh sees their result.
void EditMenus::run(Gesture gesture)
{
    EditController &edit = *edits();
    switch (gesture) {
    case Remove:
        edit.removeSelected();
        break;
    case Clear:
        edit.clear();
        break;
    case Clone:
        edit.clone();
        break;
    case Rename:
        rename();
        break;
    case MoveUp:
        edit.moveUpSelected(1);
        break;
    case MoveDown:
        edit.moveDownSelected(1);
        break;
    case Join:
        join();
        break;
    case EditJoined:
        editJoined();
        break;
    case Clip:
        clip();
        break;
    case Effects:
        editEffects();
        break;
    case ClearEffects:
        edit.clearEffect();
        break;
    case AddOutputProfile:
        addOutputProfile();
        break;
    case ApplyToAll:
        edit.applyCurrentProfileToAllItem();
        break;
    case SaveProfile:
        saveProfile();
        break;
    case ShowChapters:
        // A checkable action has already changed its state when it is triggered, so this is the
        // new state, not the one before the click.
        edit.showChapters(m_actions[ShowChapters]->isChecked());
        break;
    case HideInvalid:
        edit.hideInvalidItem({}, m_actions[HideInvalid]->isChecked());
        break;
    case RemoveInvalid:
        edit.removeInvalidItems({});
        break;
    case CheckAll:
        edit.slotCheckAllChanged(Qt::Checked);
        break;
    case UncheckAll:
        edit.slotCheckAllChanged(Qt::Unchecked);
        break;
    case InvertChecks:
        edit.on_checkInvert();
        break;
    // Not a gesture, only the enum's count. It is named, with no default case, so that a compiler
    // can warn when a new gesture has no case.
    case GestureCount:
        return;
    }
    updateStates();
}

// One task is named in the list's own editor; several take one name, numbered.
void EditMenus::rename()
{
    const QList<OxmTaskItem *> tasks = selectedTasks();
    // The single-task path ends here and needs no dialog; the controller opens the editor in the
    // list.
    if (tasks.size() == 1) {
        edits()->editCurrentName();
        return;
    }
    bool accepted = false;
    // Needs at least one selected task, whose name is offered as the starting text. The count
    // chooses the plural form of the prompt.
    const QString name =
        QInputDialog::getText(m_window, tr("Rename"), tr("New name of the %n tasks:", "", tasks.size()),
                              QLineEdit::Normal, tasks.first()->itemData()->displayName(), &accepted)
            .trimmed();
    // A name of blanks alone is empty after trimming and is treated like Cancel.
    if (!accepted || name.isEmpty())
        return;
    QStringList names;
    for (int i = 1; i <= tasks.size(); ++i)
        names.append(QStringLiteral("%1 (%2)").arg(name, QString::number(i)));
    edits()->renameSelected(names);
    // A rename by list tells the model of no cell.
    m_session.view()->viewport()->update();
}

// The selection in tree order, without the members of a clip or joined item that is selected as a whole.
void EditMenus::join()
{
    const QModelIndexList rows = m_session.view()->getSortSelectionIndexList();
    QList<OxmTaskItem *> chosen;
    // This list runs parallel to the rows: the same position means the same task in both, which
    // the loop below uses.
    for (const QModelIndex &row : rows)
        chosen.append(m_session.model()->getItem(row));
    QList<QModelIndex> members;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const OxmTaskItem *task = chosen.at(i);
        // With a clip, two of its pieces and a separate file selected, the pieces are dropped, and
        // the clip and the file are joined.
        const bool inSelectedGroup = std::any_of(chosen.cbegin(), chosen.cend(), [task](const OxmTaskItem *other) {
            return other != task && isGroupOf(other) && other->isAncestorOf(task);
        });
        if (!inSelectedGroup)
            members.append(rows.at(i));
    }
    edits()->join(members);
}

void EditMenus::editJoined()
{
    OxmTaskItem *root = singleSelected();
    if (!root || !root->isJointRootNode())
        return;
    // The form works on a record taken from the item, so Cancel leaves the item as it was.
    JointForm form(JointEdit::fromRoot(*root), m_window);
    if (form.exec() != QDialog::Accepted)
        return;
    const JointEdit result = form.edit();
    // Owned here and freed on return; the controller gets only a plain pointer to it.
    const std::unique_ptr<OxmTaskItem> edited = result.editedCopy();
    // The name typed in the form is a rename, as in the list's own editor. It comes first, so that the preview and
    // the panel, which the edit refreshes, show it.
    const QString before = root->itemData()->displayName();
    const bool renamed = result.name != before;
    if (renamed)
        edits()->renameSelected(QStringList{result.name});
    if (!edits()->applyJointEdit(edited.get(), root, &form)) {
        // A refused edit takes the early rename back. The model is asked first whether it still
        // holds the item, because the pointer may be used only then.
        if (renamed && m_session.model()->contains(root))
            root->itemData()->setName(before);
        return;
    }
    // Announced only once the edit has gone through and the item is still listed, so listeners
    // never hear of a name that was taken back.
    if (renamed && m_session.model()->contains(root))
        emit taskRenamed(result.name);
}

// A task is cut into a new clip; a clip is cut again from the task it came from.
void EditMenus::clip()
{
    OxmTaskItem *task = singleSelected();
    if (!task)
        return;
    EditController &edit = *edits();
    OxmTaskItem *clipRoot = task->itemType() == ItemDefines::Clip ? task : nullptr;
    // A clip keeps no source of its own to cut from; its task is looked up in the list and may
    // have been removed since.
    OxmTaskItem *source = clipRoot ? ClipEdit::clippedTask(*clipRoot, edit) : task;
    if (!source) {
        OxMessageBox::info(tr("The file this clip was cut from is no longer in the list."), tr("Clip"), m_window);
        return;
    }
    // A new clip opens with one piece over the whole source, not merged: a 60,000 ms source gives
    // 0 to 60,000 with id 0. An existing clip opens with its present pieces.
    ClipEdit current = clipRoot ? ClipEdit::fromClip(*clipRoot) : ClipEdit{{{0, source->duration(), 0}}, false};
    ClipForm form(current, source->duration(), m_window);
    if (form.exec() != QDialog::Accepted)
        return;
    const ClipEdit result = form.edit();
    QList<QMap<QString, QVariant>> records = result.records(*source);
    // A new clip has nothing converting, so the question below concerns only a clip that is being
    // changed.
    if (!clipRoot) {
        edit.createClip(records, source, result.merge, nextClipIndex(*m_session.model()->rootItem(), *source));
        return;
    }
    // Becomes true only when parts are converting and the person agreed to stop them. With any
    // other answer the clip and its conversion stay as they are.
    bool stop = false;
    if (edit.clipIsConverting(handleOf(clipRoot))) {
        stop = OxMessageBox::question(tr("Parts of this clip are converting. Stop them and change the clip?"), {},
                                      QDialogButtonBox::Yes | QDialogButtonBox::No, m_window)
               == QDialogButtonBox::Yes;
        if (!stop)
            return;
    }
    edit.setClip(records, source, clipRoot, result.merge, stop);
}

// Edits the selected tasks' effects in one form, opened at the category if one is given. True
// means the changes were accepted and applied; false covers both Cancel and a selection that takes
// no effects.
bool EditMenus::editEffects(const QString &category)
{
    const QList<OxmTaskItem *> tasks = selectedTasks();
    // Tested again here because editSound comes this way without the Effects action, whose enabled
    // state would have kept such a selection out.
    if (!takesEffects(tasks))
        return false;
    const bool allVideo =
        std::all_of(tasks.cbegin(), tasks.cend(), [](const OxmTaskItem *task) { return task->isVideoSource(); });
    const OxmTaskItem &first = *tasks.first();
    // The form starts from the first task's effects, which may be missing; the accepted changes
    // still go to all the selected tasks.
    const OxEffectModel *current = first.itemData()->effectData();
    QSize picture = current ? current->baseSize() : QSize();
    // Without a base size from the effects, the picture size is worked out from the source's
    // stored size and its aspect.
    if (picture.isEmpty()) {
        const QSize stored = first.videoSize(nullptr);
        picture = OxmConvertTaskUtils::videoRealSize(stored.width(), stored.height(), first.videoSourceAspect());
    }
    EffectForm form(current, {allVideo, picture, int(tasks.size())}, m_window);
    if (!category.isEmpty())
        form.setCategory(category);
    if (form.exec() != QDialog::Accepted)
        return false;
    const QList<EffectEdit> changes = form.edits();
    // This choice made in the form sets the selection aside and reaches the whole list.
    if (form.appliesToAll())
        applyEffectsToAll(changes);
    else
        edits()->applyEffectEdits(changes, tasks);
    m_session.view()->viewport()->update();
    return true;
}

// The same form and rules as for the other effects, only opened at the sound fade.
bool EditMenus::editSound()
{
    return editEffects(EffectCategory::AudioFadeInOut);
}

bool EditMenus::editSubtitleStyle()
{
    OxmTaskItem *task = singleSelected();
    OxEffectModel *effects = task ? task->itemData()->effectData() : nullptr;
    // A missing task, missing effects and no checked subtitle all end as -1, so one message serves
    // the three cases.
    const int chosen = effects ? chosenEntry(*effects, EffectCategory::Subtitle) : -1;
    if (chosen < 0) {
        OxMessageBox::info(tr("Choose a subtitle of this task first."), tr("Subtitle Style"), m_window);
        return false;
    }
    SubtitleForm form(*effects->getDataItem(EffectCategory::Subtitle, chosen), m_window);
    if (form.exec() != QDialog::Accepted)
        return false;
    const QMap<QString, QVariant> values = form.values();
    // Values reach the task only now, after OK, and go to the chosen entry alone; its other
    // subtitles keep their style.
    for (auto value = values.cbegin(); value != values.cend(); ++value)
        effects->setData(value.key(), value.value(), EffectCategory::Subtitle, chosen);
    // The values were written straight into the effect model, past the controller, so the task has
    // to be marked as changed and the controller told to show it.
    task->itemData()->setDataDirty(true);
    edits()->showEffectEdited(task);
    return true;
}

// The library spreads an effect over the tasks that take picture effects; sound files take the sound effects
// among the edits one by one.
void EditMenus::applyEffectsToAll(const QList<EffectEdit> &changes)
{
    // Gathered over the whole tree, not only the top level, so tracks and pieces inside other
    // items are found too.
    QList<OxmTaskItem *> soundTasks;
    m_session.model()->rootItem()->forEachDescendant([&soundTasks](OxmTaskItem *task) {
        if (takesSoundEffects(task))
            soundTasks.append(task);
        return true;
    });
    QList<EffectEdit> soundChanges;
    for (const EffectEdit &change : changes) {
        // Every change goes this way, the sound ones included; those are then also applied to the
        // sound tasks in one call.
        edits()->applyEffectPropsToAll(change.values, change.category);
        if (isSoundEffect(change.category))
            soundChanges.append(change);
    }
    if (!soundChanges.isEmpty())
        edits()->applyEffectEdits(soundChanges, soundTasks);
}

void EditMenus::addOutputProfile()
{
    OxmProfileData data;
    QString url;
    // What the call leaves in the two arguments is not read here.
    profiles()->addProfile(data, url);
}

// The selected task's profile, or the panel's settings without a selection, under a name the person gives.
void EditMenus::saveProfile()
{
    bool accepted = false;
    const QString name = QInputDialog::getText(m_window, tr("Save Profile"), tr("Name of the new profile:"),
                                               QLineEdit::Normal, {}, &accepted)
                             .trimmed();
    if (!accepted || name.isEmpty())
        return;
    QString url;
    QString group;
    // With one task selected its own profile is saved. Otherwise the model fills in the address
    // and group of the current profile.
    if (const OxmTaskItem *task = singleSelected()) {
        url = task->itemData()->profile().url();
        group = task->itemData()->profile().group();
    } else {
        m_session.model()->getCurrentProfile(url, group);
    }
    edits()->saveAsItemProfile(name, url, group);
}
