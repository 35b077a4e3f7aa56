#include "itemdata/oxmtaskitemdata.h"

#include "effects/effectkeys.h"
#include "itemdata/propkeys.h"
#include "itemdata/trackentries_p.h"
#include "items/writelog.h"
#include "media/recordkeys.h"
#include "profiles/oxprofilemanager.h"

namespace {

bool isAudioStream(const QMap<QString, QVariant> &stream)
{
    return stream.value(Key::Type).toString().compare(StreamType::Audio, Qt::CaseInsensitive) == 0;
}

// A disc names its tracks by position and language; a file by the stream's own name, else by position, codec,
// channels and language: "01 aac-2ch (English)".
QString audioTrackName(const QMap<QString, QVariant> &stream, int position, bool bluRay)
{
    if (bluRay)
        return TrackEntries::discTrackName(position, stream);
    if (const QString name = stream.value(Key::Name).toString(); !name.isEmpty())
        return name;
    return TrackEntries::numberedTrackName(position,
                                           stream.value(Key::CodecName).toString() + u'-'
                                               + stream.value(Key::Channels).toString() + QStringLiteral("ch"),
                                           stream);
}

} // namespace

// One "Audio" entry per audio stream of the source, in stream order. An output with room for several tracks takes
// them all, the first as its standard track; otherwise the first one is chosen.
void OxmTaskItemData::constructEmbededAudioEffectData(ItemDefines::ITEM_TYPE kind, bool bluRay)
{
    const bool multiAudio = OxProfileManager::instance(nullptr, false)->bSupportMultiAudio(m_profile.url());
    TrackEntries::Names names;
    int counter = 0;
    for (const auto &stream : std::as_const(m_streams)) {
        if (!isAudioStream(stream))
            continue;
        QMap<QString, QVariant> entry{
            {EffectKey::AudioIsFile, false},
            {EffectKey::CheckState, multiAudio || counter == 0},
        };
        const QString name = names.unique(audioTrackName(stream, counter + 1, bluRay));
        if (multiAudio) {
            if (counter == 0)
                m_profile.m_extAu.addStandardAuUrl(name);
            else
                m_profile.m_extAu.addExtAu(name);
        }
        entry.insert(EffectKey::AudioDisplayName, name);
        entry.insert(EffectKey::AudioUrl, name);
        for (QLatin1StringView key : {EffectKey::Channels, EffectKey::SampleRate, EffectKey::BitRate,
                                      EffectKey::CodecName, EffectKey::Duration})
            entry.insert(key, stream.value(key));

        const QString index = stream.value(Key::Index).toString();
        if (index.isEmpty()) {
            if (kind == ItemDefines::CdTrack)
                entry.insert(EffectKey::TrackId, QStringLiteral("0"));
            else
                OXM_LOG_POINT();
        } else if (kind == ItemDefines::Title) {
            entry.insert(EffectKey::TrackId, index);
            if (counter == 0)
                setPropValue(Prop::AudioTrack, index.toInt() - 1);
        } else {
            entry.insert(EffectKey::TrackId, TrackEntries::streamNumber(index));
        }
        addEffectEntryQuietly(EffectCategory::Audio, entry);
        ++counter;
    }
}
