/*
 * Feeds media, title, chapter and track records into task items and checks which names, addresses,
 * streams, tags and effects come out. The records are either read by the real loader from
 * generated clips and a generated DVD folder, or written by hand as maps. Each test builds its own
 * TaskTree, calls the item's setters and then compares the item data, its children, the signals
 * sent or the number of log records. The subtitle and prefix switches and the chapter_mode
 * preference outlive a single test, so tests that change them hold an OptionsGuard.
 */
#include "effects/effectkeys.h"
#include "effects/oxeffectmodel.h"
#include "framework/oxdisc.h"
#include "framework/oxpref.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "loader/medialoader.h"
#include "profiles/oxprofilemanager.h"

#include "loaderrecords.h"
#include "logpoints.h"
#include "support/mediamaker.h"
#include "support/sandbox.h"
#include "taskfixture.h"

#include <QDir>
#include <QSignalSpy>

namespace {

using Map = QMap<QString, QVariant>;
using Records = QVector<QMap<QString, QVariant>>;

int streamsOfType(const Records &streams, QLatin1StringView type)
{
    // count_if returns the iterator's difference type, which is wider than int on 64-bit
    // platforms, so the cast brings it to the type of the expected values. A record without a type
    // reads as an empty string and matches no real stream type.
    return int(std::count_if(streams.cbegin(), streams.cend(),
                             [&](const Map &stream) { return stream.value(Key::Type).toString() == type; }));
}

int subtitleEntries(const OxmTaskItem *item)
{
    // An item without an effect model counts as having no entries, so a result of 0 does not tell
    // a missing model from an empty one.
    const OxEffectModel *effects = item->itemData()->effectData();
    return effects ? effects->childCount(EffectCategory::Subtitle) : 0;
}

// A DVD folder made once per run, read by the real loader: two titles, the first of three chapters.
const QList<TitleInfo> &dvdTitles()
{
    // The list lives until the process ends and is shared by the tests, so a test copies the title
    // it wants before handing it to a task.
    static QList<TitleInfo> titles;
    // An empty list is the sign that nothing has been read yet. Every later call skips the slow
    // making and loading of the folder.
    if (titles.isEmpty()) {
        LoaderRecords intake;
        const QString folder = Test::makeDvdFolder(Test::makeFolder() + "/MOVIE");
        // A failed load ends the whole process. QVERIFY is no choice here, because it leaves the
        // function with a bare return and this function has to return a list.
        if (!intake.run([&](MediaLoader &loader) { loader.startLoadDVDFolders({folder}); }))
            qFatal("The loader did not finish reading %s", qPrintable(folder));
        titles = intake.titles;
    }
    return titles;
}

// Saves both switches when it is constructed and writes them back in its destructor, which also
// runs when a failed QCOMPARE returns early from the test. It has to be created before the first
// switch is changed, or the changed value would be the one saved.
struct OptionsGuard
{
    bool subtitles = OxmTaskItem::m_needAutoLoadSubtitle;
    bool prefix = OxmTaskItem::m_needNamePrefixByParentItem;
    ~OptionsGuard()
    {
        OxmTaskItem::m_needAutoLoadSubtitle = subtitles;
        OxmTaskItem::m_needNamePrefixByParentItem = prefix;
        // The preference is not saved like the switches: an invalid QVariant is written, whatever
        // the preference held before.
        OxPref::setValue(QStringLiteral("chapter_mode"), QVariant());
    }
};

} // namespace

// A slot whose name ends in _data fills the rows for the slot of the same name without that
// ending, and Qt Test runs that slot once per row.
class TestTaskMedia : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Set once before the first test and not covered by OptionsGuard, so it holds for the
        // whole class.
        OxmTaskItem::m_needCreateIndex = false;
        // Announces a disc mounted at /media/cdrom without needing a drive. The addresses in
        // only_tasks_with_a_part_on_a_disc_lie_on_one depend on this mount point.
        Ox::setOpticalDiscsForTesting(QList<Ox::OpticalDisc>{{"/dev/sr0", "/media/cdrom"}});
    }

    void a_media_file_keeps_or_drops_its_subtitles_data()
    {
        QTest::addColumn<bool>("autoLoad");
        QTest::addColumn<int>("subtitleStreams");
        QTest::addColumn<int>("entries");
        QTest::newRow("dropped") << false << 0 << 0;
        // The clip holds two subtitle streams and the .srt file adds one entry, so there are 2
        // streams but 2 + 1 = 3 entries: the outside file never joins the stream list.
        QTest::newRow("kept, with the file beside it") << true << 2 << 3;
    }

    void a_media_file_keeps_or_drops_its_subtitles()
    {
        QFETCH(bool, autoLoad);
        QFETCH(int, subtitleStreams);
        QFETCH(int, entries);
        const OptionsGuard guard;
        OxmTaskItem::m_needAutoLoadSubtitle = autoLoad;

        const QString folder = Test::makeFolder();
        Test::ClipRecipe recipe;
        recipe.seconds = 1;
        recipe.subtitles = {"eng", "fre"};
        // The clip and the subtitle file share the base name, and the same text, angle brackets
        // included, is expected as the task's name below.
        const QString path = Test::makeClip(folder + "/Holiday <1>.mkv", recipe);
        Test::makeSubtitle(folder + "/Holiday <1>.srt");
        LoaderRecords intake;
        QVERIFY(intake.run([&](MediaLoader &loader) { loader.startLoadFiles({{path, MediaLoader::MediaType}}); }));
        QCOMPARE(intake.media.size(), 1);
        // A reference into the intake's list, so whatever setAVInfo does to the record can be seen
        // in info afterwards.
        IMediaInfoWithChapters &info = intake.media.first().second;
        // The loader reports both subtitle streams in either row. Dropping them is left to
        // setAVInfo.
        QCOMPARE(streamsOfType(info.streams, StreamType::Subtitle), 2);

        TaskTree tree;
        OxmTaskItem *task = tree.add(ItemDefines::Video);
        task->setAVInfo(path, info.props, info.streams, info.chapters);
        // setAVInfo changes the caller's list as well as the task's copy: with the switch off, the
        // 2 streams counted above have become 0 in both.
        QCOMPARE(streamsOfType(info.streams, StreamType::Subtitle), subtitleStreams);
        QCOMPARE(streamsOfType(task->itemData()->streams(), StreamType::Subtitle), subtitleStreams);
        QCOMPARE(subtitleEntries(task), entries);
        QCOMPARE(task->itemData()->name(), "Holiday <1>");
        QCOMPARE(task->url(), path);
        QCOMPARE(task->status(Oxm::StatusResultRole).toInt(), int(Oxm::InfoRead));
        QCOMPARE(task->status(Oxm::StatusStatusRole).toInt(), int(Oxm::Idle));
        QCOMPARE(task->itemData()->effectData()->childCount(EffectCategory::Audio), 1);
        QVERIFY(!task->itemData()->profile().hasParam(Tag::Title)); // no template, no tags
    }

    // The author stands in for the artist only in the wma format, in upper or lower case, and only
    // where no artist is given: WMA without one yields X, wma with Y keeps Y, and mp3 gets
    // nothing.
    void windows_media_takes_its_artist_from_the_author_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("artist");
        QTest::addColumn<QString>("expected");
        QTest::newRow("wma without artist") << "WMA"
                                            << ""
                                            << "X";
        QTest::newRow("wma with artist") << "wma"
                                         << "Y"
                                         << "Y";
        QTest::newRow("another format") << "mp3"
                                        << ""
                                        << "";
    }

    void windows_media_takes_its_artist_from_the_author()
    {
        QFETCH(QString, format);
        QFETCH(QString, artist);
        QFETCH(QString, expected);
        TaskTree tree;
        OxmTaskItem *task = tree.add(ItemDefines::Audio);
        Map props{{Prop::Format, format}, {Tag::Artist, artist}, {Tag::Author, "X"}};
        Records streams;
        Records chapters;
        task->setAVInfo("/music/song." + format, props, streams, chapters);
        QCOMPARE(task->itemData()->propValue(Tag::Artist).toString(), expected);
    }

    void a_task_with_a_template_carries_the_sources_tags()
    {
        TaskTree tree;
        OxmTaskItem *task = tree.add(ItemDefines::Audio);
        OxProfileManager *manager = OxProfileManager::instance(nullptr, false);
        // profile() gives access to the item's own profile, so the assignment replaces it in
        // place. This has to happen before setAVInfo, which copies tags only into a profile that
        // has a template.
        task->itemData()->profile() = OxmProfileData(manager->templateUrl("mp3", QString()), QString());
        Map props{{Tag::Title, "Song"}};
        Records none;
        task->setAVInfo("/music/song.flac", props, none, none);
        QCOMPARE(task->itemData()->profile().paramText(Tag::Title), "Song");
    }

    void a_record_without_location_leaves_the_callers()
    {
        TaskTree tree;
        OxmTaskItem *task = tree.add(ItemDefines::Video);
        Map props{{Prop::Url, ""}, {Prop::Name, ""}};
        Records none;
        task->setAVInfo("/films/a.mp4", props, none, none);
        // The item falls back to the caller's path when the record gives no location, while its
        // data keeps the record's own value, so url() on the item and on its data may differ.
        QCOMPARE(task->url(), "/films/a.mp4");
        QCOMPARE(task->itemData()->url(), "");
        QCOMPARE(task->itemData()->name(), ""); // the loader's empty name stays empty
        // This record does carry a location, so the path passed beside it is ignored. It has no
        // name entry either, and the name is then taken from the address: 00001.mpls gives 00001.
        Map bluRay{{Prop::Url, "bdfile:///disc/00001.mpls"}};
        task->setBDFileInfo("/ignored", bluRay, none);
        QCOMPARE(task->url(), "bdfile:///disc/00001.mpls");
        QCOMPARE(task->itemData()->name(), "00001");
    }

    void dvd_titles_are_named_after_their_disc_when_asked_data()
    {
        QTest::addColumn<bool>("prefix");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << false << "Title 2";
        // MOVIE has to agree with the folder name used in dvdTitles(), so renaming that folder
        // means changing this row.
        QTest::newRow("prefixed") << true << "MOVIE Title 2";
    }

    void dvd_titles_are_named_after_their_disc_when_asked()
    {
        QFETCH(bool, prefix);
        QFETCH(QString, name);
        const OptionsGuard guard;
        OxmTaskItem::m_needNamePrefixByParentItem = prefix;
        QCOMPARE(dvdTitles().size(), 2);
        // The list counts from 0 and the names from 1, so entry 1 is the one called Title 2.
        TitleInfo title = dvdTitles().at(1);
        TaskTree tree;
        OxmTaskItem *root = tree.add(ItemDefines::DvdFolder);
        OxmTaskItem *task = tree.add(ItemDefines::Title, root);
        task->setDVDTitleInfo(title, tree.model.indexOf(root));
        QCOMPARE(task->itemData()->name(), name);
        QCOMPARE(task->itemData()->originalName(), name);
        QCOMPARE(task->url(), title.props().value(Prop::Url).toString());
        // Chapter mode is not switched on in this test, so the title is filled without chapter
        // items below it.
        QCOMPARE(task->childCount(), 0);
        QCOMPARE(task->status(Oxm::StatusResultRole).toInt(), int(Oxm::InfoRead));
    }

    void a_title_in_chapter_mode_shows_its_chapters()
    {
        const OptionsGuard guard;
        // Has to be set before setDVDTitleInfo, because that call adds the chapters by itself when
        // the mode is on.
        OxPref::setValue(QStringLiteral("chapter_mode"), true);
        TitleInfo title = dvdTitles().at(0);
        TaskTree tree;
        OxmTaskItem *root = tree.add(ItemDefines::DvdFolder);
        OxmTaskItem *task = tree.add(ItemDefines::Title, root);
        // Done before the chapters exist, so that the check in the loop can tell a state taken
        // over from the title from the state of a new item.
        task->setCheckState(Qt::Unchecked);
        QSignalSpy shown(task, &OxmTaskItem::chapterShown);
        task->setDVDTitleInfo(title, tree.model.indexOf(root));

        QCOMPARE(task->childCount(), 3);
        QCOMPARE(shown.size(), 1);
        // The signal is sent once for all three chapters and carries the index of the title, not
        // that of a chapter.
        QCOMPARE(shown.at(0).at(0).value<QModelIndex>(), tree.model.indexOf(task));
        // A chapter takes its address, angles, streams, width and check state from the title. Only
        // the name is its own, counted from 1, so row 0 is Chapter 1, and the output file name
        // follows it.
        for (int row = 0; row < 3; ++row) {
            const OxmTaskItem *chapter = task->child(row);
            QCOMPARE(chapter->itemType(), ItemDefines::Chapter);
            QCOMPARE(chapter->itemData()->name(), QStringLiteral("Chapter %1").arg(row + 1));
            QCOMPARE(chapter->url(), task->url());
            QCOMPARE(chapter->itemData()->angles(), task->itemData()->angles());
            QCOMPARE(chapter->itemData()->streams(), task->itemData()->streams());
            QCOMPARE(chapter->itemData()->propValue("width"), task->itemData()->propValue("width"));
            QCOMPARE(chapter->status(Oxm::StatusResultRole).toInt(), int(Oxm::InfoRead));
            QCOMPARE(chapter->checkState(), int(Qt::Unchecked));
            QCOMPARE(chapter->itemData()->profile().paramText(Param::FileName), chapter->itemData()->name());
            QCOMPARE(chapter->itemData()->effectData()->childCount(EffectCategory::Audio), 2);
        }
        // A second show would double them.
        task->showChapters(true, tree.model.indexOf(root), false);
        QCOMPARE(task->childCount(), 3);
    }

    void restoring_puts_back_the_wanted_names()
    {
        TaskTree tree;
        OxmTaskItem *root = tree.add(ItemDefines::DvdFolder);
        OxmTaskItem *title =
            tree.add(ItemDefines::Title, root,
                     {{Prop::Name, "From database"}, {Prop::OriginalName, "Title 1"}, {Prop::ParseName, "Parsed 1"}});
        tree.add(ItemDefines::Chapter, title, {{Prop::OriginalName, "Chapter 1"}, {Prop::ParseName, "Parsed c1"}});
        title->itemData()->setChapters({{{Prop::OriginalName, "Chapter 1"}}, {{Prop::Name, "no original"}}});
        // Created after the tree is filled, so it counts only the changes made by restoreDVDInfo.
        QSignalSpy changed(&tree.model, &QAbstractItemModel::dataChanged);

        // True brings back the original names and false the parsed ones, so the chapter reads
        // Chapter 1 after this call and Parsed c1 after the next.
        title->restoreDVDInfo(true);
        QCOMPARE(title->itemData()->name(), "Title 1");
        QCOMPARE(title->child(0)->itemData()->name(), "Chapter 1");
        QCOMPARE(title->chapters().at(0).value(Prop::Name).toString(), "Chapter 1");
        // The name is overwritten with whatever the record holds as its original name. This record
        // holds none, so its name ends up as an invalid QVariant.
        QVERIFY(!title->chapters().at(1).value(Prop::Name).isValid());
        // Two items were renamed, the title and its chapter child. The two chapter records have no
        // row in the model and add no signal.
        QCOMPARE(changed.size(), 2);
        title->restoreDVDInfo(false);
        QCOMPARE(title->child(0)->itemData()->name(), "Parsed c1");

        OxmTaskItem *video = tree.add(ItemDefines::Video, nullptr, {{Prop::Name, "kept"}});
        // A video is not part of a disc, so the call leaves its name alone.
        video->restoreDVDInfo(true);
        QCOMPARE(video->itemData()->name(), "kept");
    }

    void the_disc_name_names_its_place_data()
    {
        QTest::addColumn<QString>("disc");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("expected");
        // The closing slash is cut only when the place is put in brackets behind a name. Without a
        // name, as in the next row, the address comes back unchanged, slash included.
        QTest::newRow("name and folder") << "Movie"
                                         << "/Volumes/MOVIE/"
                                         << "Movie(/Volumes/MOVIE)";
        QTest::newRow("no name") << ""
                                 << "/Volumes/MOVIE/"
                                 << "/Volumes/MOVIE/";
        // Where name and place are the same text it is given once, not as /media/x(/media/x).
        QTest::newRow("the name is the place") << "/media/x"
                                               << "/media/x"
                                               << "/media/x";
    }

    void the_disc_name_names_its_place()
    {
        QFETCH(QString, disc);
        QFETCH(QString, url);
        QFETCH(QString, expected);
        TaskTree tree;
        OxmTaskItem *root = tree.add(ItemDefines::Title, nullptr, {{Prop::DiscName, disc}});
        root->setUrl(url);
        QCOMPARE(root->discName(), expected);
    }

    void only_tasks_with_a_part_on_a_disc_lie_on_one()
    {
        TaskTree tree;
        OxmTaskItem *joint = tree.add(ItemDefines::JointVideo);
        QVERIFY(!joint->dataInDisk()); // no parts
        OxmTaskItem *part = tree.add(ItemDefines::VideoComponent, joint);
        part->setUrl("/home/a.mp4");
        QVERIFY(!joint->dataInDisk());
        // One part below the mount point is enough, although the other part lies elsewhere.
        tree.add(ItemDefines::VideoComponent, joint)->setUrl("/media/cdrom/VIDEO_TS/VTS_01_1.VOB");
        QVERIFY(joint->dataInDisk());

        OxmTaskItem *audio = tree.add(ItemDefines::JointAudio);
        tree.add(ItemDefines::AudioComponent, audio)->setUrl("/media/cdrom/track1.wav");
        OxmTaskItem *output = tree.add(ItemDefines::OutputProfile, audio);
        // The output's own address is off the disc, so the answer below can only come from the
        // component under its parent.
        output->setUrl("/home/out.mp3");
        QVERIFY(output->dataInDisk()); // a joined audio output answers for its parts

        OxmTaskItem *video = tree.add(ItemDefines::Video);
        video->setUrl("/home/b.mp4");
        QVERIFY(!video->dataInDisk());
        QCOMPARE(video->urls(), QStringList{"/home/b.mp4"});
        // The item's own address comes first, unset here, and the parts follow in the order they
        // were added.
        QCOMPARE(joint->urls(), (QStringList{QString(), "/home/a.mp4", "/media/cdrom/VIDEO_TS/VTS_01_1.VOB"}));

        // An output without a parent has no parts to ask. It answers false and leaves one log
        // record.
        OxmTaskItem orphan(QString(), nullptr, nullptr);
        orphan.setItemType(ItemDefines::OutputProfile);
        const LogPoints points(QStringLiteral("taskmedia.cpp"));
        QVERIFY(!orphan.dataInDisk());
        QCOMPARE(points.count(), 1);
    }

    void chapters_take_the_titles_values_where_theirs_are_null_data()
    {
        QTest::addColumn<QVariant>("own");
        QTest::addColumn<QString>("expected");
        QTest::newRow("own") << QVariant("Mine") << "Mine";
        QTest::newRow("missing") << QVariant() << "Band";
        // An invalid QVariant and a null QString both count as missing, so either one gives way to
        // the title's Band.
        QTest::newRow("null text") << QVariant(QString()) << "Band";
        QTest::newRow("empty text") << QVariant(QStringLiteral("")) << "";
    }

    void chapters_take_the_titles_values_where_theirs_are_null()
    {
        QFETCH(QVariant, own);
        QFETCH(QString, expected);
        TaskTree tree;
        OxmTaskItem *root = tree.add(ItemDefines::DvdFolder);
        OxmTaskItem *title = tree.add(ItemDefines::Title, root, {{Tag::Artist, "Band"}, {Tag::Album, "Disc"}});
        Map record{{Prop::Name, "Chapter 1"}};
        // The missing row leaves the key out of the record altogether instead of storing an
        // invalid value under it.
        if (own.isValid())
            record.insert(Tag::Artist, own);
        title->itemData()->setChapters({record});
        title->showChapters(true, tree.model.indexOf(root), false);
        QCOMPARE(title->childCount(), 1);
        const OxmTaskItemData *chapter = title->child(0)->itemData();
        QCOMPARE(chapter->propValue(Tag::Artist).toString(), expected);
        QCOMPARE(chapter->propValue(Tag::Album).toString(), "Disc");
        // A key added to or taken from the inherited list changes this count, so the number has to
        // follow the list.
        QCOMPARE(OxmTaskItem::inheritedProps().size(), 30);
        QCOMPARE(OxmTaskItem::inheritedProps().first(), "format");
        QCOMPARE(OxmTaskItem::inheritedProps().last(), "release_date");
    }

    void a_titles_outputs_move_into_a_folder_before_its_chapters()
    {
        TaskTree tree;
        OxmTaskItem *root = tree.add(ItemDefines::DvdFolder);
        const QModelIndex rootIndex = tree.model.indexOf(root);
        OxmTaskItem *title = tree.add(ItemDefines::Title, root);
        OxmTaskItem *first = tree.add(ItemDefines::OutputProfile, title);
        OxmTaskItem *second = tree.add(ItemDefines::OutputProfile, title);
        title->itemData()->setChapters({{{Prop::Name, "c1"}}, {{Prop::Name, "c2"}}});
        QSignalSpy shown(title, &OxmTaskItem::chapterShown);

        title->showChapters(true, rootIndex, false);
        // The two outputs now sit in one folder at row 0 and the two chapters follow it, which
        // makes 1 + 2 = 3 children.
        QCOMPARE(title->childCount(), 3);
        OxmTaskItem *folder = title->child(0);
        QCOMPARE(folder->itemType(), ItemDefines::ProfileFolder);
        QCOMPARE(folder->itemData()->profileFolderChildCount(), 2);
        QCOMPARE(folder->child(0), first); // the same outputs, running or not
        QCOMPARE(folder->child(1), second);
        QCOMPARE(shown.size(), 2);
        // The folder is announced first, with its own index.
        QCOMPARE(shown.at(0).at(0).value<QModelIndex>(), tree.model.indexOf(folder));
        // showChapters must not leave this property set on the model once it has returned.
        QVERIFY(!tree.model.property("skip_refreshChildren").toBool());

        title->showChapters(false, rootIndex, false);
        // Of the three children the two chapters go and the folder stays. The outputs are not
        // moved back to stand directly under the title.
        QCOMPARE(title->childCount(), 1);
        QCOMPARE(title->child(0), folder);
        QCOMPARE(folder->childCount(), 2);

        // Without a folder only the chapters go.
        OxmTaskItem *other = tree.add(ItemDefines::Title, root);
        OxmTaskItem *output = tree.add(ItemDefines::OutputProfile, other);
        tree.add(ItemDefines::Chapter, other);
        tree.add(ItemDefines::Chapter, other);
        other->showChapters(false, rootIndex, false);
        QCOMPARE(other->childCount(), 1);
        QCOMPARE(other->child(0), output);
    }

    void hiding_what_is_not_there_changes_nothing()
    {
        TaskTree tree;
        OxmTaskItem *root = tree.add(ItemDefines::DvdFolder);
        OxmTaskItem *title = tree.add(ItemDefines::Title, root);
        // Gives the top level a second row, so that taking an invalid parent for the top level
        // would show as fewer than 2 rows below.
        OxmTaskItem *stray = tree.add(ItemDefines::Video);
        const LogPoints points(QStringLiteral("taskchapters.cpp"));
        title->showChapters(false, tree.model.indexOf(root), false);
        // The title has no chapters to hide, and the call says so with one log record. The next
        // call adds the second.
        QCOMPARE(points.count(), 1);
        title->showChapters(false, QModelIndex(), false); // not under that parent: the top level stays
        QCOMPARE(points.count(), 2);
        QCOMPARE(tree.model.rowCount(), 2);
        QCOMPARE(stray->childCount(), 0);
    }

    void refreshing_copies_each_record_into_its_child_data()
    {
        QTest::addColumn<int>("rootKind");
        QTest::addColumn<QVariant>("number");
        QTest::addColumn<int>("record"); // -1: none, left alone
        // Track numbers count from 1 and records from 0, and a total behind the slash is ignored:
        // 3/12 picks record 2, and 12 picks record 11.
        QTest::newRow("cd track of a total") << int(ItemDefines::AudioCdRoot) << QVariant("3/12") << 2;
        QTest::newRow("cd track") << int(ItemDefines::AudioCdRoot) << QVariant(12) << 11;
        QTest::newRow("cd track without number") << int(ItemDefines::AudioCdRoot) << QVariant("/12") << -1;
        QTest::newRow("dvd chapter") << int(ItemDefines::Title) << QVariant(2) << 1;
        // The test makes 12 records, so 13 would mean index 12, one past the last.
        QTest::newRow("dvd chapter out of range") << int(ItemDefines::Title) << QVariant(13) << -1;
    }

    void refreshing_copies_each_record_into_its_child()
    {
        QFETCH(int, rootKind);
        QFETCH(QVariant, number);
        QFETCH(int, record);
        TaskTree tree;
        const bool cd = rootKind == ItemDefines::AudioCdRoot;
        OxmTaskItem *root = tree.add(ItemDefines::ITEM_TYPE(rootKind), nullptr, {{Tag::Genre, "Rock"}});
        // The kind of root decides where the child keeps its number: a CD track under the track
        // key, a chapter under the segment index.
        OxmTaskItem *child = tree.add(cd ? ItemDefines::CdTrack : ItemDefines::Chapter, root,
                                      {{cd ? Key::Track : Prop::SegmentIndex, number}, {Prop::Name, "before"}});
        Records records;
        for (int i = 0; i < 12; ++i)
            records.append({{Prop::Name, QStringLiteral("Song %1").arg(i)},
                            {Tag::Title, QStringLiteral("T%1").arg(i)},
                            {Tag::Cover, "/covers/c.jpg"}});
        root->itemData()->setChapters(records);
        const LogPoints points(QStringLiteral("taskchapters.cpp"));
        root->refreshChapters();

        const OxmTaskItemData *data = child->itemData();
        // Without a matching record the child keeps its name, and the failed lookup leaves one log
        // record.
        if (record < 0) {
            QCOMPARE(points.count(), 1);
            QCOMPARE(data->name(), "before");
            return;
        }
        QCOMPARE(points.count(), 0);
        QCOMPARE(data->name(), QStringLiteral("Song %1").arg(record));
        QCOMPARE(data->profile().paramText(Tag::Title), QStringLiteral("T%1").arg(record));
        QCOMPARE(data->propValue(Tag::Cover).toString(), "/covers/c.jpg");
        // The cover reaches the properties of both kinds, but the profile's tags only for a CD
        // track.
        QCOMPARE(data->profile().hasParam(Tag::Cover), cd);
        // No record holds a genre, so this value can only have come from the root.
        QCOMPARE(data->propValue(Tag::Genre).toString(), "Rock");
    }
};

OXM_TEST_MAIN(TestTaskMedia)
#include "tst_taskmedia.moc"
