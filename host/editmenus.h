#pragma once

#include <QObject>
#include <QTimer>

#include <array>

namespace EditRules {
enum class MoveEdge;
}

class EditController;
struct EffectEdit;
class HostSession;
class OxmTaskItem;
class ProfileController;
class QAction;
class QMenu;
class QWidget;

// The editing gestures of the task list: the Edit menu and the list's context menu share one action per gesture,
// each enabled by the controllers' own precondition for the selection, and the clip, join and effect forms. The
// actions are children of the window.
class EditMenus : public QObject
{
    Q_OBJECT

public:
    enum Gesture {
        Remove,
        Clear,
        Clone,
        Rename,
        MoveUp,
        MoveDown,
        Join,
        EditJoined,
        Clip,
        Effects,
        ClearEffects,
        AddOutputProfile,
        ApplyToAll,
        SaveProfile,
        ShowChapters,
        HideInvalid,
        RemoveInvalid,
        CheckAll,
        UncheckAll,
        InvertChecks,
        GestureCount
    };

    EditMenus(HostSession &session, QWidget *window);

    QAction *action(Gesture gesture) const { return m_actions[gesture]; }
    // The editors that the input panel's "Customize..." rows open for the one selected task: the effect form at
    // its sound, and the style of the chosen subtitle. False when there was nothing to edit or the person cancelled.
    bool editSound();
    bool editSubtitleStyle();
    // Fills the window's Edit menu; the context menu holds the same actions.
    void fillMenu(QMenu *menu) const;
    // Looks at the selection now rather than after the pause that coalesces its changes.
    void updateStates();

signals:
    // A form renamed the selected task; the panel shows the name the output will get.
    void taskRenamed(const QString &name);

private:
    void createActions();
    void watchSelection();
    void scheduleUpdate();
    void showContextMenu(const QPoint &position);
    void run(Gesture gesture);
    QList<OxmTaskItem *> selectedTasks() const;
    OxmTaskItem *singleSelected() const;
    bool canMove(const QList<OxmTaskItem *> &tasks, EditRules::MoveEdge edge) const;

    void rename();
    void join();
    void editJoined();
    void clip();
    // The effect form at the category given, or at its first one. False when nothing was edited.
    bool editEffects(const QString &category = {});
    void applyEffectsToAll(const QList<EffectEdit> &changes);
    void addOutputProfile();
    void saveProfile();

    EditController *edits() const;
    ProfileController *profiles() const;

    HostSession &m_session;
    QWidget *m_window;
    std::array<QAction *, GestureCount> m_actions{};
    QMenu *m_contextMenu;
    // The selection and the model change in bursts; the states are looked at once per pause.
    QTimer m_updateTimer;
};
