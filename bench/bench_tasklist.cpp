// The task list of the real window with many tasks: each gesture on 1,000 and on 10,000 tasks, timed until the
// shown view has painted, with the longest stall of the GUI thread in the pause after it (where the coalesced
// updates run); and the resident memory that a task costs.

#include "benchreport.h"

#include "editmenus.h"
#include "hostsession.h"
#include "mainwindow.h"

#include "controllers/loadcontroller.h"
#include "framework/oxmessagebox.h"
#include "items/columnmanager.h"
#include "items/oxmtaskitemmodel.h"
#include "items/oxtaskcolumn.h"
#include "loader/medialoader.h"
#include "view/oxmtaskitemview.h"

#include "support/mediamaker.h"
#include "support/sandbox.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QHeaderView>
#include <QRandomGenerator>
#include <QTest>
#include <QTimer>

#include <unistd.h>

#include <cstdio>
#include <vector>

namespace {

constexpr int SmallList = 1'000;
constexpr int LargeList = 10'000;
constexpr qint64 GoalMs = 1'000;
constexpr double GoalRatio = 15.0;
constexpr qint64 GoalBytesPerTask = 30 * 1024;
// The pause after a gesture in which the coalesced updates (the menus' states, the settled selection) run.
constexpr int SettleMs = 400;
constexpr int TickMs = 5;

enum Gesture {
    Insert,
    CheckAll,
    InvertChecks,
    SelectAll,
    InvertSelection,
    Sort,
    ApplyProfile,
    Queue,
    Stop,
    Remove,
    GestureCount
};
constexpr const char *GestureNames[GestureCount] = {
    "insert", "check all", "invert checks", "select all", "invert selection", "sort by name", "apply a profile to all",
    "queue",  "stop",      "remove",
};

struct Timing
{
    qint64 doneMs = 0;  // the gesture until the view painted
    qint64 stallMs = 0; // the longest stall of the event loop in the pause after it
    qint64 total() const { return doneMs + stallMs; }
};

// Handles events for a while and answers the longest time between two ticks of a short timer.
qint64 settle()
{
    QElapsedTimer sinceTick;
    qint64 longest = 0;
    QTimer ticks;
    ticks.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticks, &QTimer::timeout, [&] { longest = std::max(longest, sinceTick.restart() - TickMs); });
    QEventLoop loop;
    QTimer::singleShot(SettleMs, &loop, &QEventLoop::quit);
    sinceTick.start();
    ticks.start(TickMs);
    loop.exec();
    return std::max<qint64>(0, longest);
}

// One probed record of a short clip, as the loader hands it to the import controller.
IMediaInfoWithChapters probe(const QString &clip)
{
    IMediaInfoWithChapters record;
    auto *loader = new MediaLoader;
    QEventLoop events;
    QObject receiver;
    QObject::connect(
        loader, &MediaLoader::addAVItem, &receiver,
        [&](const QString &, IMediaInfoWithChapters *info) { record = *info; }, Qt::BlockingQueuedConnection);
    QObject::connect(loader, &MediaLoader::importEnd, &events, &QEventLoop::quit);
    loader->startLoadFiles({{clip, MediaLoader::MediaType}});
    events.exec();
    if (record.streams.isEmpty())
        qFatal("The loader read nothing of %s", qPrintable(clip));
    return record;
}

class ListBench
{
public:
    ListBench(HostSession &session, MainWindow &window, const QString &clip)
        : m_session(session), m_window(window), m_record(probe(clip)), m_clip(clip)
    {}

    // Names of the same clip in a shuffled order, so that sorting has work to do: hard links cost no disk.
    void makeNames(int count)
    {
        const QString folder = Test::makeFolder();
        std::vector<int> numbers(count);
        std::iota(numbers.begin(), numbers.end(), 0);
        std::shuffle(numbers.begin(), numbers.end(), *QRandomGenerator::global());
        m_names.clear();
        for (const int number : numbers) {
            const QString name = QStringLiteral("%1/clip %2.mp4").arg(folder).arg(number, 5, 10, QLatin1Char('0'));
            if (::link(QFile::encodeName(m_clip).constData(), QFile::encodeName(name).constData()) != 0)
                qFatal("Cannot link %s", qPrintable(name));
            m_names.append(name);
        }
    }

    std::array<Timing, GestureCount> run(int count, qint64 *bytesPerTask = nullptr)
    {
        if (m_names.size() != count)
            makeNames(count);
        std::array<Timing, GestureCount> timings{};
        const qint64 before = Bench::residentKilobytes();
        timings[Insert] = measure([&] { insert(); });
        if (bytesPerTask)
            *bytesPerTask = (Bench::residentKilobytes() - before) * 1024 / count;
        trigger(EditMenus::UncheckAll);
        timings[CheckAll] = measure([&] { trigger(EditMenus::CheckAll); });
        timings[InvertChecks] = measure([&] { trigger(EditMenus::InvertChecks); });
        trigger(EditMenus::CheckAll);
        timings[SelectAll] = measure([&] { view()->selectAll(); });
        // From every row but the first to only the first.
        view()->selectionModel()->select(view()->model()->index(0, 0),
                                         QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
        timings[InvertSelection] = measure([&] { view()->on_selectInvert(); });
        timings[Sort] = measure([&] { clickNameHeader(); });
        timings[ApplyProfile] = measure([&] { trigger(EditMenus::ApplyToAll); });
        timings[Queue] = measure([&] { m_window.action(MainWindow::Start)->trigger(); });
        timings[Stop] = measure([&] { m_window.action(MainWindow::Stop)->trigger(); });
        view()->selectAll();
        settle();
        timings[Remove] = measure([&] { trigger(EditMenus::Remove); });
        if (m_session.model()->rowCount() != 0)
            qFatal("%d tasks are left after the removal", m_session.model()->rowCount());
        return timings;
    }

private:
    OxmTaskItemView *view() const { return m_session.view(); }

    Timing measure(const std::function<void()> &gesture)
    {
        Timing timing;
        timing.doneMs = Bench::timed([&] {
            gesture();
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            view()->viewport()->repaint();
        });
        timing.stallMs = settle();
        return timing;
    }

    // As the loader's records reach the import controller.
    void insert()
    {
        LoadController *controller = m_session.loadController();
        for (const QString &name : std::as_const(m_names)) {
            IMediaInfoWithChapters record = m_record;
            QMetaObject::invokeMethod(controller, "slotAddAVFile", Qt::DirectConnection, Q_ARG(QString, name),
                                      Q_ARG(IMediaInfoWithChapters *, &record));
        }
    }

    void trigger(EditMenus::Gesture gesture)
    {
        m_window.editMenus()->updateStates();
        QAction *action = m_window.editMenus()->action(gesture);
        if (!action->isEnabled())
            qFatal("\"%s\" is not enabled", qPrintable(action->text()));
        action->trigger();
    }

    void clickNameHeader()
    {
        QHeaderView *header = view()->header();
        const int column = ColumnManager::instance(m_session.model())->keyColumn(ColumnKey::Name);
        const QPoint centre(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                            header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, centre);
    }

    HostSession &m_session;
    MainWindow &m_window;
    const IMediaInfoWithChapters m_record;
    const QString m_clip;
    QStringList m_names;
};

void printTimings(const std::array<Timing, GestureCount> &small, const std::array<Timing, GestureCount> &large)
{
    std::printf("%-24s %10s %10s %10s %10s %7s\n", "gesture", "1,000 ms", "stall", "10,000 ms", "stall", "ratio");
    for (int gesture = 0; gesture < GestureCount; ++gesture) {
        const Timing &a = small[gesture];
        const Timing &b = large[gesture];
        const double ratio = double(b.total()) / double(std::max<qint64>(1, a.total()));
        std::printf("%-24s %10lld %10lld %10lld %10lld %7.1f\n", GestureNames[gesture], a.doneMs, a.stallMs, b.doneMs,
                    b.stallMs, ratio);
        const bool held = b.total() < GoalMs && (b.total() <= 10 || ratio <= GoalRatio);
        Bench::report(
            QStringLiteral("10,000 tasks: %1").arg(QLatin1StringView(GestureNames[gesture])),
            QStringLiteral("%1 ms (1,000: %2 ms, ratio %3)").arg(b.total()).arg(a.total()).arg(ratio, 0, 'f', 1),
            QStringLiteral("< 1,000 ms, ratio <= 15"), held);
    }
}

// The best of each gesture over the rounds.
void keepBest(std::array<Timing, GestureCount> &best, const std::array<Timing, GestureCount> &round, bool first)
{
    for (int gesture = 0; gesture < GestureCount; ++gesture) {
        if (first || round[gesture].total() < best[gesture].total())
            best[gesture] = round[gesture];
    }
}

} // namespace

int main(int argc, char *argv[])
{
    const Test::Sandbox sandbox;
    QApplication application(argc, argv);
    const int rounds = std::max(1, application.arguments().value(1, QStringLiteral("2")).toInt());
    HostSession::setUpApplication();
    application.setQuitOnLastWindowClosed(false);
    // Questions (apply to all, stop) are answered at once.
    OxMessageBox::setAnswerHook([](const OxMessageBox &) { return QDialogButtonBox::Yes; });

    Test::ClipRecipe recipe;
    recipe.seconds = 2;
    recipe.size = {160, 120};
    const QString clip = Test::makeClip(Test::makeFolder() + QStringLiteral("/clip.mp4"), recipe);

    HostOptions options;
    options.outputFolder = Test::makeFolder();
    options.jobs = 2;
    HostSession session(options);
    MainWindow window(session);
    window.resize(1280, 800);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        qFatal("The window is not shown");

    ListBench bench(session, window, clip);
    // The first tasks load icons and fonts that later ones share.
    bench.run(100);
    std::array<Timing, GestureCount> large{};
    std::array<Timing, GestureCount> small{};
    qint64 bytesPerTask = 0;
    for (int round = 0; round < rounds; ++round) {
        // Later rounds reuse the memory that the first one freed, so only the first tells what a task costs.
        keepBest(large, bench.run(LargeList, round == 0 ? &bytesPerTask : nullptr), round == 0);
        keepBest(small, bench.run(SmallList), round == 0);
        std::fprintf(stderr, "round %d of %d done, load %s\n", round + 1, rounds, qPrintable(Bench::loadAverage()));
    }
    std::printf("Best of %d rounds, the window shown at 1280x800 on the offscreen platform; load %s\n", rounds,
                qPrintable(Bench::loadAverage()));
    printTimings(small, large);
    std::printf("memory: %lld bytes a task over %d tasks\n", bytesPerTask, LargeList);
    Bench::report(QStringLiteral("memory a task"), QStringLiteral("%1 KB").arg(double(bytesPerTask) / 1024, 0, 'f', 1),
                  QStringLiteral("< 30 KB"), bytesPerTask < GoalBytesPerTask);
    return 0;
}
