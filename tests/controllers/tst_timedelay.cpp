/*
 * Sends a new picture time to the edit controller as the property panel would and checks how it
 * spreads through a slide show. SlideShow builds the tasks, list.select chooses the target and
 * setFromPanel delivers the value, in that order, since the controller acts on the selection. A
 * change reaches the pictures' delay and duration text, the transition before a shortened picture,
 * and the common time kept on the root or on its output profiles. That common time is -1 while the
 * pictures differ.
 */
#include "controllers/editrules.h"
#include "editlist.h"
#include "itemdata/propkeys.h"
#include "items/oxtaskcolumn.h"
#include "profiles/oxprofileproperty.h"
#include "profiles/profilekeys.h"

#include <QSignalSpy>

namespace {

// Returned as stored, without conversion, so that tests can tell the panel's text from a number.
QVariant delayOf(const OxmTaskItem *item)
{
    return item->itemData()->profile().param(Param::TimeDelay);
}
QString durationOf(const OxmTaskItem *item)
{
    return item->itemData()->propValue(Prop::Duration).toString();
}

// A slide show of three pictures shown 3000 ms each, fading into each other for 1500 ms; with output profiles its
// profile folder stands first.
struct SlideShow
{
    // Adds its tasks to the list and keeps plain pointers to them, which it never deletes; the
    // list has to outlive it. Without outputs, folder stays null and the pictures are the root's
    // only children.
    explicit SlideShow(EditList &list, int outputCount = 0)
    {
        root = list.add(QStringLiteral("slides"), nullptr, ItemDefines::JointPictures);
        root->itemData()->profile().setParam(Param::TimeDelay, 3000);
        if (outputCount > 0) {
            root->setTypeMark(OxmTaskItem::HasOutputProfiles);
            folder = list.add(QStringLiteral("folder"), root, ItemDefines::ProfileFolder);
            for (int output = 0; output < outputCount; ++output)
                outputs.append(list.add(QStringLiteral("output %1").arg(output), folder, ItemDefines::OutputProfile));
        }
        // Each picture starts consistent: 3000 ms in the delay, the same time in the duration
        // text, and a fade of half that length.
        for (const char *name : {"one", "two", "three"}) {
            OxmTaskItem *picture = list.add(QString::fromLatin1(name), root, ItemDefines::Picture);
            OxmTaskItemData *data = picture->itemData();
            data->profile().setParam(Param::TimeDelay, 3000);
            data->setPropValue(Prop::Duration, QStringLiteral("00:00:03.000"));
            data->setPropValue(Prop::TransPattern, QStringLiteral("fade"));
            data->setPropValue(Prop::TransEnable, int(Qt::Checked));
            data->setPropValue(Prop::TransLength, 1500);
            pictures.append(picture);
        }
    }

    OxmTaskItem *root = nullptr;
    OxmTaskItem *folder = nullptr;
    QList<OxmTaskItem *> outputs;
    QList<OxmTaskItem *> pictures;
};

// Calls the slot directly with a property that lives only for this call. The tasks to change must
// already be selected.
void setFromPanel(EditList &list, const QVariant &value)
{
    OxProperty property(Param::TimeDelay, value);
    list.edit->slotPropertyValueChanged(&property);
}

} // namespace

class TestTimeDelay : public QObject
{
    Q_OBJECT

private slots:
    // Only digits at the very start count. Anything else there, even a minus sign, gives 0.
    void readsTheLeadingDigits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("ms");
        QTest::newRow("a number") << "1500" << 1500;
        QTest::newRow("letters after it") << "2500ms" << 2500;
        QTest::newRow("leading zeros") << "0012" << 12;
        QTest::newRow("a letter first") << "a1500" << 0;
        QTest::newRow("a sign first") << "-1500" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("the largest 32-bit number") << "2147483647" << 2147483647;
        // A number beyond the int range gives 0; it is neither capped at the maximum nor wrapped
        // to a negative value.
        QTest::newRow("one more does not fit") << "2147483648" << 0;
    }
    void readsTheLeadingDigits()
    {
        QFETCH(QString, text);
        QFETCH(int, ms);
        QCOMPARE(EditRules::leadingMilliseconds(text), ms);
    }

    // The root holds -1 while its pictures differ and their common time again once they agree.
    void onePictureAtATime_data() { addShownRows(); }
    void onePictureAtATime()
    {
        QFETCH(Shown, shown);
        EditList list(shown);
        SlideShow show(list);
        // Ascending by name is one, three, two, unlike the order of adding, so a shown row taken
        // for a model row would set the wrong picture.
        list.sortBy(ColumnKey::Name, Qt::AscendingOrder);
        QSignalSpy outParam(list.edit, &EditController::outParamChanged);
        QSignalSpy changes(&list.tree.model, &QAbstractItemModel::dataChanged);

        // Shortening the second picture also affects the fade of the one before it: the shorter of
        // 3000 and 1500 is 1500, and a third of that is 500.
        list.select({show.pictures.at(1)});
        setFromPanel(list, QStringLiteral("1500"));

        QCOMPARE(delayOf(show.pictures.at(1)), QVariant(1500));
        QCOMPARE(durationOf(show.pictures.at(1)), QStringLiteral("00:00:01.500"));
        QCOMPARE(delayOf(show.pictures.at(0)), QVariant(3000));
        // The times are now 3000, 1500 and 3000, so there is no common one.
        QCOMPARE(delayOf(show.root), QVariant(-1));
        QCOMPARE(outParam.size(), 1);
        const QModelIndex root = list.tree.model.indexOf(show.root);
        // Other change signals may arrive too; one that starts at the root's output size cell is
        // enough. Moving to column 0 makes that cell comparable with the root's index.
        QVERIFY(std::any_of(changes.cbegin(), changes.cend(), [&](const QList<QVariant> &change) {
            const QModelIndex cell = change.at(0).toModelIndex();
            return cell.siblingAtColumn(0) == root && cell.column() == list.tree.column(ColumnKey::OutSize);
        }));
        // The fade out of the first picture now fits a third of the shorter one.
        QCOMPARE(show.pictures.at(0)->itemData()->propValue(Prop::TransLength).toLongLong(), 500);

        // The remaining two pictures follow, so all three hold 1500 and the root takes that value
        // again. With two pictures selected, outParamChanged is not sent a second time.
        list.select({show.pictures.at(0), show.pictures.at(2)});
        setFromPanel(list, QStringLiteral("1500"));

        QCOMPARE(delayOf(show.root), QVariant(1500));
        QCOMPARE(outParam.size(), 1);
    }

    // The root's own value stays as the panel stored it.
    void selectedRootSetsEveryPicture()
    {
        EditList list;
        SlideShow show(list);
        list.select({show.root});
        QSignalSpy changes(&list.tree.model, &QAbstractItemModel::dataChanged);

        // The pictures get the leading number 2500, while the root keeps the whole text.
        setFromPanel(list, QStringLiteral("2500ms"));

        for (const OxmTaskItem *picture : show.pictures) {
            QCOMPARE(delayOf(picture), QVariant(2500));
            QCOMPARE(durationOf(picture), QStringLiteral("00:00:02.500"));
        }
        QCOMPARE(delayOf(show.root), QVariant(QStringLiteral("2500ms")));
        // A set, because a row may be refreshed more than once. The comparison also fails if a
        // task outside the slide show is refreshed.
        QSet<const OxmTaskItem *> refreshed;
        for (const QList<QVariant> &change : changes) {
            const QModelIndex cell = change.at(0).toModelIndex();
            // Only the first cell of each changed range is looked at, so a range that merely
            // includes the duration column further on would not count.
            if (cell.column() == list.tree.column(ColumnKey::Duration))
                refreshed.insert(list.tree.model.getItem(cell));
        }
        QCOMPARE(refreshed,
                 (QSet<const OxmTaskItem *>{show.root, show.pictures.at(0), show.pictures.at(1), show.pictures.at(2)}));
    }

    // Every output profile of the root shows the pictures alike.
    void selectedOutputProfileSetsThePicturesAndEveryOutput()
    {
        EditList list;
        SlideShow show(list, 2);
        // Only the first output is selected, yet the second must change with it.
        list.select({show.outputs.at(0)});

        setFromPanel(list, 1500);

        for (const OxmTaskItem *picture : show.pictures)
            QCOMPARE(delayOf(picture), QVariant(1500));
        // The outputs hold the time as text, the pictures as a number, although the panel sent a
        // number.
        for (const OxmTaskItem *output : show.outputs)
            QCOMPARE(delayOf(output), QVariant(QStringLiteral("1500")));
    }

    // With output profiles the common time is theirs, and the root selected itself is left alone.
    void rootWithOutputProfiles()
    {
        EditList list;
        SlideShow show(list, 2);
        // One picture at 1000 among others at 3000 leaves no common time, so both outputs go to
        // -1.
        list.select({show.pictures.at(0)});
        setFromPanel(list, 1000);
        for (const OxmTaskItem *output : show.outputs)
            QCOMPARE(delayOf(output), QVariant(-1));

        list.select({show.root});
        setFromPanel(list, 2000);
        // The second picture is read because the first was changed above; it still has its initial
        // 3000, not the 2000 just sent.
        QCOMPARE(delayOf(show.pictures.at(1)), QVariant(3000));
    }

    // All three values come to 0 ms, which counts as no usable time, even when it is a real zero.
    void valueWithoutDigitsChangesNoPicture_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::newRow("a letter first") << QVariant(QStringLiteral("x1500"));
        QTest::newRow("empty") << QVariant(QString());
        QTest::newRow("zero") << QVariant(0);
    }
    void valueWithoutDigitsChangesNoPicture()
    {
        QFETCH(QVariant, value);
        EditList list;
        SlideShow show(list);
        list.select({show.pictures.at(0)});
        QSignalSpy outParam(list.edit, &EditController::outParamChanged);

        setFromPanel(list, value);

        QCOMPARE(durationOf(show.pictures.at(0)), QStringLiteral("00:00:03.000"));
        QCOMPARE(delayOf(show.root), QVariant(3000));
        // The signal is sent although no picture took a new time.
        QCOMPARE(outParam.size(), 1);
    }

    // A large floating value would read back as "1e+06", one millisecond; a fraction is cut off.
    void floatingValueKeepsItsWholeMilliseconds_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("ms");
        QTest::addColumn<QString>("duration");
        // 1000000 ms are 1000 seconds, that is 16 minutes and 40 seconds.
        QTest::newRow("a million") << 1000000.0 << 1000000 << "00:16:40.000";
        // Rounding would give 1501 here.
        QTest::newRow("a fraction") << 1500.7 << 1500 << "00:00:01.500";
    }
    void floatingValueKeepsItsWholeMilliseconds()
    {
        QFETCH(double, value);
        QFETCH(int, ms);
        QFETCH(QString, duration);
        EditList list;
        SlideShow show(list);
        list.select({show.pictures.at(0)});

        setFromPanel(list, value);

        QCOMPARE(delayOf(show.pictures.at(0)), QVariant(ms));
        QCOMPARE(durationOf(show.pictures.at(0)), duration);
    }

    // None of the three selected tasks belongs to a slide show, so the new time must not become
    // their duration.
    void otherTasksArePassedOver()
    {
        EditList list;
        OxmTaskItem *video = list.add(QStringLiteral("video"));
        OxmTaskItem *audio = list.add(QStringLiteral("audio"), nullptr, ItemDefines::Audio);
        OxmTaskItem *clip = list.add(QStringLiteral("clip"), nullptr, ItemDefines::Clip);
        list.select({video, audio, clip});

        setFromPanel(list, 1500);

        for (const OxmTaskItem *task : {video, audio, clip})
            QVERIFY(!task->itemData()->propValue(Prop::Duration).toString().startsWith(u"00:00:01.500"));
    }
};

OXM_TEST_MAIN(TestTimeDelay)
#include "tst_timedelay.moc"
