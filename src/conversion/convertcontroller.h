#pragma once

#include <QObject>

class OxmTaskItem;

// The process-wide scheduler of conversion sessions: it starts checked tasks within the limit of parallel runs and
// one per disc, follows their runs and keeps the session's totals.
class ConvertController : public QObject
{
    Q_OBJECT

public:
    // The decision for tasks added while a session works.
    enum JointQueue : int {
        NoDecision = 0,
        JoinRunningQueue = 1, // new tasks wait
        KeepOutOfQueue = 2,   // new tasks stay unchecked
    };

    static ConvertController *instance();

    // Wires one task's run signals to the scheduler; every task made with a model calls it from its constructor.
    void connectTpSignals(OxmTaskItem *item);
    // A task is about to be destroyed: the scheduler drops it from its queue and counts while the item is whole.
    void forgetItem(OxmTaskItem *item);
    // One task carries on another's run (a task that takes the place of its last output profile): its slot and
    // record move with it.
    void runTakenOver(OxmTaskItem *from, OxmTaskItem *to);

    JointQueue needAddConverttingQueue() const;
    // True while any task of the session is waiting, pending, working, paused or transferring.
    bool isWorking() const;
    // True while some checked, convertible task is in a session status (waiting, pending, working, paused,
    // transferring).
    bool hasSomeWorking() const;

private:
    ConvertController() = default;
};
