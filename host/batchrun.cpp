#include "batchrun.h"

#include "hostsession.h"

#include "conversion/convertcontroller.h"
#include "conversion/tasklogger.h"
#include "framework/oxmessagebox.h"
#include "framework/oxplayers.h"
#include "framework/oxpref.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/oxmconverttaskutils.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QTextDocumentFragment>

#include <csignal>
#include <cstring>
#include <iterator>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The last lines of a failed task's log that standard error repeats.
constexpr int ExplainedLogLines = 4;

constexpr int StopSignals[] = {SIGINT, SIGTERM, SIGHUP};
// Written by the signal handler, read by the event loop.
int stopPipe[2] = {-1, -1};
// What the stop signals did before the run, given back after it.
struct sigaction previousActions[std::size(StopSignals)] = {};

void forwardStopSignal(int number)
{
    const char byte = char(number);
    (void)!::write(stopPipe[1], &byte, 1);
}

struct ResultWord
{
    Oxm::TaskResult result;
    const char *word;
};
constexpr ResultWord ResultWords[] = {
    {Oxm::NoResult, "not-converted"},
    {Oxm::Aborted, "aborted"},
    {Oxm::Failed, "failed"},
    {Oxm::InfoFailed, "unreadable"},
    {Oxm::InfoRead, "not-converted"},
    {Oxm::DiscInfoFailed, "unreadable"},
    {Oxm::DiscInfoRead, "not-converted"},
    {Oxm::Done, "done"},
};

struct ReasonText
{
    OxmTaskItem::PreRunReason reason;
    const char *text;
};
constexpr ReasonText ReasonTexts[] = {
    {OxmTaskItem::NoRoomInTempFolder, QT_TRANSLATE_NOOP("BatchRun", "not enough room in the temporary folder")},
    {OxmTaskItem::NoRoomAtTarget, QT_TRANSLATE_NOOP("BatchRun", "not enough room in the output folder")},
    {OxmTaskItem::DeviceNotConnected, QT_TRANSLATE_NOOP("BatchRun", "the target device is not connected")},
    {OxmTaskItem::MusicLibraryRunning, QT_TRANSLATE_NOOP("BatchRun", "the music library program is running")},
    {OxmTaskItem::OutputFolderMissing, QT_TRANSLATE_NOOP("BatchRun", "the output folder cannot be made")},
    {OxmTaskItem::SourceMissing, QT_TRANSLATE_NOOP("BatchRun", "the source is missing")},
};

void writeLine(FILE *stream, const QString &line)
{
    std::fputs(qPrintable(line + u'\n'), stream);
    std::fflush(stream);
}

// A field of a task's line: a line end or tab in a name must not break the line or its fields.
QString lineField(QString text)
{
    static constexpr std::pair<char16_t, QLatin1StringView> Escapes[] = {
        {u'\\', QLatin1StringView("\\\\")},
        {u'\n', QLatin1StringView("\\n")},
        {u'\r', QLatin1StringView("\\r")},
        {u'\t', QLatin1StringView("\\t")},
    };
    for (const auto &[sign, escape] : Escapes)
        text.replace(QChar(sign), escape);
    return text;
}

QString resultWord(int result)
{
    for (const ResultWord &entry : ResultWords) {
        if (entry.result == result)
            return QLatin1StringView(entry.word);
    }
    return QStringLiteral("result-%1").arg(result);
}

int resultOf(const OxmTaskItem *task)
{
    return task->status(Oxm::StatusResultRole).toInt();
}

// Queued, running, paused or transferring: the session is not over for it.
bool holdsSession(const OxmTaskItem *task)
{
    return task->isConverting(true) || task->isTransferingToDevice();
}

// The source file that a task's location names, without a title or track reference after it.
QString sourcePath(const OxmTaskItem *task)
{
    QString path = OxmConvertTaskUtils::decodeUrl(task->url());
    if (const qsizetype mark = path.indexOf(u'?'); mark > 0 && !QFileInfo::exists(path))
        path.truncate(mark);
    return QDir::cleanPath(path);
}

// A disc's title or chapter and a CD's or sheet's track share their medium's file: each is named as the list names
// it. Any other task by its source file.
QString reportedSource(const OxmTaskItem *task)
{
    switch (task->itemType()) {
    case ItemDefines::Title:
    case ItemDefines::Chapter:
    case ItemDefines::CdTrack:
    case ItemDefines::CueTrack:
        return task->itemData()->displayName();
    default:
        return sourcePath(task);
    }
}

// The folders of a player that receive copies: its own, and the one it keeps music in. None when it is not there.
QStringList playerPlaces(const QString &target)
{
    const std::optional<QString> folder = Ox::playerFolder(target, Ox::deviceSettingsFile(), nullptr);
    if (!folder)
        return {};
    return {*folder, QDir(*folder).filePath(QStringLiteral("Music"))};
}

QSet<QString> filesIn(const QStringList &places)
{
    QSet<QString> files;
    for (const QString &place : places) {
        for (const QFileInfo &file : QDir(place).entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
            files.insert(file.filePath());
    }
    return files;
}

// A player's copy of a task's output. The device tool gives the copy the first of "film.mp4", "film (1).mp4", ...
// that is free, so the copy is the first of those names that was not on the player when the run began.
QString playerCopy(const OxmTaskItem *task, const QString &output, const QSet<QString> &filesBefore)
{
    const QFileInfo local(output);
    for (const QString &place : playerPlaces(task->targetUrl())) {
        for (qsizetype number = 0; number <= filesBefore.size() + 1; ++number) {
            const QString base = number == 0 ? local.completeBaseName()
                                             : QStringLiteral("%1 (%2)").arg(local.completeBaseName()).arg(number);
            const QString copy = QDir(place).filePath(local.suffix().isEmpty() ? base : base + u'.' + local.suffix());
            if (!filesBefore.contains(copy) && QFileInfo::exists(copy))
                return copy;
        }
    }
    return {};
}

// A task that did not end done names its output only if it left a file there, so that no line points at nothing. A
// task whose output was copied onto a player names the copy, since its own file is gone.
QString reportedOutput(const OxmTaskItem *task, int result, const QSet<QString> &playerFilesBefore)
{
    const QString output = task->getFirstOutPutFile();
    if (QFileInfo::exists(output))
        return output;
    if (result == Oxm::Done && OxmTaskItem::isOutputToDevice(task->targetUrl()))
        return playerCopy(task, output, playerFilesBefore);
    return result == Oxm::Done ? output : QString();
}

bool comesFrom(const QString &source, const QString &path)
{
    return source == path || source.startsWith(path + u'/');
}

} // namespace

bool BatchEnvironment::isRequested(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0)
            return false;
        if (std::strcmp(argv[i], "--run") == 0)
            return true;
    }
    return false;
}

BatchEnvironment::BatchEnvironment()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The preferences file lies in the configuration folder; a fresh one lasts as long as the run.
    if (m_preferences.isValid())
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_preferences.path()));
}

BatchEnvironment::~BatchEnvironment()
{
    OxPref::sync();
}

BatchRun::BatchRun(HostSession &session, const QStringList &paths) : m_session(session), m_paths(paths)
{
    // Nobody is there to answer: every question is declined and its text goes to standard error.
    OxMessageBox::setAnswerHook([](const OxMessageBox &box) {
        writeLine(stderr, QStringLiteral("Declined: %1").arg(box.text()));
        return QDialogButtonBox::No;
    });
    OxPref::setValue(PrefKey::ShowInfo, false);
}

BatchRun::~BatchRun()
{
    OxMessageBox::setAnswerHook({});
    if (!m_stopNotifier)
        return;
    for (std::size_t i = 0; i < std::size(StopSignals); ++i)
        ::sigaction(StopSignals[i], &previousActions[i], nullptr);
    delete m_stopNotifier;
    for (int &end : stopPipe)
        ::close(std::exchange(end, -1));
}

void BatchRun::watchStopSignals()
{
    if (::pipe2(stopPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        writeLine(stderr, tr("A signal will end the run without stopping its conversions."));
        return;
    }
    m_stopNotifier = new QSocketNotifier(stopPipe[0], QSocketNotifier::Read, this);
    connect(m_stopNotifier, &QSocketNotifier::activated, this, &BatchRun::onStopSignal);
    struct sigaction action = {};
    action.sa_handler = forwardStopSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(StopSignals); ++i) {
        ::sigaction(StopSignals[i], nullptr, &previousActions[i]);
        // A signal ignored from the start stays ignored: a run under nohup outlives the terminal's hang-up.
        if (previousActions[i].sa_handler != SIG_IGN)
            ::sigaction(StopSignals[i], &action, nullptr);
    }
}

void BatchRun::onStopSignal()
{
    char byte = 0;
    while (::read(stopPipe[0], &byte, 1) > 0) {
    }
    if (m_stopping || m_finished)
        return;
    m_stopping = true;
    writeLine(stderr, tr("Stopped: the conversions end and their unfinished files are deleted."));
    // During the import nothing runs yet; its end finishes the run.
    if (m_tasks.isEmpty())
        return;
    ConvertController::instance()->stopAllTask(/*ask=*/false, /*withDelete=*/true, /*wait=*/false, /*ms=*/0);
    finishWhenSettled();
}

int BatchRun::exec()
{
    QEventLoop loop;
    connect(this, &BatchRun::finished, &loop, &QEventLoop::quit);
    connect(&m_session, &HostSession::importFinished, this, &BatchRun::onImportEnd, Qt::SingleShotConnection);
    watchStopSignals();
    m_session.importPaths(m_paths);
    if (!m_finished)
        loop.exec();
    // The last task's engine process is deleted later, by an event that no loop would see once the run is over.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return m_exitCode;
}

void BatchRun::onImportEnd()
{
    m_unread = reportUnread();
    m_session.model()->rootItem()->forEachDescendant([this](OxmTaskItem *task) {
        if (task->isValid() && task->isConvertable() && task->checkState() == Qt::Checked)
            m_tasks.append(task);
        return true;
    });
    if (m_stopping) {
        m_tasks.clear();
        finish();
        return;
    }
    if (m_tasks.isEmpty()) {
        writeLine(stderr, tr("Nothing to convert."));
        finish();
        return;
    }
    startConversion();
}

void BatchRun::startConversion()
{
    ConvertController *scheduler = ConvertController::instance();
    m_playerFilesBefore = filesIn(playerPlaces(m_session.model()->targetUrl()));
    // The session's end tells of its last task only, and never comes when nothing started: each task's end counts.
    // It comes before the copies onto players are made, which end with the tasks' turn from transferring to idle;
    // that turn is looked at once the scheduler has done with it.
    connect(scheduler, qOverload<OxmTaskItem *>(&ConvertController::tpFinished), this, &BatchRun::finishWhenSettled);
    connect(scheduler, qOverload<bool>(&ConvertController::tpFinished), this, [this] {
        if (std::none_of(m_tasks.cbegin(), m_tasks.cend(),
                         [](const QPointer<OxmTaskItem> &task) { return task && task->isTransferingToDevice(); }))
            finish();
    });
    for (const QPointer<OxmTaskItem> &task : std::as_const(m_tasks)) {
        connect(task, &OxmTaskItem::statusChanged, this,
                [this] { QMetaObject::invokeMethod(this, &BatchRun::finishWhenSettled, Qt::QueuedConnection); });
    }
    if (!scheduler->startTp())
        writeLine(stderr, tr("The conversion did not start."));
    finishWhenSettled();
}

void BatchRun::finishWhenSettled()
{
    const bool busy = std::any_of(m_tasks.cbegin(), m_tasks.cend(),
                                  [](const QPointer<OxmTaskItem> &task) { return task && holdsSession(task); });
    if (!busy)
        finish();
}

void BatchRun::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    const int notDone = reportTasks();
    m_exitCode = (m_unread == 0 && notDone == 0 && !m_tasks.isEmpty()) ? AllDone : SomethingFailed;
    emit finished();
}

int BatchRun::reportUnread()
{
    const OxmTaskItem *root = m_session.model()->rootItem();
    int unread = 0;
    for (int row = 0; row < root->childCount(); ++row) {
        if (const OxmTaskItem *top = root->child(row); !top->isValid()) {
            writeLine(stderr, tr("Cannot read %1").arg(sourcePath(top)));
            ++unread;
        }
    }
    // The import passes over files whose kind it does not take without a word: such a path gave nothing. A picture
    // group has no source of its own, so its pictures answer for the folder they came from.
    for (const QString &path : std::as_const(m_paths)) {
        const QString wanted = QDir::cleanPath(path);
        if (!root->findDescendant([&](const OxmTaskItem *task) { return comesFrom(sourcePath(task), wanted); })) {
            writeLine(stderr, tr("Nothing to import from %1").arg(path));
            ++unread;
        }
    }
    return unread;
}

int BatchRun::reportTasks()
{
    int notDone = 0;
    for (const QPointer<OxmTaskItem> &task : std::as_const(m_tasks)) {
        if (!task) {
            ++notDone;
            continue;
        }
        const int result = holdsSession(task) ? int(Oxm::NoResult) : resultOf(task);
        writeLine(stdout, QStringLiteral("%1\t%2\t%3")
                              .arg(resultWord(result), lineField(reportedOutput(task, result, m_playerFilesBefore)),
                                   lineField(reportedSource(task))));
        if (result != Oxm::Done) {
            ++notDone;
            explainFailure(task);
        }
    }
    return notDone;
}

void BatchRun::explainFailure(OxmTaskItem *task)
{
    const QString name = task->itemData()->displayName();
    const QStringList log = task->logger() ? task->logger()->log() : QStringList();
    if (log.isEmpty()) {
        // A task that failed its start check ran no engine and has no log: the check tells why.
        int reason = OxmTaskItem::CanBegin;
        QString tip;
        task->canBeginConvert(reason, tip);
        QString text = tr("it was not started");
        for (const ReasonText &entry : ReasonTexts) {
            if (entry.reason == reason)
                text = tr(entry.text);
        }
        if (!tip.isEmpty())
            text = QStringLiteral("%1 (%2)").arg(text, tip);
        writeLine(stderr, QStringLiteral("%1: %2").arg(name, text));
        return;
    }
    for (qsizetype i = qMax(qsizetype(0), log.size() - ExplainedLogLines); i < log.size(); ++i) {
        // A log entry ends with its own line break.
        const QString text = QTextDocumentFragment::fromHtml(log.at(i)).toPlainText().trimmed();
        if (!text.isEmpty())
            writeLine(stderr, QStringLiteral("%1: %2").arg(name, text));
    }
}
