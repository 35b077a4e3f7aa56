/*
 * Follows a cue sheet's root item from the sheet's record to its tracks. setAVInfo stores
 * location, properties and streams, then appends a child for each chapter; the child's location is
 * the sheet's, a bar and the track number, which isCUETrackSource recognises when the number is
 * plain. Most records are written by hand to reach the edge cases, and one comes from a real sheet
 * read by the media code. A fresh model under Qt's model tester serves each test and each row.
 */
#include "itemdata/itemcueroot.h"
#include "itemdata/oxmtaskitemassist.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/logpoints.h"
#include "items/oxmtaskitemmodel.h"
#include "media/cuesheet.h"

#include "support/mediamaker.h"
#include "support/sandbox.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

using Record = QMap<QString, QVariant>;
using Records = QVector<QMap<QString, QVariant>>;

class TestCueRoot : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void takesTheSheetsLocationAndName_data();
    void takesTheSheetsLocationAndName();
    void pointsEachTrackIntoTheSheet_data();
    void pointsEachTrackIntoTheSheet();
    void appendsTracksAfterExistingChildren();
    void aSheetGivesOneTrackPerEntry();
    void rootOutsideTheTopLevelMakesNoTracks();
    void isAContainerThatIsNeverConverted();
    void describesItselfEscaped();

private:
    ItemCueRoot *appendRoot();
    void load(ItemCueRoot *root, Record props, Records chapters, const QString &url = "/music/Live.cue");

    // Order matters here: members are destroyed from the last to the first, so the tester goes
    // before the model it watches.
    std::unique_ptr<OxmTaskItemModel> m_model;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

void TestCueRoot::init()
{
    m_model = std::make_unique<OxmTaskItemModel>();
    m_tester = std::make_unique<QAbstractItemModelTester>(m_model.get(),
                                                          QAbstractItemModelTester::FailureReportingMode::QtTest);
}

void TestCueRoot::cleanup()
{
    m_tester.reset();
    m_model.reset();
}

ItemCueRoot *TestCueRoot::appendRoot()
{
    // A top-level item, which is what a root needs to be in order to get its tracks; see the
    // orphan test below.
    auto *root = qobject_cast<ItemCueRoot *>(m_model->appendItem(ItemDefines::CueSheetRoot, QModelIndex()));
    Q_ASSERT(root);
    return root;
}

void TestCueRoot::load(ItemCueRoot *root, Record props, Records chapters, const QString &url)
{
    // This single sound stream is what the root's audio count of 1 is checked against.
    Records streams{{{Key::Type, StreamType::Audio}, {Key::CodecName, "flac"}}};
    root->setAVInfo(url, props, streams, chapters);
}

void TestCueRoot::takesTheSheetsLocationAndName_data()
{
    QTest::addColumn<Record>("props");
    QTest::addColumn<QString>("itemUrl");
    QTest::addColumn<QString>("name");
    // Without a name in the record the file name serves, with its ending removed: Studio.cue gives
    // Studio.
    QTest::newRow("the loader's location wins") << Record{{Key::Url, "/other/Studio.cue"}} << "/other/Studio.cue"
                                                << "Studio";
    // The item's location falls back to the argument, but the name does not: it is taken from the
    // stored property, and an empty one gives an empty name rather than "Live".
    QTest::newRow("an empty location falls back") << Record{{Key::Url, ""}} << "/music/Live.cue"
                                                  << "";
    QTest::newRow("a loader's name stays")
        << Record{{Key::Url, "/music/Live.cue"}, {Key::Name, "Live at Home"}} << "/music/Live.cue"
        << "Live at Home";
}

void TestCueRoot::takesTheSheetsLocationAndName()
{
    QFETCH(Record, props);
    QFETCH(QString, itemUrl);
    QFETCH(QString, name);
    ItemCueRoot *root = appendRoot();
    // Set up ahead of load(), which sends the signal. A sheet without tracks still asks for its
    // expansion once.
    QSignalSpy expanded(m_model.get(), &OxmTaskItemModel::expandTheIndex);
    load(root, props, {});
    QCOMPARE(root->url(), itemUrl);
    // The property keeps what the record said, so in the fallback row it stays empty while url()
    // does not.
    QCOMPARE(root->itemData()->propValue(Prop::Url).toString(), props.value(Key::Url).toString());
    QCOMPARE(root->itemData()->name(), name);
    QCOMPARE(root->name(), name);
    QCOMPARE(root->childCount(), 0);
    QCOMPARE(expanded.count(), 1);
    // The sheet's recording gives the root its audio entry.
    QCOMPARE(root->itemData()->streamCount(StreamType::Audio), 1);
    QCOMPARE(root->status(Oxm::StatusResultRole).toInt(), int(Oxm::InfoRead));
    QCOMPARE(root->status(Oxm::StatusStatusRole).toInt(), int(Oxm::Idle));
}

void TestCueRoot::pointsEachTrackIntoTheSheet_data()
{
    QTest::addColumn<QVariant>("track");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<bool>("isTrackSource");
    // The number ends at the slash: "12/15" gives the suffix |12.
    QTest::newRow("number of tracks cut off") << QVariant("12/15") << "|12" << true;
    QTest::newRow("plain number") << QVariant(7) << "|7" << true;
    // A slash in first place has no number before it and is not cut off, so the suffix becomes |/3
    // and the result is no track source.
    QTest::newRow("a leading slash stays") << QVariant("/3") << "|/3" << false;
    // The bar is added even without a number, so the child's location still differs from the
    // sheet's own.
    QTest::newRow("no number") << QVariant() << "|" << false;
}

void TestCueRoot::pointsEachTrackIntoTheSheet()
{
    QFETCH(QVariant, track);
    QFETCH(QString, suffix);
    QFETCH(bool, isTrackSource);
    ItemCueRoot *root = appendRoot();
    Record chapter{{Key::Name, "Opening"}};
    // An invalid variant in the table means that the key is left out altogether, not that it holds
    // an empty value.
    if (track.isValid())
        chapter.insert(Key::Track, track);
    load(root, {{Key::Url, "/music/Live.cue"}}, {chapter});

    QCOMPARE(root->childCount(), 1);
    OxmTaskItem *child = root->child(0);
    QCOMPARE(child->itemType(), ItemDefines::CueTrack);
    QCOMPARE(child->url(), "/music/Live.cue" + suffix);
    // Item and item data must agree on the location, since code may ask either of them.
    QCOMPARE(child->itemData()->url(), child->url());
    QCOMPARE(child->itemData()->propValue(Key::Name).toString(), "Opening");
    QCOMPARE(OxmTaskItemAssist::isCUETrackSource(child->url()), isTrackSource);
}

void TestCueRoot::appendsTracksAfterExistingChildren()
{
    ItemCueRoot *root = appendRoot();
    root->setUrl("/music/Live.cue");
    // Occupies row 0, so the tracks of the sheet have to follow in rows 1 and 2.
    m_model->appendItem(ItemDefines::CueTrack, m_model->index(0, 0));
    load(root, {}, {{{Key::Track, "1/2"}, {Key::Name, "One"}}, {{Key::Track, "2/2"}, {Key::Name, "Two"}}});

    QCOMPARE(root->childCount(), 3);
    QCOMPARE(root->child(1)->url(), "/music/Live.cue|1");
    QCOMPARE(root->child(2)->url(), "/music/Live.cue|2");
    QCOMPARE(m_model->indexOf(root->child(2)).row(), 2);

    // Each track holds its own copy of its record.
    root->child(1)->itemData()->setPropValue(Key::Name, "Changed");
    QCOMPARE(root->itemData()->chapter(0)->value(Key::Name).toString(), "One");
    QCOMPARE(root->child(2)->itemData()->propValue(Key::Name).toString(), "Two");
}

void TestCueRoot::aSheetGivesOneTrackPerEntry()
{
    const QString sheet = Test::makeCueOverFlac(Test::makeFolder() + "/Live Set.cue", {2, 2, 3});
    auto record = Media::cueSheetRecord(sheet);
    // The record is dereferenced below; a failed check leaves the test here.
    QVERIFY(record);
    QVector<QMap<QString, QVariant>> streams(record->streams.cbegin(), record->streams.cend());
    QVector<QMap<QString, QVariant>> chapters(record->chapters.cbegin(), record->chapters.cend());
    ItemCueRoot *root = appendRoot();
    root->setAVInfo(sheet, record->props, streams, chapters);

    // The sheet's own title beats its file name, Live Set.
    QCOMPARE(root->name(), "Cue Album");
    QCOMPARE(root->childCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const OxmTaskItem *track = root->child(i);
        // Track numbers count from 1 while children count from 0, so child 0 ends in |1.
        QCOMPARE(track->url(), sheet + "|" + QString::number(i + 1));
        QVERIFY(OxmTaskItemAssist::isCUETrackSource(track->url()));
        QCOMPARE(track->itemData()->propValue(Key::Name).toString(), "Movement " + QString::number(i + 1));
    }
}

void TestCueRoot::rootOutsideTheTopLevelMakesNoTracks()
{
    LogPoints points("containerkinds.cpp");
    // Built without model or parent, so it has no place at the top level. The spy listens to the
    // item because no model passes the signal on.
    ItemCueRoot orphan(QString(), nullptr, nullptr);
    QSignalSpy expanded(&orphan, &OxmTaskItem::chapterShown);
    Record props{{Key::Url, "/music/Live.cue"}};
    Records streams;
    Records chapters{{{Key::Track, "1"}}};
    orphan.setAVInfo("/music/Live.cue", props, streams, chapters);
    QCOMPARE(orphan.childCount(), 0);
    QCOMPARE(expanded.count(), 0);
    QCOMPARE(points.count(), 1);
    // The record itself was taken over, so the result still says so although no track was made.
    QCOMPARE(orphan.status(Oxm::StatusResultRole).toInt(), int(Oxm::InfoRead));
}

void TestCueRoot::isAContainerThatIsNeverConverted()
{
    ItemCueRoot *root = appendRoot();
    load(root, {}, {{{Key::Track, "1"}}});
    QVERIFY(!root->isConvertable());
    QVERIFY(root->isValid());
    // The two container kinds must be told apart: a sheet's root is never taken for a disc.
    QVERIFY(root->isAudioCUE());
    QVERIFY(!root->isAudioCD());
    QVERIFY(!root->isJointRootNode());
    QCOMPARE(root->itemType(), ItemDefines::CueSheetRoot);
}

void TestCueRoot::describesItselfEscaped()
{
    ItemCueRoot *root = appendRoot();
    load(root, {{Key::Url, "/music/a&b.cue"}, {Key::Name, "<i>Live</i>"}}, {});
    const QString description = root->paramDescription(false);
    QCOMPARE(description, "Name:&nbsp;&nbsp;<b>&lt;i&gt;Live&lt;/i&gt;</b><br />"
                          "URL:&nbsp;&nbsp;<b>/music/a&amp;b.cue</b><br />");
    // The flag changes nothing in a root's description.
    QCOMPARE(root->paramDescription(true), description);

    LogPoints points("containerkinds.cpp");
    // setProps replaces the whole set, so the location loaded above is gone: its line is left out
    // and the gap is logged once.
    root->itemData()->setProps({{Key::Name, "Bare"}});
    QCOMPARE(root->paramDescription(true), "Name:&nbsp;&nbsp;<b>Bare</b><br />");
    QCOMPARE(points.count(), 1);
}

OXM_TEST_MAIN(TestCueRoot)
#include "tst_cueroot.moc"
