/*
 * Runs check-all, invert and a few disc queries of the edit controller on a small task tree and
 * looks at the check states, statuses and signals that result. Each case builds its own EditList,
 * fills it with add() and then calls list.edit, whose changes show up in list.tree.model. OxPref,
 * the ConvertController instance and the optical disc list lie outside that fixture and are
 * reached through static calls.
 */
#include "editlist.h"
#include "framework/oxdisc.h"
#include "framework/oxpref.h"
#include "itemdata/propkeys.h"
#include "items/oxtaskcolumn.h"

#include <QSignalSpy>

class TestCheckStates : public QObject
{
    Q_OBJECT

    // The rows whose check-box cell was reported, by task name.
    static QStringList reportedChecks(const EditList &list, const QSignalSpy &changed)
    {
        QStringList names;
        for (const QList<QVariant> &signal : changed) {
            // The first argument of dataChanged is the top-left cell, so a signal that spans
            // several rows adds just its first row. Names keep the order of the signals, which
            // makes the comparison with the expected list a check of the order too.
            const QModelIndex cell = signal.at(0).value<QModelIndex>();
            if (cell.column() == list.tree.column(ColumnKey::Checkbox))
                names.append(EditList::nameOf(list.tree.model.getItem(cell)));
        }
        return names;
    }

private slots:
    void checkAllReachesConvertableTasksOnly_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<QStringList>("reported");
        QTest::addColumn<int>("titleState");
        QTest::newRow("set") << int(Qt::Checked) << QStringList{"t1", "t2", "t3"} << int(Qt::Checked);
        // A partly set box asks for the same as a set one: the titles end up Checked, not
        // PartiallyChecked.
        QTest::newRow("partly set checks")
            << int(Qt::PartiallyChecked) << QStringList{"t1", "t2", "t3"} << int(Qt::Checked);
        // The titles start out unchecked, so clearing changes and reports the video alone.
        QTest::newRow("cleared") << int(Qt::Unchecked) << QStringList{"video"} << int(Qt::Unchecked);
    }
    void checkAllReachesConvertableTasksOnly()
    {
        QFETCH(int, box);
        QFETCH(QStringList, reported);
        QFETCH(int, titleState);
        EditList list;
        OxmTaskItem *disc = list.add(QStringLiteral("disc"), nullptr, ItemDefines::DvdImage);
        disc->setCheckState(Qt::Unchecked);
        for (const char *name : {"t1", "t2", "t3"})
            list.add(QString::fromLatin1(name), disc, ItemDefines::Title)->setCheckState(Qt::Unchecked);
        list.add(QStringLiteral("video"));
        // The sort changes the shown order only. Descending names would put t3 before t1, yet the
        // reports are expected as t1, t2, t3, the order of the model.
        list.sortBy(ColumnKey::Name, Qt::DescendingOrder);

        QSignalSpy changed(&list.tree.model, &QAbstractItemModel::dataChanged);
        list.edit->slotCheckAllChanged(box);
        QCOMPARE(reportedChecks(list, changed), reported);
        // The disc is passed over: it stays Unchecked even when the titles below it become
        // Checked.
        QCOMPARE(disc->checkState(), int(Qt::Unchecked));
        QCOMPARE(disc->child(2)->checkState(), titleState);

        // Once everything is in the asked state, nothing is reported.
        changed.clear();
        list.edit->slotCheckAllChanged(box);
        QVERIFY(changed.isEmpty());
    }

    void invertFlipsConvertableTasks()
    {
        EditList list(Shown::Directly);
        list.add(QStringLiteral("a"));
        list.add(QStringLiteral("b"));
        list.add(QStringLiteral("c"))->setCheckState(Qt::Unchecked);
        OxmTaskItem *clip = list.add(QStringLiteral("clip"), nullptr, ItemDefines::Clip);
        list.add(QStringLiteral("s1"), clip, ItemDefines::Segment);
        QVERIFY(!clip->isConvertable());
        list.edit->on_checkInvert();
        QCOMPARE(list.top(0)->checkState(), int(Qt::Unchecked));
        QCOMPARE(list.top(1)->checkState(), int(Qt::Unchecked));
        QCOMPARE(list.top(2)->checkState(), int(Qt::Checked));
        // The clip root is not convertable, so the invert leaves it Checked, while the segment
        // below it is flipped like a top-level task.
        QCOMPARE(clip->checkState(), int(Qt::Checked));
        QCOMPARE(clip->child(0)->checkState(), int(Qt::Unchecked));
    }

    void invertReportsEachTaskInTheOrderOfTheWalk()
    {
        // The only task of the session comes second: the first, checked while the session still runs, joins it.
        EditList list;
        OxmTaskItem *idle = list.add(QStringLiteral("idle"));
        idle->setCheckState(Qt::Unchecked);
        idle->setStatus(int(Oxm::Idle), Oxm::StatusStatusRole);
        idle->setStatus(int(Oxm::InfoRead), Oxm::StatusResultRole);
        OxmTaskItem *waiting = list.add(QStringLiteral("waiting"));
        waiting->setStatus(int(Oxm::Waiting), Oxm::StatusStatusRole);
        QVERIFY(ConvertController::instance()->hasSomeWorking());
        // The walk meets idle first and checks it while waiting still keeps the session running,
        // so idle becomes Waiting; then waiting is unchecked and goes back to Idle. In the reverse
        // order the session would be over before idle could join it.
        list.edit->on_checkInvert();
        QCOMPARE(idle->status(Oxm::StatusStatusRole).toInt(), int(Oxm::Waiting));
        QCOMPARE(waiting->status(Oxm::StatusStatusRole).toInt(), int(Oxm::Idle));
    }

    void theChapterModeIsStoredWithoutDiscs()
    {
        EditList list;
        // Storing true first matters: a setting that was not written reads as an invalid QVariant,
        // whose toBool() is false, so the second check alone would pass without any write.
        list.edit->showChapters(true);
        QCOMPARE(OxPref::value(PrefKey::ChapterMode, QVariant()).toBool(), true);
        list.edit->showChapters(false);
        QCOMPARE(OxPref::value(PrefKey::ChapterMode, QVariant()).toBool(), false);
    }

    void restoringDiscInformationAnswersTheSelectedCount()
    {
        EditList list;
        OxmTaskItem *a = list.add(QStringLiteral("a"));
        OxmTaskItem *b = list.add(QStringLiteral("b"));
        list.select({a, b});
        QSignalSpy restored(list.edit, &EditController::updateDvdInfoWindow);
        // The answer counts the selected tasks, but the signal comes once for the whole call, not
        // once for each task.
        QCOMPARE(list.edit->restoreAllDVDInfo(), 2);
        QCOMPARE(restored.size(), 1);
    }

    void aTaskOnADiscPlaysOnlyWhileItConverts()
    {
        const QString mount = Test::makeFolder();
        Ox::setOpticalDiscsForTesting(QList<Ox::OpticalDisc>{{QStringLiteral("/dev/sr9"), mount}});
        EditList list;
        OxmTaskItem *onDisc = list.add(QStringLiteral("on disc"));
        onDisc->setUrl(mount + QStringLiteral("/VIDEO_TS/VTS_01_1.VOB"));
        OxmTaskItem *local = list.add(QStringLiteral("local"));
        local->setUrl(Test::makeFolder() + QStringLiteral("/a.mp4"));
        // Lying on the disc is not enough; the same task answers true below once its status is
        // Waiting.
        QVERIFY(!list.edit->itemInDiscWillPlay(onDisc));
        onDisc->setStatus(int(Oxm::Waiting), Oxm::StatusStatusRole);
        local->setStatus(int(Oxm::Waiting), Oxm::StatusStatusRole);
        QVERIFY(list.edit->itemInDiscWillPlay(onDisc));
        QVERIFY(!list.edit->itemInDiscWillPlay(local));
        // Kept only as an address. After row 0 is removed the call has to find out that the task
        // has left the tree without reading through the pointer.
        const OxmTaskItem *stale = onDisc;
        QVERIFY(list.tree.model.removeRows(0, 1));
        QVERIFY(!list.edit->itemInDiscWillPlay(stale));
        QVERIFY(!list.edit->itemInDiscWillPlay(nullptr));
        Ox::setOpticalDiscsForTesting(std::nullopt);
    }
};

OXM_TEST_MAIN(TestCheckStates)
#include "tst_checkstates.moc"
