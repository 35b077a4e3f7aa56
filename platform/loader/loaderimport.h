#pragma once

#include "loader/medialoader.h"

#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <functional>

// The work of one import, on the loader's thread. Record signals are emitted on the loader from here; the loader
// lives until this thread has ended.
class MediaLoader::Import
{
public:
    using Work = std::function<void(Import &)>;

    Import(MediaLoader *loader, Work work);
    ~Import();

    void start();
    // Stops at the next record; the thread ends soon after.
    void cancel() { m_cancelled = true; }
    bool cancelled() const { return m_cancelled; }
    bool waitForEnd(int ms) { return m_thread->wait(QDeadlineTimer(ms)); }

    // Reports a path of any kind: what it is decides the signals. Kinds and suffixes as in startLoadAnything.
    struct Filter
    {
        QStringList suffixes;
        QList<LoadType> allowedTypes;
        bool recursive = true;
        bool allows(LoadType type) const { return allowedTypes.isEmpty() || allowedTypes.contains(type); }
        bool allowsSuffix(const QString &path) const;
    };
    void loadAnything(const QStringList &paths, const Filter &filter);
    void loadMedia(const QStringList &paths);
    // Media files and pictures in one run, so that the media files are probed ahead of their records.
    void loadFiles(const QList<MediaLoader::Media> &files);
    void loadPictures(const QStringList &paths);
    void loadDvds(const QStringList &paths);
    void loadAudioCds(const QStringList &paths, bool withCdText);
    void loadBluRay(const QString &path);
    void retrieveDiscInfo(const QList<Disc> &discs, const QList<int> &rows);

    void reportInvalid(const QString &path);
    // False once the import was cancelled: the record was not reported.
    template <typename Emit>
    bool report(Emit emitter)
    {
        if (m_cancelled)
            return false;
        emitter(m_loader);
        return !m_cancelled;
    }

    QThreadPool &probes() { return m_probes; }

private:
    // One thing found among the paths, reported in this order.
    struct Entry
    {
        enum Kind { Media, Picture, Dvd, Drive, CueSheet, Invalid } kind;
        QString path;
    };
    void run();
    void collect(const QString &path, const Filter &filter, QList<Entry> &entries, QStringList &visitedFolders);
    void collectFolder(const QString &path, const Filter &filter, QList<Entry> &entries, QStringList &visitedFolders);
    void collectFile(const QString &path, const Filter &filter, QList<Entry> &entries);
    void report(const QList<Entry> &entries);
    bool reportPicture(const QString &path);
    bool reportDvd(const QString &path);
    bool reportAudioCd(const QString &path, bool withCdText);
    bool reportCueSheet(const QString &path);

    MediaLoader *m_loader;
    Work m_work;
    std::unique_ptr<QThread> m_thread;
    QThreadPool m_probes;
    std::atomic_bool m_cancelled = false;
    int m_pictureRoot = -1; // the row of this import's picture group
    bool m_picturesAnnounced = false;
};
