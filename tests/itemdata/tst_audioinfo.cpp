/*
 * Checks how the properties of a file's first sound stream are found, first from report texts and
 * then by asking the tool about real clips. soundStreamOfReport is tested alone with noise around
 * the report, while getAudioInfo is tested from the file to the finished map. In both an empty map
 * is the answer for no sound, an unusable report or a file that is not asked about.
 */
#include "itemdata/oxmtaskitemassist.h"

#include "support/mediamaker.h"
#include "support/sandbox.h"

class TestAudioInfo : public QObject
{
    Q_OBJECT

private slots:
    void readsTheFirstSoundStream_data();
    void readsTheFirstSoundStream();
    void asksTheTool();
    void skipsFilesThatAreNoSound_data();
    void skipsFilesThatAreNoSound();
};

namespace {

// The entry typed "Audio" must be passed over because case counts, which makes aac the first match
// and leaves ac3 unread. The report is seven lines long with no newline at its end; the row limits
// below build on that.
const QString Report = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<media format=\"mov\">\n"
                       "<stream type=\"video\" codec_name=\"h264\"/>\n"
                       "<stream type=\"Audio\" codec_name=\"mp3\"/>\n"
                       "<stream type=\"audio\" codec_name=\"aac\" channels=\"2\" sample_rate=\"44100\"/>\n"
                       "<stream type=\"audio\" codec_name=\"ac3\"/>\n"
                       "</media>";

QString lines(int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += QString("line %1\n").arg(i);
    return text;
}

} // namespace

void TestAudioInfo::readsTheFirstSoundStream_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("codec");
    QTest::newRow("report alone") << Report << "aac";
    QTest::newRow("text after the end tag") << Report + "trailing words\n"
                                            << "aac";
    // The declaration may be the 100th line but not the 101st.
    QTest::newRow("99 lines before") << lines(99) + Report << "aac";
    QTest::newRow("100 lines before") << lines(100) + Report << "";
    // Seven report lines and 92 more make 99, which still pass; with 93 more the count reaches 100
    // and the answer is empty.
    QTest::newRow("99 lines from the declaration on") << Report + "\n" + lines(92) << "aac";
    QTest::newRow("100 lines from the declaration on") << Report + "\n" + lines(93) << "";
    // Loose words after the end tag are tolerated, but a second report there spoils the answer.
    QTest::newRow("two reports") << Report + "\n" + Report << "";
    QTest::newRow("no sound stream") << "<?xml version=\"1.0\"?>\n<media><stream type=\"video\"/>\n</media>"
                                     << "";
    QTest::newRow("broken report") << "<?xml version=\"1.0\"?>\n<media><stream type=\"audio\"\n</media>"
                                   << "";
    QTest::newRow("no report") << lines(3) << "";
}

void TestAudioInfo::readsTheFirstSoundStream()
{
    QFETCH(QString, output);
    QFETCH(QString, codec);
    const QMap<QString, QString> stream = soundStreamOfReport(output);
    QCOMPARE(stream.value("codec_name"), codec);
    // The sample rate stands only in the aac entry, so this shows that the map holds that stream's
    // other attributes too.
    if (!codec.isEmpty())
        QCOMPARE(stream.value("sample_rate"), "44100");
}

void TestAudioInfo::asksTheTool()
{
    const QString folder = Test::makeFolder();
    Test::ClipRecipe recipe;
    recipe.seconds = 1;
    recipe.sampleRate = 48000;
    // The name holds a '<' and a '%1', which would do harm if it passed unescaped through markup
    // or through QString::arg.
    const QMap<QString, QString> sound =
        OxmTaskItemAssist::getAudioInfo(Test::makeClip(folder + "/a<b %1.mkv", recipe));
    QCOMPARE(sound.value("type"), "audio");
    QCOMPARE(sound.value("sample_rate"), "48000");
    QCOMPARE(sound.value("channels"), "2");
    QVERIFY(!sound.value("codec_name").isEmpty());

    // The recipe is used again without its sound, so the clip exists and can be read but has no
    // stream to report.
    recipe.audio.clear();
    QVERIFY(OxmTaskItemAssist::getAudioInfo(Test::makeClip(folder + "/silent.mkv", recipe)).isEmpty());
    QVERIFY(OxmTaskItemAssist::getAudioInfo(folder + "/missing.mp3").isEmpty());
}

void TestAudioInfo::skipsFilesThatAreNoSound_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("capital ending with a dot") << "song.DOCX";
    // Endings are compared with the end of the whole name, not with what follows a dot: Annexe is
    // skipped for its last letters.
    QTest::newRow("ending without a dot") << "Annexe";
    QTest::newRow("mixed case") << "tune.Rar";
}

void TestAudioInfo::skipsFilesThatAreNoSound()
{
    QFETCH(QString, name);
    // A real sound file under a skipped name: the tool would read it, so an empty answer means it was not asked.
    Test::ClipRecipe recipe;
    recipe.seconds = 1;
    recipe.size = {};
    const QString wav = Test::makeClip(Test::makeFolder() + "/s.wav", recipe);
    const QString path = QFileInfo(wav).absolutePath() + "/" + name;
    QVERIFY(QFile::rename(wav, path));
    QVERIFY(OxmTaskItemAssist::getAudioInfo(path).isEmpty());
}

OXM_TEST_MAIN(TestAudioInfo)
#include "tst_audioinfo.moc"
