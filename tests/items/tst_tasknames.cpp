/*
 * Checks the texts a task item gives for itself: names, full names, clip names, kind identifiers
 * and tool tips. A translator that puts the words of the OxmTaskItem context into capitals stays
 * installed for the whole run, so words such as CLIP or SEGMENT in an expected name show what went
 * through translation, while the rest is the item's own data. Each test builds its own items, so
 * none depends on what another leaves behind.
 */
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/columnmanager.h"
#include "items/oxmtaskitem.h"
#include "profiles/oxprofilemanager.h"
#include "support/sandbox.h"
#include "taskfixture.h"

#include <QTranslator>

using namespace ItemDefines;

namespace {

// Puts the words of task names into capitals, as a translation would change them.
class ShoutingTranslator : public QTranslator
{
public:
    // No catalogue is loaded, so the base class would report itself empty, and installTranslator()
    // returns false for an empty translator.
    bool isEmpty() const override { return false; }
    // A null string for other contexts makes Qt go on to the next translator or the source text,
    // so only task names are changed.
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        return QLatin1StringView(context) == QLatin1StringView("OxmTaskItem") ? QString::fromLatin1(source).toUpper()
                                                                              : QString();
    }
};

QString installedProfile(const char *fileName)
{
    return OxProfileManager::instance(nullptr, false)->profileFolder() + u'/' + QLatin1StringView(fileName);
}

QVariant tipOf(OxmTaskItem *item, TaskTree &tree, const char *key)
{
    return item->toolTip(ColumnManager::instance(&tree.model())->keyColumn(QLatin1StringView(key)));
}

} // namespace

class TestTaskNames : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void namesByKind();
    void outputsAreNamedAfterSourceAndProfile();
    void discNamesTranslateOnlyTheirOwnWords();
    void fullNamesClimbTheTree();
    void clipNamesCarryTheirNumber();
    void kindIdentifiers_data();
    void kindIdentifiers();
    void tipsDifferFromCells();
    void tipsShowMarkupAsText();

private:
    ShoutingTranslator m_translator;
};

void TestTaskNames::initTestCase()
{
    QCoreApplication::installTranslator(&m_translator);
}

void TestTaskNames::cleanupTestCase()
{
    QCoreApplication::removeTranslator(&m_translator);
}

void TestTaskNames::namesByKind()
{
    TaskTree tree;
    // Index 2 shows up as a number, while index 1 and a missing index both give the name without
    // one.
    QCOMPARE(tree.add(Clip, nullptr, {{"name", "movie.avi"}, {"clip_index", 2}})->name(), "CLIP - movie.avi (2)");
    QCOMPARE(tree.add(Clip, nullptr, {{"name", "movie.avi"}, {"clip_index", 1}})->name(), "CLIP - movie.avi");
    QCOMPARE(tree.add(Clip, nullptr, {{"name", "movie.avi"}})->name(), "CLIP - movie.avi");
    QCOMPARE(tree.add(ProfileFolder, nullptr, {{"name", 3}})->name(), "PROFILES(3 )");
    // Only the known word is translated; the movie name before it and the number and range after
    // it stay as they are.
    QCOMPARE(tree.add(Segment, nullptr, {{"name", "movie - Segment1(0-5)"}})->name(), "movie - SEGMENT1(0-5)");
    QCOMPARE(tree.add(JointAudio, nullptr, {{"name", "Joint Item3"}})->name(), "JOINT ITEM3");
    QCOMPARE(tree.add(Video, nullptr, {{"url", "/films/holiday.mp4"}})->name(), "holiday");
    // An empty name counts as a name; only a missing one falls back to the file name without its
    // folder and extension.
    QCOMPARE(tree.add(Video, nullptr, {{"url", "/films/holiday.mp4"}, {"name", ""}})->name(), "");

    OxmTaskItem *edited = tree.add(Segment, nullptr, {{"name", "my Segment"}});
    edited->itemData()->setNameEditByUser();
    QCOMPARE(edited->name(), "my Segment");
}

void TestTaskNames::outputsAreNamedAfterSourceAndProfile()
{
    TaskTree tree;
    const QString profile = installedProfile("mp4.format.xml");
    const QString profileName = OxProfileManager::instance(nullptr, false)->templateName(profile);
    // An empty profile name would leave just the movie part to compare and hide a template that
    // was not found.
    QVERIFY(!profileName.isEmpty());

    OxmTaskItem *movie = tree.add(Video, nullptr, {{"name", "movie"}});
    OxmTaskItem *direct = tree.add(OutputProfile, movie);
    OxmTaskItem *foldered = tree.add(OutputProfile, tree.add(ProfileFolder, movie));
    for (OxmTaskItem *output : {direct, foldered}) {
        output->itemData()->profile().setUrl(profile);
        // The user-edit mark does not keep an output from being named after its source and
        // profile. The foldered output has to look past its folder to find the movie.
        output->itemData()->setNameEditByUser();
        QCOMPARE(output->name(), "movie - " + profileName);
    }
}

void TestTaskNames::discNamesTranslateOnlyTheirOwnWords()
{
    TaskTree tree;
    OxmTaskItem *chapter = tree.add(Chapter, nullptr, {{"name", "Chapter 3"}, {"original_name", "Chapter 3"}});
    QCOMPARE(chapter->name(), "CHAPTER 3");
    // The name now differs from original_name, which is still Chapter 3, and so it is taken as it
    // stands.
    chapter->itemData()->setName("Chapter 3 of Title 1");
    QCOMPARE(chapter->name(), "Chapter 3 of Title 1");
    // Name and original name agree again after these two lines, but the user-edit mark is set, and
    // the name still has to come out unchanged.
    chapter->itemData()->setNameEditByUser();
    chapter->itemData()->setOriginalName("Chapter 3 of Title 1");
    QCOMPARE(chapter->name(), "Chapter 3 of Title 1");

    QCOMPARE(tree.add(Title, nullptr, {{"name", "Title 1"}, {"original_name", "Title 1"}})->name(), "TITLE 1");
}

void TestTaskNames::fullNamesClimbTheTree()
{
    TaskTree tree;
    OxmTaskItem *disc = tree.add(Video, nullptr, {{"name", "MYDISC"}});
    OxmTaskItem *title = tree.add(Title, disc, {{"name", "Title 1"}});
    OxmTaskItem *folder = tree.add(ProfileFolder, title, {{"name", 1}});
    OxmTaskItem *chapter = tree.add(Chapter, folder, {{"name", "Chapter 3"}});
    // Parent names follow the item's own, joined by underscores. The profile folder between
    // chapter and title adds nothing, although it has a name of 1.
    QCOMPARE(chapter->fullDisplayName(), "Chapter 3_Title 1_MYDISC");

    title->itemData()->setName(QString(""));
    // An empty name drops out together with its underscore, so no doubled or leading separator is
    // left.
    QCOMPARE(chapter->fullDisplayName(), "Chapter 3_MYDISC");
    chapter->itemData()->setName(QString(""));
    QCOMPARE(chapter->fullDisplayName(), "MYDISC");
}

void TestTaskNames::clipNamesCarryTheirNumber()
{
    TaskTree tree;
    OxmTaskItem *disc = tree.add(Video, nullptr, {{"name", "DISC"}});
    OxmTaskItem *title = tree.add(Title, disc, {{"name", "Title 2"}, {"clip_index", 2}});
    QCOMPARE(title->clipName(), "Title 2_DISC (2)");
    QCOMPARE(tree.add(Video, nullptr, {{"name", "Segment"}, {"clip_index", 2}})->clipName(), "Segment (2)");
    QCOMPARE(tree.add(Video, nullptr, {{"name", "film"}, {"clip_index", "x"}})->clipName(), "film");
}

void TestTaskNames::kindIdentifiers_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("identifier");
    QTest::newRow("CD track") << int(CdTrack) << "mitCDTrack";
    QTest::newRow("audio component") << int(AudioComponent) << "mitAudioComponent";
    QTest::newRow("output profile") << int(OutputProfile) << "mitProfile";
    QTest::newRow("audio CD root") << int(AudioCdRoot) << "xxxxxxxxxxxxxxxxx";
    QTest::newRow("picture") << int(Picture) << "xxxxxxxxxxxxxxxxx";
    QTest::newRow("out of range") << 99 << "xxxxxxxxxxxxxxxxx";
}

void TestTaskNames::kindIdentifiers()
{
    QFETCH(int, kind);
    QFETCH(QString, identifier);
    OxmTaskItem item(QString(), nullptr, nullptr);
    item.setItemType(ITEM_TYPE(kind));
    QCOMPARE(item.itemTypeDescription(), identifier);
}

void TestTaskNames::tipsDifferFromCells()
{
    TaskTree tree;
    OxmTaskItem *video = tree.add(Video, nullptr,
                                  {{"file_size", 1536},
                                   {"bitrate", 1536},
                                   {"chapter_count", 0},
                                   {"long_name", "QuickTime / MOV"},
                                   {"duration", "00:00:05.250"}});
    // Size and bit rate are divided by 1024, and 1536 / 1024 = 1.5; the tip has two decimals where
    // the size cell has one.
    QCOMPARE(tipOf(video, tree, "file_size"), QVariant("1.50 KB"));
    QCOMPARE(video->data("file_size"), QVariant("1.5 KB"));
    QCOMPARE(tipOf(video, tree, "bitrate"), QVariant("1.50 Kb"));
    QCOMPARE(tipOf(video, tree, "format"), QVariant("QuickTime / MOV"));
    // A count of 0 gives no tip at all: an invalid variant, not an empty text or a 0.
    QCOMPARE(tipOf(video, tree, "chapter_count"), QVariant());
    video->itemData()->setPropValue("chapter_count", 12);
    QCOMPARE(tipOf(video, tree, "chapter_count"), QVariant("12"));

    OxmTaskItem *picture = tree.add(Picture, nullptr, {{"duration", "00:00:05.250"}});
    QCOMPARE(tipOf(picture, tree, "duration"), QVariant("00:00:05.250"));
    QCOMPARE(tipOf(tree.add(ProfileFolder), tree, "url"), QVariant());

    OxmTaskItem loose(QString(), nullptr, nullptr);
    QCOMPARE(loose.toolTip(0), QVariant());
}

void TestTaskNames::tipsShowMarkupAsText()
{
    TaskTree tree;
    OxmTaskItem *video =
        tree.add(Video, nullptr, {{"url", "/films/<b>bold</b>.mp4"}, {"artist", "<i>Band</i>"}, {"name", "a<b.mp4"}});
    QCOMPARE(tipOf(video, tree, "url"), QVariant("/films/&lt;b&gt;bold&lt;/b&gt;.mp4"));
    QCOMPARE(tipOf(video, tree, "artist"), QVariant("&lt;i&gt;Band&lt;/i&gt;"));
    // Without a tag the text is left alone, since a tip shown as plain text would display an
    // escaped ampersand literally.
    QCOMPARE(tipOf(tree.add(Video, nullptr, {{"artist", "AC/DC & co"}}), tree, "artist"), QVariant("AC/DC & co"));
    // The description is mark-up already; its values are escaped once, by the description.
    const QString description = tipOf(video, tree, "name").toString();
    // A second pass would turn the ampersand of an already escaped bracket into an entity of its
    // own, which is the text looked for here.
    QVERIFY(!description.contains("&amp;lt;"));
}

OXM_TEST_MAIN(TestTaskNames)
#include "tst_tasknames.moc"
