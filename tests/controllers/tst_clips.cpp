/*
 * Cuts source tasks into clips and checks the roots and segments that come out. A case gets its
 * records from threePieces() or ClipEdit::records(), and createClip() turns them into a root with
 * one segment for each record. To edit a clip, ClipEdit::fromClip() reads the root back into
 * pieces, the case changes them, and setClip() applies the new records to the same root. The root
 * keeps a link to its source, which ClipEdit::clippedTask() follows and which has to fail once the
 * source is removed.
 */
#include "commandline/printonly.h"
#include "controllers/editrecords.h"
#include "editsources.h"
#include "items/oxtaskcolumn.h"

using namespace ItemDefines;
using namespace EditSources;

namespace {

int statusOf(const OxmTaskItem *item)
{
    return item->status(Oxm::StatusStatusRole).toInt();
}

// The mode is read from a flag on the root, as the tree shape does not tell it: a merged clip has
// one segment for each piece just like a separate one.
bool merged(const OxmTaskItem *root)
{
    return root->typeMark().testFlag(OxmTaskItem::ClipsMerged);
}

} // namespace

// The mode decides which item stands for an output. In a merged clip it is the root that has the
// output template and is left unchecked during a conversion; in a separate clip it is each
// segment. Cases with a merge column check both sides of this split.
class TestClips : public QObject
{
    Q_OBJECT

private slots:
    void createClipAddsARootOfSegmentsAndSelectsIt_data()
    {
        // Sorting is combined with the proxy only; the rows shown directly stay unsorted.
        QTest::addColumn<Shown>("shown");
        QTest::addColumn<bool>("sorted");
        QTest::addColumn<bool>("merge");
        QTest::newRow("merged, through the proxy") << Shown::ThroughProxy << false << true;
        QTest::newRow("separate, through the proxy") << Shown::ThroughProxy << false << false;
        QTest::newRow("merged, after a header sort") << Shown::ThroughProxy << true << true;
        QTest::newRow("separate, after a header sort") << Shown::ThroughProxy << true << false;
        QTest::newRow("merged, directly") << Shown::Directly << false << true;
        QTest::newRow("separate, directly") << Shown::Directly << false << false;
    }
    void createClipAddsARootOfSegmentsAndSelectsIt()
    {
        QFETCH(Shown, shown);
        QFETCH(bool, sorted);
        QFETCH(bool, merge);
        EditList list(shown);
        list.add(QStringLiteral("b"));
        OxmTaskItem *source = addVideo(list, QStringLiteral("a"));
        // Set to a value other than 0 so that the reset by createClip(), checked further down, can
        // be seen.
        source->itemData()->setPropValue(Key::ChapterCount, 4);
        list.add(QStringLiteral("c"));
        if (sorted)
            list.sortBy(ColumnKey::Name, Qt::DescendingOrder);

        auto records = threePieces(*source, merge);
        OxmTaskItem *root = list.edit->createClip(records, source, merge, 1);
        // The root goes after b, a and c in the model, so it is row 3 even when the proxy shows
        // the names in descending order.
        QCOMPARE(root, list.top(3));
        QCOMPARE(root->itemType(), Clip);
        QCOMPARE(merged(root), merge);
        QCOMPARE(root->templateUrl().isEmpty(), !merge);
        QCOMPARE(root->childCount(), 3);
        for (int row = 0; row < 3; ++row) {
            const OxmTaskItem *segment = root->child(row);
            QCOMPARE(segment->itemType(), Segment);
            // A segment has two kinds: its item type is Segment, while the clip type keeps the
            // kind of the task it was cut from.
            QCOMPARE(segment->itemCipType(), Video);
            QCOMPARE(segment->templateUrl().isEmpty(), merge);
        }
        // Only the merged root is expected to be ready to convert by itself, idle and with its
        // information read.
        if (merge) {
            QCOMPARE(statusOf(root), int(Oxm::Idle));
            QCOMPARE(root->status(Oxm::StatusResultRole).toInt(), int(Oxm::InfoRead));
        }
        QCOMPARE(list.selectedTasks(), QList<const OxmTaskItem *>{root});
        QCOMPARE(list.tree.model.getItem(list.view.currentIndex()), root);
        QCOMPARE(ClipEdit::clippedTask(*root, *list.edit), source);
        QCOMPARE(root->itemData()->propValue(Prop::ClipIndex).toInt(), 1);
        QVERIFY(root->itemData()->propValue(Prop::AutoJointAudio).toBool());
        QCOMPARE(source->itemData()->propValue(Key::ChapterCount).toInt(), 0);
        QCOMPARE(list.tree.model.rowCount(), 4);

        // Sorting is back as the host left it, and a later change of the row does not move it.
        if (list.throughProxy()) {
            QVERIFY(!list.proxy.skipSort());
            const int shownRow = list.shownIndex(root).row();
            list.tree.model.updateColumn(ColumnKey::Name, list.tree.model.indexOf(root));
            QCOMPARE(list.shownIndex(root).row(), shownRow);
        }
    }

    void createClipWhileAConversionRunsLeavesTheNewOutputsUnchecked_data()
    {
        QTest::addColumn<bool>("merge");
        QTest::newRow("merged: the root") << true;
        QTest::newRow("separate: each segment") << false;
    }
    void createClipWhileAConversionRunsLeavesTheNewOutputsUnchecked()
    {
        QFETCH(bool, merge);
        EditList list;
        OxmTaskItem *source = addVideo(list, QStringLiteral("a"));
        // The conversion has to run before the clip is made, since the case is about outputs that
        // arrive during a session.
        startConversion(list);
        auto records = threePieces(*source, merge);
        OxmTaskItem *root = list.edit->createClip(records, source, merge, 1);
        // Both sides are compared with the mode, so the item that is not an output must not be
        // Unchecked either: the segments of a merged clip, or the root of a separate one.
        QCOMPARE(root->checkState() == Qt::Unchecked, merge);
        for (int row = 0; row < root->childCount(); ++row)
            QCOMPARE(root->child(row)->checkState() == Qt::Unchecked, !merge);
    }

    void clipsOfDiscTitlesAndChaptersTakeTheirNames_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("fullName");
        QTest::addColumn<QString>("rootName");
        QTest::addColumn<QString>("sourceStart");
        QTest::newRow("title with its full name") << int(Title) << "Disc - Title 2"
                                                  << "Disc - Title 2"
                                                  << "";
        // With an empty full name the root falls back to the task's own name, which is "Title 2"
        // in every row.
        QTest::newRow("title never named in full") << int(Title) << ""
                                                   << "Title 2"
                                                   << "";
        // The task is still named "Title 2" here, so the expected root name can only come from
        // OriginalFullName. A chapter also hands its start to the segments as SourceStart; the
        // titles have the same start set and must leave it empty.
        QTest::newRow("chapter") << int(Chapter) << "Disc - Chapter 3"
                                 << "Disc - Chapter 3"
                                 << "00:01:00.000";
    }
    void clipsOfDiscTitlesAndChaptersTakeTheirNames()
    {
        QFETCH(int, kind);
        QFETCH(QString, fullName);
        QFETCH(QString, rootName);
        QFETCH(QString, sourceStart);
        EditList list;
        OxmTaskItem *task = addMedia(list, QStringLiteral("Title 2"), ITEM_TYPE(kind), 120'000);
        task->itemData()->setPropValue(Prop::OriginalFullName, fullName);
        task->itemData()->setPropValue(Prop::Start, QStringLiteral("00:01:00.000"));
        auto records = threePieces(*task, false);
        OxmTaskItem *root = list.edit->createClip(records, task, false, 1);
        QCOMPARE(root->itemData()->name(), rootName);
        for (int row = 0; row < root->childCount(); ++row)
            QCOMPARE(root->child(row)->itemData()->propValue(Prop::SourceStart).toString(), sourceStart);
    }

    void aClipIndexFromTwoOnNumbersTheShownName()
    {
        EditList list;
        OxmTaskItem *source = addVideo(list, QStringLiteral("film"));
        // The number comes from the index passed in, not from the clips already in the list: in
        // the second round one clip of film exists, yet index 1 still shows plain "film". The
        // first entry spells out std::pair to fix the element type for the other two.
        for (const auto &[index, shownName] : {std::pair{0, "film"}, {1, "film"}, {2, "film (2)"}}) {
            auto records = threePieces(*source, true);
            OxmTaskItem *root = list.edit->createClip(records, source, true, index);
            QCOMPARE(root->clipName(), QString::fromLatin1(shownName));
        }
    }

    void aMergedClipOfAVideoKeepsItsSound()
    {
        EditList list;
        OxmTaskItem *source = addVideo(list, QStringLiteral("film"));
        auto records = threePieces(*source, true);
        OxmTaskItem *root = list.edit->createClip(records, source, true, 1);
        const QString line = PrintOnly::printedLine(root, Test::makeFolder() + QStringLiteral("/clip.mp4"));
        QVERIFY2(line.contains(QStringLiteral("-vcodec")), qPrintable(line));
        // The option -an turns the sound off in ffmpeg. It is searched with its surrounding spaces
        // or quotes, because a bare "-an" would also match a longer option such as
        // -analyzeduration.
        QVERIFY2(!line.contains(QStringLiteral(" -an ")) && !line.contains(QStringLiteral("\"-an\"")),
                 qPrintable(line));
    }

    void setClipRefusesWhileAPartConvertsUnlessAskedToStop_data()
    {
        // answer is the expected return value of setClip(), and it also decides the segment count
        // and the status checked afterwards.
        QTest::addColumn<bool>("merge");
        QTest::addColumn<bool>("stop");
        QTest::addColumn<bool>("answer");
        QTest::newRow("waiting merged root, not stopped") << true << false << false;
        QTest::newRow("waiting merged root, stopped") << true << true << true;
        QTest::newRow("waiting segment, not stopped") << false << false << false;
        QTest::newRow("waiting segment, stopped") << false << true << true;
    }
    void setClipRefusesWhileAPartConvertsUnlessAskedToStop()
    {
        QFETCH(bool, merge);
        QFETCH(bool, stop);
        QFETCH(bool, answer);
        EditList list;
        OxmTaskItem *source = addVideo(list, QStringLiteral("film"));
        auto records = threePieces(*source, merge);
        OxmTaskItem *root = list.edit->createClip(records, source, merge, 1);
        // The waiting item is the one that stands for an output: the root when merged, otherwise
        // the middle segment, which is not the one dropped below.
        OxmTaskItem *waiting = merge ? root : root->child(1);
        waiting->setStatus(int(Oxm::Waiting), Oxm::StatusStatusRole);
        // Set only now because createClip() has already reset the count to 0. The check after
        // setClip() expects 0 in every row, so the source's chapters are dropped even when the new
        // clip is refused.
        source->itemData()->setPropValue(Key::ChapterCount, 4);

        ClipEdit edit = ClipEdit::fromClip(*root);
        edit.pieces.removeLast();
        auto fewer = edit.records(*source);
        QCOMPARE(list.edit->setClip(fewer, source, root, merge, stop), answer);
        QCOMPARE(source->itemData()->propValue(Key::ChapterCount).toInt(), 0);
        // Three pieces less the last one give two segments when the edit is accepted; a refusal
        // leaves all three.
        QCOMPARE(root->childCount(), answer ? 2 : 3);
        // setClip() may have replaced the waiting segment, so its status is read only if the model
        // still contains that item.
        if (list.tree.model.contains(waiting))
            QCOMPARE(statusOf(waiting), answer ? int(Oxm::Idle) : int(Oxm::Waiting));
    }

    void setClipKeepsTheClippedTasksKindAndSwitchesMode()
    {
        EditList list;
        OxmTaskItem *song = addAudio(list, QStringLiteral("song"));
        auto records = threePieces(*song, false);
        OxmTaskItem *root = list.edit->createClip(records, song, false, 1);

        ClipEdit edit = ClipEdit::fromClip(*root);
        // The third value is the piece's id; 0 stands for a new piece that has no segment yet.
        edit.pieces.append({7'000, 8'000, 0});
        edit.merge = true;
        auto more = edit.records(*song);
        // Passing false for stop is enough here, as no part of the clip is converting.
        QVERIFY(list.edit->setClip(more, song, root, true, false));
        QVERIFY(merged(root));
        QVERIFY(!root->templateUrl().isEmpty());
        // The last child is the segment that setClip() made for the new piece. It has to take its
        // audio kind from the song, since no earlier segment stood for it.
        const OxmTaskItem *added = root->child(root->childCount() - 1);
        QCOMPARE(added->itemCipType(), Audio);
        QVERIFY(added->isAudioNode());
        QVERIFY(added->itemData()->propValue(Prop::IsAudioSegment).toBool());
    }

    // The memory of a removed task goes to the next one made, so a source that is found by its address comes back
    // as whatever took its place: another file, or a segment of the clip itself, which the re-clip then deletes and
    // reads. These run without a sanitizer, whose quarantine of freed memory would hide the reuse.
    void aRemovedSourceStaysGoneWhateverTakesItsPlace_data()
    {
        QTest::addColumn<bool>("cloneTheClip");
        QTest::newRow("a file imported after the removal") << false;
        QTest::newRow("a clone of the clip, cut again") << true;
    }
    void aRemovedSourceStaysGoneWhateverTakesItsPlace()
    {
        QFETCH(bool, cloneTheClip);
        EditList list;
        OxmTaskItem *source = addVideo(list, QStringLiteral("x"));
        // Only the clone row has a second video. It is removed together with the source, so in
        // both rows the clip is the one task left.
        OxmTaskItem *other = cloneTheClip ? addVideo(list, QStringLiteral("w")) : nullptr;
        auto records = threePieces(*source, false);
        OxmTaskItem *root = list.edit->createClip(records, source, false, 1);
        QCOMPARE(ClipEdit::clippedTask(*root, *list.edit), source);

        list.select(other ? QList<OxmTaskItem *>{source, other} : QList<OxmTaskItem *>{source});
        list.edit->removeSelected();
        QCOMPARE(list.tree.model.rowCount(), 1);
        if (cloneTheClip) {
            list.select({root});
            list.edit->clone();
            // From here on root is the cloned clip, whose segments were made after the source's
            // memory was freed. The checks at the end therefore apply to the clone.
            root = list.top(1);
            QCOMPARE(root->itemType(), Clip);
            QCOMPARE(root->childCount(), 3);
        } else {
            // A few, so that one is likely to be made where the source was.
            for (int file = 0; file < 4; ++file) {
                OxmTaskItem *imported = addVideo(list, QStringLiteral("y%1").arg(file));
                QVERIFY(!ClipEdit::isClipOf(*root, *imported));
                QCOMPARE(ClipEdit::clippedTask(*root, *list.edit), nullptr);
            }
        }

        // The host's re-clip: no source, so nothing is cut and the clip stays as it was.
        OxmTaskItem *found = ClipEdit::clippedTask(*root, *list.edit);
        // Reached only if a source was wrongly found. The comparison with nullptr comes after this
        // block because a failing QCOMPARE returns from the test at once, and the cut would then
        // not be run.
        if (found) {
            ClipEdit edit = ClipEdit::fromClip(*root);
            edit.pieces.removeFirst();
            auto fewer = edit.records(*found);
            list.edit->setClip(fewer, found, root, false, false);
        }
        QCOMPARE(found, nullptr);
        QCOMPARE(root->childCount(), 3);
        QVERIFY(list.tree.consistent());
    }

    void setClipOfAStaleRootChangesNothing()
    {
        EditList list;
        OxmTaskItem *source = addVideo(list, QStringLiteral("film"));
        auto records = threePieces(*source, true);
        OxmTaskItem *root = list.edit->createClip(records, source, true, 1);
        // The film is row 0 and the clip row 1, so this removes the root and leaves its pointer
        // stale.
        QVERIFY(list.tree.model.removeRows(1, 1));
        // stop is true, so a running conversion cannot be the reason for the refusal; it has to
        // come from the root no longer being in the model.
        QVERIFY(!list.edit->setClip(records, source, root, true, true));
        QCOMPARE(list.tree.model.rowCount(), 1);
    }

    void clipIsConvertingLooksTheHandleUpFirst()
    {
        EditList list;
        OxmTaskItem *source = addVideo(list, QStringLiteral("film"));
        auto records = threePieces(*source, false);
        OxmTaskItem *root = list.edit->createClip(records, source, false, 1);
        // A handle is the item's address as a plain number, so it can outlive the item and says
        // nothing about whether the item still exists.
        const auto handle = [](const OxmTaskItem *item) { return qulonglong(quintptr(item)); };

        QVERIFY(!list.edit->clipIsConverting(0));
        // A task in the list that is not a clip answers false, just like the zero handle.
        QVERIFY(!list.edit->clipIsConverting(handle(source)));
        QVERIFY(!list.edit->clipIsConverting(handle(root)));
        // Only the last of the three segments waits, so the answer is right only if the search
        // goes through all of them.
        root->child(2)->setStatus(int(Oxm::Waiting), Oxm::StatusStatusRole);
        QVERIFY(list.edit->clipIsConverting(handle(root)));

        // Removed, the root's address is a dangling handle, which must not be followed.
        const qulonglong stale = handle(root);
        QVERIFY(list.tree.model.removeRows(1, 1));
        QVERIFY(!list.edit->clipIsConverting(stale));
    }

    void selectedItemsCanClipOneTaskWithoutThreeD()
    {
        EditList list;
        OxmTaskItem *film = addVideo(list, QStringLiteral("film"));
        OxmTaskItem *other = addVideo(list, QStringLiteral("other"));
        QVERIFY(list.edit->selectedItemsCanClip({film}));
        QVERIFY(!list.edit->selectedItemsCanClip({}));
        QVERIFY(!list.edit->selectedItemsCanClip({nullptr}));
        QVERIFY(!list.edit->selectedItemsCanClip({film, other}));
        // The same film was accepted alone above, so the 3D flag is the only thing that changes
        // the answer.
        film->itemData()->setPropValue(Prop::Effect3DFlag, true);
        QVERIFY(!list.edit->selectedItemsCanClip({film}));
    }

    void recordsNumberPiecesAndRoundTripThroughTheModel()
    {
        EditList list;
        OxmTaskItem *source = addVideo(list, QStringLiteral("film"));
        // A piece is start, end and id, with the times in milliseconds. Both ids are 0, so
        // records() has to give out two new ones that differ from each other and from 0.
        const ClipEdit first{{{500, 1'500, 0}, {2'000, 4'250, 0}}, false};
        auto records = first.records(*source);
        QCOMPARE(records.size(), 2);
        QSet<qint64> ids;
        for (int i = 0; i < records.size(); ++i) {
            // Segment numbers count from 1, in the order of the pieces.
            QCOMPARE(records[i].value(Prop::SegmentIndex).toInt(), i + 1);
            QVERIFY(records[i].value(Prop::IsMs).toBool());
            ids.insert(records[i].value(Prop::ClipId).toLongLong());
        }
        QCOMPARE(ids.size(), 2);
        QVERIFY(!ids.contains(0));

        OxmTaskItem *root = list.edit->createClip(records, source, false, 1);
        const ClipEdit back = ClipEdit::fromClip(*root);
        QCOMPARE(back.merge, false);
        QCOMPARE(back.pieces.size(), 2);
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(back.pieces[i].startMs, first.pieces[i].startMs);
            QCOMPARE(back.pieces[i].endMs, first.pieces[i].endMs);
            QCOMPARE(back.pieces[i].id, records[i].value(Prop::ClipId).toLongLong());
        }
        // The second piece runs from 2000 to 4250, which makes 2250 ms.
        QCOMPARE(root->child(1)->duration(), 2'250);

        // A piece dropped and a new one added: the new one never takes the dropped one's id.
        ClipEdit again = back;
        // The id is remembered before the piece is gone. The first piece must keep its id, as that
        // ties it to its existing segment, while the added one needs an id other than the dropped
        // one.
        const qint64 dropped = again.pieces.takeLast().id;
        again.pieces.append({6'000, 7'000, 0});
        auto next = again.records(*source);
        QCOMPARE(next[0].value(Prop::ClipId).toLongLong(), back.pieces[0].id);
        QVERIFY(next[1].value(Prop::ClipId).toLongLong() != dropped);
        QVERIFY(list.edit->setClip(next, source, root, false, false));
        QCOMPARE(ClipEdit::fromClip(*root).pieces[1].startMs, 6'000);
    }

    void aPieceSplitInTheEditorBecomesTwoSegments()
    {
        EditList list;
        OxmTaskItem *source = addVideo(list, QStringLiteral("film"));
        const ClipEdit first{{{0, 4'000, 0}, {6'000, 8'000, 0}}, false};
        auto records = first.records(*source);
        OxmTaskItem *root = list.edit->createClip(records, source, false, 1);

        // The editor cuts the first piece in two; both halves still name its segment.
        ClipEdit split = ClipEdit::fromClip(*root);
        const ClipPiece whole = split.pieces.takeFirst();
        // With the whole piece at 0 to 4000, the halves become 2500 to 4000 and 0 to 2000, leaving
        // out the 500 ms between them. The later half is prepended first so that the list ends up
        // in time order.
        split.pieces.prepend({whole.startMs + 2'500, whole.endMs, whole.id});
        split.pieces.prepend({whole.startMs, whole.startMs + 2'000, whole.id});
        // Two pieces now claim one id. The records must tell them apart again, which the three
        // distinct ids at the end confirm.
        auto halves = split.records(*source);
        QVERIFY(list.edit->setClip(halves, source, root, false, false));

        QCOMPARE(root->childCount(), 3);
        const ClipEdit back = ClipEdit::fromClip(*root);
        QList<qint64> starts;
        QSet<qint64> ids;
        for (const ClipPiece &piece : back.pieces) {
            starts.append(piece.startMs);
            ids.insert(piece.id);
        }
        QCOMPARE(starts, (QList<qint64>{0, 2'500, 6'000}));
        QCOMPARE(ids.size(), 3);
    }
};

OXM_TEST_MAIN(TestClips)
#include "tst_clips.moc"
