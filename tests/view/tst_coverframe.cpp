/*
 * Tests the panel that shows a disc's cover and name, feeding it tasks from a real task model and
 * reading the result from its child widgets. Discs get their database record through setCDDB() or
 * setDVDDB(), then setTaskItem() makes the panel read them; the picture's size, the name's tool
 * tip and the details button's tip tell what it took. The default cover is static to the panel
 * class, so init() sets it again before each test, along with a fresh model. Two tests use the
 * eliding name label alone.
 */
#include "view/oxmdvdcoverframe.h"

#include "itemdata/itemcdroot.h"
#include "itemdata/itemdvdroot.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/oxmtaskitemmodel.h"

#include "support/mediamaker.h"
#include "support/sandbox.h"

#include <QAbstractItemModelTester>
#include <QTextDocumentFragment>
#include <QToolButton>

using Record = QMap<QString, QVariant>;
using Records = QVector<QMap<QString, QVariant>>;

namespace {

// Tests recognise the default cover by this size, so a picture used for another purpose should
// have a different one.
constexpr QSize CoverSize{40, 30};

// These helpers find the widgets by object name; renaming one in the panel gives a null pointer
// here.
QLabel *picture(const OxmCoverFrame &frame)
{
    return frame.findChild<QLabel *>(QStringLiteral("dvd_pic_Label"));
}

OxElidLabel *nameLabel(const OxmCoverFrame &frame)
{
    // Tests read the name from this label's tool tip, which keeps the full text even when the
    // drawn name is elided.
    return frame.findChild<OxElidLabel *>(QStringLiteral("dvd_title_Label"));
}

QString detailsTip(const OxmCoverFrame &frame)
{
    return frame.findChild<QToolButton *>(QStringLiteral("clip_showdetail_Button"))->toolTip();
}

// What a tool tip shows: Qt draws a text that looks like markup as markup.
QString shownTip(const QString &tip)
{
    // A tip holding raw bold tags around "Best of" comes back as just "Best of", so comparing it
    // with the name shows that the tags were lost.
    return Qt::mightBeRichText(tip) ? QTextDocumentFragment::fromHtml(tip).toPlainText() : tip;
}

} // namespace

class TestCoverFrame : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void audioCdWithoutCoverShowsTheDefaultCover();
    void dvdStillShowingItsOwnInformationShowsNothing();
    void tellsWhetherTheTaskHasACover_data();
    void tellsWhetherTheTaskHasACover();
    void defaultCoverFallsBackToTheSkinsOnce();
    void longNameIsElidedAlikeInPartialAndWholeRepaints();
    void nameThatLooksLikeMarkupIsShownLiterally();
    void taskDeletedWhileShownCountsAsNone();
    void largeCoverFitsThePanel();

private:
    // The model owns the items these two return; they are gone once the row is removed or
    // cleanup() has run.
    ItemCDRoot *cdWithDatabaseInfo(const QString &album, const QString &cover = {});
    ItemDVDRoot *dvdRoot();

    QString m_cover;
    std::unique_ptr<OxmTaskItemModel> m_model;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

void TestCoverFrame::initTestCase()
{
    m_cover = Test::makePicture(Test::makeFolder() + "/default cover.png", CoverSize, Qt::darkCyan);
}

void TestCoverFrame::init()
{
    // One test clears this static path, and without the reset its value would carry over into the
    // tests that follow.
    OxmCoverFrame::setDefaultCover(m_cover);
    m_model = std::make_unique<OxmTaskItemModel>();
    // In this mode a broken model rule counts as a failure of the running test.
    m_tester = std::make_unique<QAbstractItemModelTester>(m_model.get(),
                                                          QAbstractItemModelTester::FailureReportingMode::QtTest);
}

void TestCoverFrame::cleanup()
{
    // The tester watches the model, so it goes first.
    m_tester.reset();
    m_model.reset();
}

ItemCDRoot *TestCoverFrame::cdWithDatabaseInfo(const QString &album, const QString &cover)
{
    auto *root = qobject_cast<ItemCDRoot *>(m_model->appendItem(ItemDefines::AudioCdRoot, QModelIndex()));
    Q_ASSERT(root);
    Record disc{{Tag::Album, album}};
    // Without a cover the key is left out altogether, which is the case where the panel falls back
    // to the default cover.
    if (!cover.isEmpty())
        disc.insert(Prop::Cover, cover);
    Records noTracks;
    root->setCDDB(disc, noTracks);
    return root;
}

ItemDVDRoot *TestCoverFrame::dvdRoot()
{
    auto *root = qobject_cast<ItemDVDRoot *>(m_model->appendItem(ItemDefines::DvdDisc, QModelIndex()));
    Q_ASSERT(root);
    return root;
}

void TestCoverFrame::audioCdWithoutCoverShowsTheDefaultCover()
{
    OxmCoverFrame frame(nullptr);
    QCOMPARE(detailsTip(frame), "Show Detailed DVD Info");
    frame.setTaskItem(cdWithDatabaseInfo("Suites"));

    QCOMPARE(picture(frame)->pixmap().size(), CoverSize);
    QCOMPARE(nameLabel(frame)->toolTip(), "Suites");
    QCOMPARE(detailsTip(frame), "Show Detailed CD Info");

    // Another task clears what the first one showed before it shows its own.
    frame.setTaskItem(dvdRoot());
    QVERIFY(picture(frame)->pixmap().isNull());
    QCOMPARE(nameLabel(frame)->toolTip(), QString());
    QCOMPARE(detailsTip(frame), "Show Detailed DVD Info");
}

void TestCoverFrame::dvdStillShowingItsOwnInformationShowsNothing()
{
    ItemDVDRoot *dvd = dvdRoot();
    // The disc's own name differs from the database's, so the tool tip would tell which of the two
    // had been shown.
    dvd->itemData()->setPropValue(Prop::Name, "HOLIDAY");
    // Information came, but the disc was switched back to its own.
    QMap<QString, QVariant> disc{{Prop::Name, "Holiday 2009"}};
    dvd->setDVDDB(disc, {});
    dvd->setShowDefaultInfo(true);

    OxmCoverFrame frame(nullptr);
    frame.setTaskItem(dvd);
    QVERIFY(picture(frame)->pixmap().isNull());
    QCOMPARE(nameLabel(frame)->toolTip(), QString());

    // The task is the same as before, so setTaskItem() has to read it again even when the pointer
    // hasn't changed.
    dvd->setShowDefaultInfo(false);
    frame.setTaskItem(dvd);
    QCOMPARE(nameLabel(frame)->toolTip(), "Holiday 2009");
    // The record names no cover, so the default one appears.
    QCOMPARE(picture(frame)->pixmap().size(), CoverSize);
}

void TestCoverFrame::tellsWhetherTheTaskHasACover_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("withInfo");
    QTest::addColumn<bool>("ownInfo"); // a DVD that still shows its own information
    QTest::addColumn<bool>("coverFile");
    QTest::addColumn<bool>("hasCover");

    const int cd = ItemDefines::AudioCdRoot;
    const int dvd = ItemDefines::DvdImage;
    // For a CD with information the file decides: the same record counts as a cover when the path
    // exists and as none when it doesn't.
    QTest::newRow("cd, cover file exists") << cd << true << false << true << true;
    QTest::newRow("cd, cover file missing") << cd << true << false << false << false;
    QTest::newRow("cd without information") << cd << false << false << true << false;
    // For a DVD the information decides: the cover file is missing here and the answer is still
    // yes, but it turns to no in the next row, where the disc shows its own information.
    QTest::newRow("dvd with the database's information") << dvd << true << false << false << true;
    QTest::newRow("dvd showing its own information") << dvd << true << true << false << false;
    QTest::newRow("video") << int(ItemDefines::Video) << false << false << true << false;
}

void TestCoverFrame::tellsWhetherTheTaskHasACover()
{
    QFETCH(int, kind);
    QFETCH(bool, withInfo);
    QFETCH(bool, ownInfo);
    QFETCH(bool, coverFile);
    QFETCH(bool, hasCover);

    const QString cover = coverFile ? m_cover : Test::makeFolder() + "/missing.png";
    OxmTaskItem *task = m_model->appendItem(ItemDefines::ITEM_TYPE(kind), QModelIndex());
    // Set for every kind of task, so the rows for the video and for the CD without information
    // show that an existing picture on the task isn't enough.
    task->itemData()->setCoverImagePath(cover);
    Record info{{Prop::Cover, cover}};
    Records noTracks;
    if (auto *cdRoot = qobject_cast<ItemCDRoot *>(task); cdRoot && withInfo)
        cdRoot->setCDDB(info, noTracks);
    if (auto *dvd = qobject_cast<ItemDVDRoot *>(task); dvd && withInfo) {
        dvd->setDVDDB(info, {});
        dvd->setShowDefaultInfo(ownInfo);
    }

    OxmCoverFrame frame(nullptr);
    frame.setTaskItem(task);
    QCOMPARE(frame.getCover(task), hasCover);
    // Asking clears the panel.
    QVERIFY(picture(frame)->pixmap().isNull());
    QCOMPARE(nameLabel(frame)->toolTip(), QString());
}

void TestCoverFrame::defaultCoverFallsBackToTheSkinsOnce()
{
    // With no path set, defaultCover() answers with the skin's picture; a path set afterwards
    // takes over again.
    OxmCoverFrame::setDefaultCover(QString());
    QCOMPARE(OxmCoverFrame::defaultCover(), OxmTaskItemData::localDefaultDvdCover());
    OxmCoverFrame::setDefaultCover(m_cover);
    QCOMPARE(OxmCoverFrame::defaultCover(), m_cover);
}

// A repaint of part of the name draws that part of the whole elided name, not the name elided to the part.
void TestCoverFrame::longNameIsElidedAlikeInPartialAndWholeRepaints()
{
    OxElidLabel label;
    label.resize(120, 24);
    const QString name = "A disc whose name is far longer than the panel is wide";
    label.setTextEx(name);
    QCOMPARE(label.toolTip(), name);

    const QImage whole = label.grab().toImage();
    const QString elided = label.fontMetrics().elidedText(name, Qt::ElideRight, label.width());
    // U+2026 is the ellipsis. A name that fitted the 120 pixels would never be elided, and the
    // comparison below would prove nothing.
    QVERIFY(elided.endsWith(QChar(0x2026)));
    QVERIFY(label.fontMetrics().horizontalAdvance(elided) <= label.width());

    // The parts are the left end, the right half and a piece from the middle that is less than the
    // full height. Eliding to the first part's 40 pixels would put the ellipsis far too early and
    // differ from the whole picture.
    for (const QRect part : {QRect(0, 0, 40, 24), QRect(60, 0, 60, 24), QRect(30, 6, 50, 12)}) {
        const QImage repainted = label.grab(part).toImage();
        QCOMPARE(repainted, whole.copy(part));
    }

    // The comparison means something only if the name was drawn across the parts.
    const QRgb background = whole.pixel(0, 0);
    // Counts the pixels of the middle row that differ from the corner. An empty label would match
    // in all three parts but count 0 here.
    int inked = 0;
    for (int x = 0; x < whole.width(); ++x)
        inked += whole.pixel(x, whole.height() / 2) != background;
    QVERIFY(inked > 10);
}

void TestCoverFrame::nameThatLooksLikeMarkupIsShownLiterally()
{
    OxElidLabel label;
    // The last name has an ampersand but no tag, so Qt shows its tip as plain text; escaping it
    // without making the tip rich text would show the entity instead.
    for (const QString name : {"<b>Best of</b>", "Rock & Roll <i>Live</i>", "Tom & Jerry"}) {
        label.setTextEx(name);
        QCOMPARE(shownTip(label.toolTip()), name);
    }
}

void TestCoverFrame::taskDeletedWhileShownCountsAsNone()
{
    OxmCoverFrame frame(nullptr);
    ItemCDRoot *cd = cdWithDatabaseInfo("Suites");
    frame.setTaskItem(cd);
    QCOMPARE(detailsTip(frame), "Show Detailed CD Info");

    // The item is deleted with its row, so cd must not be used after this line. The panel has to
    // notice by itself, and retranslate() then gives the tip it has without a task.
    QVERIFY(m_model->removeRows(cd->childNumber(), 1, QModelIndex()));
    frame.retranslate();
    QCOMPARE(detailsTip(frame), "Show Detailed DVD Info");

    // Without a task the panel keeps what it shows.
    frame.setTaskItem(cdWithDatabaseInfo("Partitas"));
    frame.setTaskItem(nullptr);
    QCOMPARE(nameLabel(frame)->toolTip(), "Partitas");
    QVERIFY(!frame.getCover(nullptr));
}

// A cover larger than the panel neither widens nor heightens it: the whole picture is drawn within it, corners
// included, with the panel's background beside it.
void TestCoverFrame::largeCoverFitsThePanel()
{
    // At 400 by 600 the picture is taller than wide, so in a 300 by 240 panel the height limits
    // it: scaled to 180 high, it would be 120 wide, with background left and right.
    const QString large = Test::makePicture(Test::makeFolder() + "/large.png", {400, 600}, Qt::darkCyan);
    OxmCoverFrame frame(nullptr);
    frame.setWindowFlags(Qt::Widget);
    frame.setTaskItem(cdWithDatabaseInfo("Suites", large));
    // A layout that took the picture's own size as its minimum would push the window past the size
    // set next.
    QVERIFY(frame.minimumSizeHint().width() < 400 && frame.minimumSizeHint().height() < 600);
    frame.resize(300, 240);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    QCOMPARE(frame.size(), QSize(300, 240));

    QLabel *label = picture(frame);
    const QImage shot = label->grab().toImage();
    const QColor cover(Qt::darkCyan);
    const auto isCover = [&](int x, int y) { return shot.pixelColor(x, y) == cover; };
    // Fitted by height and centred: the picture's top and bottom rows are in, its sides are not at the edges.
    const int middle = shot.width() / 2;
    // Points one pixel in from the edges. Cover colour at top and bottom rules out cropping by
    // height, and background at both sides rules out stretching or filling the width.
    QVERIFY(isCover(middle, 1));
    QVERIFY(isCover(middle, shot.height() - 2));
    QVERIFY(!isCover(1, shot.height() / 2));
    QVERIFY(!isCover(shot.width() - 2, shot.height() / 2));
}

OXM_TEST_MAIN(TestCoverFrame)
#include "tst_coverframe.moc"
