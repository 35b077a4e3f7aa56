// The audio track and the subtitle that a DVD task reads from its disc, with the subtitle's look.

#include "commandline/dvdrules.h"
#include "effects/effectkeys.h"
#include "effects/oxeffectmodel.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/oxmtaskitem.h"
#include "items/writelog.h"

namespace {

// Serves both as the "-1" written into the options and as the mark for a value that could not be
// read.
constexpr int NoTrack = -1;

// Places of the values in the subtitle options.
enum SubtitleValue : int {
    // Each place is the odd index of a value in the list that getDVDSubtitleParam builds, one
    // after its option's name. Reordering or inserting pairs there means changing these numbers
    // too.
    Transparency = 3,
    Line = 5,
    FontColour = 7,
    BorderColour = 9,
};

// An integer value of a record or of the properties; -1 when the record lacks it or it is no integer.
int recordNumber(const QMap<QString, QVariant> &record, QLatin1StringView key)
{
    // A missing key also converts to 0, which could pass for a real number; only ok tells the two
    // apart.
    bool ok = false;
    const int number = record.value(key).toInt(&ok);
    return ok ? number : NoTrack;
}

QStringList audioOptions(int track, int format)
{
    return {QStringLiteral("-audio_track"), QString::number(track), QStringLiteral("-audio_format"),
            QString::number(format)};
}

// Disc subtitle entries carry no style of their own: they are drawn in the disc's colours.
bool hasOwnColours(const OxEffectItemData &entry)
{
    // Validity shows whether the entry holds the key at all, so a stored false still counts as a
    // style of its own.
    return entry.data(EffectKey::FontStyleUseDefault).isValid() || entry.data(EffectKey::SubFontColor).isValid()
           || entry.data(EffectKey::SubFrameColor).isValid();
}

} // namespace

int DvdRules::colourNumber(const QColor &colour)
{
    if (!colour.isValid())
        return 0;
    // Red 255, green 128 and blue 0 give 255 + 128 * 256 = 33023.
    return colour.red() + colour.green() * 256 + colour.blue() * 65536;
}

int DvdRules::subtitleLine(int line, std::optional<int> sourceHeight, int baseHeight)
{
    if (!sourceHeight || baseHeight <= 0)
        return line;
    return int(double(*sourceHeight) / baseHeight * line);
}

// The source's audio streams are numbered from 0; the effect model numbers its embedded tracks from 1.
QStringList OxmTaskItem::getDVDAudioParam(bool useSelectedTracks) const
{
    const QList<QMap<QString, QVariant>> records = m_data->streams(StreamType::Audio);
    if (records.isEmpty())
        return audioOptions(NoTrack, NoTrack);

    int index = m_data->propValue(Prop::AudioTrack).toInt();
    if (const OxEffectModel *effects = m_data->effectData()) {
        // With an effect model, its choice replaces the stored property; without an embedded track
        // in use, both options become -1.
        const bool embedded = useSelectedTracks ? effects->selectedEmbededAudio() : effects->useEmbededAudio();
        if (!embedded)
            return audioOptions(NoTrack, NoTrack);
        index = (useSelectedTracks ? effects->getEmbededSelectedAudioID() : effects->getEmbededAudioID()) - 1;
    }
    // An index of -1 is the ordinary case of no track and stays out of the log. With two records,
    // an index of 2 or of -2 is logged, and the result is the same.
    if (index < 0 || index >= records.size()) {
        if (index != NoTrack)
            OXM_LOG_POINT();
        return audioOptions(NoTrack, NoTrack);
    }
    const QMap<QString, QVariant> &record = records.at(index);
    // The options carry the numbers stored in the record, not its place in the list.
    return audioOptions(recordNumber(record, Key::AudioTrack), recordNumber(record, Key::AudioFormat));
}

QStringList OxmTaskItem::getDVDSubtitleParam(bool applySubtitleStyle, bool useSelectedTracks) const
{
    const OxEffectModel *effects = m_data->effectData();
    int number = recordNumber(m_data->props(), Prop::Subtitle);
    if (effects)
        number = useSelectedTracks ? effects->getEmbededSelectedSutitleID() : effects->getEmbededSutitleID();

    // The list is complete with neutral values from the start, so every early return below still
    // hands over all six options.
    QStringList args{QStringLiteral("-subtitle"),         QString::number(number),
                     QStringLiteral("-subTrans"),         QStringLiteral("0"),
                     QStringLiteral("-sub_pos"),          QStringLiteral("-1"),
                     QStringLiteral("-sub_font_color"),   QStringLiteral("-1"),
                     QStringLiteral("-sub_border_color"), QStringLiteral("-1"),
                     QStringLiteral("-sub_offset"),       QStringLiteral("0")};
    // The number also looks up the entry below, so -1 must be turned away first.
    if (!applySubtitleStyle || !effects || number == NoTrack)
        return args;
    const OxEffectItemData *entry = effects->getDataItem(EffectCategory::Subtitle, number);
    if (!entry || !entry->isChecked())
        return args;

    if (const int transparency = entry->data(EffectKey::SubTransparency).toInt(); transparency != 0)
        args[Transparency] = QString::number(transparency);
    if (entry->data(EffectKey::SubPosEditedByUser).toBool()) {
        const int video = m_data->streamIndex(StreamType::Video);
        // Without a video stream there is no height to scale to, and the line is passed on as it
        // was set.
        const std::optional<int> sourceHeight =
            video < 0 ? std::nullopt : std::optional(m_data->streamProp(video, Key::Height).toInt());
        args[Line] = QString::number(DvdRules::subtitleLine(entry->data(EffectKey::SubVPosition).toInt(), sourceHeight,
                                                            effects->baseSize().height()));
    }
    // An entry with a colour but no default flag reads the flag as false and so gets its own
    // colours.
    if (hasOwnColours(*entry) && !entry->data(EffectKey::FontStyleUseDefault).toBool()) {
        args[FontColour] =
            QString::number(DvdRules::colourNumber(entry->data(EffectKey::SubFontColor).value<QColor>()));
        args[BorderColour] =
            QString::number(DvdRules::colourNumber(entry->data(EffectKey::SubFrameColor).value<QColor>()));
    }
    return args;
}
