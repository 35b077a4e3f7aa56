// Free space of a target, whether an item still lives in a model, and a trial run of the engine.

#include "itemdata/oxmtaskitemassist.h"

#include "conversion/oxconsoleprocess.h"
#include "framework/oxplayers.h"
#include "items/oxmconverttaskutils.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "items/writelog.h"

#include <QFile>
#include <QProcess>

#include <memory>

#include <sys/statvfs.h>

namespace {

constexpr int DeviceAnswerWaitMs = 10000;
constexpr int TrialWaits = 30;
// Together with TrialWaits this bounds a trial at about three seconds: 30 waits of 100 ms, with
// the stop flag read before each one.
constexpr int TrialWaitMs = 100;

const QLatin1StringView SchemeEnd{"://"};
const QLatin1StringView VideoCodecOption{"-vcodec"};

// The GPU encoders, which a trial replaces by the plain encoder with settings that every machine has.
bool isGpuEncoder(const QString &codec)
{
    return codec == QLatin1String("cuh264") || codec == QLatin1String("atih264");
}

// Only the codec named right after -vcodec decides whether anything is rewritten; then each
// argument equal to a GPU encoder name is replaced. For example, "-vcodec cuh264" becomes "-vcodec
// h264 -x264_preset medium -bf 0".
QStringList trialArguments(const QStringList &arguments)
{
    // A missing option gives -1 + 1 = 0 and an option in last place gives size(), so both fail the
    // range check before at() is reached.
    const qsizetype codecAt = arguments.indexOf(VideoCodecOption) + 1;
    if (codecAt <= 0 || codecAt >= arguments.size() || !isGpuEncoder(arguments.at(codecAt)))
        return arguments;
    QStringList rewritten;
    for (const QString &argument : arguments) {
        if (isGpuEncoder(argument))
            rewritten << QStringLiteral("h264") << QStringLiteral("-x264_preset") << QStringLiteral("medium")
                      << QStringLiteral("-bf") << QStringLiteral("0");
        else
            rewritten << argument;
    }
    return rewritten;
}

// What the user may still write there: the blocks reserved for the super-user do not count.
bool folderSpace(const QString &folder, qint64 &total, qint64 &free)
{
    struct statvfs stats
    {
    };
    if (::statvfs(QFile::encodeName(folder).constData(), &stats) != 0) {
        OXM_LOG_POINT();
        return false;
    }
    // Block counts are in units of f_frsize, and both factors are widened first so that the
    // product is computed in 64 bits.
    total = qint64(stats.f_blocks) * qint64(stats.f_frsize);
    free = qint64(stats.f_bavail) * qint64(stats.f_frsize);
    return true;
}

// Blocks the caller while the device tool runs. The tool's answer is read from standard error, and
// a free size of 0 is reported as failure even though both outputs have been written.
bool deviceSpace(const QString &address, qint64 &total, qint64 &free)
{
    QStringList arguments{QStringLiteral("-getspace"), QStringLiteral("-dev"), address};
    const QString settings = Ox::deviceSettingsFile();
    if (QFile::exists(settings))
        arguments << QStringLiteral("-inifile") << settings;
    QProcess tool;
    tool.start(OxmConvertTaskUtils::s_oxmdeviceCmd(), arguments, QIODevice::ReadWrite);
    tool.waitForFinished(DeviceAnswerWaitMs);
    QByteArray answer = tool.readAllStandardError();
    if (const qsizetype zero = answer.indexOf('\0'); zero >= 0)
        answer.truncate(zero);
    const QString text = QString::fromUtf8(answer);
    total = getSpace(text, QStringLiteral("totalBytes=\""));
    free = getSpace(text, QStringLiteral("freeBytes=\""));
    // After the ten-second wait the tool may still be running; it is ended here, before the
    // QProcess leaves scope.
    if (tool.state() != QProcess::NotRunning) {
        tool.kill();
        tool.waitForFinished(1000);
    }
    return free > 0;
}

} // namespace

bool OxmTaskItemAssist::isItemExist(const OxmTaskItemModel *model, const OxmTaskItem *item)
{
    return model && item && model->contains(item);
}

// Reads the digits between the key and the next quote: in freeBytes="2048" the key ends with the
// opening quote, so the result is 2048. A missing key or text that is not a number gives 0;
// without a closing quote the rest of the text is parsed.
qint64 getSpace(const QString &text, const QString &key)
{
    const qsizetype keyAt = text.indexOf(key);
    if (keyAt < 0)
        return 0;
    const qsizetype from = keyAt + key.size();
    const qsizetype quote = text.indexOf(QLatin1Char('"'), from);
    return QStringView(text).mid(from, quote < 0 ? -1 : quote - from).toLongLong();
}

bool OxmTaskItemAssist::freeTotalSpace(const QString &place, qint64 &total, qint64 &free)
{
    if (!OxmTaskItem::isOutputToDevice(place))
        return folderSpace(place, total, free);
    const qsizetype schemeEnd = place.indexOf(SchemeEnd);
    const QString rest = place.mid(schemeEnd + SchemeEnd.size());
    if (rest.isEmpty())
        return folderSpace(place, total, free);
    // A leading 1 after "://" sends the whole address to the device tool; other text there is
    // measured as a folder path.
    if (rest.startsWith(QLatin1Char('1')))
        return deviceSpace(place, total, free);
    return folderSpace(rest, total, free);
}

// Blocks for the length of the trial. An engine that started and is still running when the waits
// run out or stop is raised counts as accepted; one that ended must have exited normally with code
// 0.
bool OxmTaskItemAssist::canConvert(const QString &program, const QStringList &arguments, const std::atomic<bool> &stop)
{
    if (arguments.isEmpty())
        return false;
    auto engine = std::make_unique<OxConsoleProcess>(nullptr, QProcess::SeparateChannels);
    engine->addArgument(program);
    engine->addArguments(trialArguments(arguments));
    engine->start();

    bool finished = false;
    for (int wait = 0; wait < TrialWaits && !stop.load(); ++wait) {
        // The state check ends the loop at once for an engine that is not running, such as one
        // that never started.
        if (engine->waitForFinished(TrialWaitMs) || engine->state() == QProcess::NotRunning) {
            finished = true;
            break;
        }
    }
    const bool started = engine->error() != QProcess::FailedToStart;
    const bool accepted =
        started && (!finished || (engine->exitStatus() == QProcess::NormalExit && engine->exitCode() == 0));
    // Deleting the wrapper kills the engine's whole group and waits for it, so nothing writes the file again.
    engine.reset();
    // The last argument must name the output file, because it is deleted whatever the result.
    QFile::remove(arguments.last());
    return accepted;
}
