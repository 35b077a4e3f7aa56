/*
 * Exercises the effect model as a tree: each category has a head that carries values of its own
 * and a list of entries, and index -1 addresses the head. Most tests start from the same six
 * entries, change the choice or a value, and then ask the model what is chosen, whether the user
 * edited anything and whether an effect is really in force. The rest cover deep copies, reset,
 * replacing content, and the scaling of crops, positions and the watermark to a new picture size.
 * Every test builds its own model, so no state passes between them.
 */
#include "effects/effectkeys.h"
#include "effects/oxeffectmodel.h"
#include "effects/specialeffects.h"

#include "support/sandbox.h"

#include <QImage>
#include <QSignalBlocker>
#include <QSignalSpy>

using namespace EffectKey;
namespace Cat = EffectCategory;
using Values = OxEffectModel::Values;

namespace {

// These texts serve as display name and url alike for the tracks and streams inside the source,
// while the added files are known by their path. Tests look entries up by them, so they have to
// stay distinct.
const QString TrackOne = QStringLiteral("01 aac-2ch (English)");
const QString TrackTwo = QStringLiteral("02 ac3-6ch (French)");
const QString AddedSong = QStringLiteral("/music/song.mp3");
const QString SubOne = QStringLiteral("01 dvdsub (English)");
const QString SubTwo = QStringLiteral("02 dvdsub (German)");
const QString SubFile = QStringLiteral("/films/film.srt");

Values audioTrack(const QString &name, const QString &trackId, bool checked)
{
    // The name is stored as the url too, so a track can be selected by AudioUrl in the same way as
    // a file.
    return {{QString(AudioIsFile), false},
            {QString(CheckState), checked},
            {QString(AudioDisplayName), name},
            {QString(AudioUrl), name},
            {QString(TrackId), trackId}};
}

Values audioFile(const QString &path, bool checked)
{
    // The display name is fixed and does not follow the path: lookups by AudioDisplayName need
    // "song.mp3", lookups by AudioUrl the whole path. There is no TrackId, since a file is not a
    // track of the source.
    return {{QString(AudioIsFile), true},
            {QString(CheckState), checked},
            {QString(AudioUrl), path},
            {QString(AudioDisplayName), QStringLiteral("song.mp3")}};
}

Values subtitleStream(const QString &name, const QString &index, bool checked)
{
    // The index is text, because it can also come as "0.3" or "-1"; the subtitle query tests below
    // rely on both forms.
    return {{QString(SubFromFile), false},
            {QString(CheckState), checked},
            {QString(SubDisplayName), name},
            {QString(SubUrl), name},
            {QString(SubIndex), index}};
}

Values subtitleFile(const QString &path, bool checked)
{
    return {{QString(SubFromFile), true},
            {QString(CheckState), checked},
            {QString(SubUrl), path},
            {QString(SubCodecName), QStringLiteral("srt")}};
}

// A video with two tracks and two subtitle streams, as the intake makes it, and a song and a subtitle file that the
// person added. The first track and the first subtitle are chosen.
void fillSource(OxEffectModel &model)
{
    // The blocker keeps the model from emitting while it is filled. The order of the calls fixes
    // the positions the tests use: audio 0 and 1 are tracks and 2 is the song, subtitles 0 and 1
    // are streams and 2 is the file.
    const QSignalBlocker blocker(model);
    model.addDataItem(Cat::Audio, audioTrack(TrackOne, QStringLiteral("1"), true));
    model.addDataItem(Cat::Audio, audioTrack(TrackTwo, QStringLiteral("2"), false));
    model.addDataItem(Cat::Audio, audioFile(AddedSong, false));
    model.addDataItem(Cat::Subtitle, subtitleStream(SubOne, QStringLiteral("3"), true));
    model.addDataItem(Cat::Subtitle, subtitleStream(SubTwo, QStringLiteral("4"), false));
    model.addDataItem(Cat::Subtitle, subtitleFile(SubFile, false));
}

QStringList checkedUrls(const OxEffectModel &model, const QString &category, const QString &key)
{
    // Collects the value under the given key from the checked entries, in entry order. A category
    // that does not exist yet has a null head, which ends the loop at once and gives an empty
    // list.
    QStringList urls;
    const OxEffectItemData *head = model.getDataItem(category);
    for (int i = 0; head && i < head->childCount(); ++i) {
        if (head->child(i)->isChecked())
            urls << head->child(i)->data(key).toString();
    }
    return urls;
}

using Edit = void (*)(OxEffectModel &);

} // namespace

// Lets a plain function pointer travel as a test data column. The macro specialises a Qt template
// and so has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Edit)

class TestEffectModel : public QObject
{
    Q_OBJECT

private slots:
    void categoryHeadHoldsEntriesAndValues();
    void audioChoiceIsAViewOfCheckedEntries();
    void subtitleChoiceIsTheEntry();
    void addingCheckedEntriesKeepsOthersChecked();
    void selectsByKey();
    void answersTheChosenTracks_data();
    void answersTheChosenTracks();
    void subtitleQueriesFollowTheChosenEntry_data();
    void subtitleQueriesFollowTheChosenEntry();
    void copiesDeeply();
    void marksEditsAndRealEffects_data();
    void marksEditsAndRealEffects();
    void resetKeepsTheSourceTracks();
    void replacesEntriesByContent();
    void cropsInDisplayPixels();
    void refitsPlacedPositions();
    void drawsTheWatermark();
    void holdsANamedCategory();
};

void TestEffectModel::categoryHeadHoldsEntriesAndValues()
{
    OxEffectModel model;
    // Asking for a category does not create it: the head stays null and the child count is 0 until
    // something is stored there.
    QVERIFY(!model.getDataItem(Cat::Color));
    QCOMPARE(model.childCount(Cat::Audio), 0);

    fillSource(model);
    model.setData(BcsBrightness, 10, Cat::Color);
    model.addDataItem(Cat::Effect, {{QString(EffectId), int(SpecialEffect::Grey)}});

    // Index -1 gives the head, 0 and up give entries. With three audio entries, 3 is one past the
    // end and has to give null, both from the head and from the model.
    const OxEffectItemData *audio = model.getDataItem(Cat::Audio, -1);
    QVERIFY(audio);
    QCOMPARE(audio->childCount(), 3);
    QCOMPARE(audio->child(1), model.getDataItem(Cat::Audio, 1));
    QVERIFY(!audio->child(3));
    QVERIFY(!model.getDataItem(Cat::Audio, 3));
    QCOMPARE(model.data(BcsBrightness, Cat::Color, -1).toInt(), 10);
    // A head made by setData() starts checked for colour, but the head of the frame effects, made
    // by adding an entry, starts unchecked.
    QVERIFY(model.getDataItem(Cat::Color)->isChecked());
    QVERIFY2(!model.getDataItem(Cat::Effect)->isChecked(), "frame effects start unchecked");
    QCOMPARE(model.data(EffectId, Cat::Effect, 0).toInt(), int(SpecialEffect::Grey));
    QVERIFY(!model.data(EffectId, Cat::Effect, 1).isValid());
    QVERIFY(model.haveSameItem(Cat::Subtitle, SubUrl, SubFile));
    QVERIFY(!model.haveSameItem(Cat::Subtitle, SubUrl, QStringLiteral("/films/other.srt")));
    // An empty text matches no entry, so an entry without a url is not taken for a duplicate.
    QVERIFY(!model.haveSameItem(Cat::Subtitle, SubUrl, QString()));
}

void TestEffectModel::audioChoiceIsAViewOfCheckedEntries()
{
    OxEffectModel model;
    fillSource(model);
    model.getDataItem(Cat::Audio, 2)->setCheckState(Qt::Checked);

    // For audio, several entries can be chosen at once, so the answer is a list of its own that
    // points at the checked entries: here positions 0 and 2, which become children 0 and 1.
    OxEffectItemData *chosen = model.getSelectItem(Cat::Audio);
    QVERIFY(chosen);
    QCOMPARE(chosen->childCount(), 2);
    QCOMPARE(chosen->child(0)->data(AudioUrl).toString(), TrackOne);
    QCOMPARE(chosen->child(1)->data(AudioUrl).toString(), AddedSong);

    // A caller that unchecks the extra tracks walks a list that does not shrink under it.
    for (int i = 0; i < chosen->childCount(); ++i)
        chosen->child(i)->setCheckState(Qt::Unchecked);
    QCOMPARE(chosen->childCount(), 2);
    QCOMPARE(checkedUrls(model, Cat::Audio, AudioUrl), QStringList());
    // With nothing checked the answer is null rather than an empty list, so callers have to test
    // it. The list fetched before stays usable after this call, as the next lines show.
    QVERIFY(!model.getSelectItem(Cat::Audio));

    // The children are the model's own entries, not copies: a duration written through the list is
    // read back from entry 0.
    chosen->child(0)->setData(Duration, QStringLiteral("00:01:00"));
    QCOMPARE(model.data(Duration, Cat::Audio, 0).toString(), QStringLiteral("00:01:00"));
}

void TestEffectModel::subtitleChoiceIsTheEntry()
{
    OxEffectModel model;
    QVERIFY(!model.getSelectItem(Cat::Subtitle));
    fillSource(model);
    // Only one subtitle can be the choice, so the pointer to the entry itself comes back, unlike
    // the separate list that audio gives.
    QCOMPARE(model.getSelectItem(Cat::Subtitle), model.getDataItem(Cat::Subtitle, 0));
    model.selectItemByKey(Cat::Subtitle, SubUrl, SubTwo);
    QCOMPARE(model.getSelectItem(Cat::Subtitle), model.getDataItem(Cat::Subtitle, 1));
    // "None" matches no entry, and selecting it unchecks the one chosen before.
    model.selectItemByKey(Cat::Subtitle, SubUrl, QStringLiteral("None"));
    QVERIFY(!model.getSelectItem(Cat::Subtitle));
}

void TestEffectModel::addingCheckedEntriesKeepsOthersChecked()
{
    OxEffectModel model;
    QSignalSpy changes(&model, &OxEffectModel::changed);
    {
        // The blocker ends with this scope. The two additions inside reach the spy as no signal at
        // all, the one after it as exactly one.
        const QSignalBlocker blocker(model);
        model.addDataItem(Cat::Audio, audioTrack(TrackOne, QStringLiteral("1"), true));
        model.addDataItem(Cat::Audio, audioTrack(TrackTwo, QStringLiteral("2"), true));
    }
    QCOMPARE(changes.count(), 0);
    model.addDataItem(Cat::Audio, audioFile(AddedSong, true));
    QCOMPARE(changes.count(), 1);

    // Adding a checked entry does not uncheck the others; only the select methods do that.
    QCOMPARE(checkedUrls(model, Cat::Audio, AudioUrl), (QStringList{TrackOne, TrackTwo, AddedSong}));
    const OxEffectItemData *first = model.getDataItem(Cat::Audio, 0);
    QCOMPARE(first->checkState(), Qt::Checked);
    QCOMPARE(first->data(CheckState), QVariant(true));
    // data(CheckState) answers as a bool, but the state lives beside the value map, not in it. A
    // second copy in the map could drift apart from the first.
    QVERIFY2(!first->values().contains(CheckState), "the check state is kept once");
    // Adding entries is what the intake does, so it must not count as an edit by the user.
    QVERIFY(!model.editByUser());
}

void TestEffectModel::selectsByKey()
{
    OxEffectModel model;
    fillSource(model);
    // Two tracks are checked before the selection, so the check below shows that selecting by key
    // clears every other entry and not just the first.
    model.getDataItem(Cat::Audio, 1)->setCheckState(Qt::Checked);

    model.selectItemByKey(Cat::Audio, AudioUrl, AddedSong);
    QCOMPARE(checkedUrls(model, Cat::Audio, AudioUrl), QStringList{AddedSong});
    for (const QString &nobody : {QStringLiteral("None"), QStringLiteral("Auto"), QString()}) {
        // Each round chooses a track first; without it the list would already be empty after the
        // first round and the later texts would prove nothing.
        model.selectItemByKey(Cat::Audio, AudioUrl, TrackTwo);
        model.selectItemByKey(Cat::Audio, AudioUrl, nobody);
        QCOMPARE(checkedUrls(model, Cat::Audio, AudioUrl), QStringList());
    }

    // The plural form checks every entry whose value is in the list and unchecks the rest. An
    // empty list therefore clears the choice.
    model.selectItemByKeyEx(Cat::Audio, AudioDisplayName, {TrackTwo, QStringLiteral("song.mp3")});
    QCOMPARE(checkedUrls(model, Cat::Audio, AudioUrl), (QStringList{TrackTwo, AddedSong}));
    model.selectItemByKeyEx(Cat::Audio, AudioDisplayName, {});
    QCOMPARE(checkedUrls(model, Cat::Audio, AudioUrl), QStringList());
}

void TestEffectModel::answersTheChosenTracks_data()
{
    QTest::addColumn<QStringList>("audio");
    QTest::addColumn<QString>("subtitle");
    QTest::addColumn<int>("audioId");
    QTest::addColumn<bool>("customAudio");
    QTest::addColumn<int>("subtitleId");
    QTest::addColumn<int>("subtitleStream");
    QTest::addColumn<bool>("customSubtitle");

    // The numbers count differently. The audio id equals the TrackId, which starts at 1; the
    // subtitle id is the entry's position from 0; the subtitle stream is the number in SubIndex.
    // The first subtitle is thus id 0 and stream 3.
    QTest::newRow("first track, first subtitle") << QStringList{TrackOne} << SubOne << 1 << false << 0 << 3 << false;
    // A track and an added song can be chosen together: the id is that of the track, 2, though the
    // song is listed first, and custom audio is true as well.
    QTest::newRow("second track, second subtitle")
        << QStringList{QStringLiteral("song.mp3"), TrackTwo} << SubTwo << 2 << true << 1 << 4 << false;
    // With files only, the queries for embedded tracks and streams all answer -1, while the custom
    // ones are true.
    QTest::newRow("added files only") << QStringList{QStringLiteral("song.mp3")} << SubFile << -1 << true << -1 << -1
                                      << true;
    QTest::newRow("nothing") << QStringList{} << QStringLiteral("None") << -1 << false << -1 << -1 << false;
}

void TestEffectModel::answersTheChosenTracks()
{
    QFETCH(QStringList, audio);
    QFETCH(QString, subtitle);
    QFETCH(int, audioId);
    QFETCH(bool, customAudio);
    QFETCH(int, subtitleId);
    QFETCH(int, subtitleStream);
    QFETCH(bool, customSubtitle);

    OxEffectModel model;
    fillSource(model);
    // These two calls replace the choice that fillSource() made, so every row starts from the same
    // entries and differs in the selection alone.
    model.selectItemByKeyEx(Cat::Audio, AudioDisplayName, audio);
    model.selectItemByKey(Cat::Subtitle, SubUrl, subtitle);

    QCOMPARE(model.getEmbededAudioID(), audioId);
    QCOMPARE(model.getEmbededSelectedAudioID(), audioId);
    QCOMPARE(model.getEmbededAudioIDNoCareCheck(), audioId);
    // Audio ids start at 1, so in use means above 0; for subtitles position 0 is a valid answer
    // and the test is >= 0.
    QCOMPARE(model.useEmbededAudio(), audioId > 0);
    QCOMPARE(model.selectedEmbededAudio(), audioId > 0);
    QCOMPARE(model.useCustomAudio(), customAudio);
    QCOMPARE(model.selectedCustomAudio(), customAudio);

    QCOMPARE(model.getEmbededSutitleID(), subtitleId);
    QCOMPARE(model.getEmbededSelectedSutitleID(), subtitleId);
    QCOMPARE(model.getEmbededSutitleStreamID(true), subtitleStream);
    QCOMPARE(model.useEmbededSubtitle(), subtitleId >= 0);
    QCOMPARE(model.realUseEmbededSubtitle(), subtitleId >= 0);
    QCOMPARE(model.useCustomSubtitle(), customSubtitle);
    QCOMPARE(model.getFileSutitleStreamData() != nullptr, customSubtitle);
    // The guard is needed because index -1 would address the head instead of an entry.
    if (subtitleId >= 0)
        QCOMPARE(model.getDataItem(Cat::Subtitle, subtitleId)->data(SubUrl).toString(), subtitle);
}

void TestEffectModel::subtitleQueriesFollowTheChosenEntry_data()
{
    QTest::addColumn<QVariantList>("entries");
    QTest::addColumn<int>("subtitleId");
    QTest::addColumn<int>("subtitleStream");
    QTest::addColumn<bool>("realEmbedded");
    QTest::addColumn<bool>("customSubtitle");

    // The key is removed altogether, so this row covers a missing SubIndex and not merely an empty
    // one.
    Values unnumbered = subtitleStream(SubOne, {}, true);
    unnumbered.remove(SubIndex);
    // Only the part after the dot counts: "0.3" gives stream 3.
    QTest::newRow("a disc's stream number")
        << QVariantList{subtitleStream(SubOne, QStringLiteral("0.3"), true)} << 0 << 3 << true << false;
    // The entry is chosen and embedded, so its position is 0 and useEmbededSubtitle() is true, but
    // stream -1 points at nothing and realUseEmbededSubtitle() has to be false. A missing number
    // ends the same way.
    QTest::newRow("a stream that selects none")
        << QVariantList{subtitleStream(SubOne, QStringLiteral("-1"), true)} << 0 << -1 << false << false;
    QTest::newRow("a stream without a number") << QVariantList{unnumbered} << 0 << -1 << false << false;
    // The file stands first and is the choice, so the checked stream behind it must not leak into
    // any answer: id and stream are both -1.
    QTest::newRow("a file checked before a stream")
        << QVariantList{subtitleFile(SubFile, true), subtitleStream(SubTwo, QStringLiteral("4"), true)} << -1 << -1
        << false << true;
    QTest::newRow("a stream checked before a file")
        << QVariantList{subtitleStream(SubTwo, QStringLiteral("4"), true), subtitleFile(SubFile, true)} << 0 << 4
        << true << false;
}

// Several checked subtitles can arrive from the intake; the first checked one is the choice, for every query.
void TestEffectModel::subtitleQueriesFollowTheChosenEntry()
{
    QFETCH(QVariantList, entries);
    QFETCH(int, subtitleId);
    QFETCH(int, subtitleStream);
    QFETCH(bool, realEmbedded);
    QFETCH(bool, customSubtitle);

    OxEffectModel model;
    // Entries go in by row order, and each row's first one is checked, so position 0 is the
    // expected choice throughout.
    for (const QVariant &entry : entries)
        model.addDataItem(Cat::Subtitle, entry.toMap());

    QCOMPARE(model.getSelectItem(Cat::Subtitle), model.getDataItem(Cat::Subtitle, 0));
    QCOMPARE(model.getEmbededSutitleID(), subtitleId);
    QCOMPARE(model.useEmbededSubtitle(), subtitleId >= 0);
    QCOMPARE(model.getEmbededSutitleStreamID(false), subtitleStream);
    QCOMPARE(model.realUseEmbededSubtitle(), realEmbedded);
    QCOMPARE(model.useCustomSubtitle(), customSubtitle);
    // The file query has to return the chosen entry itself when it is a file, and something else,
    // such as null, when a stream is chosen.
    QCOMPARE(model.getFileSutitleStreamData() == model.getDataItem(Cat::Subtitle, 0), customSubtitle);
}

void TestEffectModel::copiesDeeply()
{
    OxEffectModel original;
    fillSource(original);
    original.selectItemByKeyEx(Cat::Audio, AudioDisplayName, {TrackTwo});
    original.replaceItemDataProperty(Cat::Color, {{QString(BcsContrast), -20}});
    original.setSupportMultiAudio(true);
    original.setForAudioEffect(true);
    // Every part of the state gets a value that differs from the new target's, so a member
    // forgotten in the copy shows up below.
    original.setBaseSize({720, 480});
    original.setProperty("effect_audio", true);

    OxEffectModel target;
    OxEffectItemData *oldView = nullptr;
    {
        // The target gets content, a dynamic property and a fetched list of its own, so the
        // assignment has something to clear away.
        fillSource(target);
        target.setProperty("effect_subtitle", true);
        oldView = target.getSelectItem(Cat::Audio);
        QVERIFY(oldView);
    }
    target = original;
    // Copy construction goes through the same checks as assignment. A QObject has no copy of its
    // own, so the model has to carry over its state and its dynamic properties itself.
    const OxEffectModel constructed(original, nullptr);

    for (const OxEffectModel *copy : std::array<const OxEffectModel *, 2>{&target, &constructed}) {
        QCOMPARE(checkedUrls(*copy, Cat::Audio, AudioUrl), QStringList{TrackTwo});
        QCOMPARE(copy->getEmbededSutitleID(), 0);
        QVERIFY(copy->editByUser());
        QVERIFY(copy->supportMultiAudio());
        QVERIFY(copy->isForAudioEffect());
        QCOMPARE(copy->baseSize(), QSize(720, 480));
        QCOMPARE(copy->data(BcsContrast, Cat::Color).toInt(), -20);
        QCOMPARE(copy->property("effect_audio"), QVariant(true));
    }
    // A list fetched before the assignment can still be held by a caller. It has to be empty by
    // then, not pointing at entries the assignment replaced.
    QCOMPARE(oldView->childCount(), 0);
    QVERIFY2(!target.property("effect_subtitle").isValid(), "the old effects' marks go with them");

    // Changes to the copy must not reach the original: TrackTwo stays chosen there and the
    // contrast stays at -20.
    target.selectItemByKey(Cat::Audio, AudioUrl, TrackOne);
    target.setData(BcsContrast, 5, Cat::Color);
    QCOMPARE(checkedUrls(original, Cat::Audio, AudioUrl), QStringList{TrackTwo});
    QCOMPARE(original.data(BcsContrast, Cat::Color).toInt(), -20);
}

void TestEffectModel::marksEditsAndRealEffects_data()
{
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<bool>("edited");
    QTest::addColumn<bool>("real");

    // The unary plus turns a lambda without captures into a function pointer, which the Edit
    // column can hold. The two flags are independent: edited tells that the user changed
    // something, real that the output would differ.
    QTest::newRow("source tracks") << Edit(+[](OxEffectModel &) {}) << false << false;
    QTest::newRow("the preview's record")
        << Edit(+[](OxEffectModel &m) { m.setData(AvsInfo, QVariant::fromValue(QSize(1, 1)), Cat::Effect); }) << false
        << false;
    QTest::newRow("count of added files")
        << Edit(+[](OxEffectModel &m) { m.setData(AudioSubFileCount, 2, Cat::Audio, 0); }) << false << false;
    // Choosing an added file is a real effect but no edit, since selecting does not set the edit
    // mark.
    QTest::newRow("an added song chosen")
        << Edit(+[](OxEffectModel &m) { m.selectItemByKey(Cat::Audio, AudioUrl, AddedSong); }) << false << true;
    QTest::newRow("a subtitle file chosen")
        << Edit(+[](OxEffectModel &m) { m.selectItemByKey(Cat::Subtitle, SubUrl, SubFile); }) << false << true;
    QTest::newRow("brighter") << Edit(+[](OxEffectModel &m) {
        m.replaceItemDataProperty(Cat::Color, {{QString(BcsBrightness), 10}});
    }) << true << true;
    // The values are stored and count as an edit, but an unchecked head switches the whole
    // category off.
    QTest::newRow("unchecked colour") << Edit(+[](OxEffectModel &m) {
        m.replaceItemDataProperty(Cat::Color, {{QString(BcsBrightness), 10}, {QString(CheckState), false}});
    }) << true << false;
    // Brightness 0 changes nothing in the picture, so the effect is not real; the edit mark is set
    // by the call, whatever the value.
    QTest::newRow("colour left as it was") << Edit(+[](OxEffectModel &m) {
        m.replaceItemDataProperty(Cat::Color, {{QString(BcsBrightness), 0}});
    }) << true << false;
    // Both the head and the entry have to be checked. The next row leaves out the head, and the
    // checked entry alone has no effect; nor does adding it count as an edit.
    QTest::newRow("a checked special effect") << Edit(+[](OxEffectModel &m) {
        m.replaceItemDataProperty(Cat::Effect, {{QString(CheckState), true}});
        m.addDataItem(Cat::Effect, {{QString(EffectId), int(SpecialEffect::Negative)}, {QString(CheckState), true}});
    }) << true << true;
    QTest::newRow("special effects switched off") << Edit(+[](OxEffectModel &m) {
        m.addDataItem(Cat::Effect, {{QString(EffectId), int(SpecialEffect::Negative)}, {QString(CheckState), true}});
    }) << false << false;
    QTest::newRow("turned") << Edit(+[](OxEffectModel &m) { m.setData(CropRotationNow, 90, Cat::Crop); }) << true
                            << true;
    // Rotation counts by where it ends: 360 degrees is the starting position again, while 90 above
    // is a real turn.
    QTest::newRow("turned all the way") << Edit(+[](OxEffectModel &m) { m.setData(CropRotationNow, 360, Cat::Crop); })
                                        << true << false;
    QTest::newRow("mirrored") << Edit(+[](OxEffectModel &m) { m.setData(CropRotationNowY, 180, Cat::Crop); }) << true
                              << true;
    QTest::newRow("echo") << Edit(+[](OxEffectModel &m) { m.setData(AudioEffectFlag, true, Cat::AudioEcho); }) << true
                          << true;
    QTest::newRow("watermark text") << Edit(+[](OxEffectModel &m) {
        m.setData(WmText, QStringLiteral("mine"), Cat::Watermark);
    }) << true << true;
}

void TestEffectModel::marksEditsAndRealEffects()
{
    QFETCH(Edit, edit);
    QFETCH(bool, edited);
    QFETCH(bool, real);

    OxEffectModel model;
    fillSource(model);
    edit(model);
    QCOMPARE(model.editByUser(), edited);
    // Both values of the argument have to agree for every row here.
    QCOMPARE(model.hasRealEffect(false), real);
    QCOMPARE(model.hasRealEffect(true), real);
}

void TestEffectModel::resetKeepsTheSourceTracks()
{
    OxEffectModel model;
    fillSource(model);
    // The song is chosen on purpose: the reset removes it, which would leave no audio chosen
    // unless the model falls back to a track.
    model.selectItemByKey(Cat::Audio, AudioUrl, AddedSong);
    model.selectItemByKey(Cat::Subtitle, SubUrl, SubTwo);
    model.setData(BcsSaturation, 30, Cat::Color);
    model.setData(CropLeft, 16, Cat::Crop);
    model.setData(AvsInfo, QStringLiteral("clip"), Cat::Effect);
    model.setForAudioEffect(true);
    model.setSupportMultiAudio(true);

    model.resetAllEffect();
    QVERIFY(!model.editByUser());
    QVERIFY(!model.hasRealEffect(false));
    QVERIFY(!model.isForAudioEffect());
    // Support for several tracks outlasts the reset, as does the AvsInfo record, while the audio
    // effect flag and the heads of colour and crop go.
    QVERIFY(model.supportMultiAudio());
    QVERIFY(!model.getDataItem(Cat::Color));
    QVERIFY(!model.getDataItem(Cat::Crop));
    QCOMPARE(model.data(AvsInfo, Cat::Effect).toString(), QStringLiteral("clip"));
    QCOMPARE(model.childCount(Cat::Audio), 2);
    QCOMPARE(model.childCount(Cat::Subtitle), 2);
    QVERIFY2(model.useEmbededAudio(), "a track stays chosen, or the next profile mutes the output");
    // Both answers are 1 but mean different things: audio id 1 is the first track, taken because
    // the chosen song is gone; subtitle id 1 is position 1, the second stream, whose choice was
    // kept.
    QCOMPARE(model.getEmbededAudioID(), 1);
    QCOMPARE(model.getEmbededSutitleID(), 1);
}

void TestEffectModel::replacesEntriesByContent()
{
    OxEffectModel model;
    fillSource(model);
    // Source and target are the same object here, and on the next call the same head. The content
    // has to survive, so the target cannot be cleared before the source is read.
    model.replaceData(Cat::Audio, 1, model.getDataItem(Cat::Audio, 1));
    QCOMPARE(model.data(AudioUrl, Cat::Audio, 1).toString(), TrackTwo);
    model.replaceData(Cat::Audio, -1, model.getDataItem(Cat::Audio, -1));
    QCOMPARE(model.childCount(Cat::Audio), 3);
    // The source is the head that contains the target. Entry 0 becomes a copy of that head, with
    // the three children it had.
    model.replaceData(Cat::Audio, 0, model.getDataItem(Cat::Audio, -1));
    QCOMPARE(model.getDataItem(Cat::Audio, 0)->childCount(), 3);
    QVERIFY(model.editByUser());

    OxEffectModel source;
    source.replaceItemDataProperty(Cat::Color, {{QString(BcsBrightness), 12}});
    OxEffectModel first;
    OxEffectModel second;
    // One source is copied into two models. The later change to 40 must not show in either, so
    // each holds its own 12.
    for (OxEffectModel *target : {&first, &second})
        target->replaceData(Cat::Color, -1, source.getDataItem(Cat::Color));
    source.setData(BcsBrightness, 40, Cat::Color);
    QCOMPARE(first.data(BcsBrightness, Cat::Color).toInt(), 12);
    QCOMPARE(second.data(BcsBrightness, Cat::Color).toInt(), 12);

    // Position 2 does not exist in an empty category, so the item is appended and lands at
    // position 0. It carries 40, the value the source has by now.
    first.replaceData(Cat::Subtitle, 2, source.getDataItem(Cat::Color));
    QCOMPARE(first.childCount(Cat::Subtitle), 1);
    QCOMPARE(first.data(BcsBrightness, Cat::Subtitle, 0).toInt(), 40);
}

void TestEffectModel::cropsInDisplayPixels()
{
    OxEffectModel model;
    QVERIFY(!model.cropData().applied);
    model.setData(CropLeft, 10, Cat::Crop);
    // Without a base size a missing width and height cannot be worked out and stay 0; only the
    // left edge is known.
    QCOMPARE(model.cropData().area, QRect(10, 0, 0, 0));
    QVERIFY2(model.cropData().applied, "without a base size any stored amount counts");

    model.setBaseSize({640, 360});
    model.replaceItemDataProperty(Cat::Crop, {{QString(CropLeft), 10},
                                              {QString(CropTop), 20},
                                              {QString(CropWidth), 320},
                                              {QString(CropHeight), QStringLiteral("source_val")}});
    OxCropData crop = model.cropData();
    // The height "source_val" means the rest of the picture below the top edge: 360 - 20 = 340.
    QCOMPARE(crop.area, QRect(10, 20, 320, 340));
    QVERIFY(crop.applied);
    QVERIFY(model.isCroped(640, 360));

    // Both sides double, 640 to 1280 and 360 to 720, so each edge and length of the crop doubles
    // and the new size becomes the base.
    model.adjustEffectInfo(1280, 720);
    crop = model.cropData();
    QCOMPARE(model.baseSize(), QSize(1280, 720));
    QCOMPARE(crop.area, QRect(20, 40, 640, 680));

    // A width equal to the base and a height of 0 leave the whole picture, which does not count as
    // a crop. The area starts at 0, 0 although the edges stood at 20 and 40 before.
    model.replaceItemDataProperty(Cat::Crop, {{QString(CropWidth), 1280}, {QString(CropHeight), 0}});
    QCOMPARE(model.cropData().area, QRect(0, 0, 1280, 720));
    QVERIFY(!model.cropData().applied);
    QVERIFY(!model.isCroped(1280, 720));
}

// Positions placed by the user follow the picture when its size changes; those the intake worked out from the
// source stay, as do values that are no number.
void TestEffectModel::refitsPlacedPositions()
{
    OxEffectModel model;
    // The base has to be set before the positions are refitted, as the scale is new size over
    // base, here 2 both ways.
    model.setBaseSize({640, 360});
    model.replaceItemDataProperty(Cat::Watermark, {{QString(WmHPosition), 40}, {QString(WmVPosition), 30}});
    Values placed = subtitleStream(SubOne, QStringLiteral("3"), true);
    // SubPosEditedByUser is what marks a position as placed. This entry goes from 300 to 600 and
    // from 100 to 200; the second lacks the mark and keeps its 342.
    placed.insert({{QString(SubPosEditedByUser), true}, {QString(SubVPosition), 300}, {QString(SubHPosition), 100}});
    Values worked = subtitleStream(SubTwo, QStringLiteral("4"), false);
    worked.insert({{QString(SubVPosition), 342}, {QString(SubHPosition), QStringLiteral("source_val")}});
    model.addDataItem(Cat::Subtitle, placed);
    model.addDataItem(Cat::Subtitle, worked);

    model.adjustEffectInfo(1280, 720);
    QCOMPARE(model.data(WmHPosition, Cat::Watermark).toInt(), 80);
    QCOMPARE(model.data(WmVPosition, Cat::Watermark).toInt(), 60);
    QCOMPARE(model.data(SubVPosition, Cat::Subtitle, 0).toInt(), 600);
    QCOMPARE(model.data(SubHPosition, Cat::Subtitle, 0).toInt(), 200);
    QCOMPARE(model.data(SubVPosition, Cat::Subtitle, 1).toInt(), 342);
    QCOMPARE(model.data(SubHPosition, Cat::Subtitle, 1).toString(), QStringLiteral("source_val"));
}

void TestEffectModel::drawsTheWatermark()
{
    OxEffectModel model;
    QVERIFY(model.getWatermark(320, 240, true).isNull());

    // The base is half the size asked for below, so the position 80, 60 has to land at 160, 120.
    model.setBaseSize({160, 120});
    model.replaceItemDataProperty(Cat::Watermark, {{QString(WmText), QStringLiteral("MMMM")},
                                                   {QString(WmHPosition), 80},
                                                   {QString(WmVPosition), 60},
                                                   {QString(WmFontSize), 20}});
    const QImage frame = model.getWatermark(320, 240, true).toImage();
    QCOMPARE(frame.size(), QSize(320, 240));
    const auto opaqueIn = [&frame](const QRect &area) {
        // QRect::bottom() and right() name the last row and column inside the area, hence the <=
        // in both loops.
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                if (qAlpha(frame.pixel(x, y)) > 0)
                    return true;
            }
        }
        return false;
    };
    QVERIFY2(opaqueIn(QRect(160, 120, 120, 60)), "the text stands at the scaled position");
    // This area ends 10 pixels before the text's corner on both axes, so glyph edges cannot fail
    // the test, but text drawn at the unscaled 80, 60 would.
    QVERIFY(!opaqueIn(QRect(0, 0, 150, 110)));

    // Unchecking the head is enough: the text is still stored, yet the pixmap comes back null, as
    // it does for a model without a watermark.
    model.setData(CheckState, false, Cat::Watermark);
    QVERIFY(model.getWatermark(320, 240, true).isNull());
}

void TestEffectModel::holdsANamedCategory()
{
    // This constructor makes a model with one category filled from the start. The values go to the
    // head, so they are read at index -1, and CheckState among them sets the head's check state.
    const OxEffectModel transition(
        Cat::Transition,
        {{QString(TransPattern), QStringLiteral("Fade")}, {QString(TransLength), 1500}, {QString(CheckState), true}});
    QCOMPARE(transition.name(), QString(Cat::Transition));
    QCOMPARE(transition.data(TransPattern, Cat::Transition, -1).toString(), QStringLiteral("Fade"));
    QCOMPARE(transition.data(TransLength, Cat::Transition, -1).toInt(), 1500);
    QVERIFY(transition.getDataItem(Cat::Transition)->isChecked());
}

OXM_TEST_MAIN(TestEffectModel)
#include "tst_effectmodel.moc"
