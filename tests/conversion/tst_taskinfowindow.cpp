// The information window: which task's page it shows and when, the disc cover rule, where the picture floats, the
// two styles, and how real tasks look in it.

#include "closingkeys.h"
#include "conversion/oxmtaskinfowindow.h"
#include "itemdata/itemdvdroot.h"
#include "itemdata/oxmtaskitemdata.h"
#include "items/logpoints.h"
#include "items/oxmtaskitem.h"
#include "items/taskfixture.h"
#include "loader/medialoader.h"
#include "support/mediamaker.h"
#include "support/pageshots.h"
#include "support/sandbox.h"

#include <QAbstractTextDocumentLayout>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>

namespace {

// Plain text drops the markup, so tests search for the words a user reads. An empty string means
// that no page is built.
QString page(const OxmTaskInfoWindow &window)
{
    return window.findChild<QTextEdit *>()->toPlainText();
}

// Found by object name, so the window has to keep "imageFloatView" on its label; without it the
// callers would dereference null.
QLabel *pictureView(const OxmTaskInfoWindow &window)
{
    return window.findChild<QLabel *>("imageFloatView");
}

// A label without a picture holds a null pixmap, whose size is 0 by 0. That is how the tests
// recognise that no picture is set, whether or not the label is visible.
QSize shownPicture(const OxmTaskInfoWindow &window)
{
    return pictureView(window)->pixmap().size();
}

QColor firstCharacterColour(const OxmTaskInfoWindow &window)
{
    QTextCursor cursor(window.findChild<QTextEdit *>()->document());
    // charFormat() describes the character before the cursor, so one step from the start yields
    // the format of the first character.
    cursor.movePosition(QTextCursor::NextCharacter);
    return cursor.charFormat().foreground().color();
}

// The first medium that the real loader reports for the file, as the import controller receives it.
IMediaInfoWithChapters loaded(const QString &path)
{
    auto *loader = new MediaLoader;
    IMediaInfoWithChapters media;
    bool ended = false;
    // Declared after media and ended, so it is destroyed before them and its connections go while
    // the variables captured by the lambdas still exist. As the context object it also has both
    // lambdas run in this thread.
    QObject receiver;
    // The emitting thread waits until the lambda has copied *info, so the pointer need not outlive
    // the signal. This works only because the signal comes from another thread; a blocking
    // connection within one thread would deadlock.
    QObject::connect(
        loader, &MediaLoader::addAVItem, &receiver,
        [&](const QString &, IMediaInfoWithChapters *info) { media = *info; }, Qt::BlockingQueuedConnection);
    QObject::connect(loader, &MediaLoader::importEnd, &receiver, [&] { ended = true; });
    loader->startLoadFiles({{path, MediaLoader::MediaType}});
    // The wait runs the event loop, which delivers the queued calls above. QVERIFY can't be used
    // here, as it returns without a value, so a loader that takes over 120 seconds aborts the
    // whole run.
    if (!QTest::qWaitFor([&] { return ended; }, 120'000))
        qFatal("the loader did not end");
    return media;
}

} // namespace

// One object serves all test functions, so tasks added by one test stay in m_tree for the next
// ones. Tests therefore find their rows with indexOf() on their own item and don't rely on row
// numbers or an empty model.
class TestTaskInfoWindow : public QObject
{
    Q_OBJECT

private:
    TaskTree m_tree;
    QString m_folder;
    // The two pictures, 40 by 30 and 20 by 60, differ in both directions, so a size alone tells
    // which one is shown.
    QString m_cover;
    QString m_otherCover;

    OxmTaskItem *addTask(const QString &name, ItemDefines::ITEM_TYPE kind = ItemDefines::Video)
    {
        OxmTaskItem *task = m_tree.add(kind);
        task->itemData()->setName(name);
        return task;
    }

    // A disc root whose page names the cover.
    ItemDVDRoot *addDisc(ItemDefines::ITEM_TYPE kind, const QString &cover)
    {
        // The cast gives null for a kind that isn't a disc root, and the next line would then
        // crash, so pass only the DVD kinds.
        auto *root = qobject_cast<ItemDVDRoot *>(addTask("Disc", kind));
        root->itemData()->setCoverImagePath(cover);
        return root;
    }

    // Needed before setCurrentItem() in tests that expect a page: a window without a model ignores
    // even a valid index.
    void bind(OxmTaskInfoWindow &window) { window.setModel(&m_tree.model); }

private slots:
    void initTestCase()
    {
        m_folder = Test::makeFolder();
        m_cover = Test::makePicture(m_folder + "/cover.png", {40, 30}, Qt::darkCyan);
        m_otherCover = Test::makePicture(m_folder + "/other.png", {20, 60}, Qt::darkRed);
    }

    // Two selections are made while hidden, and the page must stay empty until show(), which
    // builds it for the last one only. Once the window is visible, a selection changes the page at
    // once.
    void aHiddenWindowBuildsThePageWhenShown()
    {
        OxmTaskInfoWindow window;
        bind(window);
        OxmTaskItem *first = addTask("First film");
        OxmTaskItem *second = addTask("Second film");
        window.setCurrentItem(m_tree.model.indexOf(first));
        window.setCurrentItem(m_tree.model.indexOf(second));
        QCOMPARE(page(window), "");
        window.show();
        QVERIFY2(page(window).contains("Second film"), qPrintable(page(window)));
        window.setCurrentItem(m_tree.model.indexOf(first));
        QVERIFY(page(window).contains("First film"));
    }

    void aTaskOutsideTheModelEmptiesThePage()
    {
        OxmTaskInfoWindow window;
        bind(window);
        window.show();
        window.setCurrentItem(QModelIndex());
        QCOMPARE(page(window), "");
        QCOMPARE(window.currentItem(), nullptr);

        // A folder shows its cover without database information, so there is a picture that the
        // later steps can see disappear.
        ItemDVDRoot *disc = addDisc(ItemDefines::DvdFolder, m_cover);
        window.setCurrentItem(m_tree.model.indexOf(disc));
        QCOMPARE(shownPicture(window), QSize(40, 30));
        window.hide();
        // The row goes while the window is hidden, so the next show() must come up with no page,
        // no picture and a null current item instead of the removed task.
        QVERIFY(m_tree.model.removeRows(m_tree.model.indexOf(disc).row(), 1));
        window.show();
        QCOMPARE(page(window), "");
        QVERIFY(shownPicture(window).isEmpty());
        QCOMPARE(window.currentItem(), nullptr);
    }

    void withoutAModelThePageIsEmpty()
    {
        OxmTaskInfoWindow window;
        window.show();
        window.setCurrentItem(m_tree.model.indexOf(addTask("Unseen")));
        QCOMPARE(page(window), "");
    }

    // Only the DvdDisc rows differ by database information; folder and image are expected to show
    // the cover with retrieved false. The kind travels as int and is cast back to the enum in the
    // test.
    void aDiscShowsACoverOnlyWithDatabaseInformation_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("retrieved");
        QTest::addColumn<bool>("shown");
        QTest::newRow("disc, default information") << int(ItemDefines::DvdDisc) << false << false;
        QTest::newRow("disc, database information") << int(ItemDefines::DvdDisc) << true << true;
        QTest::newRow("folder, default information") << int(ItemDefines::DvdFolder) << false << true;
        QTest::newRow("image, default information") << int(ItemDefines::DvdImage) << false << true;
    }

    void aDiscShowsACoverOnlyWithDatabaseInformation()
    {
        QFETCH(int, kind);
        QFETCH(bool, retrieved);
        QFETCH(bool, shown);
        ItemDVDRoot *disc = addDisc(ItemDefines::ITEM_TYPE(kind), m_cover);
        if (retrieved) {
            QMap<QString, QVariant> database{{"studio", "Studio"}};
            disc->setDVDDB(database, {});
        }
        OxmTaskInfoWindow window;
        bind(window);
        window.show();
        window.setCurrentItem(m_tree.model.indexOf(disc));
        QCOMPARE(shownPicture(window), shown ? QSize(40, 30) : QSize(0, 0));
    }

    void aMissingPictureKeepsThePreviousOne()
    {
        OxmTaskInfoWindow window;
        window.show();
        window.showImage(m_cover);
        // Created after the good picture is shown, so the count covers only the call with the
        // missing file.
        const LogPoints points("oxmtaskinfowindow.cpp");
        window.showImage(m_folder + "/missing.png");
        QCOMPARE(points.count(), 1);
        QCOMPARE(shownPicture(window), QSize(40, 30));
    }

    // Both rows with a pixel size fit top = 38 + 2 * size: 12 gives 62 and 14 gives 66. A font
    // without a pixel size is placed like one of 12 pixels.
    void thePictureFloatsAtTheTopRight_data()
    {
        QTest::addColumn<int>("pixelSize"); // -1: no pixel size
        QTest::addColumn<int>("top");
        QTest::newRow("no pixel size") << -1 << 62;
        QTest::newRow("12 pixels") << 12 << 62;
        QTest::newRow("14 pixels") << 14 << 66;
    }

    void thePictureFloatsAtTheTopRight()
    {
        QFETCH(int, pixelSize);
        QFETCH(int, top);
        OxmTaskInfoWindow window;
        if (pixelSize > 0) {
            QFont font = window.font();
            font.setPixelSize(pixelSize);
            window.setFont(font);
        }
        window.show();
        window.showImage(m_cover);
        const auto *text = window.findChild<QTextEdit *>();
        const int scrollBar = text->verticalScrollBar()->width();
        // The label is one pixel larger than the picture each way, 41 by 31 for 40 by 30, but its
        // left edge is reckoned from the bare picture width. The scroll bar's width is left out of
        // the space, so the picture doesn't cover the bar beyond that one pixel.
        QCOMPARE(pictureView(window)->geometry(), QRect(text->width() - scrollBar - 40, top, 41, 31));
        QVERIFY(pictureView(window)->isVisible());

        // A picture of another size takes its place at once.
        window.showImage(m_otherCover);
        QCOMPARE(pictureView(window)->geometry(), QRect(text->width() - scrollBar - 20, top, 21, 61));
    }

    // The extras are added to the text edit's size. The picture is hidden only when it reaches
    // that size in both directions: equal counts as too large, while 10 wider but 10 lower still
    // shows.
    void aPictureAsLargeAsThePageIsHidden_data()
    {
        QTest::addColumn<int>("extraWidth");
        QTest::addColumn<int>("extraHeight");
        QTest::addColumn<bool>("visible");
        QTest::newRow("larger both ways") << 10 << 10 << false;
        QTest::newRow("just as large") << 0 << 0 << false;
        QTest::newRow("wider only") << 10 << -10 << true;
    }

    void aPictureAsLargeAsThePageIsHidden()
    {
        QFETCH(int, extraWidth);
        QFETCH(int, extraHeight);
        QFETCH(bool, visible);
        OxmTaskInfoWindow window;
        window.show();
        // Measured after show(), when the layout has given the text edit its size. This local
        // variable hides the helper page() for the rest of the function.
        const QSize page = window.findChild<QTextEdit *>()->size();
        window.showImage(
            Test::makePicture(m_folder + "/large.png", page + QSize(extraWidth, extraHeight), Qt::darkGreen));
        QCOMPARE(pictureView(window)->isVisible(), visible);
    }

    // A disc's cover the size of the default one, in the window at its first size: every line of the page, the
    // disc's values among them, ends left of the cover.
    void aCoverLeavesTheValuesReadable()
    {
        ItemDVDRoot *disc =
            addDisc(ItemDefines::DvdDisc, Test::makePicture(m_folder + "/big.png", {270, 380}, Qt::red));
        QMap<QString, QVariant> database{{"title", "A Long Title Of The Disc"},
                                         {"artist", "Some Artist"},
                                         {"studio", "Test Studio"},
                                         {"genre", "Drama"},
                                         {"director", "A. Director"}};
        disc->setDVDDB(database, {});
        OxmTaskInfoWindow window;
        bind(window);
        window.show();
        window.setCurrentItem(m_tree.model.indexOf(disc));
        QVERIFY(pictureView(window)->isVisible());
        const QRect cover = pictureView(window)->geometry();
        QVERIFY2(cover.width() <= window.width() / 2, qPrintable(QString::number(cover.width())));

        auto *text = window.findChild<QTextEdit *>();
        // Text lines are measured in document coordinates. Adding the block's origin and the
        // viewport's offset brings them into those of the text edit, which holds only while the
        // page isn't scrolled, since no scroll offset is added.
        const QPoint viewport = text->viewport()->pos();
        int lines = 0;
        for (QTextBlock block = text->document()->begin(); block.isValid(); block = block.next()) {
            const QPointF origin = text->document()->documentLayout()->blockBoundingRect(block).topLeft();
            const QTextLayout *layout = block.layout();
            for (int at = 0; at < layout->lineCount(); ++at) {
                // The natural rectangle spans only the text itself. The line's full rectangle
                // could reach under the cover even where the words end well before it.
                const QRectF line = layout->lineAt(at).naturalTextRect().translated(origin + viewport);
                if (line.width() <= 0)
                    continue;
                ++lines;
                QVERIFY2(!line.toRect().intersects(cover),
                         qPrintable(block.text() + QStringLiteral(" at %1,%2").arg(line.left()).arg(line.right())));
            }
        }
        // Guards against a loop that passes because it met hardly any text; blank lines aren't
        // counted.
        QVERIFY(lines > 5);
        QVERIFY(page(window).contains("Test Studio"));
        QVERIFY(PageShots::keep(&window, "info_window_big_cover"));
    }

    void activationRedrawsWithItsStyle()
    {
        OxmTaskInfoWindow window;
        bind(window);
        // Property names must match the window's own spelling exactly: setProperty() accepts an
        // unknown name as a new dynamic property, and the style would silently have no effect.
        window.setProperty("activedCss", "<style>body { color: #c00000; }</style>");
        window.setProperty("deactivedCss", "<style>body { color: #0000c0; }</style>");
        window.setCurrentItem(m_tree.model.indexOf(addTask("Styled")));
        window.show();
        // Sent directly, so the test doesn't depend on the window system granting focus, and the
        // colour can be read as soon as sendEvent() returns.
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(&window, &activate);
        QCOMPARE(firstCharacterColour(window), QColor(0xc0, 0, 0));
        // A new style alone redraws nothing: the text stays #c00000 until the next activation
        // change, which here brings the other style, #0000c0.
        window.setProperty("activedCss", "<style>body { color: #00c000; }</style>");
        QCOMPARE(firstCharacterColour(window), QColor(0xc0, 0, 0));
        QEvent deactivate(QEvent::WindowDeactivate);
        QCoreApplication::sendEvent(&window, &deactivate);
        QCOMPARE(firstCharacterColour(window), QColor(0, 0, 0xc0));
    }

    void closingKeys_data() { ToolWindowKeys::addRows(); }

    void closingKeys()
    {
        OxmTaskInfoWindow window;
        ToolWindowKeys::pressOn(window);
        QCOMPARE(window.windowTitle(), "Properties");
    }

    // A clip read by the real loader, and a disc with its cover, as a person sees them.
    void showsRealTasks()
    {
        Test::ClipRecipe recipe;
        recipe.seconds = 1.0;
        // The title and the file name carry characters that are markup in HTML, so the kept
        // picture shows how the page treats them.
        recipe.tags = {{"title", "Summer <Holiday>"}};
        const QString clip = Test::makeClip(m_folder + "/Holiday & friends.mkv", recipe);
        IMediaInfoWithChapters media = loaded(clip);
        OxmTaskItem *task = m_tree.add(ItemDefines::Video);
        task->setAVInfo(clip, media.props, media.streams, media.chapters);

        ItemDVDRoot *disc = addDisc(ItemDefines::DvdDisc, m_cover);
        QMap<QString, QVariant> database{{"studio", "Test Studio"}, {"director", "A. Director"}};
        disc->setDVDDB(database, {});

        OxmTaskInfoWindow window;
        bind(window);
        window.show();
        // The disc comes last because the checks after the loop read its studio and cover from the
        // page left showing.
        for (const auto &[name, item] : {std::pair<QString, OxmTaskItem *>{"info_window_file", task},
                                         std::pair<QString, OxmTaskItem *>{"info_window_disc", disc}}) {
            window.setCurrentItem(m_tree.model.indexOf(item));
            QVERIFY(!page(window).isEmpty());
            QVERIFY(PageShots::keep(&window, name));
        }
        QVERIFY2(page(window).contains("Test Studio"), qPrintable(page(window)));
        QCOMPARE(shownPicture(window), QSize(40, 30));
    }
};

OXM_TEST_MAIN(TestTaskInfoWindow)
#include "tst_taskinfowindow.moc"
