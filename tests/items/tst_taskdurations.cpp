/*
 * Checks the length and the source files that OxmTaskItem reports, over small item trees which
 * each case builds in its own TaskTree. Lengths mostly go in as text through part(), while
 * duration() answers in milliseconds. joinedRoot() supplies the three-part tree for the join and
 * output cases, so their expected 131 and 135 s change with the part lengths there. Joins and
 * merged clips take their length from their children, and an output takes its answer from the task
 * above it.
 */
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/oxmtaskitem.h"
#include "logpoints.h"
#include "support/sandbox.h"
#include "taskfixture.h"

#include <QDir>
#include <QFile>

using namespace ItemDefines;

namespace {

// A transition needs all three properties at once: a pattern, the checked state and a length, here
// 2000 ms. Cases that want an ineffective one take the full set and overwrite one key.
QMap<QString, QVariant> part(const char *length, bool transition = false)
{
    QMap<QString, QVariant> props{{"duration", QString::fromLatin1(length)}};
    if (transition) {
        props.insert(Prop::TransPattern, QStringLiteral("Fade"));
        props.insert(Prop::TransEnable, int(Qt::Checked));
        props.insert(Prop::TransLength, 2000);
    }
    return props;
}

// Three parts of 60, 30 and 45 s, each followed by a transition of 2 s.
OxmTaskItem *joinedRoot(TaskTree &tree, ITEM_TYPE rootKind, ITEM_TYPE partKind)
{
    OxmTaskItem *root = tree.add(rootKind);
    tree.add(partKind, root, part("00:01:00.000", true));
    tree.add(partKind, root, part("00:00:30.000", true));
    tree.add(partKind, root, part("00:00:45.000", true));
    return root;
}

} // namespace

class TestTaskDurations : public QObject
{
    Q_OBJECT

private slots:
    void joinedItemsOverlapAtTransitions();
    void transitionsCountOnlyWhenOnAndNamed();
    void mergedClipsAddUp();
    void outputsLastAsTheirSource();
    void segmentsPlayTheirCut();
    void sourcesOfJoinsAndOutputs();
    void sourceFilesMayCarryASelector();
};

void TestTaskDurations::joinedItemsOverlapAtTransitions()
{
    TaskTree tree;
    // The parts add up to 60 + 30 + 45 = 135 s. In a video join the two transitions between them
    // overlap by 2 s each, which leaves 131 s; the one after the last part has no successor and
    // takes nothing off. Audio joins ignore transitions.
    QCOMPARE(joinedRoot(tree, JointVideo, VideoComponent)->duration(), 131'000LL);
    QCOMPARE(joinedRoot(tree, JointAudio, AudioComponent)->duration(), 135'000LL);
    QCOMPARE(tree.add(JointVideo)->duration(), 0LL);

    OxmTaskItem *withFolder = joinedRoot(tree, JointVideo, VideoComponent);
    // The folder takes row 0 and pushes the parts down, so the sum over the children has to pass
    // over it without counting it as a part or a join.
    tree.model().insertItem(ProfileFolder, 0, tree.model().indexOf(withFolder));
    QCOMPARE(withFolder->duration(), 131'000LL);
}

void TestTaskDurations::transitionsCountOnlyWhenOnAndNamed()
{
    TaskTree tree;
    OxmTaskItem *root = tree.add(JointVideo);
    // insert() replaces the value that part() stored, so each map fails one condition. Nothing
    // overlaps and the sum stays 3 x 10 s.
    auto unnamed = part("00:00:10.000", true);
    unnamed.insert(Prop::TransPattern, QString());
    auto off = part("00:00:10.000", true);
    off.insert(Prop::TransEnable, 0);
    tree.add(VideoComponent, root, unnamed);
    tree.add(VideoComponent, root, off);
    tree.add(VideoComponent, root, part("00:00:10.000"));
    QCOMPARE(root->duration(), 30'000LL);

    // Transitions longer than the parts give a negative length, which is passed on.
    OxmTaskItem *shortParts = tree.add(JointVideo);
    // 1000 + 500 - 2000 ms gives -500; the result is not clamped to 0.
    tree.add(VideoComponent, shortParts, part("00:00:01.000", true));
    tree.add(VideoComponent, shortParts, part("00:00:00.500"));
    QCOMPARE(shortParts->duration(), -500LL);
}

void TestTaskDurations::mergedClipsAddUp()
{
    TaskTree tree;
    OxmTaskItem *clip = tree.add(Clip, nullptr, part("00:05:00.000"));
    tree.add(Segment, clip, part("00:00:10.000"));
    tree.add(Segment, clip, part("00:00:20.000"));
    // Unmerged, the clip reports its own 5 minutes. The merge mark switches it to the sum of its
    // segments, 10 + 20 s.
    QCOMPARE(clip->duration(), 300'000LL);
    clip->setTypeMark(OxmTaskItem::ClipsMerged);
    QCOMPARE(clip->duration(), 30'000LL);
}

void TestTaskDurations::outputsLastAsTheirSource()
{
    TaskTree tree;
    OxmTaskItem *title = tree.add(Title, nullptr, part("00:42:00.000"));
    OxmTaskItem *folder = tree.add(ProfileFolder, title);
    QCOMPARE(tree.add(OutputProfile, folder)->duration(), 42 * 60'000LL);

    // The outputs of a task with parts lie in a profile folder in row 0.
    OxmTaskItem *joined = joinedRoot(tree, JointVideo, VideoComponent);
    // The output has to climb past the folder to the joined item and then gets the joined length,
    // overlaps included.
    OxmTaskItem *joinedFolder = tree.model().insertItem(ProfileFolder, 0, tree.model().indexOf(joined));
    QCOMPARE(tree.add(OutputProfile, joinedFolder)->duration(), 131'000LL);

    // A joined item whose only child is the output has nothing to convert.
    OxmTaskItem *output = tree.add(OutputProfile, tree.add(JointVideo));
    LogPoints points(QStringLiteral("taskdurations.cpp"));
    // The missing source gives length 0 and one log point instead of a failure.
    QCOMPARE(output->duration(), 0LL);
    QCOMPARE(points.count(), 1);
}

void TestTaskDurations::segmentsPlayTheirCut()
{
    TaskTree tree;
    // A real cut wins over the duration text: 12000 - 5000 = 7000 ms, not 10 minutes.
    OxmTaskItem *segment =
        tree.add(Segment, nullptr, {{"realStart", 5000}, {"realEnd", 12000}, {"duration", "00:10:00.000"}});
    QCOMPARE(segment->duration(), 7000LL);
    // Without a real cut the text counts. The fraction is decimal, so ".5" means 500 ms and not 5.
    OxmTaskItem *plain = tree.add(Segment, nullptr, {{"duration", "00:01:30.5"}, {"start", "00:00:02.000"}});
    QCOMPARE(plain->duration(), 90'500LL);

    // Neither -1 is a possible answer here, so an output argument left unwritten would show.
    qint64 start = -1;
    qint64 length = -1;
    plain->clipTimeProps(start, length);
    QCOMPARE(start, 2000LL);
    QCOMPARE(length, 90'500LL);
}

void TestTaskDurations::sourcesOfJoinsAndOutputs()
{
    TaskTree tree;
    OxmTaskItem *joined = tree.add(JointVideo);
    tree.add(VideoComponent, joined)->setUrl("/films/a.mp4");
    tree.add(VideoComponent, joined)->setUrl("/films/a.mp4");
    tree.add(VideoComponent, joined)->setUrl("/films/b.mp4");
    // The answer is a set, so the file used by two parts appears once.
    const QSet<QString> expected{"/films/a.mp4", "/films/b.mp4"};
    QCOMPARE(joined->sourceUrls(), expected);
    QCOMPARE(tree.add(JointAudio)->sourceUrls(), QSet<QString>());

    // An output below the folder reports the files of the join, and the folder adds none to the
    // join's own answer.
    OxmTaskItem *folder = tree.model().insertItem(ProfileFolder, 0, tree.model().indexOf(joined));
    QCOMPARE(tree.add(OutputProfile, folder)->sourceUrls(), expected);
    QCOMPARE(joined->sourceUrls(), expected);

    OxmTaskItem *video = tree.add(Video);
    video->setUrl("/films/c.mp4");
    OxmTaskItem *ownOutput = tree.add(OutputProfile, video);
    ownOutput->setUrl("/films/c.mp4");
    QCOMPARE(ownOutput->sourceUrls(), QSet<QString>{"/films/c.mp4"});
}

void TestTaskDurations::sourceFilesMayCarryASelector()
{
    const QString folder = Test::makeFolder();
    const QString image = Test::writeFile(folder + "/disc.iso");
    // The question mark belongs to this file name, so a path must be tried as it stands before
    // anything is cut off as a selector. The file system has to permit such names.
    const QString questioned = Test::writeFile(folder + "/What?.mp4");
    const QString sheet = Test::writeFile(folder + "/What?.cue");

    TaskTree tree;
    const auto existsWith = [&](const QString &url, QString &missing) {
        OxmTaskItem *item = tree.add(Title);
        item->setUrl(url);
        return item->isSourceFileExist(missing);
    };
    QString missing = QStringLiteral("untouched");
    QVERIFY(existsWith(image + "?title=2", missing));
    QVERIFY(existsWith(image + " | 3", missing));
    QVERIFY(existsWith(questioned, missing));
    // Both marks occur here: the cut has to fall at the bar, because the question mark is part of
    // the name.
    QVERIFY(existsWith(sheet + "|3", missing));
    QCOMPARE(missing, QStringLiteral("untouched"));

    OxmTaskItem *joined = tree.add(JointVideo);
    tree.add(VideoComponent, joined)->setUrl(questioned);
    // One absent part is enough for a negative answer. The path is reported without its selector,
    // "gone.mp4" and not "gone.mp4?x".
    tree.add(VideoComponent, joined)->setUrl(folder + "/gone.mp4?x");
    QVERIFY(!joined->isSourceFileExist(missing));
    QCOMPARE(missing, folder + "/gone.mp4");
    // A join without parts has no file that could be missing, so it answers true.
    QVERIFY(tree.add(JointVideo)->isSourceFileExist(missing));
    QDir(folder).removeRecursively();
}

// The test class is declared in a .cpp file, so its moc output has to be included after it.
OXM_TEST_MAIN(TestTaskDurations)
#include "tst_taskdurations.moc"
