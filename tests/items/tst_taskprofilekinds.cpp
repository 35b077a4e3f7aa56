/*
 * Checks what a task item concludes from its output profile, its kind and its place in the tree:
 * profile families, audio output, the fit between profile and source, DVD origin and effects.
 * Profiles are named by the path of their template file, either an installed one or one of three
 * small templates that initTestCase() writes into the custom profile folder. The tests build their
 * own trees and share only those template paths and the profile manager.
 */
#include "effects/effectkeys.h"
#include "effects/oxeffectmodel.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/oxmtaskitem.h"
#include "logpoints.h"
#include "profiles/oxprofilemanager.h"
#include "support/sandbox.h"
#include "taskfixture.h"

#include <QDir>

using namespace ItemDefines;

namespace {

OxProfileManager *manager()
{
    return OxProfileManager::instance(nullptr, false);
}

QString installed(const char *fileName)
{
    return manager()->profileFolder() + u'/' + QLatin1StringView(fileName);
}

// A custom template with the given identifier and kind.
QString customTemplate(const char *id, const char *kind)
{
    const QString fileName = QStringLiteral("fixture_%1.format.xml").arg(QLatin1StringView(id));
    Test::writeFile(manager()->customProfileFolder() + u'/' + fileName,
                    QByteArray("<?xml version=\"1.0\"?>\n<profile id=\"") + id + "\" kind=\"" + kind
                        + "\"><name>Fixture</name></profile>\n");
    return manager()->customProfileFolder() + u'/' + fileName;
}

void useProfile(OxmTaskItem *item, const QString &url)
{
    item->itemData()->profile().setUrl(url);
}

} // namespace

class TestTaskProfileKinds : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void familiesByIdentifier_data();
    void familiesByIdentifier();
    void audioOutputsComeFromTheProducer();
    void profilesSuitTheSource();
    void dvdSources();
    void effectState();
    void multiAudioFollowsTheProfile();

private:
    QString m_upperMkv;
    QString m_mpeg2;
    QString m_ipad;
};

void TestTaskProfileKinds::initTestCase()
{
    m_upperMkv = customTemplate("MKV", "video");
    m_mpeg2 = customTemplate("mpeg2", "video");
    m_ipad = customTemplate("ipad_h264", "video");
    // The flag is true only here, after the templates are on disk, so that the manager knows them
    // when the tests ask for them.
    OxProfileManager::instance(nullptr, true);
}

void TestTaskProfileKinds::cleanupTestCase()
{
    // Deletes the whole custom profile folder with whatever else is in it, not just the three
    // templates.
    QDir(manager()->customProfileFolder()).removeRecursively();
}

void TestTaskProfileKinds::familiesByIdentifier_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<bool>("mkv");
    QTest::addColumn<bool>("avi");
    QTest::addColumn<bool>("mpeg");
    QTest::addColumn<bool>("apple");
    QTest::addColumn<bool>("cover");
    QTest::addColumn<bool>("audio");

    QTest::newRow("matroska") << installed("mkv.format.xml") << true << false << false << false << false << false;
    // Identifiers are compared with their case: MKV in capitals does not belong to the mkv family.
    QTest::newRow("matroska in capitals") << m_upperMkv << false << false << false << false << false << false;
    QTest::newRow("avi") << installed("avi.format.xml") << false << true << false << false << false << false;
    QTest::newRow("dvd") << installed("dvd.format.xml") << false << false << true << false << false << false;
    QTest::newRow("mpeg2") << m_mpeg2 << false << false << true << false << false << false;
    QTest::newRow("apple device") << m_ipad << false << false << false << true << false << false;
    // Cover and audio are separate answers: mp3 and wav are both audio, but of the two only mp3
    // has a cover.
    QTest::newRow("mp3") << installed("mp3.format.xml") << false << false << false << false << true << true;
    QTest::newRow("wav") << installed("wav.format.xml") << false << false << false << false << false << true;
    QTest::newRow("none") << QString() << false << false << false << false << false << false;
}

void TestTaskProfileKinds::familiesByIdentifier()
{
    QFETCH(QString, profile);
    QFETCH(bool, mkv);
    QFETCH(bool, avi);
    QFETCH(bool, mpeg);
    QFETCH(bool, apple);
    QFETCH(bool, cover);
    QFETCH(bool, audio);

    TaskTree tree;
    OxmTaskItem *video = tree.add(Video);
    useProfile(video, profile);
    QCOMPARE(video->isMkvProfile(), mkv);
    QCOMPARE(video->isAviProfile(), avi);
    QCOMPARE(video->isMpegProfile(), mpeg);
    QCOMPARE(video->isAppleProfile(), apple);
    QCOMPARE(video->profileHasCover(), cover);
    QCOMPARE(video->isAudioProfile(), audio);
    QCOMPARE(video->profileName(), manager()->templateName(profile));
}

void TestTaskProfileKinds::audioOutputsComeFromTheProducer()
{
    TaskTree tree;
    OxmTaskItem *audio = tree.add(Audio);
    QVERIFY(!audio->outputIsAudio()); // no template
    useProfile(audio, installed("mp3.format.xml"));
    QVERIFY(audio->outputIsAudio());

    // With outputs the task produces nothing, nor does its profile folder; the outputs do.
    audio->setTypeMark(OxmTaskItem::HasOutputProfiles);
    QVERIFY(!audio->outputIsAudio());
    OxmTaskItem *folder = tree.add(ProfileFolder, audio);
    useProfile(folder, installed("mp3.format.xml"));
    QVERIFY(!folder->outputIsAudio());
    OxmTaskItem *output = tree.add(OutputProfile, folder);
    // Set to a video format under a folder and a task that both have mp3, so the answer can only
    // come from the output's own profile.
    useProfile(output, installed("mkv.format.xml"));
    QVERIFY(!output->outputIsAudio());
    QCOMPARE(output->outType(), 1);
}

void TestTaskProfileKinds::profilesSuitTheSource()
{
    TaskTree tree;
    OxmProfileData video(installed("mkv.format.xml"), {});
    OxmProfileData sound(installed("mp3.format.xml"), {});
    OxmProfileData picture(installed("gif.format.xml"), {});

    OxmTaskItem *track = tree.add(Audio);
    // Two pairs are refused, a video profile for an audio track and a sound profile for joined
    // pictures. The others are accepted, including a picture profile for an audio track and a
    // sound profile for a video.
    QVERIFY(!track->profileIsEffective(video));
    QVERIFY(track->profileIsEffective(picture));
    QVERIFY(track->profileIsEffective(sound));
    OxmTaskItem *pictures = tree.add(JointPictures);
    QVERIFY(!pictures->profileIsEffective(sound));
    QVERIFY(pictures->profileIsEffective(video));
    QVERIFY(tree.add(Video)->profileIsEffective(sound));
}

void TestTaskProfileKinds::dvdSources()
{
    TaskTree tree;
    // Starts with a kind that none of the cases expects, so a kind left unwritten shows up in the
    // comparison.
    ITEM_TYPE kind = UnknownFile;
    QVERIFY(tree.add(Chapter)->isDVDSource(kind));
    QCOMPARE(kind, Chapter);
    // A segment is judged by its url, and the scheme must be in lower case; a plain video with a
    // dvd url does not count.
    QVERIFY(tree.add(Segment, nullptr, {{"url", "dvd:///discs/film?title=1"}})->isDVDSource(kind));
    QVERIFY(!tree.add(Segment, nullptr, {{"url", "DVD:///discs/film?title=1"}})->isDVDSource(kind));
    QVERIFY(!tree.add(Video, nullptr, {{"url", "dvd:///discs/film"}})->isDVDSource(kind));

    OxmTaskItem *title = tree.add(Title);
    // The output has no disc url of its own; the search climbs past the folder to the title and
    // reports the title's kind.
    QVERIFY(tree.add(OutputProfile, tree.add(ProfileFolder, title))->isDVDSource(kind));
    QCOMPARE(kind, Title);

    OxmTaskItem loose(QString(), nullptr, nullptr);
    loose.setItemType(OutputProfile);
    LogPoints points(QStringLiteral("taskkinds.cpp"));
    QVERIFY(!loose.isDVDSource(kind));
    // The variable still held Title from the case above, so this shows that a search without a
    // source also writes a kind, the item's own, and leaves one log point.
    QCOMPARE(kind, OutputProfile);
    QCOMPARE(points.count(), 1);
}

void TestTaskProfileKinds::effectState()
{
    TaskTree tree;
    OxmTaskItem *video = tree.add(Video);
    QVERIFY(!video->has3D());
    video->itemData()->setPropValue(Prop::Effect3DFlag, true);
    QVERIFY(video->has3D());

    QVERIFY(!video->effectEditByUser());
    QVERIFY(!video->hasEffects());
    QVERIFY(!video->hasSelEffects());
    video->setEffectSupportMultiAudio(); // without a model: nothing happens

    video->itemData()->setEffectData(new OxEffectModel);
    OxEffectModel *effects = video->itemData()->effectData();
    effects->setEditByUser(true);
    QVERIFY(video->effectEditByUser());
    QVERIFY(!video->hasEffects()); // edited, but back to nothing that changes the output
    QVERIFY(!video->hasSelEffects());

    // A turned picture is a real effect; it counts only once the user has edited the effects.
    effects->setData(EffectKey::CropRotationNow, 90, EffectCategory::Crop);
    // The edit mark still stands from above and is cleared so that the turn of 90 is tested
    // without it: change and mark have to come together before effects count.
    effects->setEditByUser(false);
    QVERIFY(!video->effectEditByUser());
    QVERIFY(!video->hasEffects());
    QVERIFY(!video->hasSelEffects());
    effects->setEditByUser(true);
    QVERIFY(video->hasEffects());
    QVERIFY(video->hasSelEffects());
}

void TestTaskProfileKinds::multiAudioFollowsTheProfile()
{
    TaskTree tree;
    OxmTaskItem *video = tree.add(Video);
    video->itemData()->setEffectData(new OxEffectModel);
    OxEffectModel *effects = video->itemData()->effectData();
    // Set to true first, so that the mp4 case has to switch it off; starting from false, the check
    // would pass without any work being done.
    effects->setSupportMultiAudio(true);
    useProfile(video, installed("mp4.format.xml"));
    video->setEffectSupportMultiAudio();
    QVERIFY(!effects->supportMultiAudio());
    useProfile(video, installed("mkv.format.xml"));
    video->setEffectSupportMultiAudio();
    // For mkv the expected value is what canAddExtendAudioParams() returns for this item, not a
    // fixed true.
    QCOMPARE(effects->supportMultiAudio(), video->canAddExtendAudioParams());
}

OXM_TEST_MAIN(TestTaskProfileKinds)
#include "tst_taskprofilekinds.moc"
