/*
 * Pins down the static column table g_allColumns and the OxTaskColumn functions that name columns
 * and list their keys. Tests that need a single row go through tableRow(), which looks it up by
 * key; the others walk the whole table or call OxTaskColumn directly. Alignment, title and key
 * list checks are data driven: a _data slot fills typed columns and its twin fetches them row by
 * row. The key lists themselves travel as callables, so that a test can call the same function
 * twice.
 */
#include "items/oxtaskcolumn.h"

#include "support/sandbox.h"

#include <QSet>
#include <QTranslator>

#include <functional>

using KeyList = std::function<QStringList()>;
// Lets a callable be a typed test data column for addColumn() and QFETCH. The macro specialises a
// Qt template, so it has to stand at global scope, outside the namespace below.
Q_DECLARE_METATYPE(KeyList)

namespace {

// Marks every text of the item model's context, so that a test sees which context a title was translated in.
class MarkingTranslator : public QTranslator
{
public:
    // A title looked up in the right context comes back in angle brackets, such as <Name>; one
    // looked up elsewhere stays bare and fails the comparison.
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        // A null string means "no translation here", so Qt goes on to other translators and at
        // last to the source text.
        if (qstrcmp(context, "OxmTaskItemModel") != 0)
            return {};
        return QStringLiteral("<%1>").arg(QLatin1StringView(sourceText));
    }
    // No translation file is loaded, so the base class would report this translator as empty, and
    // installTranslator() returns false for an empty one.
    bool isEmpty() const override { return false; }
};

// Searches by exact, case-sensitive key. The pointer leads into the static table, so nobody has to
// free it; an unknown key gives null, which callers must check.
const OxTaskColumn *tableRow(const QString &key)
{
    for (const OxTaskColumn &row : g_allColumns) {
        if (key == QLatin1StringView(row.key))
            return &row;
    }
    return nullptr;
}

} // namespace

// Qt Test runs each private slot as a test and calls the _data slot of the same name first, so
// both names of a pair must change together.
class TestTaskColumn : public QObject
{
    Q_OBJECT

private slots:
    void tableHoldsEachKeyOnceUnnumbered();
    void defaultVisibleColumnsAreTheSimplifiedOnes();
    void alignsCells_data();
    void alignsCells();
    void namesTranslateTitles_data();
    void namesTranslateTitles();
    void keyLists_data();
    void keyLists();
};

void TestTaskColumn::tableHoldsEachKeyOnceUnnumbered()
{
    // Adding or removing a column means changing this number, and a column visible by default also
    // belongs in simplifiedKeys().
    QCOMPARE(OxTaskColumn::allColumnCount(), 40);
    QSet<QString> keys;
    for (const OxTaskColumn &row : g_allColumns) {
        const QString key = QLatin1StringView(row.key);
        QVERIFY2(!keys.contains(key), qPrintable(key));
        keys.insert(key);
        // The shared table carries no positions: -1 stands in each row.
        QCOMPARE(row.index, -1);
        QCOMPARE(row.fixed, key == ColumnKey::Checkbox);
        // Only null pointers fail here; an empty text passes.
        QVERIFY(row.title && row.toolTip);
    }
    // The ends of the table are fixed by this test. The table order is not that of the key lists,
    // which start with the check box.
    QCOMPARE(QLatin1StringView(g_allColumns.front().key), ColumnKey::Name);
    QCOMPARE(QLatin1StringView(g_allColumns.back().key), ColumnKey::LeftTime);
}

void TestTaskColumn::defaultVisibleColumnsAreTheSimplifiedOnes()
{
    QStringList visible;
    for (const OxTaskColumn &row : g_allColumns) {
        if (row.visible)
            visible.append(QLatin1StringView(row.key));
    }
    // Both lists are sorted because only membership counts: either way they must read _checkbox,
    // duration, effect, name, outsize, status, target.
    QStringList simplified = OxTaskColumn::simplifiedKeys();
    visible.sort();
    simplified.sort();
    QCOMPARE(visible, simplified);
}

void TestTaskColumn::alignsCells_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("alignment");
    // Alignments are kept as int because Qt Test insists that a streamed value has exactly the
    // type of its column; hence also the int() around Qt::AlignCenter.
    const int left = Qt::AlignLeft | Qt::AlignVCenter;
    const int right = Qt::AlignRight | Qt::AlignVCenter;
    QTest::newRow("name") << QString(ColumnKey::Name) << left;
    QTest::newRow("check box") << QString(ColumnKey::Checkbox) << int(Qt::AlignCenter);
    QTest::newRow("duration") << QString(ColumnKey::Duration) << right;
    // Bit rates are not treated alike: those of the source and the video stand left, the audio one
    // right.
    QTest::newRow("source bit rate") << QString(ColumnKey::Bitrate) << left;
    QTest::newRow("video bit rate") << QString(ColumnKey::VideoBitrate) << left;
    QTest::newRow("audio bit rate") << QString(ColumnKey::AudioBitrate) << right;
    QTest::newRow("frame rate") << QString(ColumnKey::FrameRate) << right;
    QTest::newRow("sample rate") << QString(ColumnKey::SampleRate) << right;
    QTest::newRow("output size") << QString(ColumnKey::OutSize) << right;
    QTest::newRow("status") << QString(ColumnKey::Status) << int(Qt::AlignCenter);
}

void TestTaskColumn::alignsCells()
{
    QFETCH(QString, key);
    QFETCH(int, alignment);
    const OxTaskColumn *row = tableRow(key);
    // Leaves the test on an unknown key, before the pointer is used.
    QVERIFY(row);
    QCOMPARE(row->alignment, alignment);
}

void TestTaskColumn::namesTranslateTitles_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("name");
    QTest::newRow("name") << QString(ColumnKey::Name) << "<Name>";
    // Key and title may differ in meaning: the target column is headed by the profile.
    QTest::newRow("target is the profile") << QString(ColumnKey::Target) << "<Profile>";
    QTest::newRow("video count") << QString(ColumnKey::VideoCount) << "<Video Streaming>";
    QTest::newRow("last row") << QString(ColumnKey::LeftTime) << "<Remaining Time>";
    // The marker would turn even an empty text into <>, so a plain empty name shows that no marked
    // translation was used.
    QTest::newRow("check box has no title") << QString(ColumnKey::Checkbox) << "";
    QTest::newRow("unknown key") << "no_such_column"
                                 << "";
    // The key is "name"; a lookup that ignored case would return <Name> here.
    QTest::newRow("keys compare with case") << "Name"
                                            << "";
}

void TestTaskColumn::namesTranslateTitles()
{
    QFETCH(QString, key);
    QFETCH(QString, name);
    MarkingTranslator translator;
    QCoreApplication::installTranslator(&translator);
    // The result is stored first, since a failing QCOMPARE leaves the function at once; by then
    // the marker is already removed and cannot affect the next row.
    const QString translated = OxTaskColumn::name(key);
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(translated, name);
}

void TestTaskColumn::keyLists_data()
{
    QTest::addColumn<KeyList>("keys");
    QTest::addColumn<QString>("expected");

    // The trailing space joins this part to the endings added below. With the ending of the first
    // row it makes 27 keys, fewer than the 40 in the table: music and movie keys such as track or
    // studio are not among them.
    const QString all = "_checkbox name effect format duration file_size chapter_count stream_count video_count "
                        "audio_count subtitle_count video audio subtitle bitrate video_bitrate video_size aspect_ratio "
                        "frame_rate audio_bitrate sample_rate channels ";
    QTest::newRow("all") << KeyList(&OxTaskColumn::allKeys) << all + "url target outsize status left_time";
    QTest::newRow("detailed") << KeyList(&OxTaskColumn::detailedKeys) << all + "target outsize status left_time";
    // The space goes together with the key; left behind, it would make split() produce an empty
    // entry.
    QTest::newRow("video") << KeyList(&OxTaskColumn::videoKeys)
                           << QString(all).remove("file_size ") + "target outsize status left_time";
    QTest::newRow("audio") << KeyList(&OxTaskColumn::audioKeys)
                           << "_checkbox name effect format duration chapter_count audio_count audio audio_bitrate "
                              "sample_rate channels target outsize status left_time";
    QTest::newRow("music") << KeyList(&OxTaskColumn::musicKeys)
                           << "_checkbox name format duration audio_bitrate track artist album genre year target "
                              "outsize status left_time";
    QTest::newRow("CD") << KeyList(&OxTaskColumn::CDKeys)
                        << "_checkbox name duration track artist genre year status left_time";
    QTest::newRow("DVD-Video") << KeyList(&OxTaskColumn::DVDVideoKeys)
                               << "_checkbox name effect duration chapter_count stream_count video_count audio_count "
                                  "subtitle_count video audio subtitle target outsize status left_time";
    QTest::newRow("movie") << KeyList(&OxTaskColumn::movieKeys)
                           << "_checkbox name duration studio director lead_performer actors mpaa_rating "
                              "provider_rating community_rating release_date status left_time";
    QTest::newRow("simplified") << KeyList(&OxTaskColumn::simplifiedKeys)
                                << "_checkbox name effect duration target outsize status";
    // The simplified list with chapter_count put in after the name.
    QTest::newRow("ripper simplified") << KeyList(&OxTaskColumn::drSimplifiedKeys)
                                       << "_checkbox name chapter_count effect duration target outsize status";
}

// Each call gives a list of its own.
void TestTaskColumn::keyLists()
{
    QFETCH(KeyList, keys);
    QFETCH(QString, expected);

    // The first answer loses its _checkbox entry, yet the second call must still return the full
    // list. Order counts in both comparisons.
    QStringList first = keys();
    QCOMPARE(first, expected.split(' '));
    first.removeFirst();
    QCOMPARE(keys(), expected.split(' '));
}

// The .moc file has to be included below because the Q_OBJECT class is declared in a source file.
OXM_TEST_MAIN(TestTaskColumn)
#include "tst_taskcolumn.moc"
