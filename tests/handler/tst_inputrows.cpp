#include "effects/effectkeys.h"
#include "effects/oxeffectitemdata.h"
#include "effects/oxeffectmodel.h"
#include "handler/inputrows.h"
#include "handler/oxmconverttaskhandler.h"
#include "itemdata/oxmtaskitemassist.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/logpoints.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "support/sandbox.h"

#include <memory>

using Values = OxEffectItemData::Values;

namespace {

// The values of a track; an empty text leaves its key unset.
Values track(const QString &codec, const QString &channels, const QString &rate, const QString &bitrate,
             const QString &duration, const Values &more = {})
{
    Values values = more;
    const std::pair<QLatin1StringView, QString> given[] = {{EffectKey::CodecName, codec},
                                                           {EffectKey::Channels, channels},
                                                           {EffectKey::SampleRate, rate},
                                                           {EffectKey::BitRate, bitrate},
                                                           {EffectKey::Duration, duration}};
    for (const auto &[key, value] : given) {
        if (!value.isEmpty())
            values.insert(key, value);
    }
    return values;
}

Values addedFile(const QString &path, const QString &loop)
{
    return {{EffectKey::AudioIsFile, true}, {EffectKey::AudioUrl, path}, {EffectKey::PlayLoop, loop}};
}

const QString EmbeddedKind = QStringLiteral("Type: <b>Embedded Audio</b><hr>");

QString lines(const QString &codec, const QString &channels, const QString &rate, const QString &bitrate,
              const QString &duration)
{
    return QStringLiteral("Audio Codec: <b>%1</b><br>Channels: <b>%2</b><br>Sample Rate: <b>%3</b><br>"
                          "Bit Rate: <b>%4</b><br>Duration: <b>%5</b>")
        .arg(codec, channels, rate, bitrate, duration);
}

InputRowMap row(const QString &url, const QString &text = {})
{
    return {{QStringLiteral("url"), url}, {QStringLiteral("displayname"), text}};
}

// A video task of its own, outside any model, with an effect model holding the given audio and subtitle entries.
std::unique_ptr<OxmTaskItem> videoTask(const QList<Values> &audios, const QList<Values> &subtitles)
{
    std::unique_ptr<OxmTaskItem> task(OxmTaskItemAssist::createTaskItem(ItemDefines::Video, nullptr, nullptr));
    auto *effects = new OxEffectModel;
    for (const Values &audio : audios)
        effects->addDataItem(EffectCategory::Audio, audio);
    for (const Values &subtitle : subtitles)
        effects->addDataItem(EffectCategory::Subtitle, subtitle);
    task->itemData()->setEffectData(effects);
    return task;
}

Values audioEntry(const QString &name, const QString &url, bool isFile = false)
{
    return {{EffectKey::AudioDisplayName, name},
            {EffectKey::AudioUrl, url},
            {EffectKey::AudioIsFile, isFile},
            {EffectKey::CodecName, QStringLiteral("aac")}};
}

Values subtitleEntry(const QString &name, const QString &url, bool fromFile = false)
{
    return {{EffectKey::SubDisplayName, name}, {EffectKey::SubUrl, url}, {EffectKey::SubFromFile, fromFile}};
}

QStringList values(const InputRowList &rows, const char *key)
{
    QStringList texts;
    for (const InputRowMap &row : rows)
        texts << row.value(QLatin1StringView(key));
    return texts;
}

} // namespace

class TestInputRows : public QObject
{
    Q_OBJECT

private slots:
    void splitsText_data();
    void splitsText();
    void tipValues_data();
    void tipValues();
    void audioTips_data();
    void audioTips();
    void findsRows();
    void rowsOfATask();
    void dvdInformation();
    void nullTask();
};

void TestInputRows::splitsText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("grouped");
    QTest::addColumn<int>("logPoints");

    QTest::newRow("seven") << "abcdefg" << 3 << "a,bcd,efg" << 0;
    QTest::newRow("six") << "abcdef" << 3 << "abc,def" << 0;
    QTest::newRow("a sample rate of six digits") << "192000" << 3 << "192,000" << 0;
    QTest::newRow("three") << "800" << 3 << "800" << 1;
    QTest::newRow("empty") << "" << 3 << "" << 1;
    QTest::newRow("width 0") << "abcd" << 0 << "abcd" << 0;
    QTest::newRow("negative width") << "abcd" << -2 << "abcd" << 0;
}

void TestInputRows::splitsText()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QString, grouped);
    QFETCH(int, logPoints);

    const LogPoints points(QStringLiteral("inputrows.cpp"));
    QCOMPARE(SplitText(text, width, u','), grouped);
    QCOMPARE(points.count(), logPoints);
}

void TestInputRows::tipValues_data()
{
    QTest::addColumn<QString>("bitrate");
    QTest::addColumn<QString>("shownRate");
    QTest::addColumn<QString>("duration");
    QTest::addColumn<QString>("shownDuration");

    QTest::newRow("64000") << "64000"
                           << "64k"
                           << "00:03:25.480"
                           << "00:03:25";
    QTest::newRow("1500") << "1500"
                          << "1k"
                          << "00:03:25"
                          << "00:03:25";
    QTest::newRow("999") << "999"
                         << "0k"
                         << "1.2.3"
                         << "1.2";
    QTest::newRow("0") << "0"
                       << "-"
                       << "-"
                       << "-";
    QTest::newRow("no number") << "64 kb/s"
                               << "-"
                               << ""
                               << "";
    QTest::newRow("N/A") << "N/A"
                         << "-"
                         << "N/A"
                         << "N/A";
}

void TestInputRows::tipValues()
{
    QFETCH(QString, bitrate);
    QFETCH(QString, shownRate);
    QFETCH(QString, duration);
    QFETCH(QString, shownDuration);

    QCOMPARE(AudioTipValue::bitrate(bitrate), shownRate);
    QCOMPARE(AudioTipValue::duration(duration), shownDuration);
}

void TestInputRows::audioTips_data()
{
    QTest::addColumn<Values>("track");
    QTest::addColumn<bool>("panelRows");
    QTest::addColumn<QString>("tip");

    const Values full = track("aac", "2", "48000", "64000", "00:03:25.480");
    const QString fullLines = lines("aac", "2 Channels", "48,000 Hz", "64k", "00:03:25");
    QTest::newRow("embedded track") << full << true << EmbeddedKind + fullLines;
    QTest::newRow("embedded track, DVD style") << full << false << EmbeddedKind + fullLines;

    QTest::newRow("added file, path escaped")
        << track("mp3", "1", "44100", "128000", "00:00:10", addedFile("/music/<b>&.mp3", "true")) << true
        << "Type: <b>Audio File</b><br>URL: <b>/music/&lt;b&gt;&amp;.mp3</b><hr>"
               + lines("mp3", "1 Channels", "44,100 Hz", "128k", "00:00:10") + "<br>Loop: <b>true</b>";
    QTest::newRow("stream values escaped") << track("a<c", "2&", "", "", "") << true
                                           << EmbeddedKind + lines("a&lt;c", "2&amp; Channels", "22050", "-", "0:42");

    // The task's own duration is "0:42" and its rate "22050": the panel's rows fall back on them.
    const Values unknown = track("N/A", "N/A", "N/A", "N/A", "N/A");
    QTest::newRow("N/A in the rows") << unknown << true << EmbeddedKind + lines("-", "-", "22050", "-", "0:42");
    QTest::newRow("N/A in the DVD information")
        << unknown << false << EmbeddedKind + lines("N/A", "N/A Channels", "N/A Hz", "-", "N/A");
    const Values missing = track("", "", "", "", "");
    QTest::newRow("missing in the rows") << missing << true << EmbeddedKind + lines("-", "-", "22050", "-", "0:42");
    QTest::newRow("missing in the DVD information")
        << missing << false << EmbeddedKind + lines("-", "-", "-", "-", "-");
    QTest::newRow("a rate of three digits")
        << track("pcm", "", "800", "", "") << true << EmbeddedKind + lines("pcm", "-", "800 Hz", "-", "0:42");
}

void TestInputRows::audioTips()
{
    QFETCH(Values, track);
    QFETCH(bool, panelRows);
    QFETCH(QString, tip);

    OxmTaskItemData task;
    task.setPropValue(Prop::Duration, QStringLiteral("0:42"));
    task.setPropValue(QStringLiteral("sample_rate"), QStringLiteral("22050"));
    const OxEffectItemData entry(track);
    QCOMPARE(audioTip(&entry, task, panelRows ? AudioTipStyle::PanelRows : AudioTipStyle::DvdInfo), tip);
}

void TestInputRows::findsRows()
{
    const QString url = QStringLiteral("url");
    QCOMPARE(findItem(url, {}, {}), -1);

    InputRowList rows{{{QStringLiteral("displayname"), QStringLiteral("b")}},
                      row(QStringLiteral("B")),
                      row(QStringLiteral("b"), QStringLiteral("first")),
                      row(QStringLiteral("b"))};
    QCOMPARE(findItem(url, QStringLiteral("b"), rows), 2);
    QCOMPARE(findItem(url, QStringLiteral("c"), rows), -1);
    // A row without the key matches nothing, not even an empty value.
    QCOMPARE(findItem(url, QString(), rows), -1);
    QCOMPARE(findItem(QStringLiteral("displayname"), QStringLiteral("b"), rows), 0);
}

void TestInputRows::rowsOfATask()
{
    OxmConvertTaskHandler handler(nullptr, false, false, {});
    // Only the tip is HTML: the rows' texts and keys stay as the entries hold them.
    const auto task = videoTask({audioEntry("English", "English"), audioEntry("a&b.mp3", "/m/a&b.mp3", true)},
                                {subtitleEntry("Forced", "0.3"), subtitleEntry("film.srt", "/m/film.srt", true)});
    InputRowList audios{row("stale")};
    InputRowList subtitles{row("stale")};
    for (int call = 0; call < 2; ++call)
        QVERIFY(handler.getAudioAndSubtitleInfo(task.get(), audios, subtitles));
    QCOMPARE(values(audios, "displayname"), QStringList({"English", "a&b.mp3"}));
    QCOMPARE(values(audios, "url"), QStringList({"English", "/m/a&b.mp3"}));
    QVERIFY(audios.at(0).value("tips").startsWith(EmbeddedKind));
    QVERIFY(audios.at(1).value("tips").contains("URL: <b>/m/a&amp;b.mp3</b>"));
    QCOMPARE(values(subtitles, "displayname"), QStringList({"Forced", "* film.srt"}));
    QCOMPARE(values(subtitles, "url"), QStringList({"0.3", "/m/film.srt"}));
    QCOMPARE(subtitles.at(0).keys(), QStringList({"displayname", "url"}));

    // Subtitles without an audio entry; no effect model at all.
    const auto silent = videoTask({}, {subtitleEntry("Forced", "0.3")});
    QVERIFY(handler.getAudioAndSubtitleInfo(silent.get(), audios, subtitles));
    QVERIFY(audios.isEmpty());
    QCOMPARE(subtitles.size(), 1);
    std::unique_ptr<OxmTaskItem> bare(OxmTaskItemAssist::createTaskItem(ItemDefines::Video, nullptr, nullptr));
    QVERIFY(handler.getAudioAndSubtitleInfo(bare.get(), audios, subtitles));
    QVERIFY(audios.isEmpty() && subtitles.isEmpty());

    InputRowList angles{row("stale")};
    QVERIFY(handler.getAngleInfo(bare.get(), angles));
    QVERIFY(angles.isEmpty());
    bare->itemData()->setAngles(3);
    for (int call = 0; call < 2; ++call)
        QVERIFY(handler.getAngleInfo(bare.get(), angles));
    QCOMPARE(values(angles, "url"), QStringList({"1", "2", "3"}));
    QCOMPARE(values(angles, "displayname"), values(angles, "url"));
}

void TestInputRows::dvdInformation()
{
    OxmConvertTaskHandler handler(nullptr, false, false, {});
    const auto task = videoTask({audioEntry("English", "English"), audioEntry("song.mp3", "/m/song.mp3", true)},
                                {subtitleEntry("film.srt", "/m/film.srt", true)});
    task->itemData()->setAngles(2);
    QStringList audios;
    QStringList subtitles;
    QStringList angles;
    for (int call = 0; call < 2; ++call)
        QVERIFY(handler.getDVDInfo(task.get(), audios, subtitles, angles));

    // Both calls' entries, one after the other; an added file is marked in the audio list too.
    QCOMPARE(audios.size(), 12);
    QCOMPARE(audios.mid(0, 2), QStringList({"English", "English"}));
    QCOMPARE(audios.mid(3, 2), QStringList({"* song.mp3", "/m/song.mp3"}));
    QCOMPARE(audios.mid(6), audios.mid(0, 6));
    // The DVD style: a missing duration stays "-".
    QVERIFY(audios.at(2).endsWith("Duration: <b>-</b>"));
    QCOMPARE(subtitles, QStringList({"* film.srt", "/m/film.srt", "* film.srt", "/m/film.srt"}));
    QCOMPARE(angles, QStringList({"1", "2", "1", "2"}));

    std::unique_ptr<OxmTaskItem> bare(OxmTaskItemAssist::createTaskItem(ItemDefines::Title, nullptr, nullptr));
    bare->itemData()->setAngles(1);
    QVERIFY(handler.getDVDInfo(bare.get(), audios, subtitles, angles));
    QCOMPARE(audios.size(), 12);
    QCOMPARE(angles.last(), QStringLiteral("1"));
}

void TestInputRows::nullTask()
{
    OxmConvertTaskHandler handler(nullptr, false, false, {});
    const LogPoints points(QStringLiteral("taskrows.cpp"));
    InputRowList audios{row("kept")};
    InputRowList subtitles{row("kept")};
    QVERIFY(!handler.getAudioAndSubtitleInfo(nullptr, audios, subtitles));
    QVERIFY(!handler.getAngleInfo(nullptr, audios));
    QStringList texts{QStringLiteral("kept")};
    QVERIFY(handler.getDVDInfo(nullptr, texts, texts, texts));
    QCOMPARE(points.count(), 3);
    QCOMPARE(audios.size() + subtitles.size() + texts.size(), 3);
}

OXM_TEST_MAIN(TestInputRows)
#include "tst_inputrows.moc"
