/*
 * Runs the cover picker's thread over real media files and checks the bitmaps it reports, the
 * arguments it gives the tool, and how it ends when the tool hangs or a quit comes in.
 * initTestCase() puts the script in the tool's place once for all tests; from then on script and
 * tests meet only in calls.txt and hanging.pid. init() removes both before each test, so the
 * recorded calls are those of one test alone. Tests go through pick() except the one that quits
 * while the tool runs, which has to act between start and end.
 */
#include "view/oxmcoverpicker.h"

#include "framework/oxfolders.h"
#include "items/oxmconverttaskutils.h"

#include "support/mediamaker.h"
#include "support/sandbox.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QSignalSpy>

namespace {

// The picker runs the media-info tool beside the program. This test lies in a folder of its own, where a stand-in
// records every command line and hands it to the real tool, except for sources named to make it hang.
constexpr char StandIn[] = R"(#!/bin/sh
here=$(dirname "$0")
for argument in "$@"; do printf '%s\n' "$argument"; done >> "$here/calls.txt"
echo >> "$here/calls.txt"
case "$5" in
*never-ends*) echo $$ > "$here/hanging.pid"; exec sleep 600 ;;
*writes-then-hangs*) : > "$2"; exec sleep 600 ;;
esac
exec "$REAL_TOOL" "$@"
)";

QString standInFolder()
{
    return QCoreApplication::applicationDirPath();
}

// The command lines the tool was given, each as its list of arguments.
QList<QStringList> toolCalls()
{
    // The script ends each argument with a newline and each call with one more, so the empty line
    // between two calls parts them. An empty argument would therefore look like the end of a call.
    QList<QStringList> calls;
    const QString text = QString::fromUtf8(Test::readFile(standInFolder() + "/calls.txt"));
    for (const QString &call : text.split("\n\n", Qt::SkipEmptyParts))
        calls.append(call.split(u'\n', Qt::SkipEmptyParts));
    return calls;
}

struct Run
{
    QStringList files;
    QStringList covers;
    int reports = 0;
};

// Runs a picker to its end. The thread is joined before the spy is read.
Run pick(const QStringList &files, bool quitFirst = false)
{
    OxmCoverPicker picker(files, nullptr);
    QSignalSpy finished(&picker, &OxmCoverPicker::makeCoverFinished);
    if (quitFirst)
        picker.QuitThread();
    picker.start();
    // QVERIFY cannot be used in a function that returns a value, so a picker that hangs aborts the
    // program. The 60 seconds leave room for the two kills of about ten seconds in
    // toolThatNeverEndsIsKilled().
    if (!picker.wait(60'000))
        qFatal("The cover picker did not end");
    Run run{{}, {}, int(finished.count())};
    if (run.reports > 0) {
        run.files = finished.first().at(0).toStringList();
        run.covers = finished.first().at(1).toStringList();
    }
    return run;
}

bool processExists(const QString &pidFile)
{
    // The script writes its pid and then becomes sleep by exec, which keeps the pid, so /proc
    // shows whether the hanging tool still lives. A killed process stays listed until its parent
    // has reaped it, and an empty pid file counts as no process.
    const QByteArray pid = Test::readFile(pidFile).trimmed();
    return !pid.isEmpty() && QFileInfo::exists("/proc/" + QString::fromLatin1(pid));
}

} // namespace

class TestCoverPicker : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void picksOnePictureForEachFileInOrder();
    void emptyListReportsAtOnce();
    void quitBeforeTheStartRunsNothing();
    void toolThatNeverEndsIsKilled();
    void quitWhileTheToolRunsEndsWithoutReport();

private:
    QString m_folder;
};

void TestCoverPicker::initTestCase()
{
    QVERIFY(QFileInfo(OXMINFO_PROGRAM).isExecutable());
    qputenv("REAL_TOOL", OXMINFO_PROGRAM);
    const QString tool = OxmConvertTaskUtils::s_oxminfoCmd();
    // Guards the next line: without it, a tool path that led elsewhere would have a program
    // outside this test's folder deleted.
    QCOMPARE(QFileInfo(tool).absolutePath(), standInFolder());
    QFile::remove(tool);
    Test::writeFile(tool, StandIn);
    QVERIFY(QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    m_folder = Test::makeFolder();
}

void TestCoverPicker::init()
{
    QFile::remove(standInFolder() + "/calls.txt");
    QFile::remove(standInFolder() + "/hanging.pid");
}

void TestCoverPicker::picksOnePictureForEachFileInOrder()
{
    Test::ClipRecipe recipe;
    recipe.size = {160, 120};
    recipe.colour = Qt::red;
    const QString clip = Test::makeClip(m_folder + "/a clip, with spaces and ümlauts.mp4", recipe);
    const QString unreadable = Test::writeFile(m_folder + "/not a video.mp4", "no media here");
    const QString song = Test::makeSongWithCover(m_folder + "/song.mp3", {64, 48});
    const QStringList files{clip, unreadable, song};

    const Run run = pick(files);
    QCOMPARE(run.reports, 1);
    QCOMPARE(run.files, files);
    QCOMPARE(run.covers.size(), 3);
    QCOMPARE(run.covers.at(1), OxmCoverPicker::noCover());

    static const QRegularExpression uuidName("^\\{[0-9a-f-]{36}\\}\\.bmp$");
    for (const int i : {0, 2}) {
        const QFileInfo bitmap(run.covers.at(i));
        QCOMPARE(bitmap.absolutePath(), Ox::tempPath());
        QVERIFY2(uuidName.match(bitmap.fileName()).hasMatch(), qPrintable(bitmap.fileName()));
    }
    QVERIFY(run.covers.at(0) != run.covers.at(2));
    const QImage frame(run.covers.at(0));
    QCOMPARE(frame.size(), QSize(160, 120));
    QVERIFY(qRed(frame.pixel(80, 60)) > 200 && qGreen(frame.pixel(80, 60)) < 60);
    QCOMPARE(QImage(run.covers.at(2)).size(), QSize(64, 48));

    // Each source reached the tool as one argument, as it stands, after exactly the cover options.
    const QList<QStringList> calls = toolCalls();
    QCOMPARE(calls.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const QStringList &call = calls.at(i);
        // The script finds the bitmap in its second argument and the source in its fifth, at(1)
        // and at(4) here, so another order would also break the cases that hang.
        QCOMPARE(call.size(), 5);
        QCOMPARE(call.at(0), "-image");
        QVERIFY(call.at(1).endsWith(".bmp"));
        QCOMPARE(call.mid(2), QStringList({"-noinfo", "-i", files.at(i)}));
        if (i != 1)
            QCOMPARE(call.at(1), run.covers.at(i));
    }
}

void TestCoverPicker::emptyListReportsAtOnce()
{
    const Run run = pick({});
    QCOMPARE(run.reports, 1);
    QVERIFY(run.files.isEmpty());
    QVERIFY(run.covers.isEmpty());
}

void TestCoverPicker::quitBeforeTheStartRunsNothing()
{
    // The picture is a valid source, so the empty call list comes from the quit and not from the
    // input.
    const Run run = pick({Test::makePicture(m_folder + "/red.png", {16, 16}, Qt::red)}, true);
    QCOMPARE(run.reports, 0);
    QVERIFY(toolCalls().isEmpty());
}

// About ten seconds for each of the two files.
void TestCoverPicker::toolThatNeverEndsIsKilled()
{
    const QString hangs = Test::writeFile(m_folder + "/never-ends.mp4");
    const QString halfDone = Test::writeFile(m_folder + "/writes-then-hangs.mp4");

    QElapsedTimer clock;
    clock.start();
    const Run run = pick({hangs, halfDone});
    const qint64 ms = clock.elapsed();

    QCOMPARE(run.reports, 1);
    QCOMPARE(run.covers.at(0), OxmCoverPicker::noCover());
    // A bitmap written before the kill still counts.
    QCOMPARE(run.covers.at(1), toolCalls().at(1).at(1));
    // The script leaves this bitmap without a byte, so existence alone decides here, not whether a
    // picture can be read.
    QVERIFY(QFileInfo::exists(run.covers.at(1)));
    QVERIFY2(ms > 19'000 && ms < 30'000, qPrintable(QString::number(ms)));
    QVERIFY(!processExists(standInFolder() + "/hanging.pid"));
}

void TestCoverPicker::quitWhileTheToolRunsEndsWithoutReport()
{
    const QString hangs = Test::writeFile(m_folder + "/never-ends.mp4");
    const QString picture = Test::makePicture(m_folder + "/red.png", {16, 16}, Qt::red);
    OxmCoverPicker picker({hangs, picture}, nullptr);
    QSignalSpy finished(&picker, &OxmCoverPicker::makeCoverFinished);
    picker.start();
    const QString pidFile = standInFolder() + "/hanging.pid";
    // Quitting before the script has written its pid could miss the running tool, which is the
    // case meant here.
    QTRY_VERIFY(processExists(pidFile));

    QElapsedTimer clock;
    clock.start();
    picker.QuitThread();
    QVERIFY(picker.wait(5'000));
    // Two seconds are far below the ten after which a hanging tool is killed anyway, so the quit
    // itself must have ended it.
    QVERIFY2(clock.elapsed() < 2'000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(finished.count(), 0);
    QVERIFY(!processExists(pidFile));
    // The second file was never handed to the tool.
    QCOMPARE(toolCalls().size(), 1);
}

OXM_TEST_MAIN(TestCoverPicker)
#include "tst_coverpicker.moc"
