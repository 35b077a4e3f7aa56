/*
 * Follows an audio CD's root item from the disc's record to its tracks, database texts and
 * information page. setCDInfo stores the record and makes a child item for each chapter; setCDDB
 * later merges disc and track texts into the chapter records; infoEx and paramDescription turn the
 * stored values into escaped HTML. Tests that need only the records fill them with setChapters.
 * Each test works on a fresh model, watched by Qt's model tester from before the first item is
 * added.
 */
#include "itemdata/itemcdroot.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/logpoints.h"
#include "items/oxmtaskitemmodel.h"
#include "media/audiocd.h"
#include "media/location.h"

#include "support/mediamaker.h"
#include "support/sandbox.h"

#include "support/pageshots.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QSignalSpy>
#include <QTextBrowser>

#include <limits>

using Record = QMap<QString, QVariant>;
using Records = QVector<QMap<QString, QVariant>>;

namespace {

// An empty argument still puts its key into the record. That differs from a missing key wherever a
// merge asks whether a value is already there.
Record track(const QString &name, const QString &fileName, const QString &number)
{
    return {{Key::Name, name}, {Key::FileName, fileName}, {Key::Track, number}};
}

} // namespace

class TestCdRoot : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() and cleanup() around each row of a table as well, so no row sees the
    // items of another.
    void init();
    void cleanup();

    void takesTheDiscsLocation_data();
    void takesTheDiscsLocation();
    void makesOneTrackPerChapterAfterExistingChildren();
    void discWithoutTracksIsStillExpanded();
    void isAContainerThatIsNeverConverted();

    void appliesTrackRecordsByTheirIndex();
    void fillsTrackValuesFromTheDisc();
    void renamesTheDiscByItsAlbum();

    void describesItselfEscaped();
    void aDiscImageGivesItsTracksAndText();
    void pageShowsDiscValuesAndTracks();
    void pageHandsBackTheCover();

private:
    // The returned item lives in m_model: tests don't delete it, and must not use it after
    // cleanup().
    ItemCDRoot *appendRoot();
    ItemCDRoot *fillRoot(Record props, Records chapters, const QString &url = "/discs/cd0");

    // Declared before the tester, so that it is destroyed after it even where cleanup() did not
    // run.
    std::unique_ptr<OxmTaskItemModel> m_model;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

void TestCdRoot::init()
{
    m_model = std::make_unique<OxmTaskItemModel>();
    // In this mode a broken model rule counts as a failure of the running test instead of a mere
    // warning.
    m_tester = std::make_unique<QAbstractItemModelTester>(m_model.get(),
                                                          QAbstractItemModelTester::FailureReportingMode::QtTest);
}

void TestCdRoot::cleanup()
{
    // The tester watches the model and so has to go first.
    m_tester.reset();
    m_model.reset();
}

ItemCDRoot *TestCdRoot::appendRoot()
{
    // The invalid index stands for the top level. The cast gives null if the model made an item of
    // another class.
    auto *root = qobject_cast<ItemCDRoot *>(m_model->appendItem(ItemDefines::AudioCdRoot, QModelIndex()));
    Q_ASSERT(root);
    return root;
}

ItemCDRoot *TestCdRoot::fillRoot(Record props, Records chapters, const QString &url)
{
    ItemCDRoot *root = appendRoot();
    Records streams{{{Key::Type, StreamType::Audio}, {Key::CodecName, "pcm_s16le"}}};
    root->setCDInfo(url, props, streams, chapters);
    return root;
}

void TestCdRoot::takesTheDiscsLocation_data()
{
    QTest::addColumn<Record>("props");
    QTest::addColumn<QString>("itemUrl");
    QTest::addColumn<QVariant>("urlProperty");
    QTest::newRow("the disc's own location wins")
        << Record{{Key::Url, "/media/cdrom"}} << "/media/cdrom" << QVariant("/media/cdrom");
    // The item's own location and the stored property part here: url() falls back to the argument,
    // while the property stays as the record gave it, empty in this row and absent in the next.
    QTest::newRow("an empty location falls back and stays empty")
        << Record{{Key::Url, ""}} << "/discs/cd0" << QVariant("");
    QTest::newRow("no location falls back and stays absent") << Record{} << "/discs/cd0" << QVariant();
}

void TestCdRoot::takesTheDiscsLocation()
{
    QFETCH(Record, props);
    QFETCH(QString, itemUrl);
    QFETCH(QVariant, urlProperty);
    // Added after the fetch so that each row also checks the name without a column for it.
    props.insert(Key::DiscName, "Night Music");
    ItemCDRoot *root = fillRoot(props, {});
    QCOMPARE(root->url(), itemUrl);
    QCOMPARE(root->itemData()->propValue(Prop::Url), urlProperty);
    QCOMPARE(root->name(), "Night Music");
    QCOMPARE(root->itemData()->propValue(Prop::DiscName).toString(), "Night Music");
    QCOMPARE(root->status(Oxm::StatusResultRole).toInt(), int(Oxm::InfoRead));
    QCOMPARE(root->status(Oxm::StatusStatusRole).toInt(), int(Oxm::Idle));
}

void TestCdRoot::makesOneTrackPerChapterAfterExistingChildren()
{
    ItemCDRoot *root = appendRoot();
    const QModelIndex rootIndex = m_model->index(0, 0);
    // This child takes row 0, so the two chapters have to land in rows 1 and 2 and leave it
    // untouched.
    m_model->appendItem(ItemDefines::CdTrack, rootIndex);
    // The signal is sent during setCDInfo, so the spy has to be listening before the call.
    QSignalSpy expanded(m_model.get(), &OxmTaskItemModel::expandTheIndex);

    Record props{{Key::Url, "/media/cd"}};
    Records streams;
    // A track's location is the disc's location, a separator and the file name. The number is kept
    // whole, as "1/2".
    Records chapters{track("Prelude", "Track01.wav", "1/2"), track("Fugue", "", "2/2")};
    root->setCDInfo("/ignored", props, streams, chapters);

    QCOMPARE(root->childCount(), 3);
    OxmTaskItem *first = root->child(1);
    OxmTaskItem *second = root->child(2);
    QCOMPARE(first->itemType(), ItemDefines::CdTrack);
    QCOMPARE(first->url(), QStringLiteral("/media/cd") + QDir::separator() + "Track01.wav");
    QCOMPARE(first->itemData()->propValue(Key::Name).toString(), "Prelude");
    QCOMPARE(first->itemData()->propValue(Key::Track).toString(), "1/2");
    // A record without a file name gives a location that ends in the separator.
    QCOMPARE(second->url(), QStringLiteral("/media/cd") + QDir::separator());
    QCOMPARE(m_model->indexOf(second).row(), 2);

    // Each track holds its own copy of its record.
    second->itemData()->setPropValue(Key::Name, "Changed");
    QCOMPARE(root->itemData()->chapter(1)->value(Key::Name).toString(), "Fugue");

    // Expansion is asked for once per disc, not once per track, and for the root's index.
    QCOMPARE(expanded.count(), 1);
    QCOMPARE(expanded.at(0).at(0).toModelIndex(), rootIndex);
}

void TestCdRoot::discWithoutTracksIsStillExpanded()
{
    QSignalSpy expanded(m_model.get(), &OxmTaskItemModel::expandTheIndex);
    ItemCDRoot *root = fillRoot({}, {});
    QCOMPARE(root->childCount(), 0);
    QCOMPARE(expanded.count(), 1);

    // A root outside the model's top level makes nothing, asks for no expansion and says so.
    LogPoints points("containerkinds.cpp");
    // With neither model nor parent there is no top level to belong to. No model can pass the
    // signal on either, so the spy listens to the item itself.
    ItemCDRoot orphan(QString(), nullptr, nullptr);
    QSignalSpy orphanExpanded(&orphan, &OxmTaskItem::chapterShown);
    orphan.itemData()->setChapters({track("One", "Track01.wav", "1")});
    orphan.addCDChapters();
    QCOMPARE(orphan.childCount(), 0);
    QCOMPARE(orphanExpanded.count(), 0);
    QCOMPARE(points.count(), 1);
}

void TestCdRoot::isAContainerThatIsNeverConverted()
{
    ItemCDRoot *root = fillRoot({}, {track("One", "Track01.wav", "1")});
    QVERIFY(!root->isConvertable());
    // Valid and convertable are separate answers: a root is a sound item though nothing is ever
    // made from it.
    QVERIFY(root->isValid());
    QVERIFY(root->isAudioCD());
    QVERIFY(!root->isAudioCUE());
    QCOMPARE(root->itemType(), ItemDefines::AudioCdRoot);
    // Reading the disc does not count as database information; the flag turns true through
    // setCDDB.
    QVERIFY(!root->dbInfoRetrieved());
}

void TestCdRoot::appliesTrackRecordsByTheirIndex()
{
    ItemCDRoot *root = appendRoot();
    Record noProps;
    Records noStreams;
    Records chapters{track("Track 1", "Track01.wav", "1"), track("Track 2", "Track02.wav", "2")};
    root->itemData()->setChapters(chapters);

    Record disc{{Tag::Artist, "Ensemble"}};
    // Indices count from 1, so with two chapters 1 and 2 select a track while 0 and 3 do not.
    // 4294967297 is 2^32 + 1: cut down to 32 bits it would become 1 and write "Wrapped" into the
    // first track. The records stand out of order because the index decides, not the position.
    Records tracks{
        {{Key::Index, 2}, {Key::Name, "Fugue"}, {Tag::Title, "Fugue in G"}},
        {{Key::Index, 1}, {Key::Name, "Prelude"}},
        {{Key::Index, 1}, {Key::Name, "Prelude in C"}}, // the later record of one index wins
        {{Key::Index, 0}, {Key::Name, "Nothing"}},
        {{Key::Index, 3}, {Key::Name, "Nothing either"}},
        {{Key::Index, "two"}, {Key::Name, "Not a number"}},
        // Numbers beyond an int select nothing either, and do not wrap round to a track.
        {{Key::Index, (qlonglong(1) << 32) + 1}, {Key::Name, "Wrapped"}},
        {{Key::Index, "4294967297"}, {Key::Name, "Wrapped text"}},
        {{Key::Index, std::numeric_limits<int>::min()}, {Key::Name, "Far below"}},
        {{Key::Index, 1e300}, {Key::Name, "Far above"}},
    };
    root->setCDDB(disc, tracks);

    const Record first = *root->itemData()->chapter(0);
    const Record second = *root->itemData()->chapter(1);
    QCOMPARE(first.value(Key::Name).toString(), "Prelude in C");
    // A missing title is filled from the name, and a title once there stays. The first record for
    // index 1 sets "Prelude" as name and title; the next one changes the name to "Prelude in C"
    // and finds the title taken.
    QCOMPARE(first.value(Tag::Title).toString(), "Prelude");
    QCOMPARE(first.value(Key::OriginalName).toString(), "Prelude in C");
    // The merge adds to the chapter's record and does not replace it, so keys the database never
    // mentions survive.
    QCOMPARE(first.value(Key::FileName).toString(), "Track01.wav");
    QCOMPARE(second.value(Tag::Title).toString(), "Fugue in G");
    QCOMPARE(second.value(Key::OriginalName).toString(), "Fugue");
    // Records that select nothing must not append chapters either.
    QCOMPARE(root->itemData()->chapterCount(), 2);

    QCOMPARE(root->status(Oxm::StatusResultRole).toInt(), int(Oxm::DiscInfoRead));
    QVERIFY(root->dbInfoRetrieved());
}

void TestCdRoot::fillsTrackValuesFromTheDisc()
{
    ItemCDRoot *root = appendRoot();
    Record withOwnValues = track("Own", "Track01.wav", "1");
    withOwnValues.insert(Tag::Artist, "Soloist");
    withOwnValues.insert(Tag::Cover, QString()); // a cover key, though empty, stays
    Record bare = track("Bare", "Track02.wav", "2");
    bare.insert(Tag::Genre, "");
    root->itemData()->setChapters({withOwnValues, bare});

    // These are defaults for the tracks: each value goes only where a track lacks the key. The
    // cover arrives under Prop::Cover and is read from a track under Tag::Cover.
    Record disc{{Tag::Album, "Suites"},
                {Tag::Artist, "Ensemble"},
                {Tag::Genre, "Baroque"},
                {Tag::Year, "1720"},
                {Prop::Cover, "/covers/suites.jpg"}};
    // An index without any texts still touches its track, which is enough to have the title filled
    // from the name "Own". The second track is left out on purpose.
    Records tracks{{{Key::Index, 1}}};
    root->setCDDB(disc, tracks);

    const Record own = *root->itemData()->chapter(0);
    QCOMPARE(own.value(Tag::Artist).toString(), "Soloist");
    QCOMPARE(own.value(Tag::Album).toString(), "Suites");
    QCOMPARE(own.value(Tag::Year).toString(), "1720");
    QCOMPARE(own.value(Tag::Cover).toString(), QString());
    QCOMPARE(own.value(Tag::Title).toString(), "Own");

    // A record that no track record touches keeps its empty genre but gets the disc's cover.
    const Record untouched = *root->itemData()->chapter(1);
    QCOMPARE(untouched.value(Tag::Genre).toString(), QString());
    // Disc values reach tracks that no record selects, but the title is filled only in selected
    // ones.
    QVERIFY(!untouched.contains(Tag::Title));
    QCOMPARE(untouched.value(Tag::Cover).toString(), "/covers/suites.jpg");
}

void TestCdRoot::renamesTheDiscByItsAlbum()
{
    // The location's file name differs from the disc name, so the fallback further down can be
    // told apart. The calls build on each other: each starts from the name the last one left.
    ItemCDRoot *root = fillRoot({{Key::DiscName, "Audio CD"}, {Key::Url, "/media/My Disc.cue"}}, {});
    Records noTracks;

    Record withoutAlbum{{Tag::Artist, "Ensemble"}};
    root->setCDDB(withoutAlbum, noTracks);
    QCOMPARE(root->name(), "Audio CD");

    Record withAlbum{{Tag::Album, "Suites"}};
    root->setCDDB(withAlbum, noTracks);
    QCOMPARE(root->name(), "Suites");
    // The album is written to the stored property as well, not just shown as the item's name.
    QCOMPARE(root->itemData()->propValue(Key::DiscName).toString(), "Suites");

    // An empty album empties the name, which then falls back to the location's file name.
    Record emptyAlbum{{Tag::Album, ""}};
    root->setCDDB(emptyAlbum, noTracks);
    QCOMPARE(root->name(), "My Disc");

    // When both are given, the name beats the album.
    Record named{{Tag::Album, "Suites"}, {Key::Name, "Suites, disc 2"}};
    root->setCDDB(named, noTracks);
    QCOMPARE(root->name(), "Suites, disc 2");
    QVERIFY(root->dbInfoRetrieved());
}

void TestCdRoot::describesItselfEscaped()
{
    ItemCDRoot *root = fillRoot({{Key::DiscName, "Rock & <b>Roll</b> %1"}, {Key::Url, "/media/a<b"}}, {});
    const QString description = root->paramDescription(true);
    // The markup characters are escaped and the %1 comes through as typed, so the name must not be
    // used as a pattern for a later QString::arg.
    QCOMPARE(description, "Name:&nbsp;&nbsp;<b>Rock &amp; &lt;b&gt;Roll&lt;/b&gt; %1</b><br />"
                          "URL:&nbsp;&nbsp;<b>/media/a&lt;b</b><br />");
    QCOMPARE(root->paramDescription(false), description);

    LogPoints points("containerkinds.cpp");
    // The item itself has the fallback location /discs/cd0, yet no URL line appears: the
    // description reads the stored property. Its absence is logged once.
    ItemCDRoot *withoutUrl = fillRoot({{Key::DiscName, "Plain"}}, {});
    QCOMPARE(withoutUrl->paramDescription(false), "Name:&nbsp;&nbsp;<b>Plain</b><br />");
    QCOMPARE(points.count(), 1);
}

void TestCdRoot::aDiscImageGivesItsTracksAndText()
{
    const QString sheet = Test::makeAudioCdImage(Test::makeFolder() + "/disc.cue", {2, 3});
    auto disc = Media::readAudioCd(sheet);
    // Both are dereferenced below, and cdText may be looked at only when there is a disc.
    QVERIFY(disc && disc->cdText);
    QVector<QMap<QString, QVariant>> streams(disc->record.streams.cbegin(), disc->record.streams.cend());
    QVector<QMap<QString, QVariant>> chapters(disc->record.chapters.cbegin(), disc->record.chapters.cend());
    ItemCDRoot *root = appendRoot();
    root->setCDInfo(sheet, disc->record.props, streams, chapters);

    QCOMPARE(root->childCount(), 2);
    // The tracks are no files of their own. Parsed back, each location names the sheet and a
    // number counted from 1, so child 0 gives track 1.
    for (int i = 0; i < 2; ++i) {
        const Media::Location location = Media::Location::parse(root->child(i)->url());
        QCOMPARE(location.kind, Media::Location::Kind::CdTrack);
        QCOMPARE(location.path, sheet);
        QCOMPARE(location.number, i + 1);
    }

    // The disc text gives its track records as the database does, beside the disc's.
    QVector<QMap<QString, QVariant>> textTracks(disc->cdText->streams.cbegin(), disc->cdText->streams.cend());
    root->setCDDB(disc->cdText->props, textTracks);
    QCOMPARE(root->name(), "Test Album");
    QCOMPARE(root->itemData()->chapter(1)->value(Key::Name).toString(), "Song 2");
    QCOMPARE(root->itemData()->chapter(1)->value(Tag::Artist).toString(), "Test Band");
    QVERIFY(root->dbInfoRetrieved());
}

void TestCdRoot::pageShowsDiscValuesAndTracks()
{
    ItemCDRoot *root = appendRoot();
    root->itemData()->setProps({{Key::Url, "/media/Disc.cue"}, {Tag::Artist, "Tom & <i>Jerry</i>"}});
    QString cover;

    // Both markers are filled by one arg() call, so a percent sign within a value is not replaced
    // in turn.
    const QString label = "<tr><td>%1</td><td>%2</td></tr>";
    const QString withoutTracks = root->infoEx(cover, 0);
    QVERIFY(withoutTracks.startsWith("<b>Disc</b><hr/><td><table border=0 cellspacing=10 width=80%>"));
    QVERIFY(withoutTracks.contains(label.arg("CD Name:", "-")));
    QVERIFY(withoutTracks.contains(label.arg("Artist:", "Tom &amp; &lt;i&gt;Jerry&lt;/i&gt;")));
    QVERIFY(withoutTracks.contains(label.arg("Genre:", "-")));
    QVERIFY(withoutTracks.contains(label.arg("Year:", "-")));
    QVERIFY(withoutTracks.contains(label.arg("Duration:", "-")));
    // The rowspan is the number of chapters; with none the heading still gets an empty cell beside
    // it.
    QVERIFY(withoutTracks.endsWith("<tr><th rowspan=0>Chapters:</th><td></td></tr></table></td>"));

    root->itemData()->setChapters({track("One", "", "1")});
    QVERIFY(root->infoEx(cover, 2).endsWith("<tr><th rowspan=1>Chapters:</th><td>One</td></tr></table></td>"));

    // The first chapter shares the heading's row and the others get rows of their own. The
    // nameless one keeps its empty cell, without which the rowspan of 3 would not fit the rows.
    root->itemData()->setChapters({track("One", "", "1"), track("", "", "2"), track("<Three>", "", "3")});
    const QString page = root->AudioCDInfo(cover);
    QVERIFY(page.endsWith("<tr><th rowspan=3>Chapters:</th><td>One</td></tr>"
                          "<tr><td></td></tr><tr><td>&lt;Three&gt;</td></tr></table></td>"));
    // The number passed to infoEx makes no difference for a disc: 0, 2 and 7 give the same kind of
    // page.
    QCOMPARE(root->infoEx(cover, 7), page);
    // Passes without writing anything unless the picture folder is set.
    QVERIFY(PageShots::save({{"audio-cd", page}}));

    // Reading the page back as plain text shows that the escapes turn into the original
    // characters, neither lost nor escaped twice.
    QTextBrowser browser;
    browser.setHtml(page);
    const QString shown = browser.toPlainText();
    QVERIFY(shown.contains("Tom & <i>Jerry</i>"));
    QVERIFY(shown.contains("<Three>"));
}

void TestCdRoot::pageHandsBackTheCover()
{
    ItemCDRoot *root = appendRoot();
    // The old text has to be overwritten: a disc without a cover hands back the default picture,
    // not whatever the caller had.
    QString cover = "left over";
    root->infoEx(cover, 0);
    QCOMPARE(cover, OxmTaskItemData::localDefaultCDCover());

    root->itemData()->setPropValue(Prop::Cover, QString());
    // Cleared so that the default left by the first call can't pass for the answer of the second.
    // An empty cover counts as none.
    cover.clear();
    root->infoEx(cover, 0);
    QCOMPARE(cover, OxmTaskItemData::localDefaultCDCover());

    root->itemData()->setPropValue(Prop::Cover, "/covers/disc.jpg");
    root->infoEx(cover, 0);
    QCOMPARE(cover, "/covers/disc.jpg");
    // The picture goes back through the parameter alone; the page does not name it.
    QVERIFY(!root->infoEx(cover, 0).contains("disc.jpg"));
}

OXM_TEST_MAIN(TestCdRoot)
#include "tst_cdroot.moc"
