#pragma once

#include "conversion/oxconsoleprocess.h"
#include "conversion/tasklogger.h"
#include "itemdata/oxmtaskitemdata.h"
#include "items/oxmtaskitem.h"

#include <QTest>

// A stage of a task set up as the run control sets it up, and the command line that print-only mode logs for it.
namespace PrintOnly {

// Gives the task its engine process, output path and stage.
inline void prepareStage(OxmTaskItem *task, const QString &target, int stage = OxmTaskItem::SinglePass)
{
    QVERIFY(task->initCovertProcess());
    task->itemData()->setTargetPath(target);
    task->setStage(stage);
}

// The one line that print-only mode adds to the task's log, or a text that fails any comparison when the mode did
// more than that: another line, a stage left running, a started engine.
inline QString printedLine(OxmTaskItem *task, const QString &target, int stage = OxmTaskItem::SinglePass)
{
    prepareStage(task, target, stage);
    task->setPrintArgsOnly(true);
    const qsizetype before = task->logger()->log().size();
    task->startTp();
    task->setPrintArgsOnly(false);
    const QStringList log = task->logger()->log();
    if (log.size() != before + 1 || task->stage() != OxmTaskItem::NoRun
        || task->getTp()->state() != QProcess::NotRunning)
        return QStringLiteral("<print-only mode did more than log one line>");
    return log.constLast();
}

} // namespace PrintOnly
