/*
 * Builds small trees of task items in memory and checks which tags, lyrics and pictures an item
 * reports or takes over from its children. Joined items and clips follow different rules, so the
 * tests place a misleading child beside the right one and look at the parent afterwards. Tags are
 * read back from the parent's own profile, while covers and first images are compared as returned
 * paths. Most picture paths here are plain strings with no file written for them.
 */
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "logpoints.h"
#include "support/sandbox.h"
#include "taskfixture.h"

#include <QDir>

using namespace ItemDefines;

namespace {

// An empty result compares equal to QString(), so it can't show that the key is set; tests that
// care ask hasParam as well.
QString paramOf(const OxmTaskItem *item, const char *key)
{
    return item->itemData()->profile().paramText(QLatin1StringView(key));
}

} // namespace

class TestTaskTags : public QObject
{
    Q_OBJECT

private slots:
    void coversOfPartsMustExist();
    void lyricsOfPartsAreJoinedOnce();
    void jointTagsComeFromOnePart();
    void clipsTakeTheFirstSegmentsTags();
    void firstPictures();
};

void TestTaskTags::coversOfPartsMustExist()
{
    const QString folder = Test::makeFolder();
    const QString cover = Test::writeFile(folder + "/cover.jpg", "jpeg");
    TaskTree tree;
    OxmTaskItem *joined = tree.add(JointAudio);
    // The part with the missing file comes first, so taking the first path that isn't empty would
    // give the wrong answer.
    tree.add(AudioComponent, joined, {{"id3image", folder + "/deleted.jpg"}});
    tree.add(AudioComponent, joined, {{"id3image", cover}});
    QCOMPARE(joined->getID3CoverFromSource(), cover);
    // A single audio item returns its path even though no such file exists; the existence check
    // applies to parts of a joined item.
    QCOMPARE(tree.add(Audio, nullptr, {{"id3image", folder + "/deleted.jpg"}})->getID3CoverFromSource(),
             folder + "/deleted.jpg");

    joined->child(0)->itemData()->profile().setParam(Tag::Cover, folder + "/deleted.jpg");
    joined->child(1)->itemData()->profile().setParam(Tag::Cover, cover);
    QCOMPARE(joined->getID3CoverFromProfileForJoint(), cover);
    // No cover was set on the joined item itself, so the plain getter stays empty and doesn't look
    // at the parts.
    QCOMPARE(joined->getID3CoverFromProfile(), QString());
    QCOMPARE(joined->child(0)->getID3CoverFromProfileForJoint(), folder + "/deleted.jpg");
    QDir(folder).removeRecursively();
}

void TestTaskTags::lyricsOfPartsAreJoinedOnce()
{
    TaskTree tree;
    OxmTaskItem *joined = tree.add(JointAudio);
    // The second A repeats its neighbour and is dropped, the empty text adds no separator, and the
    // last A returns because B stands before it.
    for (const char *lyrics : {"A", "A", "", "B", "A"})
        tree.add(AudioComponent, joined, {{"lyrics", lyrics}});
    QVERIFY(joined->computeJointLyrics());
    QCOMPARE(paramOf(joined, "lyrics"), "A\n\nB\n\nA");

    OxmTaskItem *silent = tree.add(JointAudio);
    tree.add(AudioComponent, silent);
    // Parts without lyrics must overwrite the old text with an empty one, leaving the key present.
    silent->itemData()->profile().setParam(Tag::Lyrics, QStringLiteral("old"));
    QVERIFY(silent->computeJointLyrics());
    QVERIFY(silent->itemData()->profile().hasParam(Tag::Lyrics));
    QCOMPARE(paramOf(silent, "lyrics"), QString());
    QVERIFY(!tree.add(JointVideo)->computeJointLyrics());
}

void TestTaskTags::jointTagsComeFromOnePart()
{
    TaskTree tree;
    OxmTaskItem *joined = tree.add(JointVideo);
    tree.add(VideoComponent, joined, {{"genre", "Rock"}});
    // This part is chosen because the first one has only a genre. Its empty artist is taken as it
    // is, not filled with Band from the third part.
    tree.add(VideoComponent, joined, {{"title", "Live"}, {"artist", ""}, {"lyrics", "la"}, {"composer", "Me"}});
    tree.add(VideoComponent, joined, {{"artist", "Band"}});
    joined->itemData()->profile().setParam(Tag::Album, QStringLiteral("kept"));
    QVERIFY(joined->setJointMetadata());
    QCOMPARE(paramOf(joined, "title"), "Live");
    QVERIFY(joined->itemData()->profile().hasParam(Tag::Artist));
    QCOMPARE(paramOf(joined, "artist"), QString());
    // The chosen part has no album, so the value already on the joined item survives.
    QCOMPARE(paramOf(joined, "album"), "kept");
    for (const char *never : {"lyrics", "genre", "composer"})
        QVERIFY(!joined->itemData()->profile().hasParam(QLatin1StringView(never)));

    OxmTaskItem *untagged = tree.add(JointAudio);
    tree.add(AudioComponent, untagged, {{"genre", "Jazz"}});
    QVERIFY(!untagged->setJointMetadata());
    OxmTaskItem *pictures = tree.add(JointPictures);
    tree.add(Picture, pictures, {{"title", "Beach"}});
    QVERIFY(!pictures->setJointMetadata());
    QVERIFY(!pictures->itemData()->profile().hasParam(Tag::Title));
}

void TestTaskTags::clipsTakeTheFirstSegmentsTags()
{
    TaskTree tree;
    OxmTaskItem *clip = tree.add(Clip);
    QVERIFY(!clip->setClipMetadata());
    // Unlike a joined item, a clip also takes lyrics and genre. A title found only in the second
    // segment is not used.
    tree.add(Segment, clip, {{"lyrics", "words"}, {"timstamp", "2001"}, {"genre", "Pop"}});
    tree.add(Segment, clip, {{"title", "Second"}});
    QVERIFY(clip->setClipMetadata());
    QCOMPARE(paramOf(clip, "lyrics"), "words");
    QCOMPARE(paramOf(clip, "timstamp"), "2001");
    QCOMPARE(paramOf(clip, "genre"), "Pop");
    QVERIFY(!clip->itemData()->profile().hasParam(Tag::Title));
    QVERIFY(!tree.add(Video)->setClipMetadata());
}

void TestTaskTags::firstPictures()
{
    TaskTree tree;
    OxmTaskItem *title = tree.add(Title, nullptr, {{"av_first_image", "/tmp/frame.png"}});
    // A title shows the stock image of its kind even with av_first_image set.
    QCOMPARE(title->getFirstImage(), OxmTaskItemModel::getItemStaticLargeImage(Title));

    OxmTaskItem *joinedAudio = tree.add(JointAudio);
    OxmTaskItem *audioOutput = tree.add(OutputProfile, joinedAudio);
    audioOutput->setProfileType(JointAudio);
    QCOMPARE(audioOutput->getFirstImage(), OxmTaskItemModel::getItemStaticLargeImage(JointAudio));

    OxmTaskItem *joinedVideo = tree.add(JointVideo);
    OxmTaskItem *videoOutput = tree.add(OutputProfile, joinedVideo, {{"av_first_image", "/shots/first.png"}});
    videoOutput->setProfileType(JointVideo);
    QCOMPARE(videoOutput->getFirstImage(), "/shots/first.png");
    // For this output profile the thumbnail wins over av_first_image; for the plain video below,
    // the first image wins over the thumbnail.
    videoOutput->itemData()->setPropValue(Prop::ThumbPath, QStringLiteral("/shots/thumb.png"));
    QCOMPARE(videoOutput->getFirstImage(), "/shots/thumb.png");

    OxmTaskItem *video = tree.add(Video, nullptr, {{"thumbPath", "/shots/t.png"}});
    QCOMPARE(video->getFirstImage(), "/shots/t.png");
    video->itemData()->setPropValue(Prop::FirstImage, QStringLiteral("/shots/f.png"));
    QCOMPARE(video->getFirstImage(), "/shots/f.png");

    OxmTaskItem *pictures = tree.add(JointPictures, nullptr, {{"thumbPath", "/shots/group.png"}});
    QCOMPARE(pictures->getFirstImage(), "/shots/group.png");
    // The group's own thumbnail serves only until a picture is added; then that child's URL is
    // used.
    tree.add(Picture, pictures)->setUrl(QStringLiteral("/pictures/a.jpg"));
    QCOMPARE(pictures->getFirstImage(), "/pictures/a.jpg");
    QCOMPARE(pictures->child(0)->getFirstImage(), "/pictures/a.jpg");

    OxmTaskItem *clip = tree.add(Clip);
    QCOMPARE(clip->getFirstImage(), QString());
    tree.add(Segment, clip, {{"thumbPath", "/shots/s.png"}});
    QCOMPARE(clip->getFirstImage(), "/shots/s.png");

    LogPoints points(QStringLiteral("tasktags.cpp"));
    QCOMPARE(tree.add(UnknownFile)->getFirstImage(), QString());
    QCOMPARE(points.count(), 1);
}

OXM_TEST_MAIN(TestTaskTags)
#include "tst_tasktags.moc"
