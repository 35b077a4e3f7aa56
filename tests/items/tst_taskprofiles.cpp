/*
 * Checks how a task comes by its conversion profile and what is derived from the source on the
 * way. One path goes through setProfileData on a single task, where the picture size, the mute
 * flag and a picture group's delay and name are worked out from children, effect entries and
 * templates. The other goes through the task model, whose fillProfileData picks or refreshes a
 * template and whose on_ipFinished repaints the row. Template URLs come from one shared profile
 * manager, so what a task ends up with can be compared with what the manager answers directly. Log
 * points count the cases that are reported and otherwise left alone.
 */
#include "effects/effectkeys.h"
#include "effects/oxeffectmodel.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "profiles/oxprofilemanager.h"

#include "logpoints.h"
#include "support/sandbox.h"
#include "taskfixture.h"

#include <QSignalSpy>

namespace {

using Kind = ItemDefines::ITEM_TYPE;

// The tests that need a manager take this instance, so a URL from templateOf and one chosen by the
// task model come from the same catalogue and may be compared as strings.
OxProfileManager *manager()
{
    return OxProfileManager::instance(nullptr, false);
}

// Yields the template URL for a file extension such as "mp4". An empty result means that there is
// none, which initTestCase rules out for the two extensions used below.
QString templateOf(const char *extension)
{
    return manager()->templateUrl(QString::fromLatin1(extension), QString());
}

// A profile without a template URL whose size is ignore_me. That value is the request to take the
// size from the source: setProfileData replaces it when it finds a usable picture and leaves it
// standing otherwise.
OxmProfileData sizeFollowsSource()
{
    OxmProfileData profile;
    profile.setParam(Param::Size, Param::IgnoreMe);
    return profile;
}

// Adds one sound entry, creating the effect model on first use because a new task may have none.
// Where the sound comes from and whether it is checked are separate values, so an entry can be
// present and still not be used.
void addAudioEntry(OxmTaskItem *task, bool fromFile, bool checked)
{
    if (!task->itemData()->effectData())
        task->itemData()->setEffectData(new OxEffectModel);
    task->itemData()->effectData()->addDataItem(EffectCategory::Audio,
                                                {{EffectKey::AudioIsFile, fromFile}, {EffectKey::CheckState, checked}});
}

} // namespace

class TestTaskProfiles : public QObject
{
    Q_OBJECT

private slots:
    // Runs before the other slots, and Qt Test skips them if it fails. Without this check two
    // empty URLs could compare equal further down and let a test pass for nothing.
    void initTestCase() { QVERIFY(!templateOf("mp4").isEmpty() && !templateOf("mp3").isEmpty()); }

    void joined_pictures_take_their_size_from_the_first_picture_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QString>("size");
        // 563 is 4 * 140 + 3 and goes up to 564, while 1000 is already a multiple of 4 and stays.
        QTest::newRow("rounded up to fours") << QSize(1000, 563) << "1000x564";
        QTest::newRow("already fours") << QSize(640, 480) << "640x480";
        QTest::newRow("full HD") << QSize(1920, 1080) << "1280x720";
        // 721 is over the limit of 720, so both sides are replaced by 1280x720; the width of 1000
        // is not kept, nor is the picture scaled in proportion.
        QTest::newRow("one line too high") << QSize(1000, 721) << "1280x720";
        // The width alone can trigger the replacement too: 1281 is over 1280, and the height of
        // 100 becomes 720.
        QTest::newRow("one column too wide") << QSize(1281, 100) << "1280x720";
        // A side of zero or less makes the picture unusable: the size stays ignore_me and one log
        // entry is expected.
        QTest::newRow("no width") << QSize(0, 480) << "ignore_me";
        QTest::newRow("negative") << QSize(-4, 480) << "ignore_me";
    }

    void joined_pictures_take_their_size_from_the_first_picture()
    {
        QFETCH(QSize, picture);
        QFETCH(QString, size);
        TaskTree tree;
        OxmTaskItem *joint = tree.add(Kind::JointPictures);
        tree.add(Kind::Picture, joint, {{Prop::Width, picture.width()}, {Prop::Height, picture.height()}});
        // The second picture would give 1280x720, so taking the wrong child shows in the rows that
        // expect another size.
        tree.add(Kind::Picture, joint, {{Prop::Width, 4000}, {Prop::Height, 3000}});
        const LogPoints points(QStringLiteral("taskprofiles.cpp"));
        joint->setProfileData(sizeFollowsSource(), nullptr);
        QCOMPARE(joint->itemData()->profile().paramText(Param::Size), size);
        // An unusable picture has to be logged exactly once, and a usable one must log nothing.
        QCOMPARE(points.count(), size == Param::IgnoreMe ? 1 : 0);
    }

    // An output below a picture group has no pictures of its own, so giving it a profile works on
    // the group above: the group's size is filled in and the output's own stays ignore_me.
    void an_output_of_joined_pictures_sizes_the_group()
    {
        TaskTree tree;
        OxmTaskItem *joint = tree.add(Kind::JointPictures);
        // Written straight into the item data instead of through setProfileData, so that the first
        // search for a picture is the one made by the output.
        joint->itemData()->profile() = sizeFollowsSource();
        OxmTaskItem *output = tree.add(Kind::OutputProfile, joint);
        const LogPoints points(QStringLiteral("taskprofiles.cpp"));
        output->setProfileData(sizeFollowsSource(), nullptr);
        QCOMPARE(points.count(), 1); // only the output itself is below: no picture
        tree.add(Kind::Picture, joint, {{Prop::Width, 322}, {Prop::Height, 240}});
        output->setProfileData(sizeFollowsSource(), nullptr);
        // 322 lies between 320 and 324 and goes up to 324; 240 is already a multiple of 4.
        QCOMPARE(joint->itemData()->profile().paramText(Param::Size), "324x240");
        QCOMPARE(output->itemData()->profile().paramText(Param::Size), "ignore_me");
    }

    void a_picture_group_shows_each_picture_as_its_template_says()
    {
        TaskTree tree;
        OxmTaskItem *joint = tree.add(Kind::JointPictures);
        OxmProfileData profile(templateOf("mp4"), QString());
        // A value that must not survive: the group has to end with the manager's default delay in
        // its place, and with its display name as the file name.
        profile.setParam(Param::TimeDelay, "99");
        joint->setProfileData(profile, manager());
        QCOMPARE(joint->itemData()->profile().param(Param::TimeDelay), QVariant(manager()->timedelayDefaultValue()));
        QCOMPARE(joint->itemData()->profile().paramText(Param::FileName), joint->itemData()->displayName());
    }

    void the_output_is_mute_unless_some_sound_is_used_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("entry"); // 0 none, 1 an unchecked track, 2 the source's track, 3 a file's
        QTest::addColumn<bool>("autoJoint");
        QTest::addColumn<QVariant>("mute");
        // An entry of -1 leaves the task without an effect model. The mute parameter is then not
        // set at all, which reads back as an invalid QVariant and is not the same as false.
        QTest::newRow("no effect model") << int(Kind::Video) << -1 << false << QVariant();
        QTest::newRow("nothing chosen") << int(Kind::Video) << 1 << false << QVariant(true);
        QTest::newRow("the source's sound") << int(Kind::Video) << 2 << false << QVariant(false);
        QTest::newRow("an added file") << int(Kind::Video) << 3 << false << QVariant(false);
        // The joined-audio flag counts for a joined video only. There it replaces a chosen track,
        // while the plain video in the last row stays mute in spite of it.
        QTest::newRow("joined video playing its parts") << int(Kind::JointVideo) << 0 << true << QVariant(false);
        QTest::newRow("joined video without") << int(Kind::JointVideo) << 0 << false << QVariant(true);
        QTest::newRow("plain video with the joined flag") << int(Kind::Video) << 0 << true << QVariant(true);
    }

    void the_output_is_mute_unless_some_sound_is_used()
    {
        QFETCH(int, kind);
        QFETCH(int, entry);
        QFETCH(bool, autoJoint);
        QFETCH(QVariant, mute);
        TaskTree tree;
        OxmTaskItem *task = tree.add(Kind(kind), nullptr, {{Prop::AutoJointAudio, autoJoint}});
        // Entry 0 makes an empty model, 1 adds an unchecked track, 2 a checked one of the source
        // and 3 a checked one from a file; -1 takes neither branch.
        if (entry == 0)
            task->itemData()->setEffectData(new OxEffectModel);
        else if (entry > 0)
            addAudioEntry(task, entry == 3, entry >= 2);
        task->setProfileData(OxmProfileData(templateOf("mp4"), QString()), manager());
        QCOMPARE(task->itemData()->profile().param(Param::NoAudio), mute);
    }

    void a_new_task_gets_a_template_that_suits_its_media_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("mediaType");
        QTest::addColumn<bool>("withAudio");
        QTest::addColumn<int>("audioMode");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("wanted");
        // The template has to change when the current profile makes sound files and the source has
        // no sound to put into them; the result is then of the video type.
        QTest::newRow("silent video, audio profile") << int(Kind::Video) << "video" << false << 2 << "mp3"
                                                     << "video";
        QTest::newRow("video with sound keeps it") << int(Kind::Video) << "video" << true << 2 << "mp3"
                                                   << "audio";
        // With an empty media type these two rows pass 0 for a silent source and 1 for one with
        // sound; the other rows pass 2.
        QTest::newRow("silent at import") << int(Kind::Video) << "" << false << 0 << "mp3"
                                          << "video";
        QTest::newRow("sound at import") << int(Kind::Video) << "" << true << 1 << "mp3"
                                         << "audio";
        QTest::newRow("sound, video profile") << int(Kind::Audio) << "audio" << true << 2 << "mp4"
                                              << "audio";
        // A media type of "audio" does not help when there is no audio stream: the mp3 profile
        // still gives way to a video one.
        QTest::newRow("audio media that is a video") << int(Kind::Video) << "audio" << false << 2 << "mp3"
                                                     << "video";
        QTest::newRow("video keeps a video profile") << int(Kind::Video) << "video" << false << 2 << "mp4"
                                                     << "video";
    }

    void a_new_task_gets_a_template_that_suits_its_media()
    {
        QFETCH(int, kind);
        QFETCH(QString, mediaType);
        QFETCH(bool, withAudio);
        QFETCH(int, audioMode);
        QFETCH(QString, current);
        QFETCH(QString, wanted);
        TaskTree tree;
        tree.model.setProfileManager(manager());
        const QString currentUrl = templateOf(current.toLatin1());
        tree.model.setCurrentProfile(currentUrl, manager()->templateCatalogName(currentUrl));
        OxmTaskItem *task = tree.add(Kind(kind), nullptr, {{Prop::MediaType, mediaType}});
        // The video stream is there in every row, so the audio task in the table keeps an audio
        // type although its source also lists a video stream.
        RecordList streams{TaskTree::stream("video")};
        if (withAudio)
            streams.append(TaskTree::stream("audio"));
        task->itemData()->setStreams(streams);
        tree.model.fillProfileData(task, true, audioMode);
        // The type is compared and not the URL, because the table fixes what kind of template is
        // wanted, not which one. The group stored beside it must belong to the template really
        // chosen.
        QCOMPARE(manager()->getProfileType(task->templateUrl()), wanted);
        QCOMPARE(task->templateGroupUrl(), manager()->templateCatalogName(task->templateUrl()));
    }

    void refilling_reads_the_template_afresh()
    {
        TaskTree tree;
        OxmTaskItem *task = tree.add(Kind::Video);
        task->itemData()->profile() = OxmProfileData(templateOf("mp4"), QString());
        // A stale value that no refill may leave behind. With false as the second argument the
        // task keeps its own template and has just the parameters read again.
        task->itemData()->profile().setParam(Param::AudioBitrate, "1k");
        tree.model.fillProfileData(task, false, 2);
        QVERIFY(!task->itemData()->profile().hasParam(Param::AudioBitrate)); // no manager, no presets

        tree.model.setProfileManager(manager());
        task->itemData()->profile().setParam(Param::AudioBitrate, "1k");
        tree.model.fillProfileData(task, false, 2);
        // The reference is read from the manager by the same URL, so the test holds whatever
        // bitrate the template contains.
        OxmProfileData preset(templateOf("mp4"), QString());
        manager()->getPresetData(preset, 0);
        // The video rate is the one derived from the source; the sound's comes from the template alone.
        QCOMPARE(task->itemData()->profile().param(Param::AudioBitrate), preset.param(Param::AudioBitrate));
        QCOMPARE(task->templateUrl(), templateOf("mp4"));
    }

    void missing_profiles_and_tasks_are_logged_and_left()
    {
        TaskTree tree;
        OxmTaskItem *task = tree.add(Kind::Video);
        task->itemData()->profile() = OxmProfileData(templateOf("mp4"), QString());
        const LogPoints points(QStringLiteral("taskmodelprofiles.cpp"));
        // Three calls that cannot be carried out follow or start here: no current profile, no task
        // and no source to copy from. Each gives one log entry, and the task keeps the mp4
        // template it had.
        tree.model.fillProfileData(task, true, 2); // no current profile
        QCOMPARE(task->templateUrl(), templateOf("mp4"));
        tree.model.fillProfileData(nullptr, true, 2);
        tree.model.copyProfileDataFrom(nullptr, task);
        QCOMPARE(points.count(), 3);

        OxmTaskItem *other = tree.add(Kind::Video);
        tree.model.copyProfileDataFrom(task, other);
        QCOMPARE(other->templateUrl(), templateOf("mp4"));
        QString url;
        QString group;
        // The pair is stored as given, with no look at whether such a template exists, and comes
        // back in the same order.
        tree.model.setCurrentProfile("a", "b");
        tree.model.getCurrentProfile(url, group);
        QCOMPARE(url + group, "ab");
    }

    // The end of an import must send a single change from column 0 to the last column, as it can
    // touch any cell of the row.
    void a_finished_import_redraws_the_whole_row()
    {
        TaskTree tree;
        OxmTaskItem *task = tree.add(Kind::Video);
        QSignalSpy changed(&tree.model, &QAbstractItemModel::dataChanged);
        tree.model.on_ipFinished(task);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(0).value<QModelIndex>(), tree.model.indexOf(task, 0));
        QCOMPARE(changed.at(0).at(1).value<QModelIndex>(), tree.model.indexOf(task, tree.model.columnCount() - 1));

        // A task marked with this property is passed over without a repaint. The log points are
        // created after that call, so the one entry counted below belongs to the item outside the
        // tree, which has no row to repaint.
        task->setProperty("destroy", true);
        tree.model.on_ipFinished(task);
        OxmTaskItem outside(QString(), nullptr, nullptr);
        const LogPoints points(QStringLiteral("taskmodelprofiles.cpp"));
        tree.model.on_ipFinished(&outside);
        QCOMPARE(points.count(), 1);
        QCOMPARE(changed.size(), 1);
    }
};

// The include after this line is needed because the class with Q_OBJECT is defined in a .cpp file:
// its generated meta-object code has to be compiled in the same unit.
OXM_TEST_MAIN(TestTaskProfiles)
#include "tst_taskprofiles.moc"
