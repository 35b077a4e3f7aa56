// The stream maps of a DVD task. The disc's own audio track and subtitle are chosen by the reader options, so only
// what comes from outside the disc is mapped here: an added audio file and a subtitle file stored as a stream.

#include "commandline/streammaps.h"

#include "effects/effectkeys.h"
#include "effects/oxeffectmodel.h"
#include "itemdata/oxmtaskitemdata.h"
#include "items/oxmtaskitem.h"
#include "items/writelog.h"
#include "media/recordkeys.h"
#include "profiles/oxprofilemanager.h"
#include "profiles/profilekeys.h"

QStringList OxmTaskItem::getStreamMapForDVD(const QStringList &args, const OxmTaskItem *item) const
{
    QStringList result;
    const OxmTaskItem *decides = item ? item : this;
    if (OxProfileManager::instance(nullptr, false)->profileType(decides->templateUrl()) == int(Ox::ProfileKind::Audio)
        || !args.contains(QLatin1StringView("-vcodec")))
        return result;
    OxEffectModel *effects = m_data->effectData();
    if (!effects) {
        OXM_LOG_POINT();
        return result;
    }

    OxEffectItemData *audio = effects->getSelectItem(EffectCategory::Audio);
    OxEffectItemData *first = audio ? audio->child(0) : nullptr;
    // Only with an added audio file are the disc's streams mapped at all; then its picture must be mapped too.
    const bool audioFile =
        first && first->data(EffectKey::AudioIsFile).toBool() && !args.contains(QLatin1StringView("-an"));
    int nextInput = 1;
    if (audioFile) {
        const int video = m_data->streamIndex(StreamType::Video);
        if (video < 0)
            OXM_LOG_POINT();
        else
            result << QStringLiteral("-map") << QStringLiteral("0:") + QString::number(video);
        appendAudioFileInput(result, *first, first->data(EffectKey::PlayLoop).toBool());
        nextInput = 2;
    }

    const OxEffectItemData *subtitle = effects->getSelectItem(EffectCategory::Subtitle);
    if (isSaveSubToStream(subtitle) && subtitle->data(EffectKey::SubIndex).toString() != QLatin1StringView("-1")
        && subtitle->data(EffectKey::SubFromFile).toBool()) {
        result << QStringLiteral("-i") << subtitle->data(EffectKey::SubUrl).toString();
        if (audioFile)
            result << QStringLiteral("-map") << QString::number(nextInput) + QStringLiteral(":0");
        result << QStringLiteral("-scodec")
               << StreamMaps::subtitleCodec(isAppleProfile(), subtitle->data(EffectKey::SubCodecName).toString());
        ++nextInput;
    }

    if (first)
        first->setData(EffectKey::AudioSubFileCount, nextInput);
    return result;
}
