#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

// The source index service: builds the indexes of Media::SourceIndex (cached probes) on a thread of its own, for
// the players that are about to play scripts, the most urgent first. Nothing waits for it: a script plays, and a
// conversion runs, whether its sources are indexed or not; an index only makes their opening faster and exact.

class OxmASFfmSIndexWorker;

// The builder: which files still lack an index, and where indexes are kept.
class OxmASFfmSIndex
{
public:
    enum IndexTaskPriority : int { Low = 0, High = 1 };

    // The folder of all indexes, set once per process by the preview; empty until then, which turns the service
    // off (every file counts as handled, and nothing is built).
    static void setIndexFileDir(const QString &folder);
    static QString indexFileDir();

    // The listed files that have no current index yet. Answers at once: it looks at file names and times, never
    // into the files. With no index folder it answers an empty list.
    QStringList unhandledFiles(const QStringList &files) const;
    // Whether the file, kept in that index folder, exists and has neither an index nor a failed attempt at one.
    static bool isUnhandled(const QString &folder, const QString &file);
};

// The process-wide service. A requester (a player widget) names its files; they are indexed in the order of the
// requesters' priorities and then of their requests. The service only borrows the requester: remove it before it
// is destroyed.
class OxmASFfmSIndexListener : public QObject
{
    Q_OBJECT

public:
    static OxmASFfmSIndexListener *instance();
    ~OxmASFfmSIndexListener() override;

    OxmASFfmSIndex *index();
    QString indexFileDir() const;

    // Forgets the requester's files that are not being indexed yet.
    void remove(const QObject *requester);
    // Queues the files for the requester, at low priority until changed; files already indexed are skipped.
    void add(const QObject *requester, const QStringList &files);
    // Queues files of an import, with the service itself as their requester. Whether they still need an index is
    // settled on the builder's thread, so that an import of thousands of files never waits for the disk; those
    // that need none are dropped there without a fileIndexed.
    void addForImport(const QStringList &files);
    void changeTaskPriority(const QObject *requester, OxmASFfmSIndex::IndexTaskPriority priority);

signals:
    // One file's index is written (or failed: ok false); queued across threads to the listener's thread.
    void fileIndexed(const QString &file, bool ok);
    // The requester's files are all indexed.
    void requesterDone(const QObject *requester);

private:
    OxmASFfmSIndexListener();
    void passImportFiles();

    OxmASFfmSIndex m_index;
    // Files of imports not handed to the builder yet.
    QStringList m_importFiles;
    std::unique_ptr<OxmASFfmSIndexWorker> m_worker;
};
