/*
 * Tests the making and finding of source indexes on two levels: directly through the
 * Media::SourceIndex functions, and through the listener, which queues files for requesters and
 * reports by signals. Both use one index folder, which init sets anew before each test and cleanup
 * unsets. Tests of the queue create their signal spies before they add files, so that no signal is
 * missed, and then wait in indexedFor until their requester is reported as done. Clips are made on
 * the spot, and lengths are compared with tolerances in milliseconds.
 */
#include "media/recordkeys.h"
#include "media/sourceindex.h"
#include "scripts/sourceindex.h"
#include "support/mediamaker.h"
#include "support/sandbox.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTime>

namespace {

// The hours are split off first because a QTime cannot hold 24 hours or more. "1:02:03.500" gives
// 3,600,000 for the hour plus 123,500 for "02:03.500", so 3,723,500 ms. Text that does not parse
// counts as 0.
qint64 msOfText(const QString &duration)
{
    const QTime time = QTime::fromString(duration.section(u':', 1), "mm:ss.zzz");
    return duration.section(u':', 0, 0).toLongLong() * 3'600'000 + time.msecsSinceStartOfDay();
}

qint64 recordLength(const Media::Record &record)
{
    return msOfText(record.props.value(Key::Duration).toString());
}

Test::ClipRecipe lasting(double seconds)
{
    Test::ClipRecipe recipe;
    recipe.seconds = seconds;
    return recipe;
}

// One instance serves all tests of this process, so tests tell their own work apart by requester
// and by fresh spies.
OxmASFfmSIndexListener *service()
{
    return OxmASFfmSIndexListener::instance();
}

// Waits until the requester hears that its files are done, and gives the files in the order they were indexed.
QStringList indexedFor(const QObject *requester, QSignalSpy &indexed, QSignalSpy &done)
{
    // At most 100 rounds of 200 ms, about 20 s, so a lost signal ends in a failed comparison
    // rather than a hang. The spy is looked at before each wait because the signal may have come
    // already; the wait runs the event loop that delivers signals from another thread.
    for (int round = 0; round < 100; ++round) {
        if (std::ranges::any_of(done, [requester](const QList<QVariant> &signal) {
                return signal.at(0).value<const QObject *>() == requester;
            }))
            break;
        done.wait(200);
    }
    // Files of other requesters are included too, which the test of priorities relies on.
    QStringList files;
    for (const QList<QVariant> &signal : indexed)
        files << signal.at(0).toString();
    return files;
}

} // namespace

class TestSourceIndex : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // The folder "index" is only named here, not created, so a test can tell whether anything
        // was written to it.
        m_folder = Test::makeFolder() + "/index";
        OxmASFfmSIndex::setIndexFileDir(m_folder);
    }
    void cleanup() { OxmASFfmSIndex::setIndexFileDir({}); }

    void withoutAFolderNothingIsUnhandledOrBuilt()
    {
        const QString clip = Test::makeClip(Test::makeFolder() + "/a.mkv", lasting(1));
        OxmASFfmSIndex::setIndexFileDir({});
        QVERIFY(service()->index()->unhandledFiles({clip}).isEmpty());
        QVERIFY(Media::SourceIndex::indexFile({}, clip).isEmpty());
        QVERIFY(!Media::SourceIndex::build({}, clip));

        QSignalSpy done(service(), &OxmASFfmSIndexListener::requesterDone);
        // A requester must hear that it is done even when there is nothing to do, or it would wait
        // forever.
        service()->add(this, {clip});
        QVERIFY(done.wait(2000));
        QCOMPARE(done.first().at(0).value<const QObject *>(), this);
        QVERIFY(!QFileInfo::exists(m_folder));
    }

    void unhandledFilesAnswersFromNamesAndTimesAlone()
    {
        const QString sources = Test::makeFolder();
        QStringList files;
        // The content is no medium, so a check that tried to read it could not list these files as
        // waiting for an index.
        for (int i = 0; i < 1000; ++i)
            files << Test::writeFile(QStringLiteral("%1/clip%2.mp4").arg(sources).arg(i), "not a medium");
        files << sources + "/missing.mp4";

        QElapsedTimer clock;
        clock.start();
        const QStringList unhandled = service()->index()->unhandledFiles(files);
        // 1001 names within 300 ms leave no time for opening and probing each file.
        QVERIFY2(clock.elapsed() < 300, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(unhandled.size(), 1000);
        QVERIFY(!unhandled.contains(sources + "/missing.mp4"));
    }

    void anIndexHoldsTheExactLengthAndIsFoundUntilTheFileChanges()
    {
        // Its header makes FFmpeg guess a length several times the 8 s that it plays.
        const QString song = Test::makeSongWithGuessedLength(Test::makeFolder() + "/guessed.mp3");
        const QString clip = Test::makeClip(Test::makeFolder() + "/clip.mkv", lasting(2));
        const std::optional<Media::Record> probed = Media::probeFile(song);
        // The probe has to be wrong by a wide margin first, otherwise the exact length below would
        // prove nothing.
        QVERIFY(probed && recordLength(*probed) > 12'000);

        QSignalSpy indexed(service(), &OxmASFfmSIndexListener::fileIndexed);
        QSignalSpy done(service(), &OxmASFfmSIndexListener::requesterDone);
        service()->add(this, {song, clip});
        QCOMPARE(indexedFor(this, indexed, done), (QStringList{song, clip}));
        // The second argument of fileIndexed tells whether the index was made.
        QVERIFY(std::ranges::all_of(indexed, [](const QList<QVariant> &signal) { return signal.at(1).toBool(); }));
        QVERIFY(service()->index()->unhandledFiles({song, clip}).isEmpty());

        const std::optional<Media::Record> songIndex = Media::SourceIndex::read(m_folder, song);
        QVERIFY(songIndex);
        QVERIFY2(qAbs(recordLength(*songIndex) - 8'000) < 300, qPrintable(QString::number(recordLength(*songIndex))));
        // A length that was counted must no longer be marked as an estimate.
        QVERIFY(!songIndex->props.value(Key::DurationEstimated).toBool());
        const std::optional<Media::Record> clipIndex = Media::SourceIndex::read(m_folder, clip);
        QVERIFY(clipIndex);
        QVERIFY(qAbs(recordLength(*clipIndex) - 2'000) < 100);
        QCOMPARE(clipIndex->streams.size(), probed->streams.size() + 1); // picture and sound against sound only

        // A source changed after its index was made has none until it is indexed again.
        QFile file(clip);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Only the time changes, not the content, so the time alone must make the index stale. A
        // minute ahead is a clear difference even where file times are coarse. setFileTime needs
        // the file to be open.
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
        file.close();
        QCOMPARE(service()->index()->unhandledFiles({song, clip}), QStringList{clip});
        QVERIFY(!Media::SourceIndex::read(m_folder, clip));
    }

    // The builder reads a source for a while; one changed meanwhile keeps no index of what was read before.
    void anIndexNamesTheSourceAsItWasRead()
    {
        const QString clip = Test::makeClip(Test::makeFolder() + "/clip.mkv", lasting(1));
        QFileInfo asRead(clip);
        // QFileInfo fetches its data lazily. Without this call it could pick up the time set
        // further down and the test would lose its point.
        asRead.stat();
        const std::optional<Media::Record> probed = Media::probeFile(clip);
        QVERIFY(probed);
        QFile file(clip);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
        file.close();

        QString error;
        // The write itself succeeds, but it records the old time, so neither lookup below may
        // accept the index for the changed file.
        QVERIFY2(Media::SourceIndex::write(m_folder, asRead, *probed, {}, &error), qPrintable(error));
        QVERIFY(!Media::SourceIndex::read(m_folder, clip));
        QVERIFY(!Media::SourceIndex::readProbed(m_folder, clip));
    }

    void aFileCutShortIsAsLongAsWhatItHolds()
    {
        const QString clip = Test::makeClip(Test::makeFolder() + "/cut.mkv", lasting(6));
        QFile file(clip);
        QVERIFY(file.resize(file.size() / 2));
        const std::optional<Media::Record> probed = Media::probeFile(clip);
        // The header still promises the full 6 s although half of the bytes are gone; only reading
        // the packets shows the shorter length.
        QVERIFY(probed && recordLength(*probed) > 5'500);

        QVERIFY(Media::SourceIndex::build(m_folder, clip));
        const std::optional<Media::Record> index = Media::SourceIndex::read(m_folder, clip);
        QVERIFY(index);
        QVERIFY2(recordLength(*index) < 4'500, qPrintable(QString::number(recordLength(*index))));
    }

    // A build asked to stop, as at the program's end, writes nothing rather than a length it did not count, and the
    // file stays to be indexed another time.
    void aStoppedBuildWritesNothing()
    {
        const QString stream = Test::makeClip(Test::makeFolder() + "/counted.ts", lasting(2));
        // Set before the build starts, so the outcome does not depend on timing.
        const std::atomic_bool stop = true;
        QString error;
        QVERIFY(!Media::SourceIndex::build(m_folder, stream, &error, &stop));
        QVERIFY(!error.isEmpty());
        QVERIFY(!QFileInfo::exists(Media::SourceIndex::indexFile(m_folder, stream)));
        QVERIFY(OxmASFfmSIndex::isUnhandled(m_folder, stream));
    }

    // A failure is reported with false and still counts as handled, so the file is not tried again
    // on every request. A stopped build differs: its file stays unhandled.
    void anUnreadableFileFailsOnceAndIsNotAskedForAgain()
    {
        const QString junk = Test::writeFile(Test::makeFolder() + "/junk.mp4", QByteArray(4096, 'x'));
        QSignalSpy indexed(service(), &OxmASFfmSIndexListener::fileIndexed);
        QSignalSpy done(service(), &OxmASFfmSIndexListener::requesterDone);
        service()->add(this, {junk});
        QCOMPARE(indexedFor(this, indexed, done), QStringList{junk});
        QCOMPARE(indexed.first().at(1).toBool(), false);
        QVERIFY(service()->index()->unhandledFiles({junk}).isEmpty());
    }

    // The import queues without looking at the files; the builder drops those that need no index, unreported.
    void anImportIsCheckedOnTheBuildersThread()
    {
        const QString folder = Test::makeFolder();
        const QString indexedBefore = Test::makeClip(folder + "/before.mkv", lasting(1));
        const QString fresh = Test::makeClip(folder + "/fresh.mkv", lasting(1));
        QVERIFY(Media::SourceIndex::build(m_folder, indexedBefore));

        QSignalSpy indexed(service(), &OxmASFfmSIndexListener::fileIndexed);
        QSignalSpy done(service(), &OxmASFfmSIndexListener::requesterDone);
        // Of the four entries only one is reported: the first has an index, the second does not
        // exist, and the repeated one is built once. The requester of an import is the service
        // itself, hence service() in the next line.
        service()->addForImport({indexedBefore, folder + "/missing.mkv", fresh, fresh});
        QCOMPARE(indexedFor(service(), indexed, done), QStringList{fresh});
        QVERIFY(indexed.first().at(1).toBool());
        QVERIFY(service()->index()->unhandledFiles({indexedBefore, fresh}).isEmpty());

        // Without an index folder the import asks for nothing.
        OxmASFfmSIndex::setIndexFileDir({});
        indexed.clear();
        service()->addForImport({Test::makeClip(folder + "/later.mkv", lasting(1))});
        // Nothing is expected, so this always takes the full half second when it passes.
        QVERIFY(!indexed.wait(500));
    }

    void theMostUrgentRequesterGoesFirstAndARemovedOneIsForgotten()
    {
        QStringList slow;
        for (int i = 0; i < 4; ++i)
            slow << Test::makeClip(QStringLiteral("%1/slow%2.mkv").arg(Test::makeFolder()).arg(i), lasting(1));
        const QString urgent = Test::makeClip(Test::makeFolder() + "/urgent.mkv", lasting(1));
        const QString dropped = Test::makeClip(Test::makeFolder() + "/dropped.mkv", lasting(1));
        // Plain objects are enough as requesters, since they are told apart by their address.
        QObject background;
        QObject player;
        QObject closed;

        QSignalSpy indexed(service(), &OxmASFfmSIndexListener::fileIndexed);
        QSignalSpy done(service(), &OxmASFfmSIndexListener::requesterDone);
        // The order of these calls is the test: the dropped file is queued first and withdrawn,
        // and the urgent one comes last but must overtake the slow ones.
        service()->add(&closed, {dropped});
        service()->add(&background, slow);
        service()->remove(&closed);
        service()->add(&player, {urgent});
        service()->changeTaskPriority(&player, OxmASFfmSIndex::High);
        // Waiting for the background requester, whose files have the lowest claim, means that the
        // urgent file has been reported by then.
        const QStringList order = indexedFor(&background, indexed, done);

        // The first file may already be under way when the urgent one arrives; nothing else goes before it.
        QVERIFY2(order.indexOf(urgent) >= 0 && order.indexOf(urgent) <= 1, qPrintable(order.join(", ")));
        // The builder may have begun the dropped file before remove was called, so it may appear,
        // but only at the front. The urgent file is then second, which the check above allows.
        QVERIFY2(!order.contains(dropped) || order.indexOf(dropped) == 0, qPrintable(order.join(", ")));
        for (const QString &file : slow)
            QVERIFY(order.contains(file));
    }

private:
    QString m_folder;
};

OXM_TEST_MAIN(TestSourceIndex)
#include "tst_sourceindex.moc"
