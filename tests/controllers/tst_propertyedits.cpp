#include "editlist.h"
#include "itemdata/propkeys.h"
#include "items/oxtaskcolumn.h"
#include "profiles/oxprofileproperty.h"
#include "profiles/profilekeys.h"

#include <QSignalSpy>

namespace {

// The notices of the edit controller that a property edit may send, counted.
struct Notices
{
    explicit Notices(EditController *edit)
        : outParam(edit, &EditController::outParamChanged), cover(edit, &EditController::id3CoverChanged),
          info(edit, &EditController::updateInfoWindow), names(edit, &EditController::nameChanged)
    {}
    QSignalSpy outParam;
    QSignalSpy cover;
    QSignalSpy info;
    QSignalSpy names;
};

// How many cells of the column the model reported changed.
int refreshedCells(const QSignalSpy &changes, int column)
{
    return int(std::count_if(changes.cbegin(), changes.cend(), [column](const QList<QVariant> &change) {
        return change.at(0).toModelIndex().column() == column;
    }));
}

} // namespace

class TestPropertyEdits : public QObject
{
    Q_OBJECT

private slots:
    void followsUpByTheParametersName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("selected");
        QTest::addColumn<bool>("h263");
        QTest::addColumn<int>("outParam");
        QTest::addColumn<int>("cover");
        QTest::addColumn<int>("info");
        QTest::addColumn<bool>("renamed");
        QTest::addColumn<bool>("outSize");
        QTest::addColumn<bool>("duration");
        // name, value, selected, h263; notices: output, cover, info window; renamed; cells: output size, duration
        QTest::newRow("b, three tasks") << "b"
                                        << "900k" << 3 << false << 0 << 0 << 0 << false << true << false;
        QTest::newRow("s, one task") << "s"
                                     << "640x480" << 1 << false << 1 << 0 << 1 << false << true << false;
        QTest::newRow("s, one h263 task") << "s"
                                          << "176x144" << 1 << true << 2 << 0 << 1 << false << true << false;
        QTest::newRow("zoom, one task") << "zoom"
                                        << "1" << 1 << false << 1 << 0 << 0 << false << true << false;
        QTest::newRow("ss, one task") << "ss"
                                      << "00:00:05" << 1 << false << 0 << 0 << 1 << false << true << true;
        QTest::newRow("t, two tasks") << "t"
                                      << "00:00:05" << 2 << false << 0 << 0 << 0 << false << true << true;
        QTest::newRow("b/, one task") << "b/"
                                      << "1" << 1 << false << 0 << 0 << 0 << false << true << false;
        QTest::newRow("vol, one task") << "vol"
                                       << "300" << 1 << false << 1 << 0 << 0 << false << false << false;
        QTest::newRow("vol, two tasks") << "vol"
                                        << "300" << 2 << false << 0 << 0 << 0 << false << false << false;
        QTest::newRow("id3image, one task") << "id3image"
                                            << "a.jpg" << 1 << false << 0 << 1 << 0 << false << false << false;
        QTest::newRow("/vcodec, one h263 task") << "/vcodec"
                                                << "h263" << 1 << true << 1 << 0 << 0 << false << false << false;
        QTest::newRow("vcodec, one task") << "vcodec"
                                          << "mpeg4" << 1 << false << 0 << 0 << 1 << false << false << false;
        QTest::newRow("an, one task") << "an"
                                      << "true" << 1 << false << 0 << 0 << 1 << false << false << false;
        QTest::newRow("another name") << "x264_preset"
                                      << "slow" << 1 << false << 0 << 0 << 0 << false << false << false;
        QTest::newRow("/filename, two tasks") << "/filename"
                                              << "renamed" << 2 << false << 0 << 0 << 0 << true << false << false;
        QTest::newRow("/filename, one task") << "/filename"
                                             << "renamed" << 1 << false << 0 << 0 << 1 << true << false << false;
        QTest::newRow("/filename, blank") << "/filename"
                                          << "" << 2 << false << 0 << 0 << 0 << false << false << false;
    }
    void followsUpByTheParametersName()
    {
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(int, selected);
        QFETCH(bool, h263);
        QFETCH(int, outParam);
        QFETCH(int, cover);
        QFETCH(int, info);
        QFETCH(bool, renamed);
        QFETCH(bool, outSize);
        QFETCH(bool, duration);
        EditList list;
        QList<OxmTaskItem *> tasks;
        for (const char *taskName : {"a", "b", "c", "d"}) {
            tasks.append(list.add(QString::fromLatin1(taskName)));
            tasks.last()->itemData()->profile().setParam(Param::VideoCodec, h263 ? "h263" : "h264");
        }
        list.sortBy(ColumnKey::Name, Qt::DescendingOrder);
        list.select(tasks.mid(0, selected));
        Notices notices(list.edit);
        QSignalSpy changes(&list.tree.model, &QAbstractItemModel::dataChanged);
        OxProperty property(name, value);

        list.edit->slotPropertyValueChanged(&property);

        QCOMPARE(notices.outParam.size(), outParam);
        QCOMPARE(notices.cover.size(), cover);
        QCOMPARE(notices.info.size(), info);
        if (info == 1)
            QCOMPARE(notices.info.first().first().toModelIndex(), list.shownIndex(tasks.first()));
        QCOMPARE(notices.names.size(), renamed ? selected : 0);
        QCOMPARE(refreshedCells(changes, list.tree.column(ColumnKey::OutSize)), outSize ? selected : 0);
        QCOMPARE(refreshedCells(changes, list.tree.column(ColumnKey::Duration)), duration ? selected : 0);
        for (int index = 0; index < tasks.size(); ++index) {
            const OxmTaskItem *task = tasks.at(index);
            const bool chosen = index < selected;
            QCOMPARE(task->itemData()->profile().param(name) == QVariant(value), chosen);
            QCOMPARE(task->itemData()->propValue(Prop::CustomizedParams).toBool(), chosen);
            QCOMPARE(task->property(Prop::RealOutputSize.data()) == QVariant(-1), chosen && outSize);
            QCOMPARE(EditList::nameOf(task) == u"renamed", chosen && renamed);
        }
    }

    // The selected rows are the view's, whether it shows the model or a sorted proxy of it.
    void writesIntoTheSelectedTasksOnly_data() { addShownRows(); }
    void writesIntoTheSelectedTasksOnly()
    {
        QFETCH(Shown, shown);
        EditList list(shown);
        OxmTaskItem *a = list.add(QStringLiteral("a"));
        OxmTaskItem *b = list.add(QStringLiteral("b"));
        OxmTaskItem *c = list.add(QStringLiteral("c"));
        list.sortBy(ColumnKey::Name, Qt::DescendingOrder);
        list.select({c, a});
        OxProperty property(Param::AudioBitrate, QStringLiteral("96k"));

        list.edit->slotPropertyValueChanged(&property);

        QCOMPARE(a->itemData()->profile().paramText(Param::AudioBitrate), QStringLiteral("96k"));
        QCOMPARE(c->itemData()->profile().paramText(Param::AudioBitrate), QStringLiteral("96k"));
        QVERIFY(!b->itemData()->profile().hasParam(Param::AudioBitrate));
    }

    // A setting of an extra audio track goes to that track under its key; the information window shows only the
    // profile's own parameters.
    void extraTrackSettingGoesToItsTrack()
    {
        EditList list;
        OxmTaskItem *task = list.add(QStringLiteral("task"));
        OxmExtAuProfileData &tracks = task->itemData()->profile().m_extAu;
        tracks.addExtAu(QStringLiteral("first.mp3"));
        tracks.addExtAu(QStringLiteral("second.mp3"));
        task->itemData()->profile().setParam(Param::AudioBitrate, QStringLiteral("128k"));
        list.select({task});
        Notices notices(list.edit);
        OxProperty property(Param::AudioBitrate, QStringLiteral("64k"), 1);

        list.edit->slotPropertyValueChanged(&property);

        QCOMPARE(tracks.getExtAuValue(Param::AudioBitrate, 1), QVariant(QStringLiteral("64k")));
        QCOMPARE(tracks.getExtAuValue(Param::AudioBitrate, 0).toString(), QString());
        QCOMPARE(task->itemData()->profile().paramText(Param::AudioBitrate), QStringLiteral("128k"));
        QVERIFY(task->itemData()->propValue(Prop::CustomizedParams).toBool());
        QCOMPARE(notices.info.size(), 0);
    }

    void valueOfATypeOfOurOwnChangesNothing()
    {
        EditList list;
        OxmTaskItem *task = list.add(QStringLiteral("task"));
        list.select({task});
        Notices notices(list.edit);
        OxProperty other(Param::Zoom, 1);
        OxProperty property(Param::Size, QVariant::fromValue(&other));

        list.edit->slotPropertyValueChanged(&property);

        QVERIFY(!task->itemData()->profile().hasParam(Param::Size));
        QVERIFY(!task->itemData()->propValue(Prop::CustomizedParams).toBool());
        QCOMPARE(notices.outParam.size() + notices.info.size(), 0);
    }
};

OXM_TEST_MAIN(TestPropertyEdits)
#include "tst_propertyedits.moc"
