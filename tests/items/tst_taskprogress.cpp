// Progress arithmetic by table, the status value written by role and what the model hears of it, which tasks count
// as converting, progress lines, the checks before a run and the removal of output files.

#include "taskmodelfixture.h"

#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/oxmtaskitem.h"
#include "items/oxtaskcolumn.h"
#include "support/sandbox.h"

#include <QDir>

#include <QSignalSpy>

#include <cmath>
#include <limits>

// Qt Test runs the private slots one after another, and a slot with a partner ending in _data once
// for each row of that table. Tests of a task alone build it without a model; those about
// repainting or about parents use WatchedModel, where the task has a row.
class TestTaskProgress : public QObject
{
    Q_OBJECT

private slots:
    // The length of a run is stretched by what else has to be done, and finished parts enter as a
    // base. With two passes 100 seconds count as 200, so 13 seconds give 6.5, and the second pass
    // adds a base of 50.
    void progressOfARun_data()
    {
        QTest::addColumn<int>("stage");
        QTest::addColumn<bool>("twoPass");
        QTest::addColumn<bool>("toDevice");
        QTest::addColumn<int>("queued");
        QTest::addColumn<int>("index");
        QTest::addColumn<double>("percent");
        // 13 seconds into a task of 100 seconds.
        QTest::newRow("one pass") << 2 << false << false << 0 << 0 << 13.0;
        QTest::newRow("first of two passes") << 3 << true << false << 0 << 0 << 6.5;
        QTest::newRow("second of two passes") << 4 << true << false << 0 << 0 << 56.5;
        // Sending to a device adds a fifth to the length: 13 of 120 seconds, or about 10.83
        // percent.
        QTest::newRow("to a device") << 2 << false << true << 0 << 0 << 13.0 * 100 / 120;
        // Two queued runs and the conversion make 300 seconds. The third run starts at the whole
        // number 66, not at 66.67, and 13 of 300 seconds add 4.33, giving about 70.33.
        QTest::newRow("third queued run") << 6 << false << false << 2 << 2 << 66 + 13.0 * 100 / 300;
    }

    void progressOfARun()
    {
        QFETCH(int, stage);
        QFETCH(bool, twoPass);
        QFETCH(bool, toDevice);
        QFETCH(int, queued);
        QFETCH(int, index);
        QFETCH(double, percent);
        // The length is in milliseconds while the position given to progressPercent is in seconds,
        // so 100'000 and 13.0 belong to the same scale of 100 seconds.
        const qint64 length = OxmTaskItem::runLength(100'000, true, twoPass, toDevice, queued);
        const int base = OxmTaskItem::progressBaseOf(stage, twoPass, queued, index);
        // The expected values are fractions such as 1300 / 120, so they are compared within a
        // small tolerance and not for equality.
        QVERIFY(std::abs(OxmTaskItem::progressPercent(base, 13.0, length) - percent) < 1e-9);
    }

    // Division by a zero length gives infinity or NaN instead of a percentage. The check is
    // written as a negated "less than 100" on purpose: a comparison with NaN is false, so this
    // form catches both, where "at least 100" would miss NaN.
    void aZeroLengthGivesNoProgress()
    {
        const double percent = OxmTaskItem::progressPercent(0, 13.0, 0);
        QVERIFY(!(percent < 100));
        QVERIFY(!(OxmTaskItem::progressPercent(0, 0.0, 0) < 100)); // NaN
    }

    void runLengthWithoutScaling()
    {
        // With the second argument false, two passes and a device no longer stretch the length.
        // Queued runs still do: two of them and the conversion give 3 * 100'000.
        QCOMPARE(OxmTaskItem::runLength(100'000, false, true, true, 0), 100'000);
        QCOMPARE(OxmTaskItem::runLength(100'000, false, true, true, 2), 300'000);
        // A negative length goes through unchanged; it is neither clamped to zero nor turned
        // positive.
        QCOMPARE(OxmTaskItem::runLength(-7, true, false, false, 0), -7);
    }

    void timeLeft()
    {
        // If 25 percent took 60 seconds, the whole takes 240 and 180 are left. At 100 percent
        // nothing is left.
        QCOMPARE(OxmTaskItem::timeLeftMs(25.0, 60'000), 180'000);
        QCOMPARE(OxmTaskItem::timeLeftMs(100.0, 60'000), 0);
    }

    // An estimate needs a task that is working and has a progress large enough to extrapolate
    // from. If either is absent the text is empty, which spares the view a meaningless time.
    void leftTimeNeedsWorkAndProgress()
    {
        OxmTaskItem task(QString(), nullptr, nullptr);
        QVERIFY(task.leftTime().isEmpty()); // idle
        task.setStatus(Oxm::Working, Oxm::StatusStatusRole);
        QVERIFY(task.leftTime().isEmpty()); // no progress yet
        // A hundredth of a percent is above zero but still too little for an estimate.
        task.setStatus(0.01, Oxm::StatusProgressRole);
        QVERIFY(task.leftTime().isEmpty());
        task.setStatus(50.0, Oxm::StatusProgressRole);
        QVERIFY(!task.leftTime().isEmpty());
    }

    // One entry point writes four things, chosen by role: status, result, progress or the whole
    // value. statusChanged belongs to the status alone, so the counts below go from 1 to 2 to 3
    // while progress and result are written in between without adding to them.
    void statusIsWrittenByRole()
    {
        OxmTaskItem task(QString(), nullptr, nullptr);
        QSignalSpy changed(&task, &OxmTaskItem::statusChanged);
        task.setStatus(Oxm::Waiting, Oxm::StatusStatusRole);
        task.setStatus(80.0, Oxm::StatusProgressRole);
        // The write of 80 percent has not added a signal.
        QCOMPARE(changed.count(), 1);

        // The progress only grows.
        task.setStatus(40.0, Oxm::StatusProgressRole);
        // 40 is below the 80 already stored and is dropped, so a late or lower report cannot make
        // the bar jump back.
        QCOMPARE(task.status(Oxm::StatusProgressRole).toDouble(), 80.0);

        // A waiting task that starts working begins at 0.
        task.setStatus(Oxm::Working, Oxm::StatusStatusRole);
        QCOMPARE(task.status(Oxm::StatusProgressRole).toDouble(), 0.0);
        QCOMPARE(changed.count(), 2);
        // Argument 1 of the signal is the new status and argument 2 the one before it.
        QCOMPARE(changed.last().at(1).toInt(), int(Oxm::Working));
        QCOMPARE(changed.last().at(2).toInt(), int(Oxm::Waiting));

        // A new result makes the output be measured again; the same result leaves the measure alone.
        task.setProperty(Prop::RealOutputSize.data(), 1234);
        task.setStatus(Oxm::Done, Oxm::StatusResultRole);
        QCOMPARE(task.property(Prop::RealOutputSize.data()).toLongLong(), 0);
        task.setProperty(Prop::RealOutputSize.data(), 1234);
        task.setStatus(Oxm::Done, Oxm::StatusResultRole);
        QCOMPARE(task.property(Prop::RealOutputSize.data()).toLongLong(), 1234);

        // The whole value at once; an unknown role changes nothing.
        Oxm::TaskItemStatus whole;
        whole.m_status = Oxm::Paused;
        whole.m_result = Oxm::Failed;
        whole.m_progress = 12.5;
        // Writing the whole value may set any progress, and since the status goes from Working to
        // Paused it gives the third statusChanged.
        task.setStatus(QVariant(whole), Oxm::StatusRole);
        task.setStatus(1, Oxm::StatusTextRole);
        QCOMPARE(task.status(Oxm::StatusRole), QVariant(whole));
        QCOMPARE(changed.count(), 3);
        // Reading a role that the status does not serve gives an invalid QVariant, not a default
        // number.
        QVERIFY(!task.status(Oxm::DefaultVisibleRole).isValid());
    }

    // Each real change repaints the status and time-left cells of the task's row, a new result its output size too.
    void theModelHearsOfStatusChanges()
    {
        WatchedModel tree;
        OxmTaskItem *task = tree.add(ItemDefines::Video, "task");
        QSignalSpy cells(&tree.model, &QAbstractItemModel::dataChanged);
        // Turns the signals recorded so far into a list of columns and empties the spy, so each
        // check sees just what came after the one before. A signal that spans several cells, names
        // another row or has a parent gives -1, which no expected list contains.
        const auto changedColumns = [&] {
            QList<int> columns;
            for (const QList<QVariant> &args : std::as_const(cells)) {
                const auto from = args.at(0).value<QModelIndex>();
                const auto to = args.at(1).value<QModelIndex>();
                if (from != to || from.row() != task->childNumber() || from.parent().isValid())
                    return QList<int>{-1};
                columns << from.column();
            }
            cells.clear();
            return columns;
        };
        // The order matters, because the lists are compared element by element: the status cell is
        // repainted before the time-left cell.
        const QList<int> statusCells{tree.column(ColumnKey::Status), tree.column(ColumnKey::LeftTime)};

        task->setStatus(Oxm::Waiting, Oxm::StatusStatusRole);
        QCOMPARE(changedColumns(), statusCells);
        // Neither of these two writes is a real change: the status is the one already set, and -5
        // does not raise the progress.
        task->setStatus(Oxm::Waiting, Oxm::StatusStatusRole);
        task->setStatus(-5.0, Oxm::StatusProgressRole);
        QCOMPARE(changedColumns(), QList<int>{});
        task->setStatus(Oxm::Failed, Oxm::StatusResultRole);
        // A new result repaints the output size first and then the same two cells as a change of
        // status.
        QCOMPARE(changedColumns(), QList<int>{tree.column(ColumnKey::OutSize)} + statusCells);
        task->setStatus(12.5, Oxm::StatusProgressRole);
        QCOMPARE(changedColumns(), statusCells);

        // A copy outside the tree has the model but no row: nothing to tell.
        OxmTaskItem copy(QString(), &tree.model, nullptr);
        copy.setStatus(Oxm::Working, Oxm::StatusStatusRole);
        copy.setStatus(Oxm::Done, Oxm::StatusResultRole);
        QCOMPARE(cells.count(), 0);
    }

    // A task being filled in is told to the views once, as its whole row, and only when something changed.
    void aTaskBeingFilledIsToldOnceAsItsRow()
    {
        WatchedModel tree;
        // A second row that is not being filled, to show that holding back signals is limited to
        // the one task.
        OxmTaskItem *other = tree.add(ItemDefines::Video, "other");
        OxmTaskItem *task = tree.add(ItemDefines::Video, "task");
        QSignalSpy cells(&tree.model, &QAbstractItemModel::dataChanged);

        // From here until endRowFill the changes of this row are collected instead of sent.
        // Without that, reading in a file would repaint its cells again and again.
        tree.model.beginRowFill(task);
        task->setStatus(Oxm::InfoRead, Oxm::StatusResultRole);
        task->setStatus(Oxm::Waiting, Oxm::StatusStatusRole);
        // A repaint asked for directly from the model is held back as well, not just those that
        // come from the task's own status.
        tree.model.emitDataChanged(tree.model.indexOf(task, tree.column(ColumnKey::Name)));
        other->setStatus(Oxm::Waiting, Oxm::StatusStatusRole);
        QCOMPARE(cells.count(), 2); // the other task's two cells, at once
        cells.clear();
        tree.model.endRowFill();
        // Three held-back changes have become one signal that reaches from the first column to the
        // last.
        QCOMPARE(cells.count(), 1);
        const auto from = cells.first().at(0).value<QModelIndex>();
        const auto to = cells.first().at(1).value<QModelIndex>();
        QCOMPARE(from, tree.model.indexOf(task));
        QCOMPARE(to, tree.model.indexOf(task, tree.model.columnCount() - 1));

        // After the fill its changes are told as they come; a fill without changes tells nothing.
        cells.clear();
        task->setStatus(Oxm::Idle, Oxm::StatusStatusRole);
        QCOMPARE(cells.count(), 2);
        cells.clear();
        tree.model.beginRowFill(task);
        tree.model.endRowFill();
        QCOMPARE(cells.count(), 0);
    }

    // Pending and paused count as converting, idle and transferring do not, and waiting depends on
    // the kind. A waiting file counts when the caller asks for waiting tasks; a waiting joined
    // video or clip counts in any case.
    void convertingDependsOnTheKind_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("parentKind"); // -1: a top-level task
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("withWaiting");
        QTest::addColumn<bool>("converting");
        const int top = -1;
        const int video = ItemDefines::Video;
        const int output = ItemDefines::OutputProfile;
        QTest::newRow("waiting file") << video << top << int(Oxm::Waiting) << false << false;
        QTest::newRow("waiting file, waiting counts") << video << top << int(Oxm::Waiting) << true << true;
        QTest::newRow("idle file") << video << top << int(Oxm::Idle) << true << false;
        QTest::newRow("transferring file") << video << top << int(Oxm::Transferring) << true << false;
        QTest::newRow("pending file") << video << top << int(Oxm::Pending) << false << true;
        QTest::newRow("paused file") << video << top << int(Oxm::Paused) << false << true;
        QTest::newRow("waiting joined video")
            << int(ItemDefines::JointVideo) << top << int(Oxm::Waiting) << false << true;
        QTest::newRow("waiting clip") << int(ItemDefines::Clip) << top << int(Oxm::Waiting) << false << true;
        // An output goes by the kind of its parent: waiting below a joined video it counts as
        // converting, waiting below a plain file it does not.
        QTest::newRow("waiting output of a joined video")
            << output << int(ItemDefines::JointVideo) << int(Oxm::Waiting) << false << true;
        QTest::newRow("waiting output of a file") << output << video << int(Oxm::Waiting) << false << false;
        QTest::newRow("working output of a file") << output << video << int(Oxm::Working) << false << true;
    }

    void convertingDependsOnTheKind()
    {
        QFETCH(int, kind);
        QFETCH(int, parentKind);
        QFETCH(int, status);
        QFETCH(bool, withWaiting);
        QFETCH(bool, converting);
        WatchedModel tree;
        OxmTaskItem *parent = parentKind < 0 ? nullptr : tree.add(ItemDefines::ITEM_TYPE(parentKind), "source");
        OxmTaskItem *task = tree.add(ItemDefines::ITEM_TYPE(kind), "task", parent);
        QVERIFY(task);
        // Makes sure that the model really created the kind asked for, since the row would
        // otherwise test the rule of a different kind.
        QCOMPARE(task->itemType(), ItemDefines::ITEM_TYPE(kind));
        task->setStatus(status, Oxm::StatusStatusRole);
        QCOMPARE(task->isConverting(withWaiting), converting);
        // Transferring has its own question and is kept out of isConverting, so a caller
        // interested in both has to ask both.
        QCOMPARE(task->isTransferingToDevice(), status == Oxm::Transferring);
        // The source itself is idle: what its subtree answers comes from the task.
        if (parent)
            QCOMPARE(parent->hasConvertingItem(withWaiting), converting);
    }

    // A task starts at -1, meaning that nothing was reported, and this call lifts it to 0. A value
    // already reported, such as 42.5, is left alone.
    void updateRunningStatusOnlyLiftsAnUnreportedProgress()
    {
        OxmTaskItem task(QString(), nullptr, nullptr);
        task.updateRunningStatus();
        QCOMPARE(task.status(Oxm::StatusProgressRole).toDouble(), 0.0);
        task.setStatus(42.5, Oxm::StatusProgressRole);
        task.updateRunningStatus();
        QCOMPARE(task.status(Oxm::StatusProgressRole).toDouble(), 42.5);
    }

    void theLastProgressLineOfAChunkCounts()
    {
        OxmTaskItem task(QString(), nullptr, nullptr);
        QSignalSpy text(&task, &OxmTaskItem::statusTextReady);
        QTest::qWait(420); // the clock starts with the item
        // QByteArrayLiteral takes the length from the literal, so the zero byte and the text after
        // it are part of the chunk; a plain C string would end at that byte. Of the two complete
        // lines the later one is announced, and the cut-off tail is not mistaken for a newer one.
        task.processStdoutTpLog(
            QByteArrayLiteral("size=1 time=12.50 bitrate=9k\rsize=2 time=13.00 bitrate=9k\r\0time=1 bitrate="));
        // One signal for the whole chunk, not one for each line in it.
        QCOMPARE(text.count(), 1);
        QCOMPARE(text.last().at(0).toString(), "size=2 time=13.00 bitrate=9k");
        // Too soon after the last line taken, and lines without progress, change nothing.
        task.processStdoutTpLog("size=3 time=14.00 bitrate=9k\n");
        task.processStdoutTpLog("no progress here\n");
        QCOMPARE(text.count(), 1);
        // Without a length the percentage is no number and is not stored.
        QCOMPARE(task.status(Oxm::StatusProgressRole).toDouble(), -1.0);
    }

    // The reasons have an order: the source is looked at first, then the target. The text handed
    // in is replaced by the source path when the source is missing, and stays untouched for a
    // device, so callers must read it together with the reason.
    void aTaskThatCannotBeginSaysWhy_data()
    {
        QTest::addColumn<bool>("sourceThere");
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("reason");
        QTest::addColumn<bool>("tipIsSource");
        // The missing source is told first; its output folder is not even tried.
        QTest::newRow("source missing") << false << "new-folder" << int(OxmTaskItem::SourceMissing) << true;
        QTest::newRow("device not connected")
            << true << "psp://player" << int(OxmTaskItem::DeviceNotConnected) << false;
    }

    void aTaskThatCannotBeginSaysWhy()
    {
        QFETCH(bool, sourceThere);
        QFETCH(QString, target);
        QFETCH(int, reason);
        QFETCH(bool, tipIsSource);
        const QString folder = Test::makeFolder();
        const QString source = folder + "/source.mp4";
        if (sourceThere)
            Test::writeFile(source, "video");
        // A target with a scheme is passed on as it stands. Anything else becomes a path inside
        // the new folder, so the check for a created folder looks in the right place.
        const QString targetUrl = target.contains("://") ? target : folder + u'/' + target;
        OxmTaskItem task(source, nullptr, nullptr);
        task.setItemType(ItemDefines::Video);
        task.setTargetUrl(targetUrl);
        int askedForDevice = 0;
        // The task asks by signal and reads the answer from the reference, so the receiver has to
        // run before the emitting call goes on. Sender and receiver live in the same thread here,
        // which makes the connection a direct one.
        connect(&task, &OxmTaskItem::isDeviceConnected, this, [&](const QString &url, bool &connected) {
            QCOMPARE(url, targetUrl);
            QVERIFY(connected); // true unless the host says otherwise
            connected = false;
            ++askedForDevice;
        });
        // Start values that the task would not give itself: -1 is none of the reasons, and the
        // text shows whether it was overwritten.
        int given = -1;
        QString tip = "as given";
        QVERIFY(!task.canBeginConvert(given, tip));
        QCOMPARE(given, reason);
        QCOMPARE(tip, tipIsSource ? source : QString("as given"));
        // The host is asked once about a device, and not at all when the missing source has
        // already settled the matter.
        QCOMPARE(askedForDevice, reason == OxmTaskItem::DeviceNotConnected ? 1 : 0);
        QVERIFY(!QFileInfo::exists(folder + "/new-folder"));
    }

    void removingAPictureSequence_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QStringList>("removed");
        QTest::addColumn<QStringList>("kept");
        QStringList pictures;
        // Makes pic_001.jpg to pic_040.jpg, padded to three digits as %03d writes them. Number 41
        // is left out, so number 42 must remain.
        for (int n = 1; n <= 40; ++n)
            pictures << QString("pic_%1.jpg").arg(n, 3, 10, QChar(u'0'));
        // A gap ends the removal.
        QTest::newRow("numbered pictures") << "jpg.format.xml"
                                           << "pic_%03d.jpg" << pictures << QStringList{"pic_042.jpg", "pic_%03d.jpg"};
        // A gif target names one file and not a series, so a numbered file beside it is not part
        // of the output.
        QTest::newRow("one gif") << "gif.format.xml"
                                 << "pic.gif" << QStringList{"pic.gif"} << QStringList{"pic_001.gif"};
    }

    void removingAPictureSequence()
    {
        QFETCH(QString, profile);
        QFETCH(QString, target);
        QFETCH(QStringList, removed);
        QFETCH(QStringList, kept);
        const QString folder = Test::makeFolder();
        for (const QString &name : removed + kept)
            Test::writeFile(folder + u'/' + name, "x");
        OxmTaskItem task(QString(), nullptr, nullptr);
        // The profile's URL tells whether the output is a series of pictures or one file, so it
        // has to be set before the removal.
        task.itemData()->profile().setUrl(profile);
        task.itemData()->setTargetPath(folder + u'/' + target);
        task.removeOutputFile();
        // The file name is given as the failure message, since a bare failure inside a loop would
        // not tell which file was wrong.
        for (const QString &name : removed)
            QVERIFY2(!QFileInfo::exists(folder + u'/' + name), qPrintable(name));
        for (const QString &name : kept)
            QVERIFY2(QFileInfo::exists(folder + u'/' + name), qPrintable(name));
    }

    // A picture name without a number is the same for every number; when it cannot be deleted the walk must end.
    void removingAnUndeletableUnnumberedPictureEnds()
    {
        const QString folder = Test::makeFolder();
        const QString target = folder + "/still.jpg";
        Test::writeFile(target + "/inside", "x"); // a folder by that name: no file removal takes it
        OxmTaskItem task(QString(), nullptr, nullptr);
        task.itemData()->profile().setUrl("jpg.format.xml");
        task.itemData()->setTargetPath(target);
        // The main point is that this call returns. With the same name for every number, a walk
        // that ends only at a missing file would never end, as the folder stays there.
        task.removeOutputFile();
        QVERIFY(QFileInfo(target).isDir());
    }

    // The suffix of the output decides which files beside it belong to it: dpg takes an mp2 and a
    // yuv file, swf takes an html file. Companions of one suffix are left alone for another.
    void removingAnOutputTakesItsCompanions_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<QStringList>("companions");
        QTest::addColumn<QStringList>("untouched");
        QTest::newRow("dpg") << "movie.dpg" << QStringList{"movie.mp2", "movie.yuv"} << QStringList{"movie.html"};
        QTest::newRow("swf") << "movie.swf" << QStringList{"movie.html"} << QStringList{"movie.mp2"};
        QTest::newRow("other") << "movie.mp4" << QStringList{} << QStringList{"movie.html", "movie.yuv"};
        // The comparison is sensitive to case: movie.DPG itself is removed, but the mp2 file
        // beside it is not taken for its companion.
        QTest::newRow("suffix with case") << "movie.DPG" << QStringList{} << QStringList{"movie.mp2"};
    }

    void removingAnOutputTakesItsCompanions()
    {
        QFETCH(QString, output);
        QFETCH(QStringList, companions);
        QFETCH(QStringList, untouched);
        const QString folder = Test::makeFolder();
        for (const QString &name : companions + untouched + QStringList{output})
            Test::writeFile(folder + u'/' + name, "x");
        OxmTaskItem task(QString(), nullptr, nullptr);
        // No profile URL is set here, so the removal goes by the path alone.
        task.itemData()->setTargetPath(folder + u'/' + output);
        task.removeOutputFile();
        QVERIFY(!QFileInfo::exists(folder + u'/' + output));
        for (const QString &name : companions)
            QVERIFY2(!QFileInfo::exists(folder + u'/' + name), qPrintable(name));
        for (const QString &name : untouched)
            QVERIFY2(QFileInfo::exists(folder + u'/' + name), qPrintable(name));
    }
};

OXM_TEST_MAIN(TestTaskProgress)
#include "tst_taskprogress.moc"
