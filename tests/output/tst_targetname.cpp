/*
 * Checks how a task decides where its output goes: the folder, the file name, and the number added
 * when that name is taken. The tests build tasks in a TaskTree, give them a template's values and
 * a target, and compare the paths that come back. A name can be taken by a file on disk, by the
 * path stored in another task, or by a companion file of the output. The naming rules in
 * OutputName are checked from tables without tasks. The folder settings are global, so cleanup()
 * resets them between tests.
 */
#include "framework/oxfolders.h"
#include "framework/oxpref.h"
#include "itemdata/oxmtaskitemassist.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "output/targetrules.h"
#include "profiles/oxprofilemanager.h"
#include "profiles/profilekeys.h"

#include "items/taskfixture.h"
#include "support/sandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

using Kind = ItemDefines::ITEM_TYPE;

// Gives the task the template's values, as choosing the profile does.
void useProfile(OxmTaskItem *item, const char *templateName)
{
    OxProfileManager *manager = OxProfileManager::instance(nullptr, false);
    OxmProfileData &profile = item->itemData()->profile();
    const OxProfileTemplate *found = manager->findTemplate(QString::fromLatin1(templateName) + Ox::TemplateSuffix);
    // On failure QVERIFY leaves with a plain return, so this helper has to be void. The return
    // ends only the helper; the calling test runs on, already marked as failed.
    QVERIFY(found);
    // The url goes in first: getPresetData receives nothing but the profile and has to learn from
    // it which template to load.
    profile.setUrl(found->url);
    QVERIFY(manager->getPresetData(profile));
}

// A top-level task of the kind with a source in the folder, writing to the folder.
OxmTaskItem *addTask(TaskTree &tree, const QString &folder, const QString &name, const char *templateName = "mp4",
                     Kind kind = Kind::Video)
{
    // The source is only a path and no file is written for it, so clip.mp4 stays free until a test
    // puts something there.
    OxmTaskItem *item = tree.add(kind, nullptr, {{Prop::Name, name}, {Prop::Url, folder + "/" + name + ".avi"}});
    useProfile(item, templateName);
    item->setTargetUrl(folder);
    return item;
}

void setFolderSettings(bool albumFolder, bool chapterFolder)
{
    OxPref::setValue("create_album_folder", albumFolder, false);
    OxPref::setValue("create_chapter_folder", chapterFolder, false);
}

} // namespace

// Qt Test runs the private slots as tests, once for each row of the slot with the same name plus
// _data. Rename the two together, and keep the names and types in QFETCH equal to those in
// addColumn.
class TestTargetName : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each test and each data row, also when a check failed halfway, so changed
    // settings cannot reach the next test.
    void cleanup()
    {
        setFolderSettings(true, true);
        OxmTaskItemAssist::setCreateAlbumFolderForCD(false);
    }

    void split_setting_data()
    {
        QTest::addColumn<QVariant>("setting");
        QTest::addColumn<bool>("splits");
        // An invalid variant makes the test skip setParam, so the profile has no such parameter.
        // That differs from a stored value without text, which does split.
        QTest::newRow("missing") << QVariant() << false;
        QTest::newRow("present and empty: no limit") << QVariant(QString("")) << true;
        QTest::newRow("AUTO") << QVariant("AUTO") << false;
        QTest::newRow("Ignore_Me") << QVariant("Ignore_Me") << false;
        QTest::newRow("Default") << QVariant("Default") << false;
        QTest::newRow("a size") << QVariant("700") << true;
    }

    void split_setting()
    {
        QFETCH(QVariant, setting);
        QFETCH(bool, splits);
        TaskTree tree;
        OxmTaskItem *item = tree.add(Kind::Video);
        if (setting.isValid())
            item->itemData()->profile().setParam(Param::SplitSize, setting);
        QCOMPARE(item->isSplitOut(), splits);
    }

    void output_folder()
    {
        TaskTree tree;
        OxmTaskItem *file = tree.add(Kind::Video, nullptr, {{Prop::Url, "/movies/a/clip.avi"}});
        // The keyword stands for the source's folder, in this exact spelling only: samefolder
        // below is a plain path. Other paths come back as they were set, including a slash at the
        // end.
        file->setTargetUrl("SAMEFOLDER");
        QCOMPARE(file->realTargetPath(), "/movies/a");
        file->setTargetUrl("/out/");
        QCOMPARE(file->realTargetPath(), "/out/");
        file->setTargetUrl("samefolder");
        QCOMPARE(file->realTargetPath(), "samefolder");

        // A source that is itself a folder is its own output folder, not the folder above it.
        const QString folder = Test::makeFolder();
        OxmTaskItem *sourceFolder = tree.add(Kind::Video, nullptr, {{Prop::Url, folder}});
        sourceFolder->setTargetUrl("SAMEFOLDER");
        QCOMPARE(sourceFolder->realTargetPath(), folder);

        // A joined task borrows the folder of a child, and without children the path is empty. The
        // ProfileFolder child comes first but is passed over, so the VideoComponent decides and
        // gives /movies/b.
        OxmTaskItem *joined = tree.add(Kind::JointVideo);
        joined->setTargetUrl("SAMEFOLDER");
        QCOMPARE(joined->realTargetPath(), QString());
        tree.add(Kind::ProfileFolder, joined, {{Prop::Url, "/elsewhere/x.avi"}});
        tree.add(Kind::VideoComponent, joined, {{Prop::Url, "/movies/b/part.avi"}});
        QCOMPARE(joined->realTargetPath(), "/movies/b");

        // The text from the question mark on names a track inside the image. Cutting at the last
        // slash would give /images/album.bin?cdda instead of the image's folder.
        OxmTaskItem *track = tree.add(Kind::CdTrack, nullptr, {{Prop::Url, "/images/album.bin?cdda/track03.wav"}});
        track->setTargetUrl("SAMEFOLDER");
        QCOMPARE(track->realTargetPath(), "/images");

        // For an output profile the keyword means the parent's target, not the parent's source
        // folder /movies/a. The parent's target changes after the child's is set, and the child
        // still sees the new one.
        OxmTaskItem *output = tree.add(Kind::OutputProfile, file);
        output->setTargetUrl("SAMEFOLDER");
        file->setTargetUrl("/out");
        QCOMPARE(output->realTargetPath(), "/out");
    }

    void stored_output_path()
    {
        TaskTree tree;
        OxmTaskItem *item = tree.add(Kind::Video);
        QCOMPARE(item->targetFileName(), QString());
        item->itemData()->setTargetPath("/out/a.mp4");
        QCOMPARE(item->targetFileName(), "/out/a.mp4");
    }

    void a_name_in_use_gets_a_number()
    {
        const QString folder = Test::makeFolder();
        TaskTree tree;
        OxmTaskItem *item = addTask(tree, folder, "clip");
        QCOMPARE(item->createTargetFileName(), folder + "/clip.mp4");
        // A task's own stored path does not count against it, so asking again gives the same name
        // and not clip(1).
        item->itemData()->setTargetPath(folder + "/clip.mp4");
        QCOMPARE(item->createTargetFileName(), folder + "/clip.mp4");

        Test::writeFile(folder + "/clip.mp4");
        QCOMPARE(item->createTargetFileName(), folder + "/clip(1).mp4");

        OxmTaskItem *other = addTask(tree, folder, "other");
        // A path stored in another task takes the name although no such file exists, and case is
        // ignored. For the other task it is its own path and stays free. With clip.mp4 on disk and
        // number 1 claimed, the next name is clip(2).
        other->itemData()->setTargetPath(folder + "/CLIP(1).MP4");
        QVERIFY(item->isFileExist(folder + "/clip(1).mp4"));
        QVERIFY(!other->isFileExist(folder + "/clip(1).mp4"));
        QCOMPARE(item->createTargetFileName(), folder + "/clip(2).mp4");

        // A task that is not converted itself makes no name taken.
        other->setTypeMark(OxmTaskItem::HasOutputProfiles);
        QCOMPARE(item->createTargetFileName(), folder + "/clip(1).mp4");
    }

    void a_link_that_leads_nowhere_is_taken()
    {
        const QString folder = Test::makeFolder();
        const QString elsewhere = Test::makeFolder();
        TaskTree tree;
        OxmTaskItem *item = addTask(tree, folder, "clip");
        // The link's target is never created. QFile::exists follows links and answers false here,
        // so the link itself has to be looked at. If the name counted as free, writing to it would
        // create the file in the other folder.
        QVERIFY(QFile::link(elsewhere + "/made-there.mp4", folder + "/clip.mp4"));
        QVERIFY(item->isFileExist(folder + "/clip.mp4"));
        QCOMPARE(item->createTargetFileName(), folder + "/clip(1).mp4");
    }

    void the_source_is_never_the_output()
    {
        const QString folder = Test::makeFolder();
        TaskTree tree;
        OxmTaskItem *item = addTask(tree, folder, "clip");
        // The source now lies exactly where the template and the keyword would put the output.
        // Without the number, the conversion would write over its own input.
        item->itemData()->setPropValue(Prop::Url, Test::writeFile(folder + "/clip.mp4"));
        item->setTargetUrl("SAMEFOLDER");
        QCOMPARE(item->createTargetFileName(), folder + "/clip(1).mp4");
    }

    void numbered_and_companion_files_make_a_name_taken_data()
    {
        // Each row puts one file in the folder, while the plain output name itself is free. The
        // name still counts as taken if the conversion would write a file of that kind too. Blank
        // ext or split values leave the template's setting alone.
        QTest::addColumn<QString>("templateName");
        QTest::addColumn<QString>("ext");
        QTest::addColumn<QString>("split");
        QTest::addColumn<QString>("existing");
        QTest::addColumn<QString>("result");
        QTest::newRow("a low part") << "mp4"
                                    << ""
                                    << "700"
                                    << "clip-03.mp4"
                                    << "clip(1).mp4";
        // A part number may have more than two digits, so trying only clip-00 to clip-99 would
        // miss this file.
        QTest::newRow("a high part") << "mp4"
                                     << ""
                                     << "700"
                                     << "clip-012.mp4"
                                     << "clip(1).mp4";
        QTest::newRow("no part of that name") << "mp4"
                                              << ""
                                              << "700"
                                              << "clip-x1.mp4"
                                              << "clip.mp4";
        // The text before the dash must be the whole base name; a search for names that merely
        // begin with clip would count this one.
        QTest::newRow("another output's part") << "mp4"
                                               << ""
                                               << "700"
                                               << "clipper-01.mp4"
                                               << "clip.mp4";
        QTest::newRow("a page of a flash output") << "mp4"
                                                  << "swf"
                                                  << ""
                                                  << "clip.html"
                                                  << "clip(1).swf";
        // With splitting on, a page can belong to a part, so the rules for part numbers and for
        // companion files apply together.
        QTest::newRow("the page of a part") << "mp4"
                                            << "swf"
                                            << "700"
                                            << "clip-11.html"
                                            << "clip(1).swf";
        QTest::newRow("the sound of a dpg output") << "mp4"
                                                   << "dpg"
                                                   << ""
                                                   << "clip.mp2"
                                                   << "clip(1).dpg";
        QTest::newRow("the pictures of a dpg output") << "mp4"
                                                      << "dpg"
                                                      << ""
                                                      << "clip.yuv"
                                                      << "clip(1).dpg";
        // Both templates write .mp4, so the extension cannot decide this: the same thumbnail
        // blocks the name for psp and not for mp4 in the next row.
        QTest::newRow("a thumbnail of a PSP video") << "psp"
                                                    << ""
                                                    << ""
                                                    << "clip.THM"
                                                    << "clip(1).mp4";
        QTest::newRow("a thumbnail elsewhere") << "mp4"
                                               << ""
                                               << ""
                                               << "clip.THM"
                                               << "clip.mp4";
    }

    void numbered_and_companion_files_make_a_name_taken()
    {
        QFETCH(QString, templateName);
        QFETCH(QString, ext);
        QFETCH(QString, split);
        QFETCH(QString, existing);
        QFETCH(QString, result);
        const QString folder = Test::makeFolder();
        TaskTree tree;
        // The array from toLatin1() lives until the end of this statement, so the pointer is good
        // for the call but must not be kept.
        OxmTaskItem *item = addTask(tree, folder, "clip", templateName.toLatin1().constData());
        // Set after addTask, because that fills the profile from the template and could replace
        // values set earlier.
        if (!ext.isEmpty())
            item->itemData()->profile().setParam(Param::ExtName, ext);
        if (!split.isEmpty())
            item->itemData()->profile().setParam(Param::SplitSize, split);
        Test::writeFile(folder + "/" + existing);
        QCOMPARE(item->createTargetFileName(), folder + "/" + result);
    }

    void picture_sequences_are_numbered()
    {
        const QString folder = Test::makeFolder();
        TaskTree tree;
        // The percent sign has to become an underscore: the output name is itself a pattern, and
        // %2b would be read as part of it.
        OxmTaskItem *item = addTask(tree, folder, "a%2b", "jpg");
        item->itemData()->profile().setParam(Param::FrameRate, "25");
        item->itemData()->setPropValue(Prop::Duration, "00:00:10.000");
        qint64 start = 0;
        qint64 length = 0;
        item->durationParams(start, length);
        // The width follows from the number of pictures. A length of 10,000 ms gives 10000 * 25 /
        // 1000 = 250 pictures, so three digits and a_2b_%03d.
        const QString pattern = "a_2b" + OutputName::picturePattern(QString(), length * 25 / 1000);

        QCOMPARE(item->createTargetFileName(), folder + "/" + pattern + ".jpg");
        // One picture on disk is enough to take the whole sequence. The number goes behind the
        // digits, which keeps the new pictures apart from the old ones.
        Test::writeFile(OxmTaskItemAssist::getFileNameForImageProfile(folder + "/" + pattern + ".jpg", 10));
        QCOMPARE(item->createTargetFileName(), folder + "/" + pattern + "(1).jpg");

        // A GIF is one file like any other output.
        OxmTaskItem *gif = addTask(tree, folder, "anim", "gif");
        QCOMPARE(gif->createTargetFileName(), folder + "/anim.gif");
    }

    void disc_tracks_get_their_folders_data()
    {
        QTest::addColumn<bool>("albumFolder");
        QTest::addColumn<bool>("chapterFolder");
        QTest::addColumn<QString>("path");
        // With an album folder the disc's name is a folder, otherwise a prefix with an underscore.
        // With a chapter folder the title is a folder, otherwise it is joined to the chapter with
        // a dash.
        QTest::newRow("both") << true << true << "Disc/Title 1/%1.mp4";
        QTest::newRow("album folder only") << true << false << "Disc/Title 1-Chapter 2.mp4";
        QTest::newRow("chapter folder only") << false << true << "Disc_Title 1/%1.mp4";
        QTest::newRow("neither") << false << false << "Disc_Title 1-Chapter 2.mp4";
    }

    void disc_tracks_get_their_folders()
    {
        QFETCH(bool, albumFolder);
        QFETCH(bool, chapterFolder);
        QFETCH(QString, path);
        setFolderSettings(albumFolder, chapterFolder);
        const QString folder = Test::makeFolder();
        TaskTree tree;
        OxmTaskItem *disc = tree.add(Kind::DvdFolder, nullptr, {{Prop::Name, "Disc"}});
        OxmTaskItem *title = tree.add(Kind::Title, disc, {{Prop::Name, "Title 1"}});
        OxmTaskItem *chapter = tree.add(Kind::Chapter, title, {{Prop::Name, "Chapter 2"}});
        useProfile(chapter, "mp4");
        chapter->setTargetUrl(folder);
        // Rows without %1 pass through arg() unchanged; Qt only prints a warning.
        const QString expected = folder + "/" + path.arg(chapter->name());
        QCOMPARE(chapter->createTargetFileName(), expected);
        // Working out the name also creates the folders it needs.
        QVERIFY(QFileInfo(expected).dir().exists());
    }

    void outside_names_stay_in_the_output_folder()
    {
        const QString folder = Test::makeFolder();
        TaskTree tree;
        // Names can hold path parts that lead elsewhere. The disc's two dots become two
        // underscores, and the parts in the title and the extension may neither add a level nor
        // leave one.
        OxmTaskItem *disc = tree.add(Kind::DvdFolder, nullptr, {{Prop::Name, ".."}});
        OxmTaskItem *title = tree.add(Kind::Title, disc, {{Prop::Name, "../t"}});
        useProfile(title, "mp4");
        title->setTargetUrl(folder);
        title->itemData()->profile().setParam(Param::ExtName, "../../x");
        const QString path = title->createTargetFileName();
        QVERIFY2(QFileInfo(path).absolutePath() == folder + "/__", qPrintable(path));

        // The cue sheet's name is used as a folder once this is on, which puts it to the same test
        // as the disc's name.
        OxmTaskItemAssist::setCreateAlbumFolderForCD(true);
        OxmTaskItem *cue = tree.add(Kind::CueSheetRoot, nullptr, {{Prop::Name, ".."}});
        OxmTaskItem *track = tree.add(Kind::CueTrack, cue, {{Prop::Name, "../../song"}});
        useProfile(track, "mp3");
        track->setTargetUrl(folder);
        QCOMPARE(QFileInfo(track->createTargetFileName()).absolutePath(), folder + "/__");
    }

    void device_outputs_are_made_in_the_temporary_folder()
    {
        TaskTree tree;
        OxmTaskItem *item = tree.add(Kind::Video, nullptr, {{Prop::Name, "clip"}});
        useProfile(item, "mp4");
        // Files cannot be written straight to a device address, so the temporary folder takes its
        // place. The call fills both strings, and the base name comes without an extension.
        item->setTargetUrl("ipod://device");
        QString folder;
        QString baseName;
        item->targetPathAndFilename(folder, baseName, true);
        QCOMPARE(folder, Ox::tempPath());
        QCOMPARE(baseName, "clip");
    }

    void numbered_names_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<bool>("pictures");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("numbered");
        // A part has a dash and at least two digits after the base name, and zero counts: 00 and
        // 123 match, 1 does not.
        QTest::newRow("part 00") << "clip.mp4" << false << "clip-00.mp4" << true;
        QTest::newRow("part 123") << "clip.mp4" << false << "clip-123.mp4" << true;
        QTest::newRow("one digit") << "clip.mp4" << false << "clip-1.mp4" << false;
        QTest::newRow("other case") << "clip.mp4" << false << "CLIP-01.MP4" << true;
        QTest::newRow("the output itself") << "clip.mp4" << false << "clip.mp4" << false;
        // The width in the pattern is a minimum, as in printf: %03d accepts 001 and 1000 but not
        // 01. Pictures count from 1, so 000 is none, unlike part 00. A width of 00 sets no
        // minimum.
        QTest::newRow("picture 1") << "p_%03d.jpg" << true << "p_001.jpg" << true;
        QTest::newRow("picture 1000") << "p_%03d.jpg" << true << "p_1000.jpg" << true;
        QTest::newRow("picture 0") << "p_%03d.jpg" << true << "p_000.jpg" << false;
        QTest::newRow("too few digits") << "p_%03d.jpg" << true << "p_01.jpg" << false;
        QTest::newRow("no digits asked") << "p_%00d.jpg" << true << "p_7.jpg" << true;
        QTest::newRow("no pattern") << "p.jpg" << true << "p_001.jpg" << false;
    }

    void numbered_names()
    {
        QFETCH(QString, output);
        QFETCH(bool, pictures);
        QFETCH(QString, name);
        QFETCH(bool, numbered);
        const OutputName::NumberedFiles files =
            pictures ? OutputName::pictureFiles(output) : OutputName::splitParts(output, false);
        QCOMPARE(OutputName::isNumbered(files, name), numbered);
    }

    void picture_patterns_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<qint64>("pictures");
        QTest::addColumn<QString>("pattern");
        // The width is the number of digits in the count, except that 0 gives 00. The LL suffix is
        // needed because Qt Test refuses an int in a qint64 column.
        QTest::newRow("none") << "clip" << 0LL << "clip_%00d";
        QTest::newRow("nine") << "clip" << 9LL << "clip_%01d";
        QTest::newRow("250") << "clip" << 250LL << "clip_%03d";
        QTest::newRow("a percent sign") << "50%" << 1000LL << "50__%04d";
    }

    void picture_counts_data()
    {
        QTest::addColumn<double>("rate");
        QTest::addColumn<qint64>("lengthMs");
        QTest::addColumn<qint64>("pictures");
        QTest::newRow("25 a second for 10 s") << 25.0 << 10'000LL << 250LL;
        QTest::newRow("a part picture is not made") << 29.97 << 1'000LL << 29LL;
        QTest::newRow("unreadable rate") << 0.0 << 10'000LL << 0LL;
        // The fraction is dropped, so 29.97 becomes 29. A product beyond qint64 cannot be cast, as
        // C++ leaves the result undefined; it gives 0, like an unreadable rate.
        QTest::newRow("a rate too large to count") << 1e300 << 10'000LL << 0LL;
    }

    void picture_counts()
    {
        QFETCH(double, rate);
        QFETCH(qint64, lengthMs);
        QFETCH(qint64, pictures);
        QCOMPARE(OutputName::pictureCount(rate, lengthMs), pictures);
    }

    void picture_patterns()
    {
        QFETCH(QString, base);
        QFETCH(qint64, pictures);
        QFETCH(QString, pattern);
        QCOMPARE(OutputName::picturePattern(base, pictures), pattern);
    }
};

// The class with Q_OBJECT is declared in a source file, so moc's output has to be included after
// it.
OXM_TEST_MAIN(TestTargetName)
#include "tst_targetname.moc"
