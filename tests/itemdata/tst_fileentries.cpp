// The entries of added subtitle and audio files, and the filters of their dialogs.

#include "itemdata/fileentries.h"
#include "support/sandbox.h"

#include <QDir>
#include <QObject>
#include <QRegularExpression>

#include <algorithm>

using Entry = QMap<QString, QVariant>;
using AudioInfo = QMap<QString, QString>;
// Lets Qt Test keep this type in a QVariant, which addColumn and QFETCH need for the defaults
// column.
Q_DECLARE_METATYPE(FileEntry::SubtitleDefaults)

class TestFileEntries : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with the one of the same name ending in _data, and runs the test once
    // for each row. Renaming one of the two without the other breaks the link.
    void subtitleFollowsThePicture_data();
    void subtitleFollowsThePicture();
    void subtitleTakesTheSubstitute();
    void subtitleCodecBySuffix_data();
    void subtitleCodecBySuffix();
    void substituteIsUtf8();
    void audioEntry_data();
    void audioEntry();
    void filtersMatchFiles_data();
    void filtersMatchFiles();
};

void TestFileEntries::subtitleFollowsThePicture_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<FileEntry::SubtitleDefaults>("defaults");
    QTest::addColumn<Entry>("expected");

    const FileEntry::SubtitleDefaults library = FileEntry::SubtitleDefaults::library();
    // The horizontal position is half the width, 1280 / 2 = 640, and the vertical one is 95% of
    // the height, 720 x 0.95 = 684.
    QTest::newRow("1280x720, library defaults")
        << QSize(1280, 720) << library
        << Entry{{"sub_hposition", 640}, {"sub_width", 1280},    {"sub_height", 720},
                 {"sub_fontsize", 25},   {"sub_vposition", 684}, {"sub_save_as_stream", true}};
    // 1279 / 2 is 639.5 and becomes 639. The height is unchanged, so font size and vertical
    // position stay as in the row above.
    QTest::newRow("an odd width rounds toward zero")
        << QSize(1279, 720) << library
        << Entry{{"sub_hposition", 639}, {"sub_width", 1279},    {"sub_height", 720},
                 {"sub_fontsize", 25},   {"sub_vposition", 684}, {"sub_save_as_stream", true}};
    // With height 0 no font size can be derived from the picture, so 22 is used and the vertical
    // position becomes 0. The width still counts: 640 / 2 = 320.
    QTest::newRow("no height: the default font size")
        << QSize(640, 0) << library
        << Entry{{"sub_hposition", 320}, {"sub_width", 640},   {"sub_height", 0},
                 {"sub_fontsize", 22},   {"sub_vposition", 0}, {"sub_save_as_stream", true}};
    // The first field is left unset, so the font size is the given 30 and does not follow the
    // height. The position is 720 x 0.5 = 360, and the final 0 turns into false for the stream
    // mark.
    QTest::newRow("no factor: the library's font size")
        << QSize(1280, 720) << FileEntry::SubtitleDefaults{{}, 0.5, 30, 0}
        << Entry{{"sub_hposition", 640}, {"sub_width", 1280},    {"sub_height", 720},
                 {"sub_fontsize", 30},   {"sub_vposition", 360}, {"sub_save_as_stream", false}};
    // With every field unset, the keys sub_vposition and sub_save_as_stream must be absent from
    // the entry, not present with a zero or false value. The size of the picture is still
    // recorded.
    QTest::newRow("no defaults at all: 22, no position, no stream mark")
        << QSize(1280, 720) << FileEntry::SubtitleDefaults{}
        << Entry{{"sub_hposition", 640}, {"sub_width", 1280}, {"sub_height", 720}, {"sub_fontsize", 22}};
}

void TestFileEntries::subtitleFollowsThePicture()
{
    QFETCH(QSize, picture);
    QFETCH(FileEntry::SubtitleDefaults, defaults);
    QFETCH(Entry, expected);

    const QString path = QStringLiteral("/films/Holiday.srt");
    // The empty second argument means there is no substitute file, so sub_url is the path itself
    // and sub_temp_file is false.
    Entry entry = FileEntry::subtitle(path, {}, picture, defaults);
    // The same whatever the picture.
    const Entry fixed{{"sub_url", path},      {"sub_temp_file", false}, {"sub_displayname", "Holiday.srt"},
                      {"sub_fromfile", true}, {"_checkstate", false},   {"sub_codec_name", "srt"}};
    // take removes each key as it is checked, so what remains can be compared as a whole with the
    // expected map. A missing key yields an invalid QVariant and fails here; a surplus key fails
    // in the comparison after the loop.
    for (auto it = fixed.cbegin(); it != fixed.cend(); ++it)
        QCOMPARE(entry.take(it.key()), it.value());
    QCOMPARE(entry, expected);
    QVERIFY(!entry.contains("sub_fontname"));
}

void TestFileEntries::subtitleTakesTheSubstitute()
{
    // A substitute path replaces the URL and sets the temporary mark. The defaults are left out of
    // the call, and a height of 720 again gives font size 25, as with library() in the table
    // above.
    const Entry entry = FileEntry::subtitle("/films/Holiday.srt", "/tmp/utf8/Holiday.srt", {1280, 720});
    QCOMPARE(entry.value("sub_url"), QVariant("/tmp/utf8/Holiday.srt"));
    QCOMPARE(entry.value("sub_temp_file"), QVariant(true));
    QCOMPARE(entry.value("sub_displayname"), QVariant("Holiday.srt"));
    QCOMPARE(entry.value("sub_fontsize"), QVariant(25));
}

void TestFileEntries::subtitleCodecBySuffix_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("codec");
    QTest::newRow(".srt") << "/a/b.srt"
                          << "srt";
    // The suffix is compared without regard to case, so .SRT and .Srt count as srt too.
    QTest::newRow(".SRT") << "/a/B.SRT"
                          << "srt";
    QTest::newRow(".Srt") << "/a/b.Srt"
                          << "srt";
    QTest::newRow(".ssa") << "/a/b.ssa"
                          << "ass";
    QTest::newRow(".ass") << "/a/b.ass"
                          << "ass";
    // Everything that does not end in .srt is reported as ass, even a suffix that belongs to
    // neither format.
    QTest::newRow("ends in t but not .srt") << "/a/b.txt"
                                            << "ass";
    // The dot is part of the test: a name that merely ends in the letters srt does not qualify.
    QTest::newRow("srt without a dot") << "/a/bsrt"
                                       << "ass";
}

void TestFileEntries::subtitleCodecBySuffix()
{
    QFETCH(QString, path);
    QFETCH(QString, codec);
    QCOMPARE(FileEntry::subtitleCodec(path), codec);
}

void TestFileEntries::substituteIsUtf8()
{
    // A null pointer and an empty string both have to give an empty path, which the entry then
    // treats as no substitute.
    QCOMPARE(FileEntry::substitutePath(nullptr), QString());
    QCOMPARE(FileEntry::substitutePath(""), QString());
    // The bytes C3 BC are the UTF-8 form of the single character U+00FC. Read as Latin-1 they
    // would become two characters and the path would name another file. The \xbc escape ends at
    // the r, which is no hex digit.
    QCOMPARE(FileEntry::substitutePath("/tmp/Z\xc3\xbcrich.srt"), QString::fromUtf8("/tmp/Z\u00fcrich.srt"));
}

void TestFileEntries::audioEntry_data()
{
    QTest::addColumn<AudioInfo>("info");
    QTest::addColumn<Entry>("expected");

    // The type key is given but not expected back: only the five listed keys are carried over, and
    // their values stay text, so 44100 remains a string.
    QTest::newRow("full information") << AudioInfo{{"codec_name", "mp3"},    {"channels", "2"},
                                                   {"sample_rate", "44100"}, {"bitrate", "128000"},
                                                   {"duration", "12.5"},     {"type", "audio"}}
                                      << Entry{{"codec_name", "mp3"},
                                               {"channels", "2"},
                                               {"sample_rate", "44100"},
                                               {"bitrate", "128000"},
                                               {"duration", "12.5"}};
    // The two cases must stay apart: a key that is absent reads "-", while one that is present
    // with an empty value, like duration here, keeps the empty text.
    QTest::newRow("missing keys read -, empty ones stay empty")
        << AudioInfo{{"codec_name", "aac"}, {"duration", ""}}
        << Entry{{"codec_name", "aac"}, {"channels", "-"}, {"sample_rate", "-"}, {"bitrate", "-"}, {"duration", ""}};
}

void TestFileEntries::audioEntry()
{
    QFETCH(AudioInfo, info);
    QFETCH(Entry, expected);

    // Native separators differ between platforms, so the path is converted first and audio_url is
    // expected in that same form.
    const QString path = QDir::toNativeSeparators("/music/Song One.mp3");
    Entry entry = FileEntry::audio(path, info);
    const Entry fixed{{"audio_url", path},    {"audio_displayname", "Song One.mp3"},
                      {"audio_isfile", true}, {"play_loop", false},
                      {"fordub", true},       {"trackid", "-1"}};
    // Takes the constant keys out one at a time, as in the subtitle test, and leaves only those
    // that depend on the stream information.
    for (auto it = fixed.cbegin(); it != fixed.cend(); ++it)
        QCOMPARE(entry.take(it.key()), it.value());
    QCOMPARE(entry, expected);
}

// Qt's dialog reads a filter group as "Text (pattern pattern ...)", its patterns split at blanks: a ";" between
// them would be part of a pattern and match no file.
void TestFileEntries::filtersMatchFiles_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("files");
    // The file list is what the first group of the filter has to accept in full; the later groups
    // are held to less.
    QTest::newRow("subtitle") << FileEntry::subtitleFilter() << QStringList{"a.srt", "b.ssa", "c.ass"};
    QTest::newRow("audio") << FileEntry::audioFilter()
                           << QStringList{"a.aac", "a.aif", "a.aiff", "a.ac3", "a.ape", "a.au",  "a.flac", "a.mpa",
                                          "a.mp2", "a.mp3", "a.ogg",  "a.ra",  "a.wav", "a.wma", "a.m4a"};
}

void TestFileEntries::filtersMatchFiles()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, files);

    // Capture 2 is the pattern list inside the last pair of brackets. A group that does not end in
    // such a pair matches nothing.
    const QRegularExpression group(QStringLiteral("^(.*)\\(([^()]*)\\)$"));
    const QStringList groups = filter.split(QStringLiteral(";;"));
    const auto matches = [&](int index, const QString &file) {
        const QRegularExpressionMatch found = group.match(groups.at(index));
        if (!found.hasMatch())
            return false;
        for (const QString &pattern : found.captured(2).split(u' ', Qt::SkipEmptyParts)) {
            // The wildcard has to cover the whole file name, so *.ra accepts a.ra but not a.rar.
            // Case counts here, and the sample names are all in small letters.
            if (QRegularExpression::fromWildcard(pattern, Qt::CaseSensitive).match(file).hasMatch())
                return true;
        }
        return false;
    };
    // Group 0 is the one that gathers all the supported suffixes.
    for (const QString &file : files)
        QVERIFY2(matches(0, file), qPrintable(file));
    // Every group offers at least one file of its own, and the last audio group takes any file.
    for (int index = 1; index < groups.size(); ++index)
        QVERIFY2(std::any_of(files.cbegin(), files.cend(), [&](const QString &file) { return matches(index, file); })
                     || matches(index, QStringLiteral("any.name")),
                 qPrintable(groups.at(index)));
    // Makes sure the first group is a real selection and not a catch-all, which would satisfy the
    // loop above without proving anything.
    QVERIFY(!matches(0, QStringLiteral("notes.doc")));
    // A name without a dot tells * from *.*, since the latter needs a dot and would hide such
    // files.
    if (groups.constLast().startsWith(QStringLiteral("All Files")))
        QVERIFY(matches(groups.size() - 1, QStringLiteral("no suffix")));
}

OXM_TEST_MAIN(TestFileEntries)
#include "tst_fileentries.moc"
