// The thumbnail stage of the "PSP" special profile: after the conversion the engine writes a small picture of each
// output file (each part of a split output) beside it, under the same name with the suffix "THM".

#include "commandline/thumbnailargs.h"
#include "conversion/oxconsoleprocess.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/oxmconverttaskutils.h"
#include "items/oxmtaskitem.h"
#include "items/writelog.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <algorithm>

namespace {

// How long the runs of the earlier parts of a split output may hold the GUI thread, each.
constexpr int PartRunMs = 10000;

// Where the suffix of the path's file name begins (at its dot), or -1 when the name has none.
qsizetype suffixDot(const QString &path)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    return dot > path.lastIndexOf(u'/') ? dot : -1;
}

} // namespace

QString Thumbnail::thumbnailName(const QString &path)
{
    const qsizetype dot = suffixDot(path);
    return dot < 0 ? path + QStringLiteral(".THM") : path.left(dot + 1) + QStringLiteral("THM");
}

QString Thumbnail::partName(const QString &target, int part)
{
    const QString number = QString::number(part).rightJustified(2, u'0');
    const qsizetype dot = suffixDot(target);
    if (dot < 0)
        return target + u'-' + number;
    return target.left(dot) + u'-' + number + target.mid(dot);
}

QStringList Thumbnail::runArgs(const QString &input, const QString &thumbnail)
{
    return {QStringLiteral("-@"),       QStringLiteral("-y"),
            QStringLiteral("-i"),       QDir::toNativeSeparators(input),
            QStringLiteral("-ss"),      QStringLiteral("3.00"),
            QStringLiteral("-f"),       QStringLiteral("image2"),
            QStringLiteral("-vcodec"),  QStringLiteral("mjpeg"),
            QStringLiteral("-vframes"), QStringLiteral("5"),
            QStringLiteral("-s"),       QStringLiteral("160x120"),
            QStringLiteral("-an"),      QDir::toNativeSeparators(thumbnail)};
}

void OxmTaskItem::startPSPThumbnailsTp()
{
    if (isSplitOut())
        startPSPThumbnailsTpSplit();
    else
        startPSPThumbnailsTpNoSplit();
}

void OxmTaskItem::startPSPThumbnailsTpNoSplit()
{
    if (!m_tp) {
        OXM_LOG_POINT("no engine process for the thumbnail");
        return;
    }
    const QString thumbnail = Thumbnail::thumbnailName(m_data->targetPath());
    loadEngine(Thumbnail::runArgs(m_data->targetPath(), thumbnail));
    m_tp->start();
    if (isOutputToDevice(targetUrl()))
        m_data->setPropValue(Prop::TargetThumbnails, thumbnail);
}

void OxmTaskItem::startPSPThumbnailsTpSplit()
{
    if (!m_tp) {
        OXM_LOG_POINT("no engine process for the thumbnails");
        return;
    }
    const QString target = m_data->targetPath();
    int parts = 0;
    while (QFile::exists(Thumbnail::partName(target, parts)))
        ++parts;

    // Every part but the last, one after another; the last runs on the task's engine, whose end ends the stage.
    const QString engine = OxmConvertTaskUtils::s_encCmd();
    for (int part = 0; part < parts - 1; ++part) {
        const QString input = Thumbnail::partName(target, part);
        if (!QFile::exists(input))
            break;
        QProcess run;
        // Nobody reads what it says: a full pipe must not stall it.
        run.setStandardOutputFile(QProcess::nullDevice());
        run.setStandardErrorFile(QProcess::nullDevice());
        run.start(engine, Thumbnail::runArgs(input, Thumbnail::thumbnailName(input)), QIODevice::ReadWrite);
        if (!run.waitForFinished(PartRunMs))
            run.kill();
        run.waitForFinished();
    }

    const QString last = Thumbnail::partName(target, std::max(parts - 1, 0));
    const QString thumbnail = Thumbnail::thumbnailName(last);
    loadEngine(Thumbnail::runArgs(last, thumbnail));
    m_tp->start();
    if (isOutputToDevice(targetUrl()))
        m_data->setPropValue(Prop::TargetThumbnails, thumbnail);
}
