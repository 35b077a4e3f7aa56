/*
 * Builds picture, unknown-file and DVD-root items in a model and compares their names, properties,
 * profiles and HTML pages with fixed texts. Before each test init() makes a new ModelUnderTest and
 * points m_model into it, and the helpers append(), pictureGroup(), picture() and title() all add
 * their items there. Qt Test runs the private slots one by one and feeds a slot from its _data
 * twin where there is one. Pictures read values from their parent group, so a group's profile has
 * to be filled before pictures are added to it.
 */
#include "../items/logpoints.h"
#include "support/sandbox.h"

#include "modelundertest.h"
#include "support/pageshots.h"

#include "framework/tagkeys.h"
#include "itemdata/itemdvdroot.h"
#include "itemdata/itemimage.h"
#include "itemdata/itemunknown.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/oxmtaskitemmodel.h"
#include "loader/medialoader.h"
#include "profiles/oxprofilemanager.h"
#include "profiles/profilekeys.h"

#include <QImage>
#include <QTranslator>

namespace {

// Translates one label per page in the contexts that the pages must use, and any text in another context to a mark.
class ContextWords : public QTranslator
{
public:
    // The context is checked before the text. Within the two accepted contexts an unlisted text
    // gives a null string, which Qt takes as "no translation", so the source text is shown. A
    // lookup in another context gives WRONG and so becomes visible in the finished page.
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        const QLatin1StringView where(context);
        const QLatin1StringView text(sourceText);
        if (where == "OxmTaskItem") {
            if (text == "Director:")
                return QStringLiteral("Regisseur:");
            if (text == "File Name:")
                return QStringLiteral("Dateiname:");
            if (text == "Name:")
                return QStringLiteral("Bezeichnung:");
            return {};
        }
        if (where == "QObject")
            return text == "Unknown File" ? QStringLiteral("Unbekannte Datei") : QString();
        return QStringLiteral("WRONG");
    }
    // A QTranslator that has loaded no file reports itself as empty. This one has its words in
    // code, so it must answer false to count as filled when it is installed.
    bool isEmpty() const override { return false; }
};

} // namespace

// Disc names are compared with those of other roots in the same model, so a model per test keeps
// the names of one test from causing suffixes in another.
class TestItemKinds : public QObject
{
    Q_OBJECT

    std::unique_ptr<ModelUnderTest> m_watched;
    // Borrowed pointer to the model inside m_watched, which owns it. init() sets it anew for each
    // test.
    OxmTaskItemModel *m_model = nullptr;

    // Appends under the parent, or at the top level when the parent is null, since an invalid
    // index stands for the root. The cast gives null if the model makes another class for this
    // kind, so Kind and kind must belong together.
    template <typename Kind>
    Kind *append(ItemDefines::ITEM_TYPE kind, OxmTaskItem *parent = nullptr)
    {
        return qobject_cast<Kind *>(m_model->appendItem(kind, parent ? m_model->indexOf(parent) : QModelIndex()));
    }

    // Adds a top-level group whose profile holds the values that its pictures are expected to take
    // over. An invalid timeDelay leaves the parameter out altogether, which is a different case
    // from a stored 0 or -1.
    OxmTaskItem *pictureGroup(const QString &size, const QVariant &timeDelay)
    {
        OxmTaskItem *group = m_model->appendItem(ItemDefines::JointPictures, QModelIndex());
        OxmProfileData &profile = group->itemData()->profile();
        profile.setUrl(QStringLiteral("templates/pictures.xml"));
        profile.setGroup(QStringLiteral("Pictures"));
        profile.setParam(Param::Size, size);
        if (timeDelay.isValid())
            profile.setParam(Param::TimeDelay, timeDelay);
        return group;
    }

    // Plays the part of a loader that has read the file: format "mjpeg", 2048 bytes, the given
    // size and orientation 6. Tests compare against these numbers, so changing them here changes
    // what picture_takes_what_the_loader_reported() must expect.
    ItemImage *picture(OxmTaskItem *group, const QSize &size, const QString &url = QStringLiteral("/p/holiday.jpeg"))
    {
        auto *item = append<ItemImage>(ItemDefines::Picture, group);
        item->setUrl(url);
        item->setPicture(QStringLiteral("mjpeg"), 2048, size, 6);
        return item;
    }

    // Adds a title with chapter records under the root.
    OxmTaskItem *title(OxmTaskItem *root, int number, int chapters)
    {
        OxmTaskItem *item = m_model->appendItem(ItemDefines::Title, m_model->indexOf(root));
        item->itemData()->setPropValue(Prop::TitleNumber, number);
        item->itemData()->setPropValue(Prop::OriginalName, QStringLiteral("Title %1").arg(number));
        RecordList records;
        // Chapters count from 1, while the record list counts from 0, so "Chapter 1" is
        // records[0]. The genre is empty but not null: it counts as a value and must survive when
        // a title hands its tags down.
        for (int c = 1; c <= chapters; ++c)
            records.append({{Prop::Name, QStringLiteral("Chapter %1").arg(c)}, {Tag::Genre, QString("")}});
        item->itemData()->setChapters(records);
        return item;
    }

private slots:
    // Runs before each test and each data row. The _data slots run before it, so they can't use
    // m_model.
    void init()
    {
        m_watched = std::make_unique<ModelUnderTest>();
        m_model = &m_watched->model;
    }

    void cleanup() { m_watched.reset(); }

    // The name is the whole location, neither cut at the last slash nor percent-decoded: %2F stays
    // as written. Before a location is set the name is empty.
    void unknown_file_is_named_by_its_whole_path()
    {
        auto *item = append<ItemUnknown>(ItemDefines::UnknownFile);
        QCOMPARE(item->name(), QString());
        item->setUrl(QStringLiteral("/data/broken%2F.bin"));
        QCOMPARE(item->name(), QStringLiteral("/data/broken%2F.bin"));
        QVERIFY(!item->isConvertable());
        QVERIFY(!item->isValid());
        QString cover = QStringLiteral("keep");
        // The page is the same for the three kinds, and the caller's cover text is left as it was.
        for (const int kind : {0, 1, 2})
            QCOMPARE(item->infoEx(cover, kind), QStringLiteral("<b>Unknown File</b><hr/>"));
        QCOMPARE(cover, QStringLiteral("keep"));
    }

    // A side that is no multiple of 4 goes up to the next one, so 642x482 becomes 644x484. As soon
    // as one side is over the limit the whole size becomes 1280x720, without keeping the
    // proportions: 1281x100 ends there just like 4000x3000.
    void first_picture_sets_the_size_of_an_open_group_data()
    {
        QTest::addColumn<QSize>("source");
        QTest::addColumn<QString>("output");
        QTest::newRow("large") << QSize(4000, 3000) << "1280x720";
        QTest::newRow("odd sides") << QSize(642, 482) << "644x484";
        QTest::newRow("multiples of 4") << QSize(640, 480) << "640x480";
        QTest::newRow("one side too wide") << QSize(1281, 100) << "1280x720";
        QTest::newRow("the limit") << QSize(1280, 720) << "1280x720";
    }

    // With the group's size at "ignore_me" the first picture stores an output size worked out from
    // its own. The result goes into the picture's profile, and the group's text stays as it was.
    void first_picture_sets_the_size_of_an_open_group()
    {
        QFETCH(QSize, source);
        QFETCH(QString, output);
        OxmTaskItem *group = pictureGroup(QStringLiteral("ignore_me"), 5000);
        ItemImage *first = picture(group, source);
        QCOMPARE(first->itemData()->profile().paramText(Param::Size), output);
        QCOMPARE(group->itemData()->profile().paramText(Param::Size), QStringLiteral("ignore_me"));
        // A second picture gets no size parameter, even with the same dimensions, so the value is
        // found at the first picture alone.
        ItemImage *second = picture(group, source);
        QVERIFY(!second->itemData()->profile().hasParam(Param::Size));
    }

    // Follows each reported value to the place where it is kept. Format, file size and orientation
    // become properties, whereas url, group and time delay come from the parent group's profile.
    void picture_takes_what_the_loader_reported()
    {
        OxmTaskItem *group = pictureGroup(QStringLiteral("auto"), 5000);
        ItemImage *item = picture(group, QSize(640, 480));
        const OxmTaskItemData &data = *item->itemData();
        QCOMPARE(item->name(), QStringLiteral("holiday.jpeg"));
        QCOMPARE(data.propValue(Prop::Format).toString(), QStringLiteral("mjpeg"));
        QCOMPARE(data.propValue(Prop::FileSize).toLongLong(), 2048LL);
        QCOMPARE(item->getItemSize(), QSize(640, 480));
        QCOMPARE(data.imageOrientation(), 6);
        QCOMPARE(data.propValue(Prop::PictureOrientation).toInt(), 6);
        // With "auto" no size is stored, even though this is the first picture; compare the
        // "ignore_me" group in first_picture_sets_the_size_of_an_open_group().
        QVERIFY(!data.profile().hasParam(Param::Size));
        // The duration text comes from the group's delay: 5000 ms reads 00:00:05, without a
        // fraction because no milliseconds are left over.
        QCOMPARE(data.propValue(Prop::Duration).toString(), QStringLiteral("00:00:05"));
        QCOMPARE(data.profile().url(), QStringLiteral("templates/pictures.xml"));
        QCOMPARE(data.profile().group(), QStringLiteral("Pictures"));
        // pictureGroup() sets no media type, so this value is the picture's own and not one taken
        // from the group.
        QCOMPARE(data.profile().mediaType(), QStringLiteral("picture"));
        QCOMPARE(data.profile().param(Param::TimeDelay), QVariant(5000));
        QCOMPARE(data.status().m_status, int(Oxm::Hidden));
        QVERIFY(!item->isConvertable());
        QVERIFY(item->isValid());
        QVERIFY(item->isImageNode());
    }

    // A size of 0x0 means that no image was read. The orientation 6 that picture() passes is then
    // dropped, and no output size is stored although this is the first picture of an "ignore_me"
    // group. The display time doesn't depend on the image and is set as usual.
    void empty_picture_keeps_no_orientation()
    {
        ItemImage *item = picture(pictureGroup(QStringLiteral("ignore_me"), 5000), QSize(0, 0));
        const OxmTaskItemData &data = *item->itemData();
        QCOMPARE(item->getItemSize(), QSize(0, 0));
        QVERIFY(!data.props().contains(Prop::Orientation));
        QVERIFY(!data.props().contains(Prop::PictureOrientation));
        QVERIFY(!data.profile().hasParam(Param::Size));
        QCOMPARE(data.propValue(Prop::Duration).toString(), QStringLiteral("00:00:05"));
        QCOMPARE(data.status().m_status, int(Oxm::Hidden));
    }

    // Two fallbacks must be kept apart. A delay of -1 or a missing one takes the profile manager's
    // default, while 0 and a text that is no number end at 3000 ms. "soon" converts to 0, which is
    // why its row expects the same as "zero".
    void display_time_of_a_picture_data()
    {
        // The default is asked for instead of written down, so the rows still hold if the
        // library's value changes.
        const qint64 fallback = OxProfileManager::instance(nullptr, false)->timedelayDefaultValue().toLongLong();
        QTest::addColumn<QVariant>("timeDelay");
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<qint64>("length");
        QTest::newRow("five seconds") << QVariant(5000) << 5000LL << 5000LL;
        QTest::newRow("with milliseconds") << QVariant(2500) << 2500LL << 2500LL;
        QTest::newRow("half a second") << QVariant(500) << 500LL << 500LL;
        QTest::newRow("unset") << QVariant(-1) << fallback << fallback;
        QTest::newRow("missing") << QVariant() << fallback << fallback;
        QTest::newRow("zero") << QVariant(0) << 3000LL << 3000LL;
        QTest::newRow("no number") << QVariant("soon") << 3000LL << 3000LL;
    }

    // The delay is stored in the picture's profile and also returned as its duration; both must
    // agree for each row.
    void display_time_of_a_picture()
    {
        QFETCH(QVariant, timeDelay);
        QFETCH(qint64, ms);
        QFETCH(qint64, length);
        ItemImage *item = picture(pictureGroup(QStringLiteral("auto"), timeDelay), QSize(8, 8));
        QCOMPARE(item->itemData()->profile().param(Param::TimeDelay).toLongLong(), ms);
        QCOMPARE(item->itemData()->duration(), length);
    }

    // An empty profile folder changes nothing, so the first picture takes the group's 5000. Once
    // the folder holds an output profile, the next picture takes that profile's 2000 instead.
    void display_time_comes_from_the_first_output_profile()
    {
        OxmTaskItem *group = pictureGroup(QStringLiteral("auto"), 5000);
        OxmTaskItem *folder = m_model->appendItem(ItemDefines::ProfileFolder, m_model->indexOf(group));
        ItemImage *beforeOutputs = picture(group, QSize(8, 8));
        QCOMPARE(beforeOutputs->itemData()->profile().param(Param::TimeDelay), QVariant(5000));

        OxmTaskItem *output = m_model->appendItem(ItemDefines::OutputProfile, m_model->indexOf(folder));
        output->itemData()->profile().setParam(Param::TimeDelay, 2000);
        ItemImage *item = picture(group, QSize(8, 8));
        QCOMPARE(item->itemData()->profile().param(Param::TimeDelay), QVariant(2000));
        // The output profile was given only a delay, and the url is still the group's. So the
        // output overrides the time and doesn't replace the whole profile.
        QCOMPARE(item->itemData()->profile().url(), QStringLiteral("templates/pictures.xml"));
    }

    // Without a parent there is no group to read from, and without a model no place to look for
    // one. The delay then falls back to the manager's default, while name and media type are set
    // as for a picture in a model.
    void picture_without_parent_takes_the_library_default()
    {
        ItemImage loose(QStringLiteral("/p/alone.png"), nullptr, nullptr);
        loose.setPicture(QStringLiteral("png"), 10, QSize(8, 8), 1);
        const qint64 fallback = OxProfileManager::instance(nullptr, false)->timedelayDefaultValue().toLongLong();
        QCOMPARE(loose.itemData()->profile().param(Param::TimeDelay).toLongLong(), fallback);
        QCOMPARE(loose.itemData()->duration(), fallback);
        QCOMPARE(loose.name(), QStringLiteral("alone.png"));
        QCOMPARE(loose.itemData()->profile().mediaType(), QStringLiteral("picture"));
    }

    // The page is still built when there is no file to read. The size is printed as 0X0 instead of
    // the mark for missing values, and the cover stays null because a picture's page doesn't set
    // it.
    void picture_of_a_missing_file_shows_marks()
    {
        ItemImage *item =
            picture(pictureGroup(QStringLiteral("auto"), 5000), QSize(0, 0), QStringLiteral("/nowhere/at all/scan"));
        QString cover;
        const QString page = item->infoEx(cover, 0);
        QVERIFY(cover.isNull());
        QVERIFY(page.contains(QStringLiteral("Resolution:</td width=40% style=word-break:keep-all><td>0X0</td>")));
        // No extension, no time stamp and sixteen camera rows without camera data.
        QCOMPARE(page.count("<td>-</td>"), 18);
    }

    // The expected format is the upper-cased suffix of the location and not the "mjpeg" given to
    // setPicture(). A name without a dot has no suffix to cut off, so the whole name is taken:
    // /p/scan gives SCAN.
    void picture_describes_itself_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("format");
        QTest::newRow("extension") << "/p/holiday.jpeg"
                                   << "JPEG";
        QTest::newRow("no extension") << "/p/scan"
                                      << "SCAN";
        QTest::newRow("markup in the name") << "/p/a<b>.png"
                                            << "PNG";
    }

    // Compares the whole text, so the order of the rows counts as well and an added row makes the
    // test fail. The delay of 2500 ms shows as 00:00:02.500, with the fraction printed because it
    // isn't zero.
    void picture_describes_itself()
    {
        QFETCH(QString, url);
        QFETCH(QString, format);
        ItemImage *item = picture(pictureGroup(QStringLiteral("auto"), 2500), QSize(640, 480), url);
        const auto row = [](const QString &label, const QString &value) {
            return label + QStringLiteral("&nbsp;&nbsp;<b>") + value + QStringLiteral("</b><br />");
        };
        // The expected name is what follows the last slash, escaped for HTML: /p/a<b>.png gives
        // a&lt;b&gt;.png. Unescaped, the <b> would be read as a tag and vanish from the text.
        const QString name = url.mid(url.lastIndexOf('/') + 1).toHtmlEscaped();
        QCOMPARE(item->paramDescription(true),
                 row("Name:", name) + row("Duration:", "00:00:02.500") + row("Dimensions:", "640 X 480")
                     + row("Image Format:", format)
                     + QStringLiteral("URL:&nbsp;&nbsp;<b>%1</b><br />").arg(url.toHtmlEscaped()));
    }

    // Needs a real file, since the rows about the file and the camera depend on what is on the
    // disk.
    void picture_page_lists_file_and_camera_rows()
    {
        const QString folder = Test::makeFolder();
        // The name carries two traps: <b> must come out escaped, and %1 must not be taken for a
        // place marker when the page's rows are filled in.
        const QString path = folder + QStringLiteral("/a<b>%1.png");
        QImage(4, 3, QImage::Format_RGB32).save(path, "PNG");
        OxmTaskItem *group = pictureGroup(QStringLiteral("auto"), 5000);
        ItemImage *item = picture(group, QSize(4, 3), path);
        // Replaces the 2048 bytes set by picture(). Zero is a value here, so the row must read 0B
        // and not show the mark for a missing one.
        item->itemData()->setPropValue(Prop::FileSize, 0);

        QString cover = QStringLiteral("keep");
        const QString page = item->infoEx(cover, 2);
        QCOMPARE(cover, QStringLiteral("keep"));
        QCOMPARE(item->infoEx(cover, 0), page);
        QVERIFY(page.startsWith("<table border=0 cellspacing=10 width=80%>"));
        QVERIFY(page.endsWith("</table>"));
        // The 21 rows are five about the file (name, format, resolution, size, time) and sixteen
        // about the camera.
        QCOMPARE(page.count("<tr>"), 21);
        QCOMPARE(page.count("</table><br/><hr/><table border=0 cellspacing=10 width=80%>"), 1);
        // Both places are filled by one arg() call. It replaces them in a single pass, so the %1
        // inside the file name stays plain text.
        const auto cell = [](const QString &label, const QString &value) {
            return QStringLiteral("<tr><td width=60% style=white-space:pre>%1</td width=40% "
                                  "style=word-break:keep-all><td>%2</td></tr>")
                .arg(label, value);
        };
        QVERIFY(page.contains(cell("File Name:", "a&lt;b&gt;%1.png")));
        QVERIFY(page.contains(cell("Format:", "PNG")));
        QVERIFY(page.contains(cell("Resolution:", "4X3")));
        QVERIFY(page.contains(cell("File Size:", "0B")));
        QVERIFY(page.contains(cell("Time Modified:", "-")));
        QVERIFY(page.contains(cell("Camera Model:", "-")));
        // Sixteen camera rows and the time row are without a value. The page of a missing file
        // counts one more, because its name has no extension to show as the format.
        QCOMPARE(page.count("<td>-</td>"), 17);

        const QString description = item->paramDescription(false);
        QVERIFY(description.contains("Image Format:&nbsp;&nbsp;<b>PNG</b>"));
        QVERIFY(description.contains("Dimensions:&nbsp;&nbsp;<b>4 X 3</b>"));
        // The short description gives the dimensions but no file size. The check also covers
        // labels that merely end in "Size:".
        QVERIFY(!description.contains("Size:"));
    }

    // The first disc gets the plain name, and later ones a suffix that counts from 01. Only the
    // shown name is changed: the disc name property keeps "N", so it still tells what the disc
    // itself is called.
    void discs_get_names_no_other_dvd_root_shows()
    {
        auto *first = append<ItemDVDRoot>(ItemDefines::DvdDisc);
        auto *second = append<ItemDVDRoot>(ItemDefines::DvdDisc);
        auto *third = append<ItemDVDRoot>(ItemDefines::DvdDisc);
        for (ItemDVDRoot *disc : {first, second, third})
            disc->setDiscName(QStringLiteral("N"));
        QCOMPARE(first->name(), QStringLiteral("N"));
        QCOMPARE(second->name(), QStringLiteral("N_01"));
        QCOMPARE(third->name(), QStringLiteral("N_02"));
        QCOMPARE(third->itemData()->propValue(Prop::DiscName).toString(), QStringLiteral("N"));

        // A folder root keeps the plain name although three discs already use it, so here the
        // suffix depends on the kind of the item being named.
        auto *folderRoot = append<ItemDVDRoot>(ItemDefines::DvdFolder);
        folderRoot->setDiscName(QStringLiteral("N"));
        QCOMPARE(folderRoot->name(), QStringLiteral("N"));
        auto *fourth = append<ItemDVDRoot>(ItemDefines::DvdDisc);
        // Names are compared with case, so "n" doesn't clash with "N" and gets no suffix.
        fourth->setDiscName(QStringLiteral("n"));
        QCOMPARE(fourth->name(), QStringLiteral("n"));
        // Must exist before the call that it watches. An empty name is refused: the shown name and
        // the property stay "n", and exactly one log point of itemdvdroot.cpp is counted.
        const LogPoints points(QStringLiteral("itemdvdroot.cpp"));
        fourth->setDiscName(QString());
        QCOMPARE(fourth->name(), QStringLiteral("n"));
        QCOMPARE(fourth->itemData()->propValue(Prop::DiscName).toString(), QStringLiteral("n"));
        QCOMPARE(points.count(), 1);
    }

    // A disc gives way to a folder root of the same name, which itself would take no suffix. A
    // video called "V" doesn't stand in the way, so the disc may take that name unchanged.
    void any_dvd_root_but_no_other_item_makes_a_clash()
    {
        append<ItemDVDRoot>(ItemDefines::DvdFolder)->setDiscName(QStringLiteral("F"));
        OxmTaskItem *video = m_model->appendItem(ItemDefines::Video, QModelIndex());
        video->itemData()->setName(QStringLiteral("V"));
        auto *disc = append<ItemDVDRoot>(ItemDefines::DvdDisc);
        disc->setDiscName(QStringLiteral("F"));
        QCOMPARE(disc->name(), QStringLiteral("F_01"));
        disc->setDiscName(QStringLiteral("V"));
        QCOMPARE(disc->name(), QStringLiteral("V"));
    }

    // Labels are looked up under the item's context, headings under the pages' own, whichever class builds them.
    void pages_translate_in_the_shared_contexts()
    {
        ContextWords words;
        QCoreApplication::installTranslator(&words);
        auto *root = append<ItemDVDRoot>(ItemDefines::DvdDisc);
        root->setDiscName(QStringLiteral("D"));
        ItemImage *image = picture(pictureGroup(QStringLiteral("auto"), 5000), QSize(4, 4));
        auto *unknown = append<ItemUnknown>(ItemDefines::UnknownFile);
        QString cover;
        const QString disc = root->infoEx(cover, 0);
        const QString photo = image->infoEx(cover, 0);
        const QString file = unknown->infoEx(cover, 0);
        const QString tip = image->paramDescription(false);
        // Texts are translated while the pages are built, so they are collected first and checked
        // after the words are gone. Moving a call of infoEx() or paramDescription() below this
        // line would give the source texts.
        QCoreApplication::removeTranslator(&words);

        QVERIFY(disc.contains(QStringLiteral("Regisseur")));
        QVERIFY(photo.contains(QStringLiteral("Dateiname")));
        QCOMPARE(file, QStringLiteral("<b>Unbekannte Datei</b><hr/>"));
        QVERIFY(tip.startsWith(QStringLiteral("Bezeichnung")));
        for (const QString &text : {disc, photo, file, tip})
            QVERIFY(!text.contains(QStringLiteral("WRONG")));
    }

    // Two digits are the least width of the suffix and not its limit. The loop hands out N and
    // then N_01 to N_99, so the next disc, the 101st, gets N_100.
    void the_hundredth_clash_gets_three_digits()
    {
        for (int disc = 0; disc < 100; ++disc)
            append<ItemDVDRoot>(ItemDefines::DvdDisc)->setDiscName(QStringLiteral("N"));
        auto *last = append<ItemDVDRoot>(ItemDefines::DvdDisc);
        last->setDiscName(QStringLiteral("N"));
        QCOMPARE(last->name(), QStringLiteral("N_100"));
    }

    // With no model there are no other roots to compare with, so the name is taken as it is. The
    // type is set by hand because no appendItem() call has done it.
    void disc_without_model_is_named_as_given()
    {
        ItemDVDRoot disc(QString(), nullptr, nullptr);
        disc.setItemType(ItemDefines::DvdDisc);
        disc.setDiscName(QStringLiteral("N"));
        QCOMPARE(disc.name(), QStringLiteral("N"));
    }

    // The first call finds no title and must leave the disc open for a later name. The flag is
    // then cleared by hand, so that the check for true proves that the second call set it.
    void disc_is_named_after_its_first_title()
    {
        auto *disc = append<ItemDVDRoot>(ItemDefines::DvdDisc);
        disc->initDiscInfo();
        OxmTaskItem *first = title(disc, 1, 0);
        first->itemData()->setPropValue(Prop::DiscName, QStringLiteral("HOLIDAY"));
        disc->setShowDefaultInfo(false);
        disc->initDiscInfo();
        QVERIFY(disc->isShowDefaultInfo());
        QCOMPARE(disc->name(), QStringLiteral("HOLIDAY"));
        // The disc has a name by now, so a third call must not replace it, even though the title's
        // value has changed.
        first->itemData()->setPropValue(Prop::DiscName, QStringLiteral("OTHER"));
        disc->initDiscInfo();
        QCOMPARE(disc->name(), QStringLiteral("HOLIDAY"));
    }

    void database_information_reaches_titles_and_chapters()
    {
        auto *disc = append<ItemDVDRoot>(ItemDefines::DvdDisc);
        disc->setDiscName(QStringLiteral("HOLIDAY"));
        OxmTaskItem *one = title(disc, 1, 2);
        OxmTaskItem *two = title(disc, 2, 1);
        // Chapter numbers in a record count from 1: number 2 is chapters[1]. The title has two
        // chapters, so 0 and 3 lie outside and are skipped without touching their neighbours.
        TitleInfo first({{Prop::TitleNumber, 1}, {Tag::Artist, "Band"}, {Prop::Name, "Opening"}}, {},
                        {{{Prop::ChapterNumber, 2}, {Prop::Name, "Finale"}},
                         {{Prop::ChapterNumber, 0}, {Prop::Name, "ignored"}},
                         {{Prop::ChapterNumber, 3}, {Prop::Name, "ignored"}}});
        // No title has the number 7, so this record must be passed over, and so must the null
        // pointer that stands behind it in the list.
        TitleInfo stray({{Prop::TitleNumber, 7}, {Prop::Name, "nowhere"}}, {}, {});
        QMap<QString, QVariant> discMap{
            {Prop::Name, "Holiday Film"}, {Prop::Director, "D"}, {Tag::Genre, "Drama"}, {Tag::Year, "2009"}};
        disc->setDVDDB(discMap, {&first, &stray, nullptr});

        QVERIFY(disc->dbInfoRetrieved());
        QVERIFY(!disc->isShowDefaultInfo());
        // The film's name takes the place of the disc's, which is kept as the original name so
        // that restoreDVDInfo() can bring it back.
        QCOMPARE(disc->name(), QStringLiteral("Holiday Film"));
        QCOMPARE(disc->itemData()->originalName(), QStringLiteral("HOLIDAY"));
        QCOMPARE(disc->itemData()->status().m_result, int(Oxm::DiscInfoRead));

        // The artist comes from the title's own record, genre and year from the disc's map. These
        // tags are written to the profile too, but the name isn't.
        const OxmTaskItemData &data = *one->itemData();
        QCOMPARE(data.propValue(Tag::Artist).toString(), QStringLiteral("Band"));
        QCOMPARE(data.profile().paramText(Tag::Artist), QStringLiteral("Band"));
        QCOMPARE(data.propValue(Tag::Genre).toString(), QStringLiteral("Drama"));
        QCOMPARE(data.profile().paramText(Tag::Year), QStringLiteral("2009"));
        QVERIFY(!data.profile().hasParam(Prop::Name));
        auto &chapters = one->itemData()->chapters();
        QCOMPARE(chapters[1].value(Prop::Name).toString(), QStringLiteral("Finale"));
        // The chapter's record has no artist, so it takes the one of its title. Chapter 1 has no
        // record and keeps its name and its empty genre.
        QCOMPARE(chapters[1].value(Tag::Artist).toString(), QStringLiteral("Band"));
        QCOMPARE(chapters[0].value(Prop::Name).toString(), QStringLiteral("Chapter 1"));
        QCOMPARE(chapters[0].value(Tag::Genre).toString(), QString(""));
        // Title 2 has no record, so not even the values of the disc's map reach it.
        QVERIFY(two->itemData()->propValue(Tag::Artist).isNull());

        // A second lookup keeps the disc's own name for restoring.
        QMap<QString, QVariant> again{{Prop::Name, "Another Film"}};
        disc->setDVDDB(again, {});
        QCOMPARE(disc->itemData()->originalName(), QStringLiteral("HOLIDAY"));

        // Restoring changes the shown name and the flag for default information. What the lookup
        // brought, such as the director, stays stored, and the disc still counts as looked up.
        disc->restoreDVDInfo(true);
        QCOMPARE(disc->name(), QStringLiteral("HOLIDAY"));
        QVERIFY(disc->isShowDefaultInfo());
        QVERIFY(disc->dbInfoRetrieved());
        QCOMPARE(disc->itemData()->propValue(Prop::Director).toString(), QStringLiteral("D"));
    }

    // A title inherits where its value is null, a chapter record only the keys it lacks; an empty text is a value.
    void database_information_fills_only_what_is_missing()
    {
        auto *disc = append<ItemDVDRoot>(ItemDefines::DvdDisc);
        OxmTaskItem *nullGenre = title(disc, 1, 2);
        // The two empty texts differ on purpose. QString() is null and gets replaced by "Drama",
        // while QString("") is a value and keeps the disc's "2009" out.
        nullGenre->itemData()->setPropValue(Tag::Genre, QString());
        nullGenre->itemData()->setPropValue(Tag::Year, QString(""));
        OxmTaskItem *twin = title(disc, 1, 0);
        OxmTaskItem *unnumbered = title(disc, 0, 0);
        // title() always sets a number, so the property has to be taken out again. The number 0
        // would still be a number and not the missing one that this case needs.
        unnumbered->itemData()->setProps([&] {
            auto props = unnumbered->itemData()->props();
            props.remove(Prop::TitleNumber);
            return props;
        }());
        TitleInfo first({{Prop::TitleNumber, 1}}, {}, {{{Prop::ChapterNumber, 1}, {Tag::Album, "Live"}}});
        TitleInfo withoutNumber({{Tag::Comment, "bonus"}}, {}, {});
        QMap<QString, QVariant> discMap{{Tag::Genre, "Drama"}, {Tag::Year, "2009"}};
        disc->setDVDDB(discMap, {&first, &withoutNumber});

        const OxmTaskItemData &data = *nullGenre->itemData();
        QCOMPARE(data.propValue(Tag::Genre).toString(), QStringLiteral("Drama"));
        QCOMPARE(data.profile().paramText(Tag::Genre), QStringLiteral("Drama"));
        QCOMPARE(data.propValue(Tag::Year), QVariant(QString("")));
        // A year that was kept as empty isn't copied to the profile, and a cover that nobody
        // supplied leaves no entry there either.
        QVERIFY(!data.profile().hasParam(Tag::Year));
        QVERIFY(!data.profile().hasParam(Tag::Cover));

        const auto &chapters = nullGenre->itemData()->chapters();
        QCOMPARE(chapters[0].value(Tag::Album).toString(), QStringLiteral("Live"));
        QCOMPARE(chapters[0].value(Tag::Genre), QVariant(QString("")));
        // The chapter had no year, so it takes the title's value, which is the empty text and not
        // the disc's "2009".
        QCOMPARE(chapters[0].value(Tag::Year), QVariant(QString("")));
        QVERIFY(chapters[0].contains(Tag::Copyright));
        QVERIFY(!chapters[1].contains(Tag::Album));
        QVERIFY(!chapters[1].contains(Tag::Copyright));

        // Only the first of two titles with one number takes the record.
        QVERIFY(twin->itemData()->propValue(Tag::Genre).isNull());
        // A record without a number goes to the first title without one.
        QCOMPARE(unnumbered->itemData()->propValue(Tag::Comment).toString(), QStringLiteral("bonus"));
        // The numbered title must not pick up the comment of the record without a number.
        QVERIFY(data.propValue(Tag::Comment).isNull());
    }

    // No lookup has run, so there is no original name to return to. The shown name must then stay
    // instead of becoming empty, whichever argument is passed.
    void restoring_a_missing_name_keeps_the_shown_one()
    {
        auto *disc = append<ItemDVDRoot>(ItemDefines::DvdFolder);
        disc->setDiscName(QStringLiteral("FOLDER"));
        disc->restoreDVDInfo(false);
        QCOMPARE(disc->name(), QStringLiteral("FOLDER"));
        disc->restoreDVDInfo(true);
        QCOMPARE(disc->name(), QStringLiteral("FOLDER"));
        QVERIFY(disc->isShowDefaultInfo());
    }

    // A lookup that brings nothing still saves the original name, sets the result and changes both
    // flags, just as one with data does.
    void empty_lookup_still_counts()
    {
        auto *disc = append<ItemDVDRoot>(ItemDefines::DvdImage);
        disc->setDiscName(QStringLiteral("IMG"));
        QMap<QString, QVariant> nothing;
        disc->setDVDDB(nothing, {});
        QCOMPARE(disc->itemData()->originalName(), QStringLiteral("IMG"));
        QCOMPARE(disc->itemData()->status().m_result, int(Oxm::DiscInfoRead));
        QVERIFY(disc->dbInfoRetrieved());
        QVERIFY(!disc->isShowDefaultInfo());
    }

    void dvd_root_answers_as_a_root()
    {
        const QStringList descriptions{"mitDVDDisc", "mitDVDFolder", "mitDVDISO", "mitDVDIFO"};
        // Relies on the four DVD kinds having the numbers 1 to 4 in the order of the list: kind 1
        // is compared with descriptions[0].
        for (int kind = 1; kind <= 4; ++kind) {
            auto *root = append<ItemDVDRoot>(ItemDefines::ITEM_TYPE(kind));
            QVERIFY(!root->isConvertable());
            QVERIFY(root->isValid());
            QVERIFY(root->isDVDRootNode());
            QCOMPARE(root->itemTypeDescription(), descriptions[kind - 1]);
        }
        // A root given a type that is no DVD kind answers with seventeen letters x instead of an
        // empty text.
        ItemDVDRoot odd(QString(), nullptr, nullptr);
        odd.setItemType(ItemDefines::Title);
        QCOMPARE(odd.itemTypeDescription(), QString(17, 'x'));
    }

    // Unlike a picture's page, this one overwrites the caller's cover. With no cover stored it
    // hands out the default DVD cover.
    void disc_page_shows_the_database_information()
    {
        auto *root = append<ItemDVDRoot>(ItemDefines::DvdFolder);
        root->setUrl(QStringLiteral("/discs/HOLIDAY"));
        root->itemData()->setPropValue(Prop::Director, QStringLiteral("<i>D</i> & co"));
        QString cover = QStringLiteral("caller's");
        const QString page = root->infoEx(cover, 0);
        QCOMPARE(cover, OxmTaskItemData::localDefaultDvdCover());
        QCOMPARE(root->infoEx(cover, 2), page);
        // Without a "name" the heading shows the file name of the location, the title row the mark.
        QVERIFY(page.startsWith(QStringLiteral("<b>HOLIDAY</b><hr/><table border=0 cellspacing=10 width=200>")));
        QVERIFY(page.contains("<tr><td width = 100>Director:</td><td width = 160 "
                              "style=word-break:break-all;word-wrap:break-all><b>&lt;i&gt;D&lt;/i&gt; &amp; "
                              "co</b></td></tr>"));
        QVERIFY(page.contains("Title:</td><td width = 160 style=word-break:break-all;word-wrap:break-all><b>-</b>"));
        QCOMPARE(page.count("<b>-</b>"), 6);
        QVERIFY(page.endsWith("</table>"));

        // A stored path wins over the default and is handed out as it is.
        root->itemData()->setCoverImagePath(QStringLiteral("/nowhere/cover.jpg"));
        root->infoEx(cover, 1);
        QCOMPARE(cover, QStringLiteral("/nowhere/cover.jpg"));
        QCOMPARE(root->paramDescription(true), QStringLiteral("Name:&nbsp;&nbsp;<b>HOLIDAY</b><br />"));
    }

    // Renders each page as the information window does, for a person to look at.
    void pages_render_in_a_text_browser()
    {
        // This test makes pictures for the eye, so without a folder to put them in it is skipped
        // and doesn't fail.
        if (PageShots::folder().isEmpty())
            QSKIP("set OXM_PAGE_SHOTS to a folder to get pictures of the pages");
        auto *root = append<ItemDVDRoot>(ItemDefines::DvdDisc);
        // The angle brackets and the ampersand are there to make an escaping mistake visible in
        // the pictures.
        root->setDiscName(QStringLiteral("HOLIDAY <2009>"));
        root->itemData()->setPropValue(Prop::Director, QStringLiteral("A & B"));
        OxmTaskItem *group = pictureGroup(QStringLiteral("ignore_me"), 2500);
        const QString path = Test::makeFolder() + QStringLiteral("/beach.png");
        QImage(64, 48, QImage::Format_RGB32).save(path, "PNG");
        ItemImage *image = picture(group, QSize(64, 48), path);
        auto *unknown = append<ItemUnknown>(ItemDefines::UnknownFile);
        QString cover;
        QVERIFY(PageShots::save({{"disc", root->infoEx(cover, 0)},
                                 {"picture", image->infoEx(cover, 0)},
                                 {"unknown", unknown->infoEx(cover, 0)},
                                 {"picture-tip", image->paramDescription(false)}}));
    }
};

// The class with Q_OBJECT is defined in this source file, so its generated .moc has to be included
// after it; otherwise the meta-object code is missing when linking.
OXM_TEST_MAIN(TestItemKinds)
#include "tst_itemkinds.moc"
