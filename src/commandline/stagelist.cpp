// The engine's argument list of a conversion stage: its sections in order, the log copy, print-only mode and the 3-D
// run's substitutions.

#include "commandline/argrules.h"
#include "commandline/stageargs.h"

#include "conversion/oxconsoleprocess.h"
#include "conversion/tasklogger.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/oxmconverttaskutils.h"
#include "items/oxmtaskitem.h"
#include "items/writelog.h"
#include "output/zoom.h"
#include "profiles/oxprofilemanager.h"

#include <QDir>
#include <QFileInfo>

#include <array>
#include <cmath>

namespace StageArgs {

namespace {

constexpr QChar Quote = u'"';

// The value counts whether it stands bare or inside exactly one pair of quotes. The size
// comparison also keeps sliced() within the text, as it runs only once the length is known to be
// value.size() + 2.
bool isQuoted(QStringView text, QLatin1StringView value)
{
    return text == value
           || (text.size() == value.size() + 2 && text.startsWith(Quote) && text.endsWith(Quote)
               && text.sliced(1, value.size()) == value);
}

bool namesGpuEncoder(QStringView codec)
{
    return isQuoted(codec, CudaH264) || isQuoted(codec, AtiH264);
}

} // namespace

// Half of the budget, rounded down and never below one thread: 5 gives 2, while 1, 0 or a negative
// budget give 1.
int decodeThreads(int budget)
{
    return budget >= 2 ? budget / 2 : 1;
}

void useSoftwareEncoder(QStringList &args)
{
    // Stopping one short of the end keeps args.at(i + 1) in range, so a codec option without a
    // value stays as it is. The loop goes on after a match because the list may hold the option
    // more than once.
    for (qsizetype i = 0; i + 1 < args.size(); ++i) {
        if (args.at(i) == VideoCodec && namesGpuEncoder(args.at(i + 1)))
            args[i + 1] = SoftwareH264;
    }
}

QStringList logCopy(const QStringList &args, bool threeD, const QString &script)
{
    QStringList copy = args;
    qsizetype i = 0;
    // The index moves on only when nothing was removed. The script put in place of an input is set
    // before the loop reaches it, so the next step quotes it like any other value.
    while (i < copy.size()) {
        QString &element = copy[i];
        // Options stay bare and quoted values are not quoted twice. A value that begins with a
        // minus sign looks like an option here and stays bare too.
        if (!element.startsWith(u'-') && !element.startsWith(Quote))
            element = Quote + element + Quote;
        if (threeD && element == Input) {
            if (i + 1 < copy.size())
                copy[i + 1] = script;
        } else if (threeD && element == Map) {
            // Removes the option with its value, or the option alone at the end of the list. The
            // following element then sits at i, so the index must not advance.
            copy.remove(i, i + 1 < copy.size() ? 2 : 1);
            continue;
        }
        ++i;
    }
    return copy;
}

QString commandLine(const QString &engine, const QStringList &logArgs)
{
    return Quote + engine + Quote + u' ' + logArgs.join(u' ');
}

void substitute3D(QStringList &args, const QString &script)
{
    // Going from the end to the front, a removal shifts only elements that were already visited,
    // and the indexes still to come stay valid.
    for (qsizetype i = args.size() - 1; i >= 0; --i) {
        // A copy and not a reference, because the removals below change the list while the text is
        // compared once more afterwards.
        const QString element = args.at(i);
        const bool hasValue = i + 1 < args.size();
        if (element == Input) {
            if (hasValue)
                args[i + 1] = script;
        } else if (element == Map) {
            // The value goes before its option: removing the option first would move the value
            // down to i.
            if (hasValue)
                args.removeAt(i + 1);
            args.removeAt(i);
        }
        if (element == VideoCodec && hasValue && namesGpuEncoder(args.at(i + 1)))
            args[i + 1] = SoftwareH264;
    }
}

QString scriptStartText(qint64 ms)
{
    // Whole seconds are written without decimals and all else with two: 2000 gives "2", 1500 gives
    // "1.50" and 1234 gives "1.23".
    if (ms % 1000 != 0)
        return QString::number(double(ms) / 1000.0, 'f', 2);
    return QString::number(ms / 1000);
}

void keepProfileStart(QStringList &times, const QVariant &profileStart)
{
    const qsizetype at = times.indexOf(Start);
    if (at < 0)
        return;
    // Without a profile value the start counts as 0, which takes the option out of the list below
    // instead of writing a zero.
    const qint64 ms = profileStart.isValid() ? Ox::profileTimeMs(profileStart.toString()) : 0;
    if (ms != 0 && at + 1 < times.size())
        times[at + 1] = scriptStartText(ms);
    else
        ArgRules::removeOption(times, Start);
}

// The closest rate of a fixed list: 23.976 gives 24 and 60 gives 30. The strict comparison keeps
// the lower rate on a tie, so 19.5, which is 4.5 away from both 15 and 24, gives 15.
double atiFrameRate(double rate)
{
    static constexpr std::array framerates{15.0, 24.0, 25.0, 29.97, 30.0};
    std::size_t nearest = 0;
    for (std::size_t i = 1; i < framerates.size(); ++i) {
        if (std::abs(framerates[i] - rate) < std::abs(framerates[nearest] - rate))
            nearest = i;
    }
    return framerates[nearest];
}

// Drops offset from the front, then keeps at most limit. Lengths 10, 20 and 30 with offset 15 and
// limit 20: the first goes, the second starts 5 later with 15 left, and the third is cut to 5, 20
// in all.
void cutSegments(QList<Segment> &segments, qint64 offset, qint64 limit)
{
    while (offset > 0 && !segments.isEmpty()) {
        Segment &first = segments.first();
        // A segment exactly as long as the offset is removed as well, so no segment of length 0 is
        // left at the front.
        if (first.length <= offset) {
            offset -= first.length;
            segments.removeFirst();
            continue;
        }
        first.start += offset;
        first.length -= offset;
        break;
    }
    // A limit of 0 or less means no limit, not an empty result.
    if (limit <= 0)
        return;
    for (qsizetype i = 0; i < segments.size(); ++i) {
        // The segment that reaches the limit becomes the last one. When all together are shorter
        // than the limit, the loop ends with nothing changed.
        if (segments.at(i).length >= limit) {
            segments[i].length = limit;
            segments.resize(i + 1);
            return;
        }
        limit -= segments.at(i).length;
    }
}

QString partSeconds(qint64 ms)
{
    return QString::number(double(ms) / 1000.0, 'f', 3);
}

} // namespace StageArgs

using namespace StageArgs;

bool OxmTaskItem::buildStageArguments(int pass, QStringList &args)
{
    bool usesScript = false;
    args << Quiet << Threads << QString::number(decodeThreads(m_maxDecodeThreadCount));
    args << inputParams(usesScript);
    args << m_data->argsFromProfile(OxProfileManager::instance(nullptr, false), pass);
    processZoomParams(args, usesScript);
    // The thread option appears twice: ahead of the input with the decoding share, and here with
    // the encoding count.
    args << Threads << QString::number(m_maxEncodeThreadCount) << Overwrite;

    const ItemDefines::ITEM_TYPE kind = itemType();
    const bool joinsVideo = kind == ItemDefines::JointVideo || (kind == ItemDefines::Clip && isVideoSource());
    if (joinsVideo && !m_data->propValue(Prop::AutoJointAudio).toBool())
        args << NoAudio;

    const QFileInfo target(m_data->targetPath());
    QDir().mkpath(target.absolutePath());
    args << QDir::toNativeSeparators(target.absoluteFilePath());

    // A restart after the GPU encoder failed must not take it again.
    if (m_tp->property(RunProp::CannotGpuAccelerator).toBool())
        useSoftwareEncoder(args);
    setGpuParams(args);
    if (m_data->propValue(Prop::IgnoreLevelParam).toBool())
        ArgRules::removeOption(args, Level);
    reorderParams(args);
    if (m_data->profile().m_extAu.extAuCounts() != 0 && !mustUseAVS(false) && canAddExtendAudioParams())
        addExtendAudioParams(args);

    const QString engine = OxmConvertTaskUtils::s_encCmd();
    const bool threeD = m_data->propValue(Prop::Effect3DFlag).toBool();
    const QString script = m_data->propValue(Prop::Effect3DScript).toString();
    // The line is built before substitute3D() touches the list; logCopy() makes the script and map
    // changes on its own copy, so the log shows them as well.
    const QString line = commandLine(engine, logCopy(args, threeD, script));
    // Print-only mode ends here with false and the stage set to NoRun. The list in args has not
    // had its 3-D substitutions at this point.
    if (m_printArgsOnly) {
        m_logger->appendLog(line);
        m_stage = NoRun;
        return false;
    }

    m_logger->clear();
    if (m_showCmdParam)
        m_logger->appendLog(QStringLiteral("<b>") + line.toHtmlEscaped() + QStringLiteral("</b><br>"));
    if (threeD)
        substitute3D(args, script);
    return true;
}
