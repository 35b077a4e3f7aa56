/*
 * Brings a nearly finished argument list into its final form, in place. Three rules add a missing
 * frame rate, drop the sound options when sound is off and move "-target" behind the input.
 * reorderParams collects what the rules need to know about the task and applies them in that
 * order. The rate has to come first, because the last rule carries "-r" along with the target.
 */
#include "commandline/argrules.h"
#include "itemdata/oxmtaskitemdata.h"
#include "items/oxmtaskitem.h"
#include "items/writelog.h"
#include "media/recordkeys.h"

#include <array>

namespace {

constexpr QStringView VideoCodec = u"-vcodec";
constexpr QStringView FrameRate = u"-r";
constexpr QStringView Target = u"-target";
constexpr QStringView Input = u"-i";
constexpr QStringView DiscInput = u"-ifo";
constexpr QStringView NoAudio = u"-an";

// What goes with the sound when the list switches it off.
constexpr std::array<QStringView, 7> audioParams{u"acodec", u"ab", u"ar", u"ac", u"vol", u"/cbrorvbr", u"vbrquality"};

constexpr double LowestSourceRate = 10.0;
constexpr double HighestSourceRate = 100.0;
constexpr int FallbackRate = 25;
// MPEG-1 and MPEG-2 know no slower rate.
constexpr double LowestMpegRate = 20.0;

bool isMpegVideo(const QString &codec)
{
    return codec == u"mpeg1video" || codec == u"mpeg2video";
}

} // namespace

namespace ArgRules {

void addCodecFrameRate(QStringList &args, const FrameRateFacts &facts)
{
    const qsizetype codecAt = args.indexOf(VideoCodec);
    // A rate already in the list wins, and without a codec value there is no place to insert one.
    if (codecAt < 0 || codecAt + 1 >= args.size() || args.contains(FrameRate))
        return;
    QString rate;
    if (isMpegVideo(args.at(codecAt + 1))) {
        const double output = facts.outputRate ? facts.outputRate() : 0.0;
        // An output rate of 15 is raised to 20, but for Shutter 3D it is doubled to 30 and the
        // lower limit is not applied.
        rate = rateText(facts.shutter3D ? output * 2 : std::max(output, LowestMpegRate));
    } else {
        if (!facts.sourceRate)
            return;
        const double source = leadingNumber(*facts.sourceRate);
        // Source rates from 10 to 100, both included, need no option; a rate of 1000 gets "-r 25".
        if (source >= LowestSourceRate && source <= HighestSourceRate)
            return;
        rate = QString::number(FallbackRate);
    }
    args.insert(codecAt + 2, FrameRate.toString());
    args.insert(codecAt + 3, rate);
}

void dropAudioOptions(QStringList &args)
{
    if (!args.contains(NoAudio))
        return;
    for (QStringView name : audioParams) {
        const qsizetype at = args.indexOf(QString(u'-') + name.toString());
        if (at < 0)
            continue;
        // The value goes before its option so that the index still fits. An element that begins
        // with "-" is the next option and stays.
        if (at + 1 < args.size() && !args.at(at + 1).startsWith(u'-'))
            args.removeAt(at + 1);
        args.removeAt(at);
    }
}

void moveTargetAfterInput(QStringList &args)
{
    const std::optional<QString> target = valueOf(args, Target);
    if (!target)
        return;
    // Both options are taken out before the input is looked up; removing them afterwards could
    // shift the position found.
    removeOption(args, Target);
    const std::optional<QString> rate = valueOf(args, FrameRate);
    if (rate)
        removeOption(args, FrameRate);
    else
        OXM_LOG_POINT();

    qsizetype inputAt = args.lastIndexOf(Input);
    if (inputAt < 0)
        inputAt = args.lastIndexOf(DiscInput);
    if (inputAt < 0) {
        OXM_LOG_POINT();
        return;
    }
    // Skips the last input option and its path, but never goes past the end of the list. The
    // result reads "-i", path, "-r", rate, "-target", name.
    qsizetype at = std::min(inputAt + 2, args.size());
    if (rate && !rate->isEmpty()) {
        args.insert(at++, FrameRate.toString());
        args.insert(at++, *rate);
    }
    args.insert(at++, Target.toString());
    args.insert(at, *target);
}

} // namespace ArgRules

void OxmTaskItem::reorderParams(QStringList &args) const
{
    ArgRules::FrameRateFacts facts;
    facts.outputRate = [this] { return videoOutputFramerate(nullptr); };
    facts.shutter3D = m_data->isShutter3D();
    // A negative index means there is no video stream; sourceRate then stays unset, and other
    // codecs than MPEG-1 and MPEG-2 get no rate.
    if (const int video = m_data->streamIndex(StreamType::Video); video >= 0)
        facts.sourceRate = m_data->streamProp(video, Key::FrameRate).toString();
    ArgRules::addCodecFrameRate(args, facts);
    ArgRules::dropAudioOptions(args);
    ArgRules::moveTargetAfterInput(args);
}
