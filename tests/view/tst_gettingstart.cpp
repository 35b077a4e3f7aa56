/*
 * Checks how the picture on an empty task list is chosen, placed, painted and hit. The first tests
 * give plain values to the GettingStart functions; the later ones put OxmGettingStartBackGround on
 * a view, where changeGettingStart() must load the picture before a button can be hit. move() and
 * press() call its handlers directly, and its signals and the view's cursor show the outcome.
 * Expected points on the view rest on its size of 600 by 400, where the loaded picture's corner is
 * at (50, 20).
 */
#include "items/oxmtaskitemproxymodel.h"
#include "items/taskmodelfixture.h"
#include "support/pageshots.h"
#include "support/sandbox.h"
#include "view/gettingstartlayout.h"
#include "view/oxmgettingstartbackground.h"
#include "view/oxmtaskitemview.h"

#include <QMouseEvent>
#include <QSignalSpy>
#include <QTreeView>

#include <optional>

Q_DECLARE_METATYPE(std::optional<QList<QRect>>)

namespace {

// An empty task list that hands its viewport's events to the picture, as the host does.
class EmptyList : public OxmTaskItemView
{
public:
    EmptyList() : OxmTaskItemView(nullptr, false), picture(this)
    {
        proxy.setSourceModel(&tasks.model);
        proxy.setView(this);
        tasks.model.setProxyModel(&proxy);
        setModel(&proxy);
        resize(600, 400);
    }
    // Members are destroyed before the base class, so the view lets go of the proxy while proxy
    // and model still exist.
    ~EmptyList() override { setModel(nullptr); }

    WatchedModel tasks;
    OxmTaskItemProxyModel proxy{nullptr};
    OxmGettingStartBackGround picture;

protected:
    bool viewportEvent(QEvent *event) override
    {
        // The list paints first and the picture over it; the other way round the list's own
        // painting could cover the picture. The check of the type is what makes the cast valid.
        const bool handled = OxmTaskItemView::viewportEvent(event);
        if (event->type() == QEvent::Paint)
            picture.paintEvent(static_cast<QPaintEvent *>(event));
        return handled;
    }
};

// The button of the vendor's picture, as the build configures it.
const QRect VendorButton(170, 230, 160, 44);

void move(OxmGettingStartBackGround &picture, QPoint pos)
{
    QMouseEvent event(QEvent::MouseMove, pos, pos, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    picture.mouseMoveEvent(&event);
}

void press(OxmGettingStartBackGround &picture, QPoint pos, Qt::MouseButton button = Qt::LeftButton)
{
    QMouseEvent event(QEvent::MouseButtonPress, pos, pos, button, button, Qt::NoModifier);
    picture.mousePressEvent(&event);
}

} // namespace

class TestGettingStart : public QObject
{
    Q_OBJECT

private slots:
    void buttonsComeInFours_data()
    {
        QTest::addColumn<QString>("positions");
        QTest::addColumn<std::optional<QList<QRect>>>("buttons");
        QTest::newRow("one") << "10,20,100,30" << std::optional(QList{QRect(10, 20, 100, 30)});
        QTest::newRow("two") << "10,20,100,30,130,20,100,30"
                             << std::optional(QList{QRect(10, 20, 100, 30), QRect(130, 20, 100, 30)});
        QTest::newRow("not a number counts as 0") << "x,20,100,30" << std::optional(QList{QRect(0, 20, 100, 30)});
        // Three commas make four empty pieces, each read as 0, and QRect(0, 0, 0, 0) equals the
        // default QRect().
        QTest::newRow("empty pieces count") << ",,," << std::optional(QList{QRect()});
        // Seven pieces are no multiple of four, so the whole text is refused with an empty
        // optional, which is not the same as an empty list.
        QTest::newRow("seven pieces") << "10,,20,,100,,30" << std::optional<QList<QRect>>();
    }

    void buttonsComeInFours()
    {
        QFETCH(QString, positions);
        QFETCH(std::optional<QList<QRect>>, buttons);
        QCOMPARE(GettingStart::buttonRects(positions), buttons);
    }

    void thePictureComesFromTheVendorElseTheSkinInTheLanguage_data()
    {
        QTest::addColumn<GettingStart::Settings>("settings");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("positions");
        GettingStart::Settings skin;
        skin.skinPicture = "/skin/start.png";
        skin.languageName = "de";
        skin.skinPositions = "1,2,3,4";
        GettingStart::Settings vendor = skin;
        vendor.oemPicture = "welcome.png";
        vendor.oemFolder = "/vendor";
        vendor.oemPositions = "10 20 100 30";
        // Only the positions for the language are added. The skin row has the language de as well
        // and still gets start.png, so it is languagePositions that brings in both start_de.png
        // and 5,6,7,8.
        GettingStart::Settings language = skin;
        language.languagePositions = "5,6,7,8";
        GettingStart::Settings noExtension = language;
        // The dot belongs to the folder, so it must not pass for the start of an extension: the
        // name stays as it is, while the positions of the language still apply.
        noExtension.skinPicture = "/skin.d/start";

        QTest::newRow("vendor, spaces become commas") << vendor << "/vendor/welcome.png"
                                                      << "10,20,100,30";
        QTest::newRow("skin") << skin << "/skin/start.png"
                              << "1,2,3,4";
        QTest::newRow("skin in the language") << language << "/skin/start_de.png"
                                              << "5,6,7,8";
        QTest::newRow("skin picture without extension") << noExtension << "/skin.d/start"
                                                        << "5,6,7,8";
        QTest::newRow("nothing configured") << GettingStart::Settings{} << ""
                                            << "";
    }

    void thePictureComesFromTheVendorElseTheSkinInTheLanguage()
    {
        QFETCH(GettingStart::Settings, settings);
        QFETCH(QString, picture);
        QFETCH(QString, positions);
        const GettingStart::Choice choice = GettingStart::choose(settings);
        QCOMPARE(choice.pictureFile, picture);
        QCOMPARE(choice.positions, positions);
    }

    void thePictureSitsCentredBelowTheTop_data()
    {
        QTest::addColumn<QSize>("view");
        QTest::addColumn<QPoint>("topLeft");
        // For a picture of 500 by 300, x is (600 - 500) / 2 = 50. Centring would give y = 50 too,
        // but 20 is the limit; at a height of 330 the centred 15 stays under it. A smaller view
        // gives negative values, which cut the picture evenly on both sides.
        QTest::newRow("room to spare") << QSize(600, 400) << QPoint(50, 20);
        QTest::newRow("little room: centred") << QSize(600, 330) << QPoint(50, 15);
        QTest::newRow("smaller than the picture") << QSize(400, 200) << QPoint(-50, -50);
    }

    void thePictureSitsCentredBelowTheTop()
    {
        QFETCH(QSize, view);
        QFETCH(QPoint, topLeft);
        QCOMPARE(GettingStart::topLeft(view, QSize(500, 300)), topLeft);
    }

    void aButtonReachesOnePixelPastItsEvenEdges()
    {
        // The first button covers x 10 to 13 by QRect's count, and the hit reaches 14. The second
        // starts at 12, so 12 to 14 belong to both and the lower index wins; 15 is the second's
        // alone.
        const QList<QRect> buttons{QRect(10, 10, 4, 4), QRect(12, 10, 10, 4)};
        QCOMPARE(GettingStart::hitButton(buttons, QPoint(9, 12)), -1);
        for (int x = 10; x <= 14; ++x)
            QCOMPARE(GettingStart::hitButton(buttons, QPoint(x, 12)), 0); // the first of two overlapping ones
        QCOMPARE(GettingStart::hitButton(buttons, QPoint(15, 12)), 1);
        QCOMPARE(GettingStart::hitButton(buttons, QPoint(11, 14)), 0);
        QCOMPARE(GettingStart::hitButton(buttons, QPoint(11, 15)), -1);
        QCOMPARE(GettingStart::hitButton({}, QPoint(11, 12)), -1);
    }

    void nothingIsShownOrHitBeforeAPictureLoads()
    {
        EmptyList list;
        QSignalSpy moves(&list.picture, &OxmGettingStartBackGround::mouseMoveImage);
        QCOMPARE(list.picture.gettingStartLefttop(), QPoint());
        // With the picture loaded this point would be (250, 250) in it, on the button, so the
        // silence comes from the missing picture.
        move(list.picture, QPoint(300, 270));
        QCOMPARE(moves.size(), 0);
    }

    void theVendorPictureLoadsWithItsButton()
    {
        EmptyList list;
        list.picture.changeGettingStart();
        QCOMPARE(list.picture.buttonRects(), QList{VendorButton});
        QCOMPARE(list.picture.gettingStartLefttop(), QPoint(50, 20));
        QCOMPARE(list.picture.mapToImage(QPoint(60, 25)), QPoint(10, 5));
        list.picture.changeGettingStart();
        QCOMPARE(list.picture.buttonRects(), QList{VendorButton});
    }

    void theMouseOverAButtonPointsAndAClickReportsIt()
    {
        EmptyList list;
        list.picture.changeGettingStart();
        // The centre (249, 251) in the picture is (299, 271) on the view. One button height
        // further down is y = 295 in the picture, below the button's last row 273.
        const QPoint onButton = list.picture.gettingStartLefttop() + VendorButton.center();
        const QPoint beside = onButton + QPoint(0, VendorButton.height());
        QSignalSpy moves(&list.picture, &OxmGettingStartBackGround::mouseMoveImage);
        QSignalSpy hits(&list.picture, &OxmGettingStartBackGround::mouseHitImage);

        move(list.picture, onButton);
        // The signal carries the index of the button, or -1 for none, and taking it off the spy
        // leaves the next check a fresh list.
        QCOMPARE(moves.takeFirst().at(0).toInt(), 0);
        QCOMPARE(list.cursor().shape(), Qt::PointingHandCursor);
        move(list.picture, beside);
        QCOMPARE(moves.takeFirst().at(0).toInt(), -1);
        QCOMPARE(list.cursor().shape(), Qt::ArrowCursor);

        press(list.picture, beside);
        QCOMPARE(hits.size(), 0);
        move(list.picture, onButton);
        moves.clear();
        press(list.picture, onButton, Qt::RightButton);
        QCOMPARE(hits.size(), 1);
        QCOMPARE(hits.at(0).at(0).toInt(), 0);
        // After the first button the cursor is the arrow again.
        QCOMPARE(moves.size(), 1);
        QCOMPARE(list.cursor().shape(), Qt::ArrowCursor);
    }

    void aPictureWhoseViewIsGoneNeitherDrawsNorHits()
    {
        auto view = std::make_unique<QTreeView>();
        view->resize(600, 400);
        OxmGettingStartBackGround picture(view.get());
        picture.changeGettingStart();
        // Taken while the view lives, as the corner falls back to (0, 0) without it.
        const QPoint onButton = picture.gettingStartLefttop() + VendorButton.center();
        QSignalSpy moves(&picture, &OxmGettingStartBackGround::mouseMoveImage);
        QSignalSpy hits(&picture, &OxmGettingStartBackGround::mouseHitImage);

        view.reset();
        QCOMPARE(picture.gettingStartLefttop(), QPoint());
        move(picture, onButton);
        press(picture, onButton);
        // A null event: with the view gone, the call must return before it reads one.
        picture.paintEvent(nullptr);
        QCOMPARE(moves.size(), 0);
        QCOMPARE(hits.size(), 0);
    }

    void thePictureIsPaintedOnTheEmptyList()
    {
        EmptyList list;
        list.picture.changeGettingStart();
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        const QImage shown = list.viewport()->grab().toImage();
        // The 30 pixels keep the sample within the button: x = 279 in the picture, where the
        // button ends at 329.
        const QPoint onButton =
            list.viewport()->mapFrom(&list, list.picture.gettingStartLefttop()) + VendorButton.center() + QPoint(30, 0);
        const QColor blank = list.viewport()->palette().color(QPalette::Base);
        QVERIFY(shown.pixelColor(onButton) != blank);
        QCOMPARE(shown.pixelColor(2, shown.height() - 2), blank);

        QVERIFY(PageShots::keep(&list, QStringLiteral("gettingstart")));
    }
};

OXM_TEST_MAIN(TestGettingStart)
#include "tst_gettingstart.moc"
