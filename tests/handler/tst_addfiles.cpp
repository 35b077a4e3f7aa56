// Adding a subtitle or an audio file to the selected tasks through the file dialog.

#include "choicebench.h"
#include "framework/oxfiledialog.h"
#include "framework/oxfolders.h"
#include "framework/oxmessagebox.h"
#include "framework/oxpref.h"
#include "handler/handlerkeys.h"
#include "itemdata/fileentries.h"
#include "itemdata/propkeys.h"
#include "profiles/oxmprofiledata.h"
#include "profiles/profilekeys.h"
#include "support/mediamaker.h"
#include "support/sandbox.h"

#include "../items/logpoints.h"

#include <QDir>
#include <QObject>

namespace {

using Values = QMap<QString, QVariant>;

// A video task of a 1280x720 picture, as the import makes one, with one source track.
OxmTaskItem *videoTask(ChoiceBench &bench, bool withModel = true)
{
    OxmTaskItem *task = bench.add(ItemDefines::Video);
    // The width of 1280 is what an added subtitle later carries as its own width. Without a
    // picture stream a task gets no subtitle at all.
    task->itemData()->setStreams({{{"type", "video"}, {"width", 1280}, {"height", 720}}, {{"type", "audio"}}});
    if (withModel)
        ChoiceBench::giveTracks(task, {"eng"});
    return task;
}

// Looks at all entries of the category, chosen or not, and returns the first match. The entry
// still belongs to the effect model; a task without a model gives null, like one without the
// entry.
const OxEffectItemData *entryOf(OxmTaskItem *task, QLatin1StringView category, QLatin1StringView key,
                                const QString &value)
{
    OxEffectModel *effects = task->itemData()->effectData();
    for (int index = 0; effects && index < effects->childCount(category); ++index) {
        const OxEffectItemData *entry = effects->getDataItem(category, index);
        if (entry->data(key).toString() == value)
            return entry;
    }
    return nullptr;
}

// Tells one entry from two, which entryOf() cannot: adding a file again must leave this at 1.
int countOf(OxmTaskItem *task, QLatin1StringView category, QLatin1StringView key, const QString &value)
{
    OxEffectModel *effects = task->itemData()->effectData();
    int count = 0;
    // The comparison gives true or false, which adds 1 or 0.
    for (int index = 0; effects && index < effects->childCount(category); ++index)
        count += effects->getDataItem(category, index)->data(key).toString() == value;
    return count;
}

QString chosenSubtitle(OxmTaskItem *task)
{
    // Needs a task that has an effect model. When nothing is chosen the result is an empty string,
    // so a comparison with a path fails instead of crashing.
    const OxEffectItemData *chosen = task->itemData()->effectData()->getSelectItem(EffectCategory::Subtitle);
    return chosen ? chosen->data(EffectKey::SubUrl).toString() : QString();
}

} // namespace

// The file dialog and the message box are both answered by hooks, so no test waits for a user.
// What they were asked is kept in members that init() empties before each test; the files made in
// initTestCase() serve them all.
class TestAddFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cancelChangesNothing();
    void anEmptySelectionOnlyRefreshes();
    void tasksHoldingTheFileChooseItAgain();
    void aSubtitleReachesTheTasksThatLackIt();
    void tasksWithoutAModelGetOneInAnyOrder();
    void aLatin1SubtitleIsReadThroughItsCopy();
    void invalidFilesAreRefused();
    void anAudioFileJoinsTheTracks();

private:
    // Answers the next dialogs with the path, or cancels for an empty one; records what they asked.
    void answer(const QString &path);

    QList<OxFileDialog::Request> m_requests;
    // Runs in step with m_messageParents: the entries at one index belong to the same box.
    QStringList m_messages;
    QList<QWidget *> m_messageParents;
    QString m_folder;
    QString m_subtitle;
    QString m_audio;
};

void TestAddFiles::initTestCase()
{
    OxmTaskItem::m_needCreateIndex = false;
    m_folder = Test::makeFolder();
    m_subtitle = Test::makeSubtitle(m_folder + QStringLiteral("/Holiday.srt"));
    Test::ClipRecipe sound;
    sound.size = {};
    sound.seconds = 1.0;
    // Lies in a folder of its own, so that the remembered sound folder can be told from the one of
    // the subtitle.
    m_audio = Test::makeClip(m_folder + QStringLiteral("/music/tone.mp3"), sound);
}

void TestAddFiles::init()
{
    // A folder remembered by an earlier test would become the dialog's starting folder and hide
    // the defaults that cancelChangesNothing() expects.
    for (QLatin1StringView key : {HandlerPref::LastSubtitleFolder, HandlerPref::LastSoundFolder})
        OxPref::remove(key);
    m_requests.clear();
    m_messages.clear();
    m_messageParents.clear();
    // Every box is answered with Ok, so that a refusal does not stop the test in a modal loop; the
    // text and the parent are kept for comparison.
    OxMessageBox::setAnswerHook([this](const OxMessageBox &box) {
        m_messages.append(box.text());
        m_messageParents.append(box.parentWidget());
        return QDialogButtonBox::Ok;
    });
}

void TestAddFiles::cleanup()
{
    OxFileDialog::setAnswerHook({});
    OxMessageBox::setAnswerHook({});
}

void TestAddFiles::answer(const QString &path)
{
    // The path is captured by value because the hook outlives this call. It stays until the next
    // answer() or cleanup(), so one call can serve several dialogs.
    OxFileDialog::setAnswerHook([this, path](const OxFileDialog::Request &request) {
        m_requests.append(request);
        // An empty list is how the dialog reports that it was cancelled.
        return path.isEmpty() ? QStringList() : QStringList{path};
    });
}

void TestAddFiles::cancelChangesNothing()
{
    ChoiceBench bench;
    OxmTaskItem *task = videoTask(bench);
    bench.select({task});
    answer({});

    bench.handler->addSubtitleForSelection();
    bench.handler->addAudioForSelection();
    QCOMPARE(m_requests.size(), 2);
    QCOMPARE(m_requests.at(0).caption, "Select Subtitle File");
    // No folder is remembered yet, so the dialogs start in the documents folder for a subtitle and
    // in the music folder for sound.
    QCOMPARE(m_requests.at(0).folder, Ox::docPath());
    QCOMPARE(m_requests.at(0).filter, FileEntry::subtitleFilter());
    QCOMPARE(m_requests.at(1).caption, "Select Audio File");
    QCOMPARE(m_requests.at(1).folder, Ox::musicPath());
    QCOMPARE(m_requests.at(1).filter, FileEntry::audioFilter());
    // A cancelled dialog leaves no folder behind, and below neither a refill nor an entry.
    QVERIFY(!OxPref::value(HandlerPref::LastSubtitleFolder).isValid());
    QVERIFY(!OxPref::value(HandlerPref::LastSoundFolder).isValid());
    QVERIFY(bench.handler->refreshes.isEmpty());
    QCOMPARE(task->itemData()->effectData()->childCount(EffectCategory::Subtitle), 0);
}

// Nothing lacks the file, so it is not checked: even a path that is no file at all is taken without a message.
void TestAddFiles::anEmptySelectionOnlyRefreshes()
{
    ChoiceBench bench;
    // The task exists but is not selected, so it must stay out of the refill.
    videoTask(bench);
    const QString missing = m_folder + QStringLiteral("/elsewhere/none.srt");
    answer(missing);

    bench.handler->addSubtitleForSelection();
    bench.handler->addAudioForSelection();
    QVERIFY(m_messages.isEmpty());
    // The folder is remembered although neither it nor the file exists; it is simply the path
    // without its last part.
    QCOMPARE(OxPref::value(HandlerPref::LastSubtitleFolder).toString(), m_folder + QStringLiteral("/elsewhere"));
    QCOMPARE(OxPref::value(HandlerPref::LastSoundFolder).toString(), m_folder + QStringLiteral("/elsewhere"));
    QCOMPARE(bench.handler->refreshes.size(), 2);
    for (const RecordingHandler::Refresh &refresh : std::as_const(bench.handler->refreshes)) {
        QVERIFY(refresh.items.isEmpty());
        QVERIFY(!refresh.notifyCheckedTracks);
    }
}

void TestAddFiles::tasksHoldingTheFileChooseItAgain()
{
    ChoiceBench bench;
    // Neither file is ever written. Since both tasks hold them already, no task lacks the file and
    // it is not checked, so no message may appear.
    const QString subtitle = m_folder + QStringLiteral("/gone.srt");
    const QString audio = m_folder + QStringLiteral("/gone.mp3");
    QList<OxmTaskItem *> tasks{videoTask(bench), videoTask(bench)};
    for (OxmTaskItem *task : tasks) {
        OxEffectModel *effects = task->itemData()->effectData();
        // Added without a check state: the task knows the file but has not chosen it. The source
        // track eng is still the checked one, so choosing the file has to move the check.
        effects->addDataItem(EffectCategory::Subtitle, {{EffectKey::SubUrl, subtitle}, {EffectKey::SubFromFile, true}});
        effects->addDataItem(EffectCategory::Audio, {{EffectKey::AudioUrl, audio}, {EffectKey::AudioIsFile, true}});
        // Switched on beforehand, so that finding it off afterwards is a real change.
        task->itemData()->profile().setParam(Param::NoAudio, true);
    }
    bench.select(tasks);

    answer(subtitle);
    bench.handler->addSubtitleForSelection();
    answer(audio);
    bench.handler->addAudioForSelection();
    QVERIFY(m_messages.isEmpty());
    for (OxmTaskItem *task : tasks) {
        QCOMPARE(countOf(task, EffectCategory::Subtitle, EffectKey::SubUrl, subtitle), 1);
        QCOMPARE(chosenSubtitle(task), subtitle);
        // The list holds the file alone: these tasks take one track, so eng has lost its check.
        QCOMPARE(ChoiceBench::checkedAudio(task), QStringList{audio});
        // The sound follows the file.
        QCOMPARE(task->itemData()->profile().param(Param::NoAudio), QVariant(false));
    }
    QCOMPARE(bench.handler->refreshes.size(), 2);
    // False because the file was only chosen again; anAudioFileJoinsTheTracks() expects true when
    // it is newly added.
    QVERIFY(!bench.handler->refreshes.at(1).notifyCheckedTracks);
    QCOMPARE(bench.handler->refreshes.at(1).items, tasks);
}

void TestAddFiles::aSubtitleReachesTheTasksThatLackIt()
{
    ChoiceBench bench;
    OxmTaskItem *holder = videoTask(bench);
    // Holds the file from the start, without the marks that adding it through the dialog leaves.
    holder->itemData()->effectData()->addDataItem(EffectCategory::Subtitle, {{EffectKey::SubUrl, m_subtitle}});
    OxmTaskItem *lacking = videoTask(bench);
    OxmTaskItem *soundOnly = bench.add(ItemDefines::Video);
    soundOnly->itemData()->setStreams({{{"type", "audio"}}});
    soundOnly->itemData()->ensureEffectData();
    bench.select({holder, lacking, soundOnly});
    answer(m_subtitle);

    const LogPoints points(QStringLiteral("addfiles.cpp"));
    bench.handler->addSubtitleForSelection();
    QVERIFY(m_messages.isEmpty());
    QCOMPARE(OxPref::value(HandlerPref::LastSubtitleFolder).toString(), m_folder);

    QCOMPARE(countOf(holder, EffectCategory::Subtitle, EffectKey::SubUrl, m_subtitle), 1);
    // Choosing a file the task already holds is not an edit, so neither the flag nor the property
    // may be set. The task that gets a new entry has both, as checked below.
    QVERIFY(!holder->itemData()->effectData()->editByUser());
    QVERIFY(!holder->itemData()->effectData()->property(HandlerKey::EffectSubtitle).isValid());

    const OxEffectItemData *added = entryOf(lacking, EffectCategory::Subtitle, EffectKey::SubUrl, m_subtitle);
    QVERIFY(added);
    // Taken from the task's own video stream, which is 1280 wide.
    QCOMPARE(added->data(EffectKey::SubWidth), QVariant(1280));
    QCOMPARE(added->data(EffectKey::SubFontSize), QVariant(25));
    QCOMPARE(chosenSubtitle(lacking), m_subtitle);
    QVERIFY(lacking->itemData()->effectData()->editByUser());
    QCOMPARE(lacking->itemData()->effectData()->property(HandlerKey::EffectSubtitle), QVariant(true));

    // A task without a picture cannot show it.
    QCOMPARE(soundOnly->itemData()->effectData()->childCount(EffectCategory::Subtitle), 0);
    QCOMPARE(points.count(), 1);
    // Three tasks were selected, but the panel is refilled once, after all of them.
    QCOMPARE(bench.handler->refreshes.size(), 1);
    QVERIFY(!bench.handler->refreshes.first().notifyCheckedTracks);
}

// The walk that finds a task lacking the file stops there; the tasks after it still get a model when they need one.
void TestAddFiles::tasksWithoutAModelGetOneInAnyOrder()
{
    // Both orders matter. With the task that has a model first, the search ends there before it
    // meets the other one; if models were made only during that search, the second task would be
    // left without.
    for (bool modelFirst : {true, false}) {
        ChoiceBench bench;
        OxmTaskItem *withModel = videoTask(bench);
        OxmTaskItem *withoutModel = videoTask(bench, false);
        QVERIFY(withoutModel->isEditEffectable());
        // The selection is filled in the order of this list, which sets the order of the walk.
        bench.select(modelFirst ? QList{withModel, withoutModel} : QList{withoutModel, withModel});
        answer(m_subtitle);

        bench.handler->addSubtitleForSelection();
        for (OxmTaskItem *task : {withModel, withoutModel}) {
            QVERIFY(task->itemData()->effectData());
            QCOMPARE(chosenSubtitle(task), m_subtitle);
        }
        // The new model has no parent object, so no other object deletes it along with its
        // children.
        QCOMPARE(withoutModel->itemData()->effectData()->parent(), nullptr);
    }
}

void TestAddFiles::aLatin1SubtitleIsReadThroughItsCopy()
{
    ChoiceBench bench;
    OxmTaskItem *task = videoTask(bench);
    bench.select({task});
    // The bytes e9 and e8 are accented letters in Latin-1. Each is followed by a plain character,
    // which makes the text invalid as UTF-8, so the encoding can be told from the content.
    const QString latin1 = Test::writeFile(m_folder + QStringLiteral("/Caf\u00e9.srt"),
                                           "1\n00:00:00,500 --> 00:00:02,000\nCaf\xe9 cr\xe8me\n\n");
    answer(latin1);

    bench.handler->addSubtitleForSelection();
    QVERIFY(m_messages.isEmpty());
    const OxEffectItemData *added = task->itemData()->effectData()->getSelectItem(EffectCategory::Subtitle);
    QVERIFY(added);
    const QString copy = added->data(EffectKey::SubUrl).toString();
    // The task points to a converted copy and not to the chosen file. Reading the copy as UTF-8
    // has to give the accented letters back.
    QVERIFY(copy != latin1);
    QVERIFY2(QFileInfo::exists(copy), qPrintable(copy));
    QVERIFY(QString::fromUtf8(Test::readFile(copy)).contains(QStringLiteral("Caf\u00e9 cr\u00e8me")));
    QCOMPARE(added->data(EffectKey::SubTempFile), QVariant(true));
    // The user still sees the name of the file that was picked, not that of the copy.
    QCOMPARE(added->data(EffectKey::SubDisplayName), QVariant(QStringLiteral("Caf\u00e9.srt")));

    // The task holds the copy, not the chosen file: it is added once more.
    bench.handler->addSubtitleForSelection();
    QCOMPARE(task->itemData()->effectData()->childCount(EffectCategory::Subtitle), 2);
}

void TestAddFiles::invalidFilesAreRefused()
{
    ChoiceBench bench;
    // Gives the view a window for the subtitle's message to stand over; the last line of the test
    // takes it out again, as ChoiceBench made it.
    bench.view->setParent(&bench.window);
    OxmTaskItem *task = videoTask(bench);
    bench.select({task});
    // The ending is right and the content is not, so a refusal shows that the file itself is read.
    const QString notSubtitle = Test::writeFile(m_folder + QStringLiteral("/notes/fake.srt"), "no subtitle here\n");
    const QString document = Test::writeFile(m_folder + QStringLiteral("/docs/letter.DOC"), "words");

    answer(notSubtitle);
    bench.handler->addSubtitleForSelection();
    answer(document);
    bench.handler->addAudioForSelection();
    // A good subtitle is still no audio file: each kind of file is checked for its own purpose.
    answer(m_subtitle);
    bench.handler->addAudioForSelection();

    // One message for each refused file, in the order of the three calls.
    QCOMPARE(m_messages, QStringList({"The selected file is not a valid subtitle file, please choose another one.",
                                      "The selected file is not a valid audio file, please choose another one.",
                                      "The selected file is not a valid audio file, please choose another one."}));
    // The subtitle's message stands over the view's window; the audio's over nothing.
    QCOMPARE(m_messageParents, (QList<QWidget *>{&bench.window, nullptr, nullptr}));
    // The subtitle folder is kept even so, the sound folder only for a good file.
    QCOMPARE(OxPref::value(HandlerPref::LastSubtitleFolder).toString(), m_folder + QStringLiteral("/notes"));
    QVERIFY(!OxPref::value(HandlerPref::LastSoundFolder).isValid());
    QCOMPARE(task->itemData()->effectData()->childCount(EffectCategory::Subtitle), 0);
    // A refused file leaves the earlier choice as it was.
    QCOMPARE(ChoiceBench::checkedAudio(task), QStringList{"eng"});
    QVERIFY(bench.handler->refreshes.isEmpty());
    bench.view->setParent(nullptr);
}

void TestAddFiles::anAudioFileJoinsTheTracks()
{
    ChoiceBench bench;
    OxProfileManager *profiles = OxProfileManager::instance(nullptr, false);
    // Several tracks: the file is checked beside the source's and becomes an extra track of the MKV profile.
    OxmTaskItem *several = videoTask(bench);
    const QString mkv = profiles->templateUrl(QStringLiteral("mkv"), QString());
    OxmProfileData profile(mkv, profiles->templateCatalogName(mkv));
    // Loads the first preset of the MKV template into the profile, which has to be done before the
    // task takes the profile over.
    profiles->getPresetData(profile, 0);
    several->setProfileData(profile, profiles);
    // Decides whether the file joins the checked tracks or replaces them; the other two tasks are
    // left without it.
    several->itemData()->effectData()->setSupportMultiAudio(true);
    // One track: the file is the chosen one, and a silent source gets its sound.
    OxmTaskItem *silent = videoTask(bench, false);
    // Gives the task an effect model without any track, so the added file is its only sound.
    silent->itemData()->ensureEffectData();
    silent->itemData()->profile().setParam(Param::NoAudio, true);
    // A joined video whose parts' sound was switched off.
    OxmTaskItem *joined = bench.add(ItemDefines::JointVideo);
    joined->itemData()->ensureEffectData();
    // Set to false first, so that the true expected at the end can only come from adding the file.
    joined->itemData()->setPropValue(Prop::AutoJointAudio, false);
    bench.select({several, silent, joined});
    answer(m_audio);

    bench.handler->addAudioForSelection();
    QVERIFY(m_messages.isEmpty());
    QCOMPARE(OxPref::value(HandlerPref::LastSoundFolder).toString(), m_folder + QStringLiteral("/music"));
    for (OxmTaskItem *task : {several, silent, joined}) {
        const OxEffectItemData *added = entryOf(task, EffectCategory::Audio, EffectKey::AudioUrl, m_audio);
        QVERIFY(added);
        QCOMPARE(added->data(EffectKey::TrackId), QVariant("-1"));
        // Found by probing the file, so the clip has to be a real MP3.
        QCOMPARE(added->data(EffectKey::CodecName), QVariant("mp3"));
        QCOMPARE(added->data(EffectKey::AudioDisplayName), QVariant("tone.mp3"));
        QVERIFY(task->itemData()->effectData()->editByUser());
        QCOMPARE(task->itemData()->effectData()->property(HandlerKey::EffectAudio), QVariant(true));
        QCOMPARE(task->itemData()->profile().param(Param::NoAudio), QVariant(false));
    }
    // The source's track keeps its check and its place in front, and the file comes after it.
    QCOMPARE(ChoiceBench::checkedAudio(several), QStringList({"eng", m_audio}));
    // Counts only files from outside: eng belongs to the source, so of the two checked tracks one
    // is listed here.
    QCOMPARE(several->itemData()->profile().m_extAu.extAuCounts(), 1);
    QCOMPARE(several->itemData()->profile().m_extAu.getExtAuUrl(0), m_audio);
    QCOMPARE(ChoiceBench::checkedAudio(silent), QStringList{m_audio});
    QCOMPARE(joined->itemData()->propValue(Prop::AutoJointAudio), QVariant(true));
    QCOMPARE(bench.handler->refreshes.size(), 1);
    // True this time, because tracks were really added and the host has to learn which are checked
    // now.
    QVERIFY(bench.handler->refreshes.first().notifyCheckedTracks);

    // Chosen again: nothing is added twice; the one-track task takes it again after another pick.
    bench.handler->dvdInputParamChanged(InputRow::AudioTrackChoice, -1);
    bench.handler->addAudioForSelection();
    // Still one entry after the second round: the file is found by its path and only its check is
    // set again.
    QCOMPARE(countOf(silent, EffectCategory::Audio, EffectKey::AudioUrl, m_audio), 1);
    QCOMPARE(ChoiceBench::checkedAudio(silent), QStringList{m_audio});
}

OXM_TEST_MAIN(TestAddFiles)
#include "tst_addfiles.moc"
