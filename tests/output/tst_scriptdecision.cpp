/*
 * Asks task items two questions and compares the answers: useAVSScript() gives the broad decision,
 * mustUseAVS() the strict one, with a flag that brings in the audio rule. The helpers put effects,
 * a profile template, an extra track or a transition on an item of a TaskTree, and the tests then
 * ask the root, its clips or parts, or its output profiles. A slot ending in _data() fills the
 * rows that the slot of the same name fetches. Each test builds its own tree, so only process-wide
 * state can pass from one to the next.
 */
#include "effects/effectkeys.h"
#include "effects/oxeffectmodel.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/converttaskproductinfo.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "profiles/oxprofilemanager.h"
#include "profiles/profilekeys.h"

#include "items/taskfixture.h"
#include "support/sandbox.h"

namespace {

using Kind = ItemDefines::ITEM_TYPE;

// EditedOnly sets the user's edit mark and nothing else, which keeps the mark apart from real
// effect content.
enum class Edit { None, EditedOnly, RealEffect, CustomAudio, CustomAndEmbeddedAudio };

// Gives the task effects of that kind, made as the effect editor makes them.
void edit(OxmTaskItem *item, Edit kind)
{
    if (kind == Edit::None)
        return;
    auto model = std::make_unique<OxEffectModel>();
    model->setEditByUser(true);
    if (kind == Edit::RealEffect)
        model->setData(EffectKey::CropRotationNow, 90, EffectCategory::Crop);
    // CustomAndEmbeddedAudio passes this branch and the next, so it ends with two checked audio
    // rows: the task's own track, then the file.
    if (kind == Edit::CustomAndEmbeddedAudio)
        model->addDataItem(EffectCategory::Audio, {{EffectKey::CheckState, true}});
    if (kind == Edit::CustomAudio || kind == Edit::CustomAndEmbeddedAudio)
        model->addDataItem(EffectCategory::Audio, {{EffectKey::AudioIsFile, true}, {EffectKey::CheckState, true}});
    // release() ends the unique_ptr's ownership, so this function no longer frees the model once
    // it is handed over.
    item->itemData()->setEffectData(model.release());
}

void useTemplate(OxmTaskItem *item, const char *name)
{
    const OxProfileTemplate *found =
        OxProfileManager::instance(nullptr, false)->findTemplate(QString::fromLatin1(name) + Ox::TemplateSuffix);
    // A failed QVERIFY leaves this helper before found is dereferenced; the calling test goes on
    // with the failure recorded.
    QVERIFY(found);
    item->itemData()->profile().setUrl(found->url);
}

void addExtraTrack(OxmTaskItem *item)
{
    item->itemData()->profile().m_extAu.addExtAu(QStringLiteral("/music/extra.mp3"));
}

void showTransition(OxmTaskItem *part, const char *pattern, int enable, int length)
{
    part->itemData()->setPropValue(Prop::TransPattern, QString::fromLatin1(pattern));
    part->itemData()->setPropValue(Prop::TransEnable, enable);
    part->itemData()->setPropValue(Prop::TransLength, length);
}

} // namespace

// QTest::addColumn() and QFETCH carry the enum through QVariant, which needs this declaration at
// global scope.
Q_DECLARE_METATYPE(Edit)

class TestScriptDecision : public QObject
{
    Q_OBJECT

private slots:
    void a_plain_task_data()
    {
        // The strict answer without the audio rule has no column, because a_plain_task() expects
        // false for each row.
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<bool>("extraTrack");
        QTest::addColumn<bool>("broad");
        QTest::addColumn<bool>("strictWithAudio");
        QTest::newRow("untouched") << Edit::None << false << false << false;
        QTest::newRow("edited without effect") << Edit::EditedOnly << false << false << false;
        QTest::newRow("a real effect") << Edit::RealEffect << false << true << false;
        QTest::newRow("an added audio file") << Edit::CustomAudio << false << true << true;
        QTest::newRow("an added file with extra tracks") << Edit::CustomAudio << true << true << true;
        // An extra track turns the strict answer to false only when the own track is checked too:
        // the row above has the extra track and stays true, and the row below drops it and is true
        // again.
        QTest::newRow("added and own track with extra tracks") << Edit::CustomAndEmbeddedAudio << true << true << false;
        QTest::newRow("added and own track alone") << Edit::CustomAndEmbeddedAudio << false << true << true;
    }

    void a_plain_task()
    {
        QFETCH(Edit, edit);
        QFETCH(bool, extraTrack);
        QFETCH(bool, broad);
        QFETCH(bool, strictWithAudio);
        TaskTree tree;
        OxmTaskItem *video = tree.add(Kind::Video);
        ::edit(video, edit);
        if (extraTrack)
            addExtraTrack(video);
        QCOMPARE(video->useAVSScript(), broad);
        QCOMPARE(video->mustUseAVS(false), false);
        QCOMPARE(video->mustUseAVS(true), strictWithAudio);
        QCOMPARE(video->effectMustUseAVS(video->itemData()->effectData(), true), strictWithAudio);
    }

    // With false as the second argument, null effects give false, an edited model without any
    // audio row gives true, and the same model after one extra track gives false.
    void the_audio_rule_without_the_own_choice()
    {
        TaskTree tree;
        OxmTaskItem *video = tree.add(Kind::Video);
        QVERIFY(!video->effectMustUseAVS(nullptr, false));
        edit(video, Edit::EditedOnly);
        QVERIFY(video->effectMustUseAVS(video->itemData()->effectData(), false));
        addExtraTrack(video);
        QVERIFY(!video->effectMustUseAVS(video->itemData()->effectData(), false));
    }

    void roots_by_kind_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("merged");
        QTest::addColumn<bool>("broad");
        QTest::addColumn<bool>("strict");
        QTest::newRow("clips apart") << int(Kind::Clip) << false << true << false;
        // Only the ClipsMerged mark differs from the row above, and it alone turns the strict
        // answer to true.
        QTest::newRow("merged clips") << int(Kind::Clip) << true << true << true;
        QTest::newRow("joined sound") << int(Kind::JointAudio) << false << true << false;
        QTest::newRow("joined pictures") << int(Kind::JointPictures) << false << true << true;
        QTest::newRow("joined video") << int(Kind::JointVideo) << false << true << true;
    }

    // Every part carries a real effect; only the strict decision looks at them, and not for joined sound.
    void roots_by_kind()
    {
        QFETCH(int, kind);
        QFETCH(bool, merged);
        QFETCH(bool, broad);
        QFETCH(bool, strict);
        TaskTree tree;
        OxmTaskItem *root = tree.add(Kind(kind));
        if (merged)
            root->setTypeMark(OxmTaskItem::ClipsMerged);
        // The three joined kinds get a VideoComponent, even joined sound, so their rows differ in
        // the root alone.
        const Kind partKind = kind == int(Kind::Clip) ? Kind::Segment : Kind::VideoComponent;
        edit(tree.add(partKind, root), Edit::RealEffect);
        QCOMPARE(root->useAVSScript(), broad);
        QCOMPARE(root->mustUseAVS(false), strict);
    }

    void joined_parts_and_transitions_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("enable");
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("strict");
        // The later rows each break one condition of this one: length 0, an empty pattern, or
        // enable 1 in place of 2. One broken condition is enough for false.
        QTest::newRow("shown") << "fade" << 2 << 500 << true;
        QTest::newRow("no length") << "fade" << 2 << 0 << false;
        QTest::newRow("no pattern") << "" << 2 << 500 << false;
        QTest::newRow("partly checked") << "fade" << 1 << 500 << false;
    }

    void joined_parts_and_transitions()
    {
        QFETCH(QString, pattern);
        QFETCH(int, enable);
        QFETCH(int, length);
        QFETCH(bool, strict);
        TaskTree tree;
        OxmTaskItem *joined = tree.add(Kind::JointVideo);
        tree.add(Kind::VideoComponent, joined);
        // The QByteArray from toLatin1() lives until the end of this statement, so the pointer is
        // valid during the whole call.
        showTransition(tree.add(Kind::VideoComponent, joined), pattern.toLatin1().constData(), enable, length);
        QCOMPARE(joined->mustUseAVS(false), strict);
        QCOMPARE(joined->jointMustUseAVS(nullptr), strict);
    }

    void the_profile_folder_is_no_part()
    {
        TaskTree tree;
        OxmTaskItem *clips = tree.add(Kind::Clip);
        clips->setTypeMark(OxmTaskItem::ClipsMerged);
        OxmTaskItem *folder = tree.add(Kind::ProfileFolder, clips);
        // The folder gets a real effect while the segment has none, so a rule that counted the
        // folder as a part would answer true below.
        edit(folder, Edit::RealEffect);
        OxmTaskItem *segment = tree.add(Kind::Segment, clips);
        QVERIFY(!clips->clipMustUseAVS(nullptr));
        // The parts' own edit mark is not asked.
        edit(segment, Edit::RealEffect);
        // Takes the edit mark off but leaves the crop turn, so only the effect content can make
        // the next check true.
        segment->itemData()->effectData()->setEditByUser(false);
        QVERIFY(clips->clipMustUseAVS(nullptr));

        TaskTree plain;
        // This root lacks the ClipsMerged mark and clipMustUseAVS() still answers true, while
        // mustUseAVS(false) is false for such a root in roots_by_kind(). The mark is therefore
        // weighed outside clipMustUseAVS().
        OxmTaskItem *root = plain.add(Kind::Clip);
        edit(plain.add(Kind::Segment, root), Edit::RealEffect);
        QVERIFY(root->clipMustUseAVS(nullptr));
    }

    void output_profiles()
    {
        TaskTree tree;
        // Directly below a video: the audio rule on the output's own effects and profile.
        OxmTaskItem *video = tree.add(Kind::Video);
        edit(video, Edit::CustomAudio);
        OxmTaskItem *direct = tree.add(Kind::OutputProfile, video);
        // The video has a custom audio file and its output has none, so false here means the
        // parent's effects are not borrowed.
        QVERIFY(!direct->mustUseAVS(true));
        edit(direct, Edit::CustomAudio);
        QVERIFY(direct->mustUseAVS(true));
        QVERIFY(!direct->mustUseAVS(false));

        // Below the folder of a joined root: the root's rule with the output as the converted task.
        OxmTaskItem *joined = tree.add(Kind::JointAudio);
        OxmTaskItem *folder = tree.add(Kind::ProfileFolder, joined);
        OxmTaskItem *output = tree.add(Kind::OutputProfile, folder);
        tree.add(Kind::AudioComponent, joined);
        QVERIFY(!output->mustUseAVS(false));
        QVERIFY(output->useAVSScript());
        edit(output, Edit::RealEffect);
        QVERIFY(output->mustUseAVS(false));
        // The effect sits on the output alone, so it changes the output's answer and leaves the
        // root's as it was.
        QVERIFY(!joined->mustUseAVS(false));

        OxmTaskItem *pictures = tree.add(Kind::JointPictures);
        // Joined pictures need the script by their kind, without parts or effects, and the output
        // below the folder takes that over.
        QVERIFY(tree.add(Kind::OutputProfile, tree.add(Kind::ProfileFolder, pictures))->mustUseAVS(false));
    }

    void a_portable_player_needs_both_streams()
    {
        TaskTree tree;
        OxmTaskItem *video = tree.add(Kind::Video);
        useTemplate(video, "psp");
        QVERIFY(video->isSpecailProfile("psp"));
        QVERIFY(video->isPspProfile());
        QVERIFY(!video->isPs3Profile());
        video->itemData()->setStreams({TaskTree::stream("video")});
        QVERIFY(video->useAVSScript());
        video->itemData()->setStreams({TaskTree::stream("video"), TaskTree::stream("audio")});
        QVERIFY(!video->useAVSScript());
        OxmTaskItem *output = tree.add(Kind::OutputProfile, video);
        video->itemData()->setStreams({TaskTree::stream("audio")});
        QVERIFY(output->useAVSScript());
        // The video still has only sound, so the change of template alone turns the answer to
        // false.
        useTemplate(video, "mp4");
        QVERIFY(!video->useAVSScript());
    }

    // Last: the product mode stays for the rest of the process.
    void a_disc_ripper_asks_no_audio_choice()
    {
        TaskTree tree;
        OxmTaskItem *video = tree.add(Kind::Video);
        edit(video, Edit::CustomAudio);
        QVERIFY(video->mustUseAVS(true));
        // The same video with the same audio file answers false from here on. Qt Test runs the
        // slots in the order of their declaration, so a slot added below would run in this mode.
        ConvertTaskProductInfo::instance()->setBDRipper();
        QVERIFY(!video->mustUseAVS(true));
        OxmTaskItem *pictures = tree.add(Kind::JointPictures);
        QVERIFY(pictures->mustUseAVS(true));
    }
};

OXM_TEST_MAIN(TestScriptDecision)
#include "tst_scriptdecision.moc"
