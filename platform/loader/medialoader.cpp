/*
 * Turns each start call into a closure over copies of its arguments and hands it to one import,
 * which runs it on a thread of its own. All start calls end in the same private function, which
 * keeps the import for as long as the loader holds it. The destructor cancels that import and
 * waits for its thread. Two texts shared by all loaders of the process are kept beside this behind
 * one mutex.
 */
#include "loader/medialoader.h"

#include "loader/loaderimport.h"

#include <QCoreApplication>
#include <QMutex>

namespace {

struct ClassSettings
{
    QMutex mutex;
    QString oxminfoPath;
    QString windowTitle;
};

ClassSettings &classSettings()
{
    // Made on first use, and the language lets only one thread make it, so the accessors work from
    // any thread and at any time during start-up.
    static ClassSettings settings;
    return settings;
}

} // namespace

MediaLoader::MediaLoader(QObject *parent) : QObject(parent) {}

MediaLoader::~MediaLoader()
{
    if (!m_import)
        return;
    m_import->cancel();
    // The thread may be blocked in an emission whose slot waits in this thread's queue: deliver it, so that both
    // sides can go on, and the thread sees the cancel at its next record.
    while (!m_import->waitForEnd(10)) {
        // Blocking queued calls arrive as MetaCall events, so only these are delivered and other
        // posted events stay queued. A thread can deliver only its own queue; elsewhere the loop
        // just waits in steps of 10 ms.
        if (QThread::currentThread() == thread())
            QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    }
}

void MediaLoader::setOxminfoPath(const QString &path)
{
    const QMutexLocker lock(&classSettings().mutex);
    classSettings().oxminfoPath = path;
}

QString MediaLoader::oxminfoPath()
{
    // The returned copy is made before the lock is released.
    const QMutexLocker lock(&classSettings().mutex);
    return classSettings().oxminfoPath;
}

void MediaLoader::setWindowTitle(const QString &title)
{
    const QMutexLocker lock(&classSettings().mutex);
    classSettings().windowTitle = title;
}

QString MediaLoader::windowTitle()
{
    const QMutexLocker lock(&classSettings().mutex);
    return classSettings().windowTitle;
}

void MediaLoader::start(std::unique_ptr<Import> import)
{
    // The test is on the pointer, not on a running thread: a start after the import has ended is
    // refused too while the loader still holds it.
    if (m_import) {
        qWarning("MediaLoader: one import per loader; this start is ignored");
        return;
    }
    // Stored before the thread starts, so that the destructor can find and cancel it from then on.
    m_import = std::move(import);
    m_import->start();
}

void MediaLoader::startLoadAnything(const QStringList &paths, const QStringList &suffixes,
                                    const QList<LoadType> &allowedTypes, bool recursive)
{
    const Import::Filter filter{suffixes, allowedTypes, recursive};
    // The lists are captured by value, because the caller's references may be gone when the thread
    // gets to them.
    start(std::make_unique<Import>(this, [paths, filter](Import &import) { import.loadAnything(paths, filter); }));
}

void MediaLoader::startLoadFiles(const QList<Media> &files)
{
    start(std::make_unique<Import>(this, [files](Import &import) { import.loadFiles(files); }));
}

void MediaLoader::startLoadPictures(const QStringList &paths)
{
    start(std::make_unique<Import>(this, [paths](Import &import) { import.loadPictures(paths); }));
}

void MediaLoader::startLoadDVD(const QString &path, bool)
{
    startLoadDVDFolders({path});
}

void MediaLoader::startLoadDVDFolders(const QStringList &paths)
{
    start(std::make_unique<Import>(this, [paths](Import &import) { import.loadDvds(paths); }));
}

void MediaLoader::startLoadDVDISOs(const QStringList &paths)
{
    startLoadDVDFolders(paths);
}

void MediaLoader::startLoadDVDIfos(const QStringList &paths)
{
    startLoadDVDFolders(paths);
}

void MediaLoader::startLoadCD(const QString &path, bool retrieveDiscInfo)
{
    start(std::make_unique<Import>(
        this, [path, retrieveDiscInfo](Import &import) { import.loadAudioCds({path}, retrieveDiscInfo); }));
}

void MediaLoader::startLoadBD(const QString &path, bool)
{
    start(std::make_unique<Import>(this, [path](Import &import) { import.loadBluRay(path); }));
}

void MediaLoader::startRetrieveDB(const QList<Disc> &discs, const QList<int> &rows)
{
    start(std::make_unique<Import>(this, [discs, rows](Import &import) { import.retrieveDiscInfo(discs, rows); }));
}
