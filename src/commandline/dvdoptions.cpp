// The disc options of a task's input: the program chain, tracks, angle and reader options of a DVD title or chapter,
// and the subtitle of a Blu-ray title.

#include "commandline/dvdrules.h"
#include "commandline/oxmdvdsetting.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/oxmtaskitem.h"
#include "items/writelog.h"

#include <QCoreApplication>

#include <array>

namespace {

const QLatin1StringView ProgramChainMark{"?pgc="};

struct FixedOption
{
    const char *name;
    const char *value;
};

// Reader options that the task never changes: the subtitle colour mode, the frame rate and the luminance filter.
constexpr std::array<FixedOption, 5> fixedReaderOptions{{
    {"-sub_color", "1"},
    {"-out_frame_rate", "0"},
    {"-lum_filter", "0"},
    {"-lum_gain", "128"},
    {"-lum_offset", "0"},
}};

} // namespace

std::optional<QString> DvdRules::programChain(const QString &location)
{
    const qsizetype mark = location.indexOf(ProgramChainMark);
    if (mark <= 0)
        return std::nullopt;
    return location.mid(mark + ProgramChainMark.size());
}

std::optional<int> DvdRules::downsamplingFor(int chosen, int sampleRate)
{
    if (chosen != DvdDownsampling::None)
        return chosen;
    switch (sampleRate) {
    case 48000:
        return DvdDownsampling::Keep48k;
    case 44100:
        return DvdDownsampling::Keep44k;
    default:
        return std::nullopt;
    }
}

QString DvdRules::blurayStreamNumber(const QString &subtitle)
{
    return subtitle.section(u'.', -1);
}

// A title takes the reader options from the preferences; a chapter takes its title's choices as they stand when it
// is made.
void OxmTaskItem::initDvdParams(OxmTaskItem *from)
{
    OxmDVDSetting reader;
    if (!from) {
        m_data->setPropValue(Prop::Angle, 1);
        m_data->setPropValue(Prop::Subtitle, -1);
        reader.fromSetting();
    } else {
        const OxmTaskItemData *source = from->itemData();
        for (const QLatin1StringView key : {Prop::AudioTrack, Prop::Subtitle, Prop::Angle})
            m_data->setPropValue(key, source->propValue(key));
        reader.fromMap(source->props());
    }
    for (auto it = reader.m_params.cbegin(); it != reader.m_params.cend(); ++it)
        m_data->setPropValue(it.key(), it.value());
}

QStringList OxmTaskItem::dvdInputParams(bool applySubtitleStyle, bool ifoThreadOff, bool useSelectedTracks) const
{
    QStringList args;
    if (const std::optional<QString> chain = DvdRules::programChain(m_url))
        args << QStringLiteral("-pgc") << *chain;
    args << getDVDAudioParam(useSelectedTracks);
    args << getDVDSubtitleParam(applySubtitleStyle, useSelectedTracks);
    args << QStringLiteral("-angle") << m_data->propValue(Prop::Angle).toString();

    // The source's own rate is kept rather than converted when the user asked for no down-sampling; only the
    // option set of this list changes, not the task.
    OxmDVDSetting reader;
    reader.fromMap(m_data->props());
    const int chosen = reader.m_params.value(DvdKey::Downsampling).toInt();
    const int sampleRate = m_data->propValue(Key::SampleRate).toInt();
    if (const std::optional<int> downsampling = DvdRules::downsamplingFor(chosen, sampleRate))
        reader.m_params.insert(DvdKey::Downsampling, *downsampling);
    else
        OXM_LOG_POINT();
    args << reader.createENCParams();

    for (const FixedOption &option : fixedReaderOptions)
        args << QLatin1StringView(option.name) << QLatin1StringView(option.value);
    args << QStringLiteral("-dvd_idct") << QString::number(m_DVDIdct);
    args << QStringLiteral("-ac3_filename") << QCoreApplication::applicationDirPath();
    args << QStringLiteral("-ifo_thread") << (ifoThreadOff ? QStringLiteral("0") : QStringLiteral("1"));
    return args;
}

QStringList OxmTaskItem::bdInputParams(bool, bool) const
{
    return {QStringLiteral("-bd_subtitle"), DvdRules::blurayStreamNumber(m_data->propValue(Prop::Subtitle).toString())};
}
