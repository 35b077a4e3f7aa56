/*
 * Checks the yes-or-no questions an OxmTaskItem answers about its kind: whether it can be
 * converted, previewed, cloned or edited, and whether its source has picture or sound. The answers
 * depend on the kind, the type marks, the status and the neighbours in the tree, so most cases
 * build a tree, ask, change one thing and ask again. Outputs and segments are asked together with
 * the items around them, since one level often takes over the role of another.
 */
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/oxmtaskitem.h"
#include "logpoints.h"
#include "support/sandbox.h"
#include "taskfixture.h"

using namespace ItemDefines;

namespace {

// A task whose engine has reported an output position.
class PositionedTask : public OxmTaskItem
{
public:
    // The position is kept in seconds in a member of the base class; the constructor sets it in
    // place of a running engine.
    explicit PositionedTask(double seconds) : OxmTaskItem(QString(), nullptr, nullptr) { m_pos = seconds; }
};

// Adds one record for each type name. The Latin-1 copy lives until the append statement ends, so
// the pointer is valid throughout the call to stream().
void giveStreams(OxmTaskItem *item, const QStringList &types)
{
    RecordList streams;
    for (const QString &type : types)
        streams.append(TaskTree::stream(type.toLatin1().constData()));
    item->itemData()->setStreams(streams);
}

} // namespace

class TestTaskKinds : public QObject
{
    Q_OBJECT

private slots:
    void outputsReplaceTheirTask();
    void clipsConvertMergedOrOneByOne();
    void outputsOfJoinedItemsNeedTwoParts();
    void emptyJoinsAndTheRootDoNotConvert();
    void previewsNeedPartsToPlay();
    void previewItemIsTheFirstOutput();
    void clonesOnlyItsKinds();
    void segmentsKnowTheirSource();
    void soundOfJoinsAndPictures();
    void effectsWaitForOutputsInAFolder();
    void clipEditingNeedsALength();
    void outputsAnswerForTheirSource();
    void kindsWithoutTheirParentAnswerNeutrally();
    void positionIsInMilliseconds();
    void smallAccessors();
};

void TestTaskKinds::outputsReplaceTheirTask()
{
    TaskTree tree;
    OxmTaskItem *video = tree.add(Video);
    QVERIFY(video->isConvertable());
    // With this mark the conversion passes from the task to its outputs, so the same source is not
    // converted at both levels. The preview moves to the output as well.
    video->setTypeMark(OxmTaskItem::HasOutputProfiles);
    OxmTaskItem *output = tree.add(OutputProfile, video);
    QVERIFY(!video->isConvertable());
    QVERIFY(output->isConvertable());
    QCOMPARE(video->getPreviewItem(), output);
}

void TestTaskKinds::clipsConvertMergedOrOneByOne()
{
    TaskTree tree;
    OxmTaskItem *clip = tree.add(Clip);
    OxmTaskItem *segment = tree.add(Segment, clip);
    // Exactly one level converts. Unmerged, each segment is a job of its own and the clip has
    // nothing to play as a whole; the mark below swaps the roles.
    QVERIFY(!clip->isConvertable());
    QVERIFY(segment->isConvertable());
    QVERIFY(!clip->canPreview());

    clip->setTypeMark(OxmTaskItem::ClipsMerged);
    QVERIFY(clip->isConvertable());
    QVERIFY(!segment->isConvertable());
    QVERIFY(clip->canPreview());
}

void TestTaskKinds::outputsOfJoinedItemsNeedTwoParts()
{
    TaskTree tree;
    OxmTaskItem *joined = tree.add(JointVideo);
    OxmTaskItem *folder = tree.add(ProfileFolder, joined);
    OxmTaskItem *output = tree.add(OutputProfile, folder);
    QVERIFY(!output->isConvertable()); // the folder is the only other child
    tree.add(VideoComponent, joined);
    // One component is enough, because the folder and the component together make two children.
    QVERIFY(output->isConvertable());
    // The original item is the join, not the folder that directly holds the output.
    QCOMPARE(output->ori_item(), joined);
}

void TestTaskKinds::emptyJoinsAndTheRootDoNotConvert()
{
    TaskTree tree;
    QVERIFY(!tree.add(JointVideo)->isConvertable());
    QVERIFY(!tree.add(JointAudio)->isConvertable());

    LogPoints points(QStringLiteral("taskkinds.cpp"));
    // The invisible root is no task, so asking it is logged, in addition to the negative answer.
    QVERIFY(!tree.model().rootItem()->isConvertable());
    QCOMPARE(points.count(), 1);
}

void TestTaskKinds::previewsNeedPartsToPlay()
{
    TaskTree tree;
    OxmTaskItem *clip = tree.add(Clip);
    clip->setTypeMark(OxmTaskItem::ClipsMerged);
    // The merge mark alone is not enough; a merged clip needs at least one segment to play.
    QVERIFY(!clip->canPreview());
    tree.add(Segment, clip);
    QVERIFY(clip->canPreview());

    OxmTaskItem *joined = tree.add(JointVideo);
    tree.add(ProfileFolder, joined);
    // The folder does not count as a part, and being empty it offers no output to preview either.
    QVERIFY(!joined->canPreview());
    QVERIFY(!joined->canPreviewOutPut());
    tree.add(VideoComponent, joined);
    QVERIFY(joined->canPreview());

    QVERIFY(!tree.add(UnknownFile)->canPreview());
    QVERIFY(!tree.add(DvdImage)->canPreview());
}

void TestTaskKinds::previewItemIsTheFirstOutput()
{
    TaskTree tree;
    OxmTaskItem *title = tree.add(Title);
    title->setTypeMark(OxmTaskItem::HasOutputProfiles);
    tree.add(Chapter, title);
    OxmTaskItem *folder = tree.add(ProfileFolder, title);
    // The mark promises outputs but the folder is still empty, so there is no preview item. The
    // caller has to expect null.
    QCOMPARE(title->getPreviewItem(), nullptr);
    OxmTaskItem *output = tree.add(OutputProfile, folder);
    // The chapter in row 0 is passed over, and the search goes into the folder. Asked directly,
    // the folder gives the same output.
    QCOMPARE(title->getPreviewItem(), output);
    QCOMPARE(folder->getPreviewItem(), output);
    QVERIFY(title->canPreviewOutPut());
}

void TestTaskKinds::clonesOnlyItsKinds()
{
    // These are raw ITEM_TYPE values, so they must follow any renumbering of the enum. The loop
    // tries every number between its two ends, and a kind that is not listed has to answer false.
    const QList<int> cloneable{1, 2, 3, 4, 5, 6, 7, 9, 11, 12, 13, 17, 19};
    for (int kind = UnknownFile; kind <= AudioComponent; ++kind) {
        OxmTaskItem item(QString(), nullptr, nullptr);
        item.setItemType(ITEM_TYPE(kind));
        QCOMPARE(item.isCloneable(), cloneable.contains(kind));
    }
}

void TestTaskKinds::segmentsKnowTheirSource()
{
    TaskTree tree;
    OxmTaskItem *clip = tree.add(Clip);
    OxmTaskItem *fromTrack = tree.add(Segment, clip);
    fromTrack->setClipType(CdTrack);
    // The clip type decides here: a track is audio and has sound even though no stream was
    // recorded.
    QVERIFY(fromTrack->sourceIsAudio());
    QVERIFY(fromTrack->hasAudioStream());

    OxmTaskItem *fromVideo = tree.add(Segment, clip);
    fromVideo->setClipType(Video);
    // Without streams the answers differ by their basis. The clip type says the source is not
    // audio, but with no video stream the segment is neither a video source nor has it sound, and
    // it counts as an audio node.
    QVERIFY(!fromVideo->sourceIsAudio());
    QVERIFY(!fromVideo->isVideoSource());
    QVERIFY(!fromVideo->hasAudioStream());
    QVERIFY(fromVideo->isAudioNode());

    // A video stream turns it into a video node, still without sound. The audio stream further
    // down adds that.
    giveStreams(fromVideo, {"video"});
    QVERIFY(fromVideo->isVideoSource());
    QVERIFY(fromVideo->isVideoNode());
    QVERIFY(!fromVideo->hasAudioStream());
    giveStreams(fromVideo, {"video", "audio"});
    QVERIFY(fromVideo->hasAudioStream());
    QVERIFY(fromVideo->canHasSubtitleAndAduio());
}

void TestTaskKinds::soundOfJoinsAndPictures()
{
    TaskTree tree;
    OxmTaskItem *joined = tree.add(JointVideo);
    giveStreams(tree.add(VideoComponent, joined), {"video"});
    giveStreams(tree.add(VideoComponent, joined), {"video"});
    QVERIFY(!joined->hasAudioStream());
    QVERIFY(joined->isVideoSource());
    // One part with sound is enough for the whole join to have sound.
    giveStreams(tree.add(VideoComponent, joined), {"video", "audio"});
    QVERIFY(joined->hasAudioStream());

    OxmTaskItem *pictures = tree.add(JointPictures);
    // Pictures carry no sound, neither alone nor joined.
    QVERIFY(!tree.add(Picture, pictures)->hasAudioStream());
    QVERIFY(!pictures->hasAudioStream());
}

void TestTaskKinds::effectsWaitForOutputsInAFolder()
{
    TaskTree tree;
    OxmTaskItem *direct = tree.add(Title);
    QVERIFY(direct->isEditEffectable());
    tree.add(OutputProfile, direct);
    // An output directly below the title blocks effect editing; the same output inside a folder
    // does not, as the next tree shows.
    QVERIFY(!direct->isEditEffectable());

    OxmTaskItem *foldered = tree.add(Title);
    tree.add(OutputProfile, tree.add(ProfileFolder, foldered));
    QVERIFY(foldered->isEditEffectable());
    // A running task must not be edited, whatever its tree looks like.
    foldered->setStatus(Oxm::Working, Oxm::StatusStatusRole);
    QVERIFY(!foldered->isEditEffectable());
}

void TestTaskKinds::clipEditingNeedsALength()
{
    TaskTree tree;
    OxmTaskItem *video = tree.add(Video);
    // Nothing can be cut from a video of unknown length. The duration enables editing, and waiting
    // in the queue disables it again.
    QVERIFY(!video->isEditClipable());
    video->itemData()->setPropValue(Prop::Duration, QStringLiteral("00:00:10.000"));
    QVERIFY(video->isEditClipable());
    video->setStatus(Oxm::Waiting, Oxm::StatusStatusRole);
    QVERIFY(!video->isEditClipable());
}

void TestTaskKinds::outputsAnswerForTheirSource()
{
    TaskTree tree;
    OxmTaskItem *audio = tree.add(Audio);
    OxmTaskItem *output = tree.add(OutputProfile, tree.add(ProfileFolder, audio));
    // The questions are passed up past the folder to the audio task, whose kind decides all four
    // answers.
    QVERIFY(output->sourceIsAudio());
    QVERIFY(output->isAudioNode());
    QVERIFY(!output->isVideoSource());
    QVERIFY(!output->canHasSubtitleAndAduio());
}

void TestTaskKinds::kindsWithoutTheirParentAnswerNeutrally()
{
    // These kinds normally look at a parent or at children. A lone item has neither, so each
    // question must end in a neutral answer and not in a null access.
    for (ITEM_TYPE kind : {Segment, OutputProfile, VideoComponent, Clip, JointVideo}) {
        OxmTaskItem item(QString(), nullptr, nullptr);
        item.setItemType(kind);
        QVERIFY(!item.isConvertable());
        QVERIFY(!item.isEditEffectable());
        QVERIFY(!item.sourceIsAudio());
        QCOMPARE(item.outType(), 0);
        QVERIFY(!item.canPreviewOutPut());
        // A clip may be edited even without a length, in contrast to the video above.
        QCOMPARE(item.isEditClipable(), kind == Clip);
    }
}

void TestTaskKinds::positionIsInMilliseconds()
{
    // The fraction is cut off and not rounded: 12345.6 ms becomes 12345. A position that is not a
    // number gives 0.
    QCOMPARE(PositionedTask(12.3456).taskPos(), 12345LL);
    QCOMPARE(PositionedTask(0.0).taskPos(), 0LL);
    QCOMPARE(PositionedTask(std::nan("")).taskPos(), 0LL);
}

void TestTaskKinds::smallAccessors()
{
    TaskTree tree;
    OxmTaskItem *picture = tree.add(Picture);
    QVERIFY(!picture->isAutoRotation());
    picture->setAutoRotation(true);
    QVERIFY(picture->isAutoRotation());

    picture->addRandomTransition();
    const QString pattern = picture->itemData()->propValue(Prop::TransPattern).toString();
    QVERIFY(!pattern.isEmpty());
    // The transition is drawn at random, so its name is looked up in the table instead of compared
    // with a fixed one.
    bool known = false;
    for (int row = 0; row < g_transCount(); ++row)
        known = known || pattern == QLatin1StringView(g_transAll[row].displayName);
    QVERIFY(known);

    picture->setUrl(QStringLiteral("/pictures/a.png"));
    QCOMPARE(picture->url(), QStringLiteral("/pictures/a.png"));
    // The url and the media type are also written to the item data, the latter into its profile,
    // so both places must agree.
    QCOMPARE(picture->itemData()->url(), QStringLiteral("/pictures/a.png"));
    picture->setMediaType(QStringLiteral("picture"));
    QCOMPARE(picture->mediaType(), QStringLiteral("picture"));
    QCOMPARE(picture->itemData()->profile().mediaType(), QStringLiteral("picture"));
    picture->setTargetDeviceFamily(7);
    // Set as a number, the family is read back as text.
    QCOMPARE(picture->getTargetDeviceFamily(), QStringLiteral("7"));
}

OXM_TEST_MAIN(TestTaskKinds)
#include "tst_taskkinds.moc"
