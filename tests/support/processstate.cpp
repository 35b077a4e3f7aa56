#include "support/processstate.h"

#include <QElapsedTimer>
#include <QFile>

#include <unistd.h>

namespace Test {

char processState(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return '?';
    const QByteArray line = stat.readAll();
    // The command name in parentheses may hold blanks and parentheses of its own.
    const qsizetype nameEnd = line.lastIndexOf(')');
    return nameEnd >= 0 && nameEnd + 2 < line.size() ? line.at(nameEnd + 2) : '?';
}

bool waitUntilEndedUnhandled(qint64 pid, int timeoutMs)
{
    constexpr useconds_t PollUs = 1000;
    QElapsedTimer clock;
    clock.start();
    while (processState(pid) != 'Z') {
        if (clock.elapsed() > timeoutMs)
            return false;
        ::usleep(PollUs);
    }
    return true;
}

} // namespace Test
