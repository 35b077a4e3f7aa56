#include "oxmcoverpicker.h"

#include "framework/oxfolders.h"
#include "items/oxmconverttaskutils.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUuid>

namespace {

// The tool gets this many waits of this length, about ten seconds in all, before it is killed; a quit is noticed
// between two waits.
constexpr int ToolWaits = 100;
constexpr int ToolWaitMs = 100;

QString newBitmapPath()
{
    return QDir::toNativeSeparators(Ox::tempPath() + QDir::separator() + QUuid::createUuid().toString()
                                    + QStringLiteral(".bmp"));
}

} // namespace

OxmCoverPicker::OxmCoverPicker(const QStringList &files, QObject *parent) : QThread(parent), m_files(files) {}

OxmCoverPicker::~OxmCoverPicker() = default;

void OxmCoverPicker::run()
{
    pickCover();
}

void OxmCoverPicker::pickCover()
{
    QStringList covers;
    for (const QString &file : m_files) {
        if (!m_running)
            break;
        covers.append(pickOne(file));
    }
    // A run told to quit reports nothing, not even the covers it made.
    if (covers.size() == m_files.size() && m_running)
        emit makeCoverFinished(m_files, covers);
}

QString OxmCoverPicker::pickOne(const QString &file)
{
    const QString bitmap = newBitmapPath();
    QProcess tool;
    tool.start(OxmConvertTaskUtils::s_oxminfoCmd(),
               {QStringLiteral("-image"), bitmap, QStringLiteral("-noinfo"), QStringLiteral("-i"), file},
               QIODevice::ReadWrite);
    // waitForFinished answers false for a tool that has already ended or never started, so the state decides.
    for (int wait = 0; wait < ToolWaits && m_running && tool.state() != QProcess::NotRunning; ++wait)
        tool.waitForFinished(ToolWaitMs);
    if (tool.state() != QProcess::NotRunning) {
        tool.kill();
        tool.waitForFinished();
    }
    return QFileInfo::exists(bitmap) ? bitmap : noCover();
}
