/*
 * Checks the questions the edit controller answers about tasks: the current one, column values,
 * bitrates, a shared output folder, the media kind, counts and whether the bit calculator applies.
 * Some queries read the view's selection, so list.select has to come first; others take the tasks
 * as an argument and need no selection. Results often come back through reference parameters,
 * which the tests fill with marker values beforehand to see whether a call wrote to them.
 */
#include "controllers/editrules.h"
#include "editlist.h"
#include "items/oxtaskcolumn.h"
#include "profiles/oxmprofiledata.h"
#include "profiles/profilekeys.h"

class TestSelectionQueries : public QObject
{
    Q_OBJECT

private slots:
    // Text without a leading number gives 0, so a caller cannot tell "auto" or an empty text from
    // a bitrate of zero.
    void bitrateNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("number");
        QTest::newRow("kilobits") << "1500k" << 1500;
        QTest::newRow("unit only") << "k" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("no number") << "auto" << 0;
    }
    void bitrateNumbers()
    {
        QFETCH(QString, text);
        QFETCH(int, number);
        QCOMPARE(EditRules::bitrateNumber(text), number);
    }

    // Supplies the shown column that the test fetches, one row for each way of showing the list.
    void selectionQueriesReadTheSelectedRows_data() { addShownRows(); }
    void selectionQueriesReadTheSelectedRows()
    {
        QFETCH(Shown, shown);
        EditList list(shown);
        // With nothing in the list, the current task is the root item, not null.
        QCOMPARE(list.edit->currentTaskItem(), list.tree.model.rootItem());
        OxmTaskItem *a = list.add(QStringLiteral("a"));
        OxmTaskItem *b = list.add(QStringLiteral("b"));
        OxmTaskItem *c = list.add(QStringLiteral("c"));
        // Descending names ask for c, b, a, while the selection is made as c, a, b. The values
        // must follow the selection, not the sorting or the order of adding.
        list.sortBy(ColumnKey::Name, Qt::DescendingOrder);
        list.select({c, a, b});
        QCOMPARE(list.edit->currentTaskItem(), c);
        QCOMPARE(list.edit->selectedValues(ColumnKey::Name), (QStringList{"c", "a", "b"}));
        // An unknown key still yields one empty string per selected row, so the result keeps the
        // length of the selection.
        QCOMPARE(list.edit->selectedValues(QStringLiteral("no_such_key")), (QStringList{"", "", ""}));

        qint64 duration = -1;
        int video = -1;
        int audio = -1;
        // Three selected rows have no single bitrate: the call returns false and leaves video at
        // its marker.
        QVERIFY(!list.edit->bitratePropsOfSelectedItem(duration, video, audio));
        QCOMPARE(video, -1);
        // One row left selected after a Ctrl-click on the current one: the selected row is read.
        b->itemData()->profile().setParam(Param::VideoBitrate, u"1500k"_qs);
        b->itemData()->profile().setParam(Param::AudioBitrate, u"128k"_qs);
        list.select({c, b});
        // Deselecting c does not move the current index, so c stays current while b is the only
        // selected row. The bitrates 1500 and 128 can then come only from b.
        list.view.selectionModel()->select(list.shownIndex(c),
                                           QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
        QCOMPARE(list.edit->currentTaskItem(), c);
        QVERIFY(list.edit->bitratePropsOfSelectedItem(duration, video, audio));
        QCOMPARE(video, 1500);
        QCOMPARE(audio, 128);
        QCOMPARE(duration, b->duration());
    }

    void sharedOutputFolder()
    {
        EditList list;
        OxmTaskItem *a = list.add(QStringLiteral("a"));
        OxmTaskItem *b = list.add(QStringLiteral("b"));
        OxmTaskItem *disc = list.add(QStringLiteral("disc"), nullptr, ItemDefines::DvdImage);
        a->setTargetUrl(QStringLiteral("/out/films"));
        b->setTargetUrl(QStringLiteral("/out/films"));
        disc->setTargetUrl(QStringLiteral("/elsewhere"));
        // The null entry and the disc are passed over, so /elsewhere does not spoil the match
        // between a and b.
        QCOMPARE(list.edit->destUrlOfSelections({a, nullptr, disc, b}, QStringLiteral("/given")), u"/out/films"_qs);
        // The folders now differ only in case, which counts as different and gives an empty
        // string, not the fallback argument.
        b->setTargetUrl(QStringLiteral("/out/Films"));
        QCOMPARE(list.edit->destUrlOfSelections({a, b}, QStringLiteral("/given")), QString());
        // For an empty list the model's own folder comes first; the argument is used only once
        // that is empty, as the next step shows.
        QCOMPARE(list.edit->destUrlOfSelections({}, QStringLiteral("/given")), list.tree.model.targetUrl());
        list.tree.model.setTargetUrl(QString());
        QCOMPARE(list.edit->destUrlOfSelections({}, QStringLiteral("/given")), u"/given"_qs);
        QVERIFY(isSameDestUrl(u"/a"_qs, u"/a"_qs));
        QVERIFY(!isSameDestUrl(u"/a"_qs, u"/A"_qs));
    }

    void oneConvertableTaskAndItsMedia()
    {
        EditList list;
        OxmTaskItem *disc = list.add(QStringLiteral("disc"), nullptr, ItemDefines::DvdImage);
        OxmTaskItem *pictures = list.add(QStringLiteral("pictures"), nullptr, ItemDefines::JointPictures);
        list.add(QStringLiteral("p1"), pictures, ItemDefines::Picture);
        list.add(QStringLiteral("p2"), pictures, ItemDefines::Picture);
        OxmTaskItem *song = list.add(QStringLiteral("song"), nullptr, ItemDefines::Audio);
        QString url = u"untouched"_qs;
        QString group = url;
        QString media = url;
        // A disc is not counted as convertable itself, yet a list with only a disc is accepted and
        // media is left as it was.
        QVERIFY(list.edit->isOnlyOneConvertable({disc}, url, group, media));
        QCOMPARE(media, u"untouched"_qs);
        // The joint pictures count as one task, however many pictures lie below them, and the disc
        // beside them is ignored.
        QVERIFY(list.edit->isOnlyOneConvertable({disc, pictures}, url, group, media));
        QCOMPARE(media, u"picture"_qs);
        QCOMPARE(url, pictures->itemData()->profile().url());
        // Two convertable tasks are refused, but media has been overwritten all the same, so these
        // values mean something only after a true result.
        QVERIFY(!list.edit->isOnlyOneConvertable({pictures, song}, url, group, media));
        QCOMPARE(media, u"audio"_qs);
    }

    void countsAndTheBitCalculator()
    {
        EditList list;
        // The markers show that itemCountOf writes zeros for an empty list instead of leaving its
        // arguments alone.
        int convertable = -1;
        int checked = -1;
        list.edit->itemCountOf(convertable, checked);
        QCOMPARE(convertable, 0);
        QVERIFY(!list.edit->hasConvertableItem());
        OxmTaskItem *disc = list.add(QStringLiteral("disc"), nullptr, ItemDefines::DvdImage);
        list.add(QStringLiteral("t1"), disc, ItemDefines::Title);
        list.add(QStringLiteral("t2"), disc, ItemDefines::Title)->setCheckState(Qt::Unchecked);
        // The disc itself is not counted: its two titles make 2 convertable, and the unchecked t2
        // leaves 1 checked.
        list.edit->itemCountOf(convertable, checked);
        QCOMPARE(convertable, 2);
        QCOMPARE(checked, 1);
        QVERIFY(list.edit->hasConvertableItem());

        OxmTaskItem *video = list.add(QStringLiteral("video"));
        QVERIFY(!list.edit->bitCalculatorEnable({video, disc->child(0)}));
        QVERIFY(!list.edit->bitCalculatorEnable({disc}));
        // Taken while the video is still idle, because the waiting status set next turns the
        // answer to false.
        const bool idleAnswer = list.edit->bitCalculatorEnable({video});
        video->setStatus(int(Oxm::Waiting), Oxm::StatusStatusRole);
        QVERIFY(!list.edit->bitCalculatorEnable({video}));
        // Checked in one direction only: if the profile shows the bit calculator, the idle video
        // must have it enabled. The available profiles decide which case applies, so a plain true
        // cannot be expected.
        QVERIFY(idleAnswer
                || !OxProfileManager::instance(nullptr, false)->isBitCalcVisible(video->itemData()->profile().url()));
    }
};

OXM_TEST_MAIN(TestSelectionQueries)
#include "tst_selectionqueries.moc"
