#include "enc/encrunner.h"

#include "enc/encmedia.h"
#include "enc/encpaths.h"

#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace Enc {

namespace {

// FFmpeg has this long to close its output after "q" before it is interrupted, and as long again before it is killed.
constexpr int quitGraceMs = 1500;
// A join asked to quit during its parts joins what it has until this long after the request, at least this long.
constexpr qint64 joinQuitBudgetMs = 2000;
constexpr qint64 joinQuitFloorMs = 300;

// A shortfall of more than this, and of more than 5 %, means the source ended before its stated length.
constexpr double toleratedShortfall = 1.0;

void writeOut(const QByteArray &line)
{
    // One write a line, so that a reader never sees half of it.
    const QByteArray whole = line + '\n';
    (void)!::write(STDOUT_FILENO, whole.constData(), size_t(whole.size()));
}

void writeError(const QString &line)
{
    const QByteArray whole = line.toUtf8() + '\n';
    (void)!::write(STDERR_FILENO, whole.constData(), size_t(whole.size()));
}

} // namespace

Runner::Runner(Job job, Facts facts, Plan plan, QObject *parent)
    : QObject(parent), m_job(std::move(job)), m_facts(std::move(facts)), m_plan(std::move(plan))
{
    m_input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
    connect(m_input, &QSocketNotifier::activated, this, &Runner::readStandardInput);
}

Runner::~Runner()
{
    abort();
}

void Runner::start()
{
    for (const auto &[path, content] : m_plan.files) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) {
            end(1, QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
            return;
        }
    }
    startStep();
}

void Runner::readStandardInput()
{
    char bytes[64];
    const ssize_t count = ::read(STDIN_FILENO, bytes, sizeof bytes);
    if (count <= 0) {
        m_input->setEnabled(false); // the other end is closed: nobody will ask to quit
        return;
    }
    if (QByteArray(bytes, count).contains('q'))
        quit();
}

void Runner::quit()
{
    if (m_quitting || m_ended)
        return;
    m_quitting = true;
    m_quitClock.start();
    if (!m_ffmpeg || m_ffmpeg->state() == QProcess::NotRunning) {
        end(0);
        return;
    }
    askToClose();
}

void Runner::askToClose()
{
    const qint64 pid = m_ffmpeg->processId();
    ::kill(pid_t(pid), SIGCONT); // a paused FFmpeg must be able to read the request
    m_ffmpeg->write("q");
    QTimer::singleShot(quitGraceMs, this, [this, pid] {
        if (m_ffmpeg && m_ffmpeg->processId() == pid)
            ::kill(pid_t(pid), SIGINT);
    });
    QTimer::singleShot(2 * quitGraceMs, this, [this, pid] {
        if (m_ffmpeg && m_ffmpeg->processId() == pid)
            m_ffmpeg->kill();
    });
}

// A join asked to quit during its parts still ends with an output: the parts made so far are joined for as long
// as the time to quit leaves, then that step is asked to close its file too.
void Runner::joinPartsSoFar()
{
    const auto &[listPath, list] = m_plan.files.first();
    const bool partWritten = QFileInfo(m_current.output).size() > 0;
    const int done = m_step + (partWritten ? 1 : 0);
    if (done == 0) {
        end(0);
        return;
    }
    QFile file(listPath);
    const QList<QByteArray> lines = list.split('\n');
    if (!file.open(QIODevice::WriteOnly) || file.write(lines.mid(0, done).join('\n') + '\n') < 0) {
        end(1, QStringLiteral("cannot write %1: %2").arg(listPath, file.errorString()));
        return;
    }
    file.close();
    m_step = int(m_plan.steps.size()) - 1;
    startStep();
    if (m_ended)
        return;
    const qint64 left = std::max<qint64>(joinQuitFloorMs, joinQuitBudgetMs - m_quitClock.elapsed());
    QTimer::singleShot(left, this, [this, step = m_step] {
        if (!m_ended && m_step == step && m_ffmpeg)
            askToClose();
    });
}

void Runner::abort()
{
    if (m_ffmpeg) {
        m_ffmpeg->disconnect(this);
        m_ffmpeg->kill();
        m_ffmpeg->waitForFinished(2000);
        m_ffmpeg.reset();
    }
    clearFeeds();
}

bool Runner::startFeeds(QStringList &arguments, qsizetype offset)
{
    QString error;
    const MediaReader *reader = mediaReader(&error);
    if (!reader) {
        end(1, error);
        return false;
    }
    for (const Feed &feed : m_current.feeds) {
        int descriptor = -1;
        if (feed.script) {
            auto feeder = reader->openScript(feed, m_facts.indexFolder, &error);
            if (feeder)
                descriptor = feeder->readEnd();
            m_scriptFeeders.push_back(std::move(feeder));
        } else {
            auto feeder = reader->openDisc(feed, &error);
            if (feeder)
                descriptor = feeder->readEnd();
            m_feeders.push_back(std::move(feeder));
        }
        if (descriptor < 0) {
            clearFeeds();
            end(1, error);
            return false;
        }
        arguments[offset + feed.argument] = QStringLiteral("pipe:%1").arg(descriptor);
    }
    if (!m_feeders.empty())
        seekDiscFeed(arguments, offset);
    return true;
}

// The data starts at the last point of entry before the time asked for: FFmpeg decodes and drops what lies before
// it, as an output option, which works on a pipe and for a burnt-in subtitle; the output file comes last.
void Runner::seekDiscFeed(QStringList &arguments, qsizetype offset)
{
    const Feed &source = m_current.feeds.first();
    const double lead = std::max(0.0, source.start - m_feeders.front()->startSeconds());
    if (const std::optional<double> stamp = m_feeders.front()->startStamp(); stamp && source.timesByStamps) {
        // FFmpeg counts from the earliest time stamp of any stream, and a disc may store a moment's sound well
        // after its picture. Kept as they are, the data's time stamps say exactly where that moment is, and every
        // other input is moved onto them: the source's second t stands at the stamp plus t less the feed's start.
        const double startAt = *stamp + lead;
        for (auto clock = m_current.ownClocks.crbegin(); clock != m_current.ownClocks.crend(); ++clock) {
            const double shift = startAt - source.start + clock->origin;
            arguments.insert(offset + clock->argument, QString::number(shift, 'f', 4));
            arguments.insert(offset + clock->argument, QStringLiteral("-itsoffset"));
        }
        arguments.insert(arguments.size() - 1, QStringLiteral("-ss"));
        arguments.insert(arguments.size() - 1, QString::number(startAt, 'f', 4));
        arguments.insert(offset, QStringLiteral("-copyts"));
    } else if (lead > 0.0005) {
        arguments.insert(arguments.size() - 1, QStringLiteral("-ss"));
        arguments.insert(arguments.size() - 1, QString::number(lead, 'f', 3));
    }
}

QList<int> Runner::feedDescriptors() const
{
    QList<int> descriptors;
    for (const auto &feeder : m_feeders)
        descriptors << feeder->readEnd();
    for (const auto &feeder : m_scriptFeeders)
        descriptors << feeder->readEnd();
    return descriptors;
}

QString Runner::finishFeeds()
{
    QString failure;
    for (const auto &feeder : m_feeders)
        if (const QString error = feeder->finish(); failure.isEmpty())
            failure = error;
    for (const auto &feeder : m_scriptFeeders)
        if (const QString error = feeder->finish(); failure.isEmpty())
            failure = error;
    clearFeeds();
    return failure;
}

void Runner::clearFeeds()
{
    m_feeders.clear();
    m_scriptFeeders.clear();
}

void Runner::startStep()
{
    if (m_plan.split && m_step == int(m_plan.steps.size()) - 1)
        m_current = splitStep(m_job, m_facts, m_plan, m_splitIndex, m_splitStart, m_partLength);
    else
        m_current = m_plan.steps.at(m_step);
    launch();
}

void Runner::launch()
{
    QStringList arguments = {QStringLiteral("-hide_banner"),  QStringLiteral("-nostats"),  QStringLiteral("-loglevel"),
                             QStringLiteral("level+info"),    QStringLiteral("-progress"), QStringLiteral("pipe:1"),
                             QStringLiteral("-stats_period"), QStringLiteral("0.4"),       QStringLiteral("-y")};
    const qsizetype offset = arguments.size();
    arguments += m_current.arguments;
    clearFeeds();
    if (!m_current.feeds.isEmpty() && !startFeeds(arguments, offset))
        return;

    m_report = m_report.next();
    m_progress.clear();
    m_stepSeconds = 0.0;
    m_ffmpeg = std::make_unique<QProcess>();
    // FFmpeg stays in our process group, so that a stop or continue of the group reaches it, and dies with us.
    const QList<int> feeds = feedDescriptors();
    m_ffmpeg->setChildProcessModifier([feeds] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        for (const int feed : feeds)
            ::fcntl(feed, F_SETFD, 0); // the only descriptors of ours that FFmpeg inherits
    });
    connect(m_ffmpeg.get(), &QProcess::readyReadStandardOutput, this, &Runner::readProgress);
    connect(m_ffmpeg.get(), &QProcess::readyReadStandardError, this, &Runner::readReport);
    connect(m_ffmpeg.get(), &QProcess::finished, this, &Runner::stepFinished);
    connect(m_ffmpeg.get(), &QProcess::errorOccurred, this, &Runner::stepFailedToStart);
    m_ffmpeg->start(ffmpegProgram(), arguments, QIODevice::ReadWrite);
    for (const auto &feeder : m_feeders)
        feeder->handOver();
    for (const auto &feeder : m_scriptFeeders)
        feeder->handOver();
}

void Runner::readProgress()
{
    m_progress += m_ffmpeg->readAllStandardOutput();
    qsizetype end = 0;
    while ((end = m_progress.indexOf('\n')) >= 0) {
        const QByteArray line = m_progress.left(end).trimmed();
        m_progress.remove(0, end + 1);
        const qsizetype equals = line.indexOf('=');
        const QByteArray key = line.left(equals);
        const QByteArray value = line.mid(equals + 1).trimmed();
        const bool byFrames = m_current.frameRate > 0.0;
        if (key == (byFrames ? "frame" : "out_time_us")) {
            bool ok = false;
            const double seconds = value.toLongLong(&ok) / (byFrames ? m_current.frameRate : 1e6);
            if (ok && seconds >= 0.0)
                m_stepSeconds = seconds;
        } else if (key == "bitrate" && !byFrames) {
            m_bitrate = QString::fromLatin1(value);
        } else if (key == "total_size" && byFrames && m_stepSeconds > 0.0) {
            // FFmpeg's own rate counts from the time it took for the start.
            m_bitrate = QStringLiteral("%1kbits/s").arg(value.toDouble() * 8.0 / 1000.0 / m_stepSeconds, 6, 'f', 1);
        } else if (key == "progress" && m_current.role != Step::Role::Unturn) {
            // The whole output's position: earlier parts of a split, or the shares of a join's steps.
            double position = m_splitStart + m_stepSeconds;
            if (m_plan.seconds > 0.0 && m_current.seconds > 0.0 && m_current.share < 1.0)
                position =
                    m_plan.seconds * (m_doneShare + m_current.share * std::min(1.0, m_stepSeconds / m_current.seconds));
            writeOut(QStringLiteral("time=%1 bitrate=%2").arg(position, 0, 'f', 2).arg(m_bitrate).toUtf8());
        }
    }
}

void Runner::readReport()
{
    for (const QString &line : m_report.take(m_ffmpeg->readAllStandardError()))
        writeError(line);
}

void Runner::stepFailedToStart(QProcess::ProcessError error)
{
    if (error == QProcess::FailedToStart)
        end(1, QStringLiteral("cannot start %1: %2").arg(ffmpegProgram(), m_ffmpeg->errorString()));
}

QString Runner::failureReason(int exitCode, QProcess::ExitStatus status) const
{
    if (m_report.diskFull())
        return QStringLiteral("the disk is full: %1 could not be written whole").arg(m_current.output);
    if (m_report.gpuMissing())
        return QStringLiteral("the GPU encoder %1 is not available on this machine")
            .arg(m_job.option(QStringLiteral("vcodec")));
    if (status != QProcess::NormalExit)
        return QStringLiteral("FFmpeg crashed");
    if (const QString reason = m_report.lastError(); !reason.isEmpty())
        return reason;
    return QStringLiteral("FFmpeg failed with exit code %1").arg(exitCode);
}

QString Runner::checkStep(const Step &step) const
{
    if (m_report.diskFull())
        return QStringLiteral("the disk is full: %1 could not be written whole").arg(step.output);
    if (m_report.nothingEncoded())
        return QStringLiteral("nothing was converted: the start leaves nothing of the source");
    if (step.output.isEmpty())
        return {};
    const QFileInfo output(step.output);
    if (!output.exists() && !hasPictureCounter(step.output))
        return QStringLiteral("FFmpeg wrote no output to %1").arg(step.output);
    // A source that ends long before its stated length was cut short, though FFmpeg ends well.
    const double expected = step.seconds;
    const bool estimated = std::any_of(m_facts.parts.cbegin(), m_facts.parts.cend(),
                                       [](const SourceFacts &part) { return part.durationEstimated; });
    const bool limited = m_plan.split || m_job.has(QStringLiteral("vframes")) || estimated;
    // Fed disc data has no length of its own in FFmpeg's eyes; the disc gave it.
    const bool knownLength = m_report.inputDuration() > 0.0 || !step.feeds.isEmpty();
    if (!limited && expected > 0.0 && knownLength) {
        const double shortfall = expected - m_stepSeconds;
        if (shortfall > toleratedShortfall && shortfall > 0.05 * expected)
            return QStringLiteral("the source ended early, at %1 s of %2 s")
                .arg(m_stepSeconds, 0, 'f', 2)
                .arg(expected, 0, 'f', 2);
    }
    return {};
}

void Runner::stepFinished(int exitCode, QProcess::ExitStatus status)
{
    readReport();
    for (const QString &line : m_report.finish())
        writeError(line);
    const QString feedError = finishFeeds();
    if (!feedError.isEmpty() && !m_quitting) {
        end(1, feedError);
        return;
    }
    if (m_quitting && m_current.role == Step::Role::Part && status == QProcess::NormalExit) {
        joinPartsSoFar();
        return;
    }
    if (m_quitting) {
        end(0);
        return;
    }
    if (status != QProcess::NormalExit || exitCode != 0) {
        end(1, failureReason(exitCode, status));
        return;
    }
    if (const QString reason = checkStep(m_current); !reason.isEmpty()) {
        end(1, reason);
        return;
    }
    if (m_current.role == Step::Role::Unturn) {
        if (replaceUnturned())
            finishOutputs();
        return;
    }
    advance();
}

// After a step that did its job: the same part of a split again if it came out too big, the next part or step, or
// the end of the run.
void Runner::advance()
{
    const bool splitting = m_plan.split && m_step == int(m_plan.steps.size()) - 1 && m_plan.splitBytes > 0;
    const qint64 written = QFileInfo(m_current.output).size();
    if (splitting && written > m_plan.splitBytes && m_partLength <= 0.0 && m_stepSeconds > 0.0) {
        // FFmpeg stops a file only after its limit, by as much as the encoder held back: make the part again, shorter.
        m_partLength = m_stepSeconds * double(m_plan.splitBytes) / double(written) * 0.95;
        startStep();
        return;
    }
    m_doneShare += m_current.share;
    if (m_current.role == Step::Role::Main && m_plan.clearsRotation)
        m_unturn << m_current.output;
    if (m_plan.split && m_step == int(m_plan.steps.size()) - 1 && nextSplitPart()) {
        startStep();
        return;
    }
    if (++m_step < m_plan.steps.size()) {
        startStep();
        return;
    }
    for (const QString &path : m_plan.removeAfterSuccess)
        QFile::remove(path);
    finishOutputs();
}

void Runner::finishOutputs()
{
    if (m_unturn.isEmpty()) {
        end(0);
        return;
    }
    m_unturning = m_unturn.takeFirst();
    m_current = unturnedStep(m_job, m_unturning, unturnedName(m_unturning));
    m_current.role = Step::Role::Unturn;
    launch();
}

bool Runner::replaceUnturned()
{
    if (::rename(QFile::encodeName(m_current.output).constData(), QFile::encodeName(m_unturning).constData()) == 0)
        return true;
    const QString reason = QString::fromLocal8Bit(std::strerror(errno));
    QFile::remove(m_current.output);
    end(1, QStringLiteral("cannot replace %1: %2").arg(m_unturning, reason));
    return false;
}

// After a part that reached its size, the next one starts where it ended.
bool Runner::nextSplitPart()
{
    if (m_plan.splitBytes <= 0 || m_stepSeconds <= 0.0)
        return false;
    const qint64 written = QFileInfo(m_current.output).size();
    const double end = m_splitStart + m_stepSeconds;
    const bool more =
        m_plan.seconds > 0.0 ? end < m_plan.seconds - 0.1 : written >= m_plan.splitBytes * 9 / 10 || m_partLength > 0.0;
    if (!more)
        return false;
    m_splitStart = end;
    m_partLength = 0.0;
    ++m_splitIndex;
    return true;
}

void Runner::end(int exitCode, const QString &reason)
{
    if (m_ended)
        return;
    m_ended = true;
    if (!reason.isEmpty())
        writeError(QStringLiteral("enc: %1").arg(reason));
    if (m_ffmpeg) {
        m_ffmpeg->disconnect(this);
        if (m_ffmpeg->state() != QProcess::NotRunning) {
            m_ffmpeg->kill();
            m_ffmpeg->waitForFinished(2000);
        }
        m_ffmpeg.release()->deleteLater(); // this may run inside its own finished signal
    }
    clearFeeds();
    if (m_current.role == Step::Role::Unturn)
        QFile::remove(m_current.output); // a copy that was not finished; the output itself stays
    emit finished(exitCode);
}

} // namespace Enc
