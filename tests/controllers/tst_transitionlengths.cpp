/*
 * Checks how transition lengths are fitted to the durations of joined pictures, first as plain
 * arithmetic in fittedTransitionLength, then through adjustTtransition on whole trees. Member
 * values go through joinedRoot and setMember into the items' property data, the adjustment
 * rewrites that data, and lengthOf and rememberedOf read it back. Within one test the order
 * counts, since a second adjustment starts from the lengths the first one left.
 */
#include "controllers/editrules.h"
#include "editlist.h"
#include "itemdata/propkeys.h"
#include "items/oxtaskcolumn.h"

#include <QSignalSpy>

namespace {

struct Member
{
    const char *name;
    qint64 durationMs;
    bool transition = true;
    qint64 lengthMs = 1500;
    // Zero stands for nothing remembered yet. The first adjustment of an enabled picture records
    // its current length here, so a default member goes from 0 to 1500 even when its length is cut
    // to 1000.
    qint64 rememberedMs = 0;
};

// Each unit is divided out and then reduced modulo the next larger one, so 3'661'001 gives
// 01:01:01.001. Hours have no modulo and may grow past two digits.
QString clock(qint64 ms)
{
    return QStringLiteral("%1:%2:%3.%4")
        .arg(ms / 3'600'000, 2, 10, QLatin1Char('0'))
        .arg(ms / 60'000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms % 1000, 3, 10, QLatin1Char('0'));
}

qint64 lengthOf(const OxmTaskItem *member)
{
    return member->itemData()->propValue(Prop::TransLength).toLongLong();
}
qint64 rememberedOf(const OxmTaskItem *member)
{
    return member->itemData()->propValue(Prop::TransLengthByUser).toLongLong();
}

} // namespace

class TestTransitions : public QObject
{
    Q_OBJECT

    // A joined root of the kind with the members given; a transition is a fade, on or off.
    static OxmTaskItem *joinedRoot(EditList &list, ItemDefines::ITEM_TYPE kind, const QList<Member> &members)
    {
        OxmTaskItem *root = list.add(QStringLiteral("joined"), nullptr, kind);
        // Any kind but JointPictures gets video components. The tests address members by child
        // index, so they depend on the order of the list.
        const ItemDefines::ITEM_TYPE memberKind =
            kind == ItemDefines::JointPictures ? ItemDefines::Picture : ItemDefines::VideoComponent;
        for (const Member &member : members) {
            OxmTaskItem *item = list.add(QString::fromLatin1(member.name), root, memberKind);
            setMember(item, member);
        }
        return root;
    }
    static void setMember(OxmTaskItem *item, const Member &member)
    {
        OxmTaskItemData *data = item->itemData();
        data->setPropValue(Prop::Duration, clock(member.durationMs));
        data->setPropValue(Prop::TransPattern, QStringLiteral("fade"));
        data->setPropValue(Prop::TransEnable, member.transition ? 2 : 0);
        data->setPropValue(Prop::TransLength, member.lengthMs);
        data->setPropValue(Prop::TransLengthByUser, member.rememberedMs);
    }

private slots:
    void fitsTheLengthToAThirdOfTheShorterPicture_data()
    {
        QTest::addColumn<qint64>("shorter");
        QTest::addColumn<qint64>("length");
        QTest::addColumn<qint64>("remembered");
        QTest::addColumn<qint64>("fitted");
        // The literals carry LL because a value must have exactly its column's type, and qint64 is
        // long long. Three times 1500 exceeds 3000, which leaves 3000 / 3.
        QTest::newRow("too long: a third") << 3000LL << 1500LL << 1500LL << 1000LL;
        QTest::newRow("room for the remembered length") << 5000LL << 1000LL << 1500LL << 1500LL;
        QTest::newRow("exactly three times the remembered") << 4500LL << 1000LL << 1500LL << 1500LL;
        // The remembered 2000 would need 6000 ms, but the current 1000 needs only 3000. So the
        // length stays, and is not raised to the 1666 that a third would allow.
        QTest::newRow("shortened stays until there is room") << 5000LL << 1000LL << 2000LL << 1000LL;
        QTest::newRow("one short of three times plus two") << 3001LL << 1500LL << 1500LL << 1000LL;
        QTest::newRow("a third, truncated") << 3002LL << 1001LL << 2000LL << 1000LL;
        QTest::newRow("long pictures of an hour") << 3'600'000LL << 1500LL << 2000LL << 2000LL;
        QTest::newRow("no length at all") << 0LL << 0LL << 0LL << 0LL;
    }
    void fitsTheLengthToAThirdOfTheShorterPicture()
    {
        QFETCH(qint64, shorter);
        QFETCH(qint64, length);
        QFETCH(qint64, remembered);
        QFETCH(qint64, fitted);
        QCOMPARE(EditRules::fittedTransitionLength(shorter, length, remembered), fitted);
    }

    void fitsEveryMemberAgainstTheNextAndGivesBackTheRememberedLength_data() { addShownRows(); }
    void fitsEveryMemberAgainstTheNextAndGivesBackTheRememberedLength()
    {
        QFETCH(Shown, shown);
        EditList list(shown);
        // For both A and B the shorter picture of the pair is B with 3000 ms, hence 1000. C has no
        // next member and keeps its 1500.
        OxmTaskItem *root = joinedRoot(list, ItemDefines::JointPictures, {{"A", 5000}, {"B", 3000}, {"C", 9000}});
        OxmTaskItem *a = root->child(0);
        OxmTaskItem *b = root->child(1);
        OxmTaskItem *c = root->child(2);
        list.edit->adjustTtransition({root});
        QCOMPARE(rememberedOf(a), 1500);
        QCOMPARE(rememberedOf(b), 1500);
        QCOMPARE(lengthOf(a), 1000);
        QCOMPARE(lengthOf(b), 1000);
        QCOMPARE(lengthOf(c), 1500);
        QCOMPARE(rememberedOf(c), 1500);

        // The shorter picture is now 5000 for A and 6000 for B. Both hold three times 1500, so the
        // remembered length returns.
        b->itemData()->setPropValue(Prop::Duration, clock(6000));
        list.edit->adjustTtransition({root});
        QCOMPARE(lengthOf(a), 1500);
        QCOMPARE(lengthOf(b), 1500);
        QCOMPARE(lengthOf(c), 1500);
    }

    void skipsEmptyRowsAndDisabledTransitions()
    {
        EditList list;
        OxmTaskItem *root =
            joinedRoot(list, ItemDefines::JointPictures, {{"A", 9000}, {"off", 1000, false, 1500}, {"B", 3000}});
        // A row of kind 0 between two pictures.
        OxmTaskItem *empty = list.tree.model.insertItem(ItemDefines::UnknownFile, 1, list.tree.model.indexOf(root));
        QCOMPARE(root->child(1), empty);

        list.edit->adjustTtransition({root, nullptr});
        // "A" measures against "off" (1000 ms), the member after the empty row.
        QCOMPARE(lengthOf(root->child(0)), 333);
        // The inserted row moved this member from child 1 to 2. Its own length stays 1500, longer
        // than its 1000 ms, because its transition is off.
        const OxmTaskItem *off = root->child(2);
        QCOMPARE(lengthOf(off), 1500);
        QCOMPARE(rememberedOf(off), 0);
    }

    void leavesJoinedVideoAloneAndRefreshesTheRowsThatShowTheLength()
    {
        EditList list;
        OxmTaskItem *video = joinedRoot(list, ItemDefines::JointVideo, {{"V1", 3000}, {"V2", 3000}});
        OxmTaskItem *pictures = joinedRoot(list, ItemDefines::JointPictures, {{"P1", 3000}, {"P2", 3000}});
        // Inserting at row 0 shifts P1 to child 1, where its length is read below.
        OxmTaskItem *folder =
            list.tree.model.insertItem(ItemDefines::ProfileFolder, 0, list.tree.model.indexOf(pictures));
        OxmTaskItem *output = list.add(QStringLiteral("mp4"), folder, ItemDefines::OutputProfile);

        const int durationColumn = list.tree.column(ColumnKey::Duration);
        const int sizeColumn = list.tree.column(ColumnKey::OutSize);
        // Created after the trees are built, so that only signals from the adjustment are counted.
        QSignalSpy changed(&list.tree.model, &QAbstractItemModel::dataChanged);
        list.edit->adjustTtransition({video, pictures});

        QCOMPARE(lengthOf(video->child(0)), 1500);
        QCOMPARE(rememberedOf(video->child(0)), 0);
        // The profile folder in row 0 is no member.
        QCOMPARE(lengthOf(pictures->child(1)), 1000);

        // Exactly two signals may come, the duration cell before the size cell. Argument 0 of
        // dataChanged is the top-left index.
        QCOMPARE(changed.size(), 2);
        const QModelIndex outputRow = list.tree.model.indexOf(output);
        QCOMPARE(changed.at(0).at(0).value<QModelIndex>(), outputRow.siblingAtColumn(durationColumn));
        QCOMPARE(changed.at(1).at(0).value<QModelIndex>(), outputRow.siblingAtColumn(sizeColumn));
    }
};

OXM_TEST_MAIN(TestTransitions)
#include "tst_transitionlengths.moc"
