/*
 * Checks what a handler's refresh writes into the input panel for a selection of tasks: the audio
 * form, the rows of each combo, the current row and whether the combos can be used. Bench builds
 * the chain of view, handler, source model, window and panel, and has helpers that add tasks with
 * tracks and subtitles. A test adds tasks, sets a profile, status or product where needed, calls a
 * refresh and reads the combos back, mostly by key. init and cleanup give each run a new Bench and
 * a default product info.
 */
#include "effects/effectkeys.h"
#include "effects/oxeffectmodel.h"
#include "handler/handlerkeys.h"
#include "handler/oxmcheckcombobox.h"
#include "handler/oxmconverttaskhandler.h"
#include "handler/oxminputframe.h"
#include "itemdata/oxmtaskitemassist.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/converttaskproductinfo.h"
#include "items/logpoints.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "items/oxmtaskitemproxymodel.h"
#include "profiles/oxprofilemanager.h"
#include "support/sandbox.h"
#include "view/oxmtaskitemview.h"

#include <QAbstractItemModelTester>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QSignalSpy>

#include <memory>

using namespace ItemDefines;
using Values = OxEffectItemData::Values;

namespace {

// An audio track whose name is its key; "checked" makes it one of the task's chosen tracks.
struct Track
{
    QString url;
    bool checked = false;
};

QString profileTemplate(const char *fileName)
{
    // The audio form depends on the profile of the task, so the tests point tasks at templates in
    // the profile manager's own folder.
    return OxProfileManager::instance(nullptr, false)->profileFolder() + u'/' + QLatin1StringView(fileName);
}

QStringList keysOf(const QComboBox *combo)
{
    // Separators and fixed rows are included under keys such as "separator" and "fromfile", so one
    // comparison covers the layout as well as the content.
    QStringList keys;
    for (int index = 0; index < combo->count(); ++index)
        keys << combo->itemData(index, ComboRole::Key).toString();
    return keys;
}

// The current row's key, or "(none)" without a current row.
QString currentKey(const QComboBox *combo)
{
    // Without a current row currentData gives an invalid value that reads as an empty string, just
    // like a row with an empty key. The marker keeps the two apart.
    return combo->currentIndex() < 0 ? QStringLiteral("(none)") : combo->currentData(ComboRole::Key).toString();
}

// The usual start of an audio or subtitle list; the expected lists append to it.
const QStringList NoneRows{"None", "separator"};

// The host's window as it lays out the panel, shown (the angle combo counts only while visible), over a handler with
// its view and model. Every signal the panel sends is noted.
struct Bench
{
    Bench()
    {
        // Watches the source model while the test runs. In QtTest mode an inconsistency in its
        // indexes or row signals fails the test.
        modelTester = std::make_unique<QAbstractItemModelTester>(
            handler->sourceModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        auto *layout = new QHBoxLayout(&window);
        layout->addWidget(audioFrame, 1);
        layout->addWidget(subtitles, 1);
        layout->addWidget(angles, 1);
        // The panel is made by the handler, because the handler has to know the panel that its
        // refreshes fill.
        panel = handler->createInputFrame(&window);
        panel->setChildren(audioFrame, subtitles, angles);
        window.show();
        QObject::connect(panel, &OxmInputFrame::inputParamChanged, panel,
                         [this](const QString &name, int row) { picks << QStringLiteral("%1 %2").arg(name).arg(row); });
        // Kept apart from picks: cleanup requires picks to be empty, while a refresh may report
        // check states when asked to.
        QObject::connect(panel, &OxmInputFrame::inputParamCheckStateChanged, panel,
                         [this](const QString &name, const QStringList &texts) {
                             checks << QStringLiteral("%1 [%2]").arg(name, texts.join(u','));
                         });
    }
    ~Bench()
    {
        // The model is reached through the handler, so its pointer is taken first. The handler
        // goes while its view and model still exist, and the tester goes before the model it
        // watches.
        OxmTaskItemModel *model = handler->sourceModel();
        handler.reset();
        delete view;
        modelTester.reset();
        delete model;
    }

    // A new top-level task with an effect model holding the tracks and subtitles (subtitle keys; the first checked
    // when "chosen" is given).
    OxmTaskItem *add(ITEM_TYPE kind, const QList<Track> &tracks = {}, const QStringList &subtitleKeys = {},
                     const QString &chosenSubtitle = {}, OxmTaskItem *parent = nullptr)
    {
        // Without a parent the index is invalid, which puts the task at the top level.
        OxmTaskItem *task = model()->appendItem(kind, parent ? model()->indexOf(parent) : QModelIndex());
        auto *effects = new OxEffectModel;
        // The order of these calls becomes the order of the rows in the combo.
        for (const Track &track : tracks)
            effects->addDataItem(EffectCategory::Audio, {{EffectKey::AudioDisplayName, track.url},
                                                         {EffectKey::AudioUrl, track.url},
                                                         {EffectKey::CheckState, track.checked}});
        // Only a key equal to chosenSubtitle is checked, so with the default none of the keys used
        // here is.
        for (const QString &key : subtitleKeys)
            effects->addDataItem(EffectCategory::Subtitle, {{EffectKey::SubDisplayName, key},
                                                            {EffectKey::SubUrl, key},
                                                            {EffectKey::CheckState, key == chosenSubtitle}});
        task->itemData()->setEffectData(effects);
        return task;
    }

    // A joined video of one video part; without an effect model of its own.
    OxmTaskItem *addJoinedVideo(bool joinsAudio)
    {
        // The single part has a video stream and no audio stream, so the audio cases differ by
        // AutoJointAudio alone.
        OxmTaskItem *joined = model()->appendItem(JointVideo, {});
        joined->itemData()->setPropValue(Prop::AutoJointAudio, joinsAudio);
        OxmTaskItem *part = model()->appendItem(VideoComponent, model()->indexOf(joined));
        part->itemData()->setStreams({PropertyMap{{QStringLiteral("type"), QStringLiteral("video")}}});
        return joined;
    }

    OxmTaskItemModel *model() const { return handler->sourceModel(); }
    // Looked up anew at each call: a refresh may switch the panel to its other audio combo, and a
    // pointer kept from before would then show the wrong rows.
    QComboBox *audio() const { return panel->audioComboBox(); }
    bool allDisabled() const { return !audio()->isEnabled() && !subtitles->isEnabled() && !angles->isEnabled(); }

    // Declared before the handler, whose initialiser uses it; members are initialised in the order
    // of declaration.
    OxmTaskItemView *view = new OxmTaskItemView(nullptr, false);
    std::unique_ptr<OxmConvertTaskHandler> handler =
        std::make_unique<OxmConvertTaskHandler>(view, false, false, QStringList());
    std::unique_ptr<QAbstractItemModelTester> modelTester;
    // Parent of the panel and, through its layout, of the three host widgets. It is destroyed with
    // the remaining members, after the destructor's body has removed the handler.
    QWidget window;
    QPointer<QFrame> audioFrame = new QFrame;
    QPointer<QComboBox> subtitles = new QComboBox;
    QPointer<QComboBox> angles = new QComboBox;
    OxmInputFrame *panel = nullptr;
    QStringList picks;
    QStringList checks;
};

} // namespace

// A slot ending in _data fills the table for the test of the same name, which then runs once per
// row, each time between init and cleanup.
class TestInputRefresh : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void forms_data();
    void forms();
    void enabledStates();
    void commonRowsOfTwoTitles();
    void tailsByProduct_data();
    void tailsByProduct();
    void currentAudio_data();
    void currentAudio();
    void addedFileMarks();
    void shownChoicesWithoutEffects();
    void sharedSubtitle_data();
    void sharedSubtitle();
    void angles_data();
    void angles();
    void hiddenAngleCombo();
    void checkedTracks();
    void unusableSelections();
    void refreshesTheViewSelection();
    void withoutPanel();

private:
    std::unique_ptr<Bench> m_bench;
};

void TestInputRefresh::init()
{
    m_bench = std::make_unique<Bench>();
    // The angle combo takes part in a refresh only while it is visible, so the window must be up
    // before a test begins.
    QVERIFY(QTest::qWaitForWindowExposed(&m_bench->window));
}

// A refresh fills and sets current rows only: it never reports a pick.
void TestInputRefresh::cleanup()
{
    QCOMPARE(m_bench->picks, QStringList());
    // The product info is shared by the whole process and tailsByProduct changes it. Without the
    // assignment after this line the change would carry over into the next test.
    m_bench.reset();
    *ConvertTaskProductInfo::instance() = ConvertTaskProductInfo();
}

void TestInputRefresh::forms_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("profile");
    QTest::addColumn<int>("tasks");
    QTest::addColumn<int>("comboType");

    // The multi-check form needs a single task with an mkv or avi target. An mp4 target, a second
    // task, or joined videos or pictures lead to the plain form.
    QTest::newRow("one mkv video") << int(Video) << "mkv.format.xml" << 1 << int(OxmInputFrame::CheckedAudio);
    QTest::newRow("one avi video") << int(Video) << "avi.format.xml" << 1 << int(OxmInputFrame::CheckedAudio);
    QTest::newRow("one mp4 video") << int(Video) << "mp4.format.xml" << 1 << int(OxmInputFrame::PlainAudio);
    QTest::newRow("two mkv videos") << int(Video) << "mkv.format.xml" << 2 << int(OxmInputFrame::PlainAudio);
    QTest::newRow("joined video to mkv") << int(JointVideo) << "mkv.format.xml" << 1 << int(OxmInputFrame::PlainAudio);
    QTest::newRow("joined pictures to mkv")
        << int(JointPictures) << "mkv.format.xml" << 1 << int(OxmInputFrame::PlainAudio);
}

void TestInputRefresh::forms()
{
    QFETCH(int, kind);
    QFETCH(QString, profile);
    QFETCH(int, tasks);
    QFETCH(int, comboType);

    QList<OxmTaskItem *> selection;
    for (int count = 0; count < tasks; ++count) {
        // A joined video is built together with its video part, the other kinds as single items.
        OxmTaskItem *task = kind == JointVideo ? m_bench->addJoinedVideo(true) : m_bench->add(ITEM_TYPE(kind));
        // The byte array from toLatin1 lives until the end of the statement, so the pointer into
        // it is valid during the call.
        task->itemData()->profile().setUrl(profileTemplate(profile.toLatin1().constData()));
        selection << task;
    }
    // The handler's answer must agree with the form that the refresh picks. Despite its name it is
    // also true for the avi profile.
    QCOMPARE(m_bench->handler->hasMkvTargetInSelected(selection), comboType == OxmInputFrame::CheckedAudio);
    // The other form first, so that the type is set by this refresh.
    m_bench->panel->setAudioComboBoxType(1 - comboType);
    // Since the two types are 0 and 1, 1 - comboType names the other one. A refresh that left the
    // type alone would therefore fail here.
    m_bench->handler->refreshInputFrame(selection, false);
    QCOMPARE(m_bench->panel->audioComboBoxType(), comboType);
}

void TestInputRefresh::enabledStates()
{
    Bench &bench = *m_bench;
    OxmTaskItem *mkv = bench.add(Video, {{"a1"}, {"a2"}});
    mkv->itemData()->profile().setUrl(profileTemplate("mkv.format.xml"));

    // The multi-check form of a converting task fills its rows and leaves them locked.
    mkv->setStatus(Oxm::Working, Oxm::StatusStatusRole);
    bench.handler->refreshInputFrame({mkv}, false);
    QCOMPARE(bench.panel->audioComboBoxType(), int(OxmInputFrame::CheckedAudio));
    // A single task gets both the add and the customise row; the list for two tasks further down
    // has "Auto" and no "userdefine".
    QCOMPARE(keysOf(bench.audio()), NoneRows + QStringList({"a1", "a2", "separator", "fromfile", "userdefine"}));
    QVERIFY(bench.allDisabled());
    // Only the status changes between the two refreshes, so it alone accounts for the unlocking.
    mkv->setStatus(Oxm::Idle, Oxm::StatusStatusRole);
    bench.handler->refreshInputFrame({mkv}, false);
    QVERIFY(bench.audio()->isEnabled() && bench.subtitles->isEnabled());

    // The multi-check form enables a task that is no video source; it offers no tracks.
    OxmTaskItem *sound = bench.add(Audio);
    sound->itemData()->profile().setUrl(profileTemplate("mkv.format.xml"));
    bench.handler->refreshInputFrame({sound}, false);
    QCOMPARE(bench.panel->audioComboBoxType(), int(OxmInputFrame::CheckedAudio));
    QVERIFY(bench.audio()->isEnabled());
    // The list is wholly empty, without even the None row.
    QCOMPARE(bench.audio()->count(), 0);

    // The general form: one video source that is not converting, and nothing else.
    OxmTaskItem *first = bench.add(Video, {{"a1"}, {"a2", true}});
    // Neither of these two tasks is given a profile, and both are refreshed in the general form.
    OxmTaskItem *second = bench.add(Video, {{"a1"}, {"a2"}});
    bench.handler->refreshInputFrame({first}, false);
    QVERIFY(bench.audio()->isEnabled());
    // The checked track of the task becomes the current row, found by its key.
    QCOMPARE(currentKey(bench.audio()), QStringLiteral("a2"));
    bench.handler->refreshInputFrame({first, second}, false);
    QVERIFY(bench.allDisabled());
    // With two tasks the choice of one is not shown: "Auto" is current although a2 is checked in
    // the first.
    QCOMPARE(currentKey(bench.audio()), QStringLiteral("Auto"));
    QCOMPARE(keysOf(bench.audio()), NoneRows + QStringList({"Auto", "a1", "a2", "separator", "fromfile"}));
    // The same task given twice counts as two entries. That is enough to leave the multi-check
    // form, although its target is mkv.
    bench.handler->refreshInputFrame({sound, sound}, false);
    QCOMPARE(bench.panel->audioComboBoxType(), int(OxmInputFrame::PlainAudio));
    QVERIFY(bench.allDisabled());
}

void TestInputRefresh::commonRowsOfTwoTitles()
{
    Bench &bench = *m_bench;
    // The tracks a, b and b, c share only b, and the subtitles s1, s2 and s2 share only s2.
    OxmTaskItem *first = bench.add(Title, {{"a"}, {"b"}}, {"s1", "s2"});
    OxmTaskItem *second = bench.add(Title, {{"b"}, {"c"}}, {"s2"});
    // The kept row is the first title's, tool tip included.
    first->itemData()->effectData()->getDataItem(EffectCategory::Audio, 1)->setData(EffectKey::CodecName, "ac3");
    // The codec name was set on position 1 of the first title's tracks, which is b; the second
    // title's b has none.
    bench.handler->refreshInputFrame({first, second}, false);
    QCOMPARE(keysOf(bench.audio()), NoneRows + QStringList({"Auto", "b", "separator", "fromfile"}));
    // Row 3 is b, after None, the separator and "Auto". A row taken from the second title would
    // lack the codec name.
    QVERIFY(bench.audio()->itemData(3, Qt::ToolTipRole).toString().contains("<b>ac3</b>"));
    QCOMPARE(keysOf(bench.subtitles), NoneRows + QStringList({"s2", "separator"}));
}

void TestInputRefresh::tailsByProduct_data()
{
    // "tasks" is the number of titles with two tracks each; 0 stands for one title without tracks.
    QTest::addColumn<QString>("product");
    QTest::addColumn<int>("tasks");
    QTest::addColumn<bool>("withSubtitle");
    QTest::addColumn<QStringList>("audioKeys");
    QTest::addColumn<QStringList>("subtitleKeys");

    const QStringList tracks{"a1", "a2"};
    const QStringList tail{"separator", "fromfile", "userdefine"};
    // For this product the subtitle list closes with a separator and has neither an add nor a
    // customise row.
    QTest::newRow("video converter") << "converter" << 1 << true << NoneRows + tracks + tail
                                     << NoneRows + QStringList({"s1", "separator"});
    // With no track in between, the separator after None also serves the tail, so the audio list
    // has one separator and not two.
    QTest::newRow("video converter, nothing to list")
        << "converter" << 0 << false << NoneRows + QStringList({"fromfile", "userdefine"}) << NoneRows;
    // Here and in the next row the whole tail is gone, its separator included.
    QTest::newRow("blu-ray ripper") << "bd" << 1 << true << NoneRows + tracks << NoneRows + QStringList({"s1"});
    QTest::newRow("no effects") << "noeffects" << 1 << true << NoneRows + tracks << NoneRows + QStringList({"s1"});
    // Among these products only the DVD ripper offers to customise subtitles.
    QTest::newRow("dvd ripper") << "dvd" << 1 << true << NoneRows + tracks + tail
                                << NoneRows + QStringList({"s1", "separator", "userdefine"});
    QTest::newRow("dvd ripper, no subtitle")
        << "dvd" << 1 << false << NoneRows + tracks + tail << NoneRows + QStringList({"userdefine"});
    // A second title brings in "Auto" for audio and drops "userdefine" from both lists, while an
    // audio file can still be added.
    QTest::newRow("dvd ripper, two tasks")
        << "dvd" << 2 << true << NoneRows + QStringList({"Auto"}) + tracks + QStringList({"separator", "fromfile"})
        << NoneRows + QStringList({"s1", "separator"});
}

void TestInputRefresh::tailsByProduct()
{
    QFETCH(QString, product);
    QFETCH(int, tasks);
    QFETCH(bool, withSubtitle);
    QFETCH(QStringList, audioKeys);
    QFETCH(QStringList, subtitleKeys);

    // Set before the refresh, which builds the rows to suit the product. "converter" matches no
    // branch and so covers the default info.
    ConvertTaskProductInfo *info = ConvertTaskProductInfo::instance();
    if (product == "bd")
        info->setBDRipper();
    else if (product == "dvd")
        info->setDVDRipper();
    else if (product == "noeffects")
        info->setSupportEffect(false);

    QList<OxmTaskItem *> selection;
    const QStringList subtitles = withSubtitle ? QStringList{"s1"} : QStringList();
    // One title is built even when "tasks" is 0, so the refresh has a task to look at that merely
    // lacks tracks. An empty selection would be a different case.
    for (int count = 0; count < std::max(tasks, 1); ++count)
        selection << m_bench->add(Title, tasks ? QList<Track>{{"a1"}, {"a2"}} : QList<Track>{}, subtitles);
    m_bench->handler->refreshInputFrame(selection, false);
    QCOMPARE(keysOf(m_bench->audio()), audioKeys);
    QCOMPARE(keysOf(m_bench->subtitles), subtitleKeys);
}

void TestInputRefresh::currentAudio_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("withModel");
    QTest::addColumn<QStringList>("checkedUrls");
    QTest::addColumn<bool>("joinsAudio");
    QTest::addColumn<QString>("current");

    // Without an effect model AutoJointAudio decides: "Auto" when it is set, "None" when it is
    // not.
    QTest::newRow("joined video joining its sound") << int(JointVideo) << false << QStringList() << true << "Auto";
    QTest::newRow("joined video without sound") << int(JointVideo) << false << QStringList() << false << "None";
    // The model holds a track, but none is checked, so AutoJointAudio decides again.
    QTest::newRow("joined video, model without a track") << int(JointVideo) << true << QStringList() << true << "Auto";
    // A checked track takes precedence over AutoJointAudio.
    QTest::newRow("clip choosing a track") << int(Clip) << true << QStringList({"x"}) << true << "x";
    // The first checked track decides even when its key is empty: the result is "None", and y is
    // not tried.
    QTest::newRow("clip whose first track has no key") << int(Clip) << true << QStringList({"", "y"}) << true << "None";
    QTest::newRow("clip without a track, not joining") << int(Clip) << true << QStringList() << false << "None";
    // The tracks are "other" and "y"; the checked one is current, not the first.
    QTest::newRow("video choosing its second track") << int(Video) << true << QStringList({"y"}) << false << "y";
}

void TestInputRefresh::currentAudio()
{
    QFETCH(int, kind);
    QFETCH(bool, withModel);
    QFETCH(QStringList, checkedUrls);
    QFETCH(bool, joinsAudio);
    QFETCH(QString, current);

    Bench &bench = *m_bench;
    OxmTaskItem *task = nullptr;
    if (kind == JointVideo) {
        task = bench.addJoinedVideo(joinsAudio);
    } else {
        // Every kind but the joined video gets the ClipsMerged mark here, the ordinary video
        // included.
        task = bench.model()->appendItem(ITEM_TYPE(kind), {});
        task->setTypeMark(OxmTaskItem::ClipsMerged);
        task->itemData()->setPropValue(Prop::AutoJointAudio, joinsAudio);
    }
    if (withModel) {
        auto *effects = new OxEffectModel;
        // An unchecked track goes first, so a refresh that simply took the first track would show
        // "other" and fail.
        effects->addDataItem(EffectCategory::Audio, {{EffectKey::AudioUrl, "other"}});
        for (const QString &url : checkedUrls)
            effects->addDataItem(EffectCategory::Audio, {{EffectKey::AudioUrl, url}, {EffectKey::CheckState, true}});
        task->itemData()->setEffectData(effects);
    }
    bench.handler->refreshInputFrame({task}, false);
    QCOMPARE(currentKey(bench.audio()), current);
}

// An added file leaves its marks on the effect model; the host may ask the general refresh to reset them, and then
// an added subtitle shows as "None".
void TestInputRefresh::addedFileMarks()
{
    Bench &bench = *m_bench;
    OxmTaskItem *task = bench.add(Video, {{"a1", true}}, {"s1", "s2"}, "s2");
    OxEffectModel *effects = task->itemData()->effectData();
    // The marks are dynamic properties of the effect model, set by hand here in place of adding a
    // file.
    effects->setProperty(HandlerKey::EffectAudio, true);
    effects->setProperty(HandlerKey::EffectSubtitle, true);

    // No reset was asked for, so the marks stay and the subtitle comes from the task's own choice,
    // s2.
    bench.handler->refreshInputFrame({task}, false);
    QCOMPARE(currentKey(bench.subtitles), QStringLiteral("s2"));
    QVERIFY(effects->property(HandlerKey::EffectAudio).toBool());

    // The request is a property as well, this time on the handler. The refresh then drops both
    // marks and shows "None" for the subtitle, while the audio choice a1 holds.
    bench.handler->setProperty(HandlerKey::ClearEffect, true);
    bench.handler->refreshInputFrame({task}, false);
    QCOMPARE(currentKey(bench.subtitles), QStringLiteral("None"));
    QCOMPARE(currentKey(bench.audio()), QStringLiteral("a1"));
    QVERIFY(!effects->property(HandlerKey::EffectAudio).toBool());
    QVERIFY(!effects->property(HandlerKey::EffectSubtitle).toBool());

    // Without the mark the panel keeps what it showed; the task's chosen subtitle is not read.
    bench.panel->setCurrentSubtitleIndex(QStringLiteral("s1"));
    // s1 differs both from the task's own s2 and from the "None" of the last refresh, so the
    // result can only come from what the panel was showing.
    bench.handler->refreshInputFrame({task}, false);
    QCOMPARE(currentKey(bench.subtitles), QStringLiteral("s1"));
}

// A task without an effect model tells no choice of its own: what the panel showed stays the choice, and selects a
// row only where it is a row's key.
void TestInputRefresh::shownChoicesWithoutEffects()
{
    Bench &bench = *m_bench;
    OxmTaskItem *chosen = bench.add(Video, {{"a1", true}}, {"s1"}, "s1");
    // Leaves a1 and s1 showing, the choices that the refresh of the second task will look for.
    bench.handler->refreshInputFrame({chosen}, false);
    QCOMPARE(currentKey(bench.audio()), QStringLiteral("a1"));
    QCOMPARE(currentKey(bench.subtitles), QStringLiteral("s1"));

    // Added through the model directly, because add() would give the task an effect model.
    OxmTaskItem *bare = bench.model()->appendItem(Video, {});
    QVERIFY(!bare->itemData()->effectData());
    bench.handler->refreshInputFrame({bare}, false);
    QCOMPARE(keysOf(bench.audio()), NoneRows + QStringList({"fromfile", "userdefine"}));
    // a1 is not among the new rows, so no row is current at all; "None" does not step in for it.
    QCOMPARE(currentKey(bench.audio()), QStringLiteral("(none)"));
    QCOMPARE(currentKey(bench.subtitles), QStringLiteral("(none)"));
}

void TestInputRefresh::sharedSubtitle_data()
{
    // multiCheck selects the form. The first title always has s1 checked, and secondChoice is the
    // subtitle checked in the second title.
    QTest::addColumn<bool>("multiCheck");
    QTest::addColumn<QString>("secondChoice");
    QTest::addColumn<QString>("current");

    QTest::newRow("general, the same") << false << "s1"
                                       << "s1";
    QTest::newRow("general, different") << false << "s2"
                                        << "None";
    // An empty secondChoice matches no key, so the second title has nothing checked. That counts
    // as a difference, not as agreement with s1.
    QTest::newRow("general, one without a choice") << false << ""
                                                   << "None";
    QTest::newRow("multi-check, the same") << true << "s1"
                                           << "s1";
    // Here the forms part ways: on differing choices the general form shows "None", the
    // multi-check form no current row.
    QTest::newRow("multi-check, different") << true << "s2"
                                            << "(none)";
}

void TestInputRefresh::sharedSubtitle()
{
    QFETCH(bool, multiCheck);
    QFETCH(QString, secondChoice);
    QFETCH(QString, current);

    const QStringList subtitles{"s1", "s2"};
    const QList<OxmTaskItem *> selection{m_bench->add(Title, {}, subtitles, "s1"),
                                         m_bench->add(Title, {}, subtitles, secondChoice)};
    // Each form is called directly, since refreshInputFrame takes the plain form for two tasks and
    // would not lead to the multi-check one.
    if (multiCheck)
        m_bench->handler->refreshInputFrameEx(selection, true);
    else
        m_bench->handler->refreshInputFrameSingleSelected(selection, true);
    QCOMPARE(currentKey(m_bench->subtitles), current);
    // The multi-check form checks the tracks of one task only.
    if (multiCheck)
        QCOMPARE(m_bench->audio()->count(), 0);
}

void TestInputRefresh::angles_data()
{
    QTest::addColumn<QList<int>>("counts");
    QTest::addColumn<QList<int>>("indexes");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("current");

    // Angle indexes count from 1 and rows from 0, so index 3 is row 2. The labels are the bare
    // numbers, without an "All" row.
    QTest::newRow("one title") << QList<int>{3} << QList<int>{3} << QStringList({"1", "2", "3"}) << 2;
    // Titles with 3 and 2 angles share the first two, and the index 2 they have in common is row
    // 1.
    QTest::newRow("common index") << QList<int>{3, 2} << QList<int>{2, 2} << QStringList({"1", "2"}) << 1;
    // Both titles have three angles but chose different ones, so all rows are listed and none is
    // current.
    QTest::newRow("differing indexes") << QList<int>{3, 3} << QList<int>{2, 1} << QStringList({"1", "2", "3"}) << -1;
    // Index 0 stands for no row, so nothing is current although both angles are listed.
    QTest::newRow("index 0") << QList<int>{2} << QList<int>{0} << QStringList({"1", "2"}) << -1;
    // A title without angles leaves nothing in common, and the list stays empty although both
    // indexes are 1.
    QTest::newRow("no common angle") << QList<int>{2, 0} << QList<int>{1, 1} << QStringList() << -1;
}

void TestInputRefresh::angles()
{
    QFETCH(QList<int>, counts);
    QFETCH(QList<int>, indexes);
    QFETCH(QStringList, rows);
    QFETCH(int, current);

    QList<OxmTaskItem *> selection;
    for (int task = 0; task < counts.size(); ++task) {
        OxmTaskItem *title = m_bench->add(Title);
        title->itemData()->setAngles(counts.at(task));
        title->itemData()->setPropValue(Prop::Angle, indexes.at(task));
        selection << title;
    }
    m_bench->handler->refreshInputFrame(selection, false);
    QComboBox *angles = m_bench->angles;
    QStringList shown;
    for (int row = 0; row < angles->count(); ++row)
        shown << angles->itemText(row);
    QCOMPARE(shown, rows);
    QCOMPARE(angles->currentIndex(), current);
    // Usable only for one title, and only with rows.
    QCOMPARE(angles->isEnabled(), selection.size() == 1 && !rows.isEmpty());
}

void TestInputRefresh::hiddenAngleCombo()
{
    Bench &bench = *m_bench;
    OxmTaskItem *title = bench.add(Title);
    title->itemData()->setAngles(2);
    // While the combo is visible the two angles give two rows; the hidden case below is measured
    // against this.
    bench.handler->refreshInputFrame({title}, false);
    QCOMPARE(bench.angles->count(), 2);

    // The panel's own emptying and enabling still reach it; the refresh no longer fills it.
    bench.angles->hide();
    bench.handler->refreshInputFrame({title}, false);
    QCOMPARE(bench.angles->count(), 0);
    QVERIFY(bench.angles->isEnabled());

    // Acts on the angle combo alone: the audio combo stays enabled here and stays locked in the
    // opposite case below.
    bench.handler->enableAngle(false);
    QVERIFY(!bench.angles->isEnabled() && bench.audio()->isEnabled());
    // An empty selection leaves the audio combo locked, and enabling the angle afterwards does not
    // open it.
    bench.handler->refreshInputFrame({}, false);
    bench.handler->enableAngle(true);
    QVERIFY(bench.angles->isEnabled() && !bench.audio()->isEnabled());
}

void TestInputRefresh::checkedTracks()
{
    Bench &bench = *m_bench;
    // An unchecked track sits between the checked ones, so the checks must follow the single
    // tracks and not just their number.
    OxmTaskItem *task = bench.add(Video, {{"t1", true}, {"t2", true}, {"other"}, {"t3", true}}, {"s1"}, "s1");
    task->itemData()->profile().setUrl(profileTemplate("mkv.format.xml"));

    bench.handler->refreshInputFrame({task}, false);
    // The cast gives null when the panel is in its plain form, so the next check also proves which
    // form is in use.
    auto *combo = qobject_cast<OxmCheckComboBox *>(bench.audio());
    QVERIFY(combo);
    QCOMPARE(combo->checkedItems(), QStringList({"t1", "t2", "t3"}));
    QCOMPARE(currentKey(bench.subtitles), QStringLiteral("s1"));
    // With false as the second argument the checks are set without a report.
    QCOMPARE(bench.checks, QStringList());

    // Reported last to first.
    bench.handler->refreshInputFrame({task}, true);
    // With true the same refresh sends one report that covers all the checked tracks.
    QCOMPARE(bench.checks, QStringList({"audio_track [t3,t2,t1]"}));

    // Nothing chosen: "None" is current, and nothing is reported.
    task->itemData()->effectData()->selectItemByKey(EffectCategory::Audio, EffectKey::AudioUrl, "no such track");
    // No track has the key given above, so the selection by key has left every track unchecked.
    bench.handler->refreshInputFrame({task}, true);
    QCOMPARE(combo->checkedItems(), QStringList());
    QCOMPARE(currentKey(combo), QStringLiteral("None"));
    // Still the one report from the refresh before.
    QCOMPARE(bench.checks.size(), 1);
}

// A null entry is skipped; a task that can take no choice leaves none to refresh, whatever else is selected.
void TestInputRefresh::unusableSelections()
{
    Bench &bench = *m_bench;
    OxmTaskItem *video = bench.add(Video, {{"a1"}});
    const LogPoints points(QStringLiteral("inputrefresh.cpp"));
    bench.handler->refreshInputFrame({nullptr, video}, false);
    // The null entry accounts for the one log point. The video then counts as a single task, with
    // the usual six rows: None, separator, a1, separator, add and customise.
    QCOMPARE(points.count(), 1);
    QVERIFY(bench.audio()->isEnabled());
    QCOMPARE(bench.audio()->count(), 6);

    // An audio component is such a task: with it in the selection even the rows of the video are
    // gone.
    OxmTaskItem *component = bench.model()->appendItem(AudioComponent, {});
    bench.handler->refreshInputFrame({video, component}, false);
    QCOMPARE(bench.audio()->count(), 0);
    QVERIFY(bench.allDisabled());
}

void TestInputRefresh::refreshesTheViewSelection()
{
    Bench &bench = *m_bench;
    OxmTaskItem *first = bench.add(Video, {{"a1"}});
    // This second task is never selected, so a "b1" among the rows would show that the refresh did
    // not keep to the selection.
    bench.add(Video, {{"b1"}});
    // Nothing is selected yet, so the audio combo has no rows.
    bench.handler->refreshSelectItems();
    QCOMPARE(bench.audio()->count(), 0);

    bench.view->selectionModel()->select(bench.model()->indexOf(first),
                                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
    bench.handler->refreshSelectItems();
    QCOMPARE(keysOf(bench.audio()), NoneRows + QStringList({"a1", "separator", "fromfile", "userdefine"}));
}

void TestInputRefresh::withoutPanel()
{
    // A separate handler with neither a view nor a panel; the one of the bench is used only in the
    // second half.
    OxmConvertTaskHandler handler(nullptr, false, false, {});
    // The item is created outside a model, so the test itself has to own and delete it.
    std::unique_ptr<OxmTaskItem> video(OxmTaskItemAssist::createTaskItem(Video, nullptr, nullptr));
    const LogPoints points(QStringLiteral("inputrefresh.cpp"));
    // Without a panel both kinds of refresh return without a log point, whereas enableAngle leaves
    // one.
    handler.refreshInputFrame({video.get()}, true);
    handler.refreshSelectItems();
    QCOMPARE(points.count(), 0);
    handler.enableAngle(true);
    QCOMPARE(points.count(), 1);

    // A panel whose host gave it no angle combo.
    m_bench->angles->deleteLater();
    // deleteLater takes effect only while events are processed. QTRY_VERIFY keeps processing them
    // until the guarded pointer reads null.
    QTRY_VERIFY(!m_bench->angles);
    m_bench->handler->enableAngle(true);
    // The second log point comes from the handler of the bench, which does have a panel.
    QCOMPARE(points.count(), 2);
}

// The .moc file included after this line holds moc's code for the test class, which is declared in
// a .cpp file.
OXM_TEST_MAIN(TestInputRefresh)
#include "tst_inputrefresh.moc"
