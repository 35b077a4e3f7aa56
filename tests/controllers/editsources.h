#pragma once

#include "controllers/editrecords.h"
#include "controllers/editrules.h"
#include "editlist.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/oxmconverttaskutils.h"

// Tasks with sources on disk, as an import leaves them: a file that exists, its streams and its length.
namespace EditSources {

inline OxmTaskItem *addMedia(EditList &list, const QString &name, ItemDefines::ITEM_TYPE kind, qint64 lengthMs,
                             OxmTaskItem *parent = nullptr)
{
    static const QString folder = Test::makeFolder();
    OxmTaskItem *task = list.add(name, parent, kind);
    const QString path = Test::writeFile(folder + u'/' + name + QStringLiteral(".media"));
    task->setUrl(path);
    QVector<QMap<QString, QVariant>> streams{TaskTree::stream("audio")};
    if (kind != ItemDefines::Audio && kind != ItemDefines::CdTrack)
        streams.prepend(TaskTree::stream("video"));
    task->itemData()->setStreams(streams);
    task->itemData()->setPropValue(Prop::Duration, OxmConvertTaskUtils::timeString(lengthMs, false));
    return task;
}

inline OxmTaskItem *addVideo(EditList &list, const QString &name, qint64 lengthMs = 10'000)
{
    return addMedia(list, name, ItemDefines::Video, lengthMs);
}

inline OxmTaskItem *addAudio(EditList &list, const QString &name, qint64 lengthMs = 10'000)
{
    return addMedia(list, name, ItemDefines::Audio, lengthMs);
}

inline OxmTaskItem *addPicture(EditList &list, const QString &name, OxmTaskItem *parent = nullptr)
{
    return addMedia(list, name, ItemDefines::Picture, 5'000, parent);
}

// The records of three pieces of the source, as the clip editor hands them over.
inline QList<QMap<QString, QVariant>> threePieces(const OxmTaskItem &source, bool merge)
{
    const ClipEdit edit{{{0, 1'000, 0}, {2'000, 3'500, 0}, {5'000, 6'000, 0}}, merge};
    return edit.records(source);
}

// A member of the join editor's list, without a transition of its own choosing.
inline JointMember memberOf(OxmTaskItem *item)
{
    JointMember member;
    member.item = item;
    return member;
}

// Makes the scheduler see a conversion at work: one checked task of the list waits.
inline OxmTaskItem *startConversion(EditList &list)
{
    OxmTaskItem *running = addVideo(list, QStringLiteral("running"));
    running->setStatus(int(Oxm::Waiting), Oxm::StatusStatusRole);
    return running;
}

} // namespace EditSources
