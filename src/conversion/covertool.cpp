#include "conversion/covertool.h"

#include "framework/oxfolders.h"

#include <QDir>
#include <QProcess>
#include <QUuid>

namespace {

// A quit is noticed between two waits.
constexpr int ToolWaits = 100;
constexpr int ToolWaitMs = 100;
constexpr int KilledWaitMs = 5000;

} // namespace

QString CoverTool::newBitmapPath()
{
    return QDir::toNativeSeparators(Ox::tempPath() + QDir::separator() + QUuid::createUuid().toString()
                                    + QStringLiteral(".bmp"));
}

void CoverTool::draw(const QString &tool, const QString &file, const QString &bitmap, const std::atomic_bool &keepGoing)
{
    QProcess process;
    process.start(tool, {QStringLiteral("-image"), bitmap, QStringLiteral("-noinfo"), QStringLiteral("-i"), file},
                  QIODevice::ReadWrite);
    // waitForFinished answers false for a tool that has already ended or never started, so the state decides.
    for (int wait = 0; wait < ToolWaits && keepGoing && process.state() != QProcess::NotRunning; ++wait)
        process.waitForFinished(ToolWaitMs);
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(KilledWaitMs);
    }
}
