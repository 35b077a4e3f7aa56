// The wall time of loading 1,000 small media files through MediaLoader, and through the import controller into the
// shown window, against a plain serial loop that opens each file with libavformat and reads its stream information;
// and whether the window keeps painting during the import.

#include "benchreport.h"

#include "hostsession.h"
#include "mainwindow.h"

#include "controllers/loadcontroller.h"
#include "items/oxmtaskitemmodel.h"
#include "loader/medialoader.h"
#include "view/oxmtaskitemview.h"

#include "support/mediamaker.h"
#include "support/sandbox.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QSignalSpy>
#include <QTimer>

#include <cstdio>

namespace {

constexpr int fileCount = 1000;
constexpr int rounds = 3;
constexpr double GoalRatio = 1.5;
// A window that paints less often than this looks stuck.
constexpr qint64 GoalGapMs = 100;
constexpr int TickMs = 10;

// Encodes one clip and copies it under the other names, so the files have equal content but are
// separate on disk. Numbers are padded to four digits: 7 gives clip-0007.mp4, in line with the
// first file's clip-0000.mp4.
QStringList makeFiles(const QString &folder)
{
    Test::ClipRecipe recipe;
    recipe.seconds = 1;
    recipe.size = {160, 120};
    const QString first = Test::makeClip(folder + "/clip-0000.mp4", recipe);
    QStringList files{first};
    for (int i = 1; i < fileCount; ++i) {
        files << folder + QStringLiteral("/clip-%1.mp4").arg(i, 4, 10, QLatin1Char('0'));
        QFile::copy(first, files.constLast());
    }
    return files;
}

qint64 serialLoop(const QStringList &files)
{
    // The level holds for the whole process, so libavformat's messages stay off in the
    // measurements after this one too, unless something sets it again.
    av_log_set_level(AV_LOG_QUIET);
    QElapsedTimer clock;
    clock.start();
    for (const QString &file : files) {
        // Must be null at the call: avformat_open_input then allocates the context itself, and
        // avformat_close_input frees it at the end of each pass.
        AVFormatContext *context = nullptr;
        if (avformat_open_input(&context, QFile::encodeName(file).constData(), nullptr, nullptr) < 0)
            qFatal("Cannot open %s", qPrintable(file));
        avformat_find_stream_info(context, nullptr);
        avformat_close_input(&context);
    }
    return clock.elapsed();
}

qint64 loader(const QStringList &files)
{
    int records = 0;
    QEventLoop events;
    QElapsedTimer clock;
    clock.start();
    auto *loader = new MediaLoader;
    QObject receiver;
    // The blocking connection makes the emitting thread wait until the record is counted here, so
    // a plain int is enough. It also means that the signal must come from another thread than this
    // one, or the two would deadlock.
    QObject::connect(
        loader, &MediaLoader::addAVItem, &receiver, [&] { ++records; }, Qt::BlockingQueuedConnection);
    QObject::connect(loader, &MediaLoader::importEnd, &events, &QEventLoop::quit);
    QList<MediaLoader::Media> media;
    for (const QString &file : files)
        media.append({file, MediaLoader::MediaType});
    loader->startLoadFiles(media);
    // The loop has to run here, as the blocked emitter can go on only when this thread handles its
    // record.
    events.exec();
    // A time counts only if there was one record for each file; a load that dropped some would
    // look faster than it is.
    if (records != files.size())
        qFatal("The loader gave %d records of %lld", records, qlonglong(files.size()));
    return clock.elapsed();
}

// The longest time between two events of one kind on the GUI thread: paints of a widget, ticks of a timer.
class GapWatch : public QObject
{
public:
    // Sets the first mark, so the wait before the first event counts as a gap too.
    void start() { m_since.start(); }
    // Each event closes one gap and opens the next. Events 10, 25 and 90 ms after the start give
    // gaps of 10, 15 and 65 ms, and the longest is 65. Before start() the clock is invalid and
    // events are ignored.
    void note()
    {
        if (m_since.isValid())
            m_longest = std::max(m_longest, m_since.restart());
    }
    qint64 longest() const { return m_longest; }

protected:
    // Returning false passes the event on; true would swallow the paint and leave the widget
    // undrawn.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            note();
        return false;
    }

private:
    QElapsedTimer m_since;
    qint64 m_longest = 0;
};

struct Import
{
    qint64 ms = 0;
    qint64 paintGapMs = 0;
    qint64 tickGapMs = 0;
};

// The files imported as the Add Files command does, into the window's list, until the controller ended the import.
Import throughController(HostSession &session, const QStringList &files)
{
    // Empties the list of the round before, so that the row count checked at the end is this
    // round's alone. The events are then processed to keep work left by the removal out of the
    // measured time.
    session.model()->removeRows(0, session.model()->rowCount());
    QCoreApplication::processEvents();
    GapWatch paints;
    GapWatch ticks;
    // An item view draws its rows on its viewport, so the paint events to watch arrive there and
    // not at the view itself.
    session.view()->viewport()->installEventFilter(&paints);
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ticks.note(); });
    // The spy has to exist before addFiles, as it records only signals sent after its creation.
    QSignalSpy finished(session.loadController(), &LoadController::loadingFinished);
    QElapsedTimer clock;
    clock.start();
    paints.start();
    ticks.start();
    ticker.start(TickMs);
    session.loadController()->addFiles(files);
    // The wait runs an event loop, which is what lets paints and ticks happen on this thread
    // during the import.
    if (!finished.wait(600'000))
        qFatal("The import did not end");
    Import import{clock.elapsed(), paints.longest(), ticks.longest()};
    session.view()->viewport()->removeEventFilter(&paints);
    if (session.model()->rowCount() != files.size())
        qFatal("The import gave %d tasks of %lld", session.model()->rowCount(), qlonglong(files.size()));
    return import;
}

} // namespace

int main(int argc, char *argv[])
{
    const Test::Sandbox sandbox;
    QApplication application(argc, argv);
    HostSession::setUpApplication();
    application.setQuitOnLastWindowClosed(false);
    const QStringList files = makeFiles(Test::makeFolder());

    const qint64 serial = Bench::fastest(rounds, [&] { return serialLoop(files); });
    const qint64 loaded = Bench::fastest(rounds, [&] { return loader(files); });

    HostOptions options;
    options.outputFolder = Test::makeFolder();
    HostSession session(options);
    MainWindow window(session);
    window.resize(1280, 800);
    window.show();
    Import best;
    for (int round = 0; round < rounds; ++round) {
        const Import import = throughController(session, files);
        // The first round is always taken: best.ms starts at 0, and no import could be shorter.
        if (round == 0 || import.ms < best.ms)
            best.ms = import.ms;
        // The window must keep painting in every round, not only in the best.
        best.paintGapMs = std::max(best.paintGapMs, import.paintGapMs);
        best.tickGapMs = std::max(best.tickGapMs, import.tickGapMs);
    }

    // Only the import into the window is held to the goal; MediaLoader's own ratio is just
    // printed. With a serial loop of 400 ms, an import of up to 600 ms passes.
    const double ratio = double(best.ms) / double(serial);
    std::printf("%d files, fastest of %d rounds; load %s\n", fileCount, rounds, qPrintable(Bench::loadAverage()));
    std::printf("serial avformat_open_input + avformat_find_stream_info: %lld ms\n", qlonglong(serial));
    std::printf("MediaLoader, records delivered:                         %lld ms (%.2f x)\n", qlonglong(loaded),
                double(loaded) / double(serial));
    std::printf("import controller into the shown window:                %lld ms (%.2f x)\n", qlonglong(best.ms),
                ratio);
    std::printf("longest gap during the import: %lld ms between paints, %lld ms between %d ms timer ticks\n",
                best.paintGapMs, best.tickGapMs, TickMs);
    Bench::report(QStringLiteral("importing 1,000 files"),
                  QStringLiteral("%1 ms, serial loop %2 ms, ratio %3").arg(best.ms).arg(serial).arg(ratio, 0, 'f', 2),
                  QStringLiteral("ratio <= 1.5"), ratio <= GoalRatio);
    Bench::report(QStringLiteral("the window paints during the import"),
                  QStringLiteral("longest gap %1 ms between paints, %2 ms between ticks")
                      .arg(best.paintGapMs)
                      .arg(best.tickGapMs),
                  QStringLiteral("< 100 ms"), std::max(best.paintGapMs, best.tickGapMs) < GoalGapMs);
    return 0;
}
