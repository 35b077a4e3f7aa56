#pragma once

#include <QThread>

class OxmTaskItem;

Q_MOC_INCLUDE("items/oxmtaskitem.h")

// The process-wide worker that hands finished outputs to portable players: every 2 seconds it takes the queued
// tasks a target at a time and runs the device tool once for each group, on its own thread.
//
// The GUI thread queues a copy of what a transfer needs; the worker never reads a task, and uses its pointer only
// as the key that its report carries back.
class ToDeviceManger : public QThread
{
    Q_OBJECT

public:
    // What transferFinished reports for each task of a group.
    enum TransferStatus : int {
        Cancelled = 0,   // quitTransfering killed the tool
        Transferred = 1, // the tool ended normally with exit code 0
        ToolFailed = 2,  // the tool failed, crashed or never started; the output stays
    };

    static ToDeviceManger *instance();
    ~ToDeviceManger() override;

    // GUI thread: queues the finished task, copying its target, output path, split and audio flags and cover.
    void addItem(OxmTaskItem *item);
    // GUI thread: the task is going away; its queue entry and any report not yet delivered are dropped.
    void forgetItem(OxmTaskItem *item);
    // GUI thread: cancels the tool run under way, whichever tasks it serves; the queue stays.
    void quitTransfering();
    // Ends the loop before its next pass and interrupts its sleep; the caller may then wait().
    void requestStop();

signals:
    void transferFinished(OxmTaskItem *theItem, int status);

protected:
    void run() override;

private:
    ToDeviceManger();
};
