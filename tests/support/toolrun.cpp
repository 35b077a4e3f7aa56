/*
 * Runs a program synchronously through QProcess and reduces its ending to one exit code, which
 * runTool then insists must be 0.
 */
#include "toolrun.h"

#include <QProcess>

namespace Test {

ToolRun runProgram(const QString &program, const QStringList &arguments, int timeoutMs)
{
    QProcess process;
    process.start(program, arguments);
    ToolRun run;
    if (!process.waitForStarted()) {
        run.errors = QStringLiteral("cannot start %1").arg(program).toUtf8();
        return run;
    }
    // A program that reads standard input meets its end at once instead of waiting until the
    // timeout.
    process.closeWriteChannel();
    const bool finished = process.waitForFinished(timeoutMs);
    if (!finished) {
        process.kill();
        // kill() does not wait; this collects the process, so that what it wrote before can be
        // read.
        process.waitForFinished();
    }
    run.output = process.readAllStandardOutput();
    run.errors = process.readAllStandardError();
    if (finished && process.exitStatus() == QProcess::NormalExit)
        run.exitCode = process.exitCode();
    return run;
}

QByteArray runTool(const QString &program, const QStringList &arguments)
{
    ToolRun run = runProgram(program, arguments);
    if (run.exitCode != 0) {
        qFatal("%s %s failed:\n%s", qPrintable(program), qPrintable(arguments.join(u' ')),
               run.errors.right(4000).constData());
    }
    return run.output;
}

} // namespace Test
