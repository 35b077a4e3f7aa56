#include "scripts/sourceindex.h"

#include "media/sourceindex.h"

#include <QFileInfo>
#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

namespace {

// The folder is set by the preview on the GUI thread and read by the builder's thread.
QMutex s_folderLock;
QString s_folder;

// Files whose index could not be built in this run of the program, by their index file: asking again would only
// fail again, and a player must not wait for them.
QMutex s_failedLock;
QSet<QString> s_failed;

bool failedBefore(const QString &indexFile)
{
    const QMutexLocker lock(&s_failedLock);
    return s_failed.contains(indexFile);
}

void markFailed(const QString &indexFile)
{
    const QMutexLocker lock(&s_failedLock);
    s_failed.insert(indexFile);
}

} // namespace

void OxmASFfmSIndex::setIndexFileDir(const QString &folder)
{
    const QMutexLocker lock(&s_folderLock);
    s_folder = folder;
}

QString OxmASFfmSIndex::indexFileDir()
{
    const QMutexLocker lock(&s_folderLock);
    return s_folder;
}

bool OxmASFfmSIndex::isUnhandled(const QString &folder, const QString &file)
{
    // A file that does not exist has nothing to index; one that failed will not index now.
    const QString index = Media::SourceIndex::indexFile(folder, file);
    return !index.isEmpty() && !QFileInfo::exists(index) && !failedBefore(index);
}

QStringList OxmASFfmSIndex::unhandledFiles(const QStringList &files) const
{
    const QString folder = indexFileDir();
    QStringList unhandled;
    if (folder.isEmpty())
        return unhandled;
    for (const QString &file : files) {
        if (isUnhandled(folder, file))
            unhandled.append(file);
    }
    return unhandled;
}

// The builder's thread and its queue: one file at a time, the most urgent requester's first, and of equal ones the
// earliest request.
class OxmASFfmSIndexWorker
{
public:
    explicit OxmASFfmSIndexWorker(OxmASFfmSIndexListener *listener) : m_listener(listener) {}

    ~OxmASFfmSIndexWorker()
    {
        {
            const std::lock_guard lock(m_lock);
            m_stopping = true;
            m_queue.clear();
        }
        // The program is ending: an index half read is not waited for.
        m_cancel = true;
        m_wake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }

    // Queues the files that the requester has not queued yet. Unchecked files are looked at on the builder's thread,
    // and dropped there when they need no index.
    void add(const QObject *requester, const QStringList &files, bool checked)
    {
        bool wasIdle = false;
        {
            const std::lock_guard lock(m_lock);
            wasIdle = m_queue.empty();
            for (const QString &file : files) {
                if (!m_queued[requester].insert(file).second)
                    continue;
                m_queue.push_back({requester, file, m_sequence++, checked});
            }
            if (!m_queue.empty() && !m_thread.joinable())
                m_thread = std::thread([this] { run(); });
        }
        // The builder waits only on an empty queue; while it has work, waking it again is a system call for nothing.
        if (wasIdle)
            m_wake.notify_one();
    }

    void remove(const QObject *requester)
    {
        const std::lock_guard lock(m_lock);
        std::erase_if(m_queue, [requester](const Job &job) { return job.requester == requester; });
        m_queued.erase(requester);
        m_priorities.erase(requester);
    }

    void setPriority(const QObject *requester, OxmASFfmSIndex::IndexTaskPriority priority)
    {
        const std::lock_guard lock(m_lock);
        m_priorities[requester] = priority;
    }

private:
    struct Job
    {
        const QObject *requester;
        QString file;
        quint64 sequence;
        bool checked;
    };

    int priorityOf(const QObject *requester) const
    {
        const auto found = m_priorities.find(requester);
        return found == m_priorities.end() ? OxmASFfmSIndex::Low : found->second;
    }

    // Called with the lock held and a job queued. The queue is in the order of the requests, so while no requester
    // is urgent the next job is the first one, however long an import made the queue.
    Job takeNext()
    {
        const bool anyUrgent =
            std::ranges::any_of(m_priorities, [](const auto &entry) { return entry.second != OxmASFfmSIndex::Low; });
        auto next = m_queue.begin();
        if (anyUrgent) {
            next = std::ranges::min_element(m_queue, [this](const Job &a, const Job &b) {
                const int pa = priorityOf(a.requester);
                const int pb = priorityOf(b.requester);
                return pa != pb ? pa > pb : a.sequence < b.sequence;
            });
        }
        Job job = *next;
        m_queue.erase(next);
        if (const auto queued = m_queued.find(job.requester); queued != m_queued.end()) {
            queued->second.erase(job.file);
            if (queued->second.empty())
                m_queued.erase(queued);
        }
        return job;
    }

    bool hasJobsOf(const QObject *requester) const { return m_queued.contains(requester); }

    void run()
    {
        for (;;) {
            Job job;
            {
                std::unique_lock lock(m_lock);
                m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
                if (m_stopping)
                    return;
                job = takeNext();
            }
            const bool needed = job.checked || OxmASFfmSIndex::isUnhandled(OxmASFfmSIndex::indexFileDir(), job.file);
            const bool ok = needed && index(job.file);
            // A build cut short at the program's end neither succeeded nor failed: nobody hears of it.
            if (m_cancel)
                return;
            bool requesterDone = false;
            {
                const std::lock_guard lock(m_lock);
                requesterDone = !hasJobsOf(job.requester);
            }
            report(job, needed, ok, requesterDone);
        }
    }

    // Another requester may have had the same file indexed in the meantime.
    bool index(const QString &file) const
    {
        const QString folder = OxmASFfmSIndex::indexFileDir();
        const QString indexFile = Media::SourceIndex::indexFile(folder, file);
        if (indexFile.isEmpty())
            return false;
        if (QFileInfo::exists(indexFile))
            return true;
        if (Media::SourceIndex::build(folder, file, nullptr, &m_cancel))
            return true;
        if (!m_cancel)
            markFailed(indexFile);
        return false;
    }

    // A file that turned out to need no index is not reported as indexed.
    void report(const Job &job, bool indexed, bool ok, bool requesterDone)
    {
        if (!indexed && !requesterDone)
            return;
        OxmASFfmSIndexListener *listener = m_listener;
        QMetaObject::invokeMethod(
            listener,
            [listener, job, indexed, ok, requesterDone] {
                if (indexed)
                    emit listener->fileIndexed(job.file, ok);
                if (requesterDone)
                    emit listener->requesterDone(job.requester);
            },
            Qt::QueuedConnection);
    }

    OxmASFfmSIndexListener *m_listener;
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<Job> m_queue;
    // The files of m_queue by requester, so that a long import is queued without a search per file.
    std::map<const QObject *, std::set<QString>> m_queued;
    std::map<const QObject *, int> m_priorities;
    quint64 m_sequence = 0;
    bool m_stopping = false;
    std::atomic_bool m_cancel = false;
    std::thread m_thread;
};

OxmASFfmSIndexListener::OxmASFfmSIndexListener() : m_worker(std::make_unique<OxmASFfmSIndexWorker>(this)) {}

OxmASFfmSIndexListener::~OxmASFfmSIndexListener() = default;

OxmASFfmSIndexListener *OxmASFfmSIndexListener::instance()
{
    static OxmASFfmSIndexListener listener;
    return &listener;
}

OxmASFfmSIndex *OxmASFfmSIndexListener::index()
{
    return &m_index;
}

QString OxmASFfmSIndexListener::indexFileDir() const
{
    return OxmASFfmSIndex::indexFileDir();
}

void OxmASFfmSIndexListener::remove(const QObject *requester)
{
    m_worker->remove(requester);
}

void OxmASFfmSIndexListener::add(const QObject *requester, const QStringList &files)
{
    const QStringList unhandled = m_index.unhandledFiles(files);
    if (!unhandled.isEmpty()) {
        m_worker->add(requester, unhandled, true);
    } else {
        // Nothing left to index for it: it hears so as it would after the last file.
        QMetaObject::invokeMethod(
            this, [this, requester] { emit requesterDone(requester); }, Qt::QueuedConnection);
    }
}

// The files of one pass of the event loop go to the builder together: an import that adds thousands of tasks at
// once takes its lock and wakes it once.
void OxmASFfmSIndexListener::addForImport(const QStringList &files)
{
    if (OxmASFfmSIndex::indexFileDir().isEmpty())
        return;
    if (m_importFiles.isEmpty())
        QMetaObject::invokeMethod(this, &OxmASFfmSIndexListener::passImportFiles, Qt::QueuedConnection);
    m_importFiles += files;
}

void OxmASFfmSIndexListener::passImportFiles()
{
    m_worker->add(this, std::exchange(m_importFiles, {}), false);
}

void OxmASFfmSIndexListener::changeTaskPriority(const QObject *requester, OxmASFfmSIndex::IndexTaskPriority priority)
{
    m_worker->setPriority(requester, priority);
}
