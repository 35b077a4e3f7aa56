// A task's extra audio tracks: the blocks behind the output file that add further audio streams to the output, one
// per track of the profile's extra-audio list.

#include "commandline/argrules.h"
#include "commandline/extraaudioargs.h"
#include "commandline/streammaps.h"
#include "effects/effectkeys.h"
#include "effects/oxeffectmodel.h"
#include "itemdata/oxmtaskitemdata.h"
#include "items/oxmtaskitem.h"
#include "profiles/oxmprofiledata.h"

#include <QHash>

#include <algorithm>

namespace {

// The track text of an added audio file.
const QString AddedFile = QStringLiteral("-1");

// What the "Audio" entries say about one URL of the extra-audio list.
struct AudioEntry
{
    QString track = AddedFile; // a track of the source, or AddedFile
    bool loops = false;        // an added file repeated over the length of the output
    double seconds = 0.0;      // the file's length, when it loops
};

// The entries by "audio_url"; of two with the same URL the later one stands.
QHash<QString, AudioEntry> entriesByUrl(const OxEffectItemData *chosen)
{
    QHash<QString, AudioEntry> entries;
    const int count = chosen ? chosen->childCount() : 0;
    for (int i = 0; i < count; ++i) {
        const OxEffectItemData *entry = chosen->child(i);
        if (!entry)
            continue;
        AudioEntry values;
        // An added file is one whatever its track says: the input panel gives its entries none.
        const QString track = entry->data(EffectKey::TrackId).toString();
        if (!entry->data(EffectKey::AudioIsFile).toBool() && !track.isEmpty())
            values.track = track;
        values.loops = entry->data(EffectKey::PlayLoop).toBool();
        if (values.loops)
            values.seconds = StreamMaps::clockSeconds(entry->data(EffectKey::Duration).toString());
        entries.insert(entry->data(EffectKey::AudioUrl).toString(), values);
    }
    return entries;
}

bool joinsOrClips(ItemDefines::ITEM_TYPE kind)
{
    return kind == ItemDefines::JointVideo || kind == ItemDefines::Clip;
}

} // namespace

bool OxmTaskItem::canAddExtendAudioParams()
{
    const ItemDefines::ITEM_TYPE kind = itemType();
    if (kind == ItemDefines::OutputProfile) {
        const OxmTaskItem *source = ori_item();
        return source && !joinsOrClips(source->itemType());
    }
    return !joinsOrClips(kind) && kind != ItemDefines::JointPictures && kind != ItemDefines::JointAudio;
}

void OxmTaskItem::addExtendAudioParams(QStringList &args)
{
    OxEffectModel *effects = m_data->effectData();
    const OxEffectItemData *chosen = effects ? effects->getSelectItem(EffectCategory::Audio) : nullptr;
    const OxEffectItemData *first = chosen ? chosen->child(0) : nullptr;
    ItemDefines::ITEM_TYPE sourceKind = ItemDefines::UnknownFile;
    const bool dvd = isDVDSource(sourceKind);

    // Inputs are numbered in the order of their "-i"; the stream maps left the next free number in the first entry,
    // unless they never ran (a "DS" decode, an audio profile, a list without "-vcodec").
    int nextInput = 1;
    bool mapInputs = true;
    if (first) {
        nextInput = std::max(1, first->data(EffectKey::AudioSubFileCount).toInt());
        if (dvd)
            mapInputs = first->data(EffectKey::AudioIsFile).toBool();
    }
    const QHash<QString, AudioEntry> entries = entriesByUrl(chosen);
    // The stage's own length option, taken before any block adds one.
    QString lengthText = ArgRules::valueOf(args, u"-t").value_or(QString());
    const QStringList stageArgs = args;

    OxmExtAuProfileData tracks = m_data->profile().m_extAu;
    int firstCall = 1;
    int templateLength = 0;
    // Taken before any block, so that an extraction never writes what an added file's block holds.
    QStringList templateArgs = dvd ? ExtraAudio::extractionTemplate(args) : QStringList();
    QStringList usedNames;

    for (int j = 0; j < tracks.extAuCounts(); ++j) {
        QString url = tracks.getExtAuUrl(j);
        const AudioEntry entry = entries.value(url);
        if (entry.track != AddedFile) {
            if (dvd) {
                QString track = entry.track;
                createDrMulitaudioPara(args, firstCall, track, tracks, j, templateLength, templateArgs, usedNames);
                ++nextInput;
            } else {
                args << QStringLiteral("-map") << QStringLiteral("0:") + entry.track;
            }
        } else {
            args << QStringLiteral("-i");
            if (entry.loops)
                createAudioFileMulitaudioPara(args, url, lengthText, entry.seconds);
            else
                args << url;
            if (mapInputs)
                args << QStringLiteral("-map") << QString::number(nextInput) + QStringLiteral(":0");
            ++nextInput;
        }
        if (!lengthText.isEmpty())
            args << QStringLiteral("-t") << lengthText;
        for (QLatin1StringView setting : ExtraAudio::TrackSettings)
            args << u'-' + setting
                 << ExtraAudio::trackSetting(tracks.getExtAuValue(setting, j).toString(), stageArgs, setting);
        args << QStringLiteral("-newaudio");
    }
}
