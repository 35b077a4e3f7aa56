/*
 * Paints one status cell into an image and judges the delegate by its pixels, then checks its
 * width hint against a plain Qt delegate. paintStatus packs a status, a result and a progress into
 * a one-cell model and returns the painted cell. The tests sort its pixels by colour into text,
 * bar, bar background and blank white. The chosen text and line colours are strong ones, so that a
 * pixel's colour tells which part drew it.
 */
#include "cellpainting.h"

#include "support/sandbox.h"
#include "view/statuscolumndelegate.h"

using namespace CellPainting;

namespace {

// At 200 pixels one percent of progress is two pixels wide, so 25% should end at 50 and 75% at
// 150. The barEnd values in the test rows depend on this width.
constexpr QSize Cell(200, 24);
constexpr int Middle = Cell.height() / 2;
const QColor TextColor(Qt::red);

enum class Text { None, Centred, Left };

QImage paintStatus(const StatusColumnDelegate &delegate, int status, int result, double progress,
                   bool lastColumn = false)
{
    Oxm::TaskItemStatus value;
    value.m_status = status;
    value.m_result = result;
    value.m_progress = progress;
    // The item asks for left-aligned text, so centred text in a painted cell is the delegate's own
    // choice and not the model's.
    const auto model = cellModel({{Oxm::StatusRole, QVariant(value)},
                                  {Qt::TextAlignmentRole, int(Qt::AlignLeft | Qt::AlignVCenter)},
                                  {Qt::ForegroundRole, TextColor},
                                  {Oxm::LastVisibleColumnRole, lastColumn}});
    return paint(delegate, model->index(0, 0), Cell);
}

// Pixels of the text colour, also where it covers the bar; nothing of the skin's pictures is this red.
bool isText(QColor pixel)
{
    // Pure red scores 255, white and grey score 0. Faint antialiased edges of 100 or less do not
    // count as text.
    return pixel.red() - std::max(pixel.green(), pixel.blue()) > 100;
}

// The columns that the text reaches, or an empty pair.
std::pair<int, int> textSpan(const QImage &image)
{
    int first = -1, last = -1;
    // Columns are visited from left to right, so the first hit fixes the start and each later hit
    // moves the end.
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (isText(image.pixelColor(x, y))) {
                first = first < 0 ? x : first;
                last = x;
            }
    return {first, last};
}

bool isBar(QColor pixel)
{
    // White and grey score 0 here and the red text scores negative, so neither passes for the bar.
    return pixel.blue() - pixel.red() > 60;
}

bool isBarBackground(QColor pixel)
{
    // A light, nearly neutral tone that is not pure white. White has to be excluded because it is
    // what an unpainted cell shows.
    return pixel != QColor(Qt::white) && std::min({pixel.red(), pixel.green(), pixel.blue()}) > 190
           && std::abs(pixel.red() - pixel.blue()) < 20;
}

} // namespace

class TestStatusColumnDelegate : public QObject
{
    Q_OBJECT

private slots:
    void drawsTheBarWhileATaskWorksElseItsIconOrText_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("result");
        QTest::addColumn<double>("progress");
        QTest::addColumn<int>("barEnd"); // -1: no bar
        QTest::addColumn<Text>("text");
        // The bar ends clear of the centred text.
        QTest::newRow("working at 25%") << int(Oxm::Working) << int(Oxm::NoResult) << 25.0 << 50 << Text::Centred;
        // An expected end of 0 still means that a bar is drawn: the filled part is not probed, but
        // the background must show at x = 5.
        QTest::newRow("working below 0.1%") << int(Oxm::Working) << int(Oxm::NoResult) << 0.05 << 0 << Text::None;
        QTest::newRow("paused shows its status") << int(Oxm::Paused) << int(Oxm::NoResult) << 75.0 << 150 << Text::Left;
        QTest::newRow("paused below 0.1%") << int(Oxm::Paused) << int(Oxm::NoResult) << 0.05 << 0 << Text::Left;
        // With the end at 200 the fill is probed at 195, and the background probe at 205 is
        // skipped because it lies outside the cell.
        QTest::newRow("working at 100%") << int(Oxm::Working) << int(Oxm::NoResult) << 100.0 << 200 << Text::Centred;
        QTest::newRow("working before any progress")
            << int(Oxm::Working) << int(Oxm::NoResult) << -1.0 << -1 << Text::Left;
        QTest::newRow("done shows its icon") << int(Oxm::Idle) << int(Oxm::Done) << -1.0 << -1 << Text::None;
    }

    void drawsTheBarWhileATaskWorksElseItsIconOrText()
    {
        QFETCH(int, status);
        QFETCH(int, result);
        QFETCH(double, progress);
        QFETCH(int, barEnd);
        QFETCH(Text, text);
        const StatusColumnDelegate delegate(nullptr, QColor(), 0, false, false);
        const QImage cell = paintStatus(delegate, status, result, progress);

        if (barEnd < 0) {
            // No background picture either: the far end of the cell stays blank.
            QCOMPARE(cell.pixelColor(Cell.width() - 3, Middle), QColor(Qt::white));
        } else {
            // Both probes keep 5 pixels away from the expected end to allow for rounding and soft
            // edges. At 25% they look at x = 45 and x = 55.
            if (barEnd >= 10)
                QVERIFY(isBar(cell.pixelColor(barEnd - 5, Middle)));
            if (barEnd + 5 < Cell.width())
                QVERIFY(isBarBackground(cell.pixelColor(barEnd + 5, Middle)));
        }

        const auto [first, last] = textSpan(cell);
        switch (text) {
        case Text::None:
            QCOMPARE(first, -1);
            break;
        case Text::Centred:
            // A cell without text gives -1 for both ends and fails the first check. The midpoint
            // may be 3 pixels off, since glyph edges and integer division shift it.
            QVERIFY(first > 60 && last < 140);
            QVERIFY(std::abs((first + last) / 2 - Cell.width() / 2) <= 3);
            break;
        case Text::Left:
            QVERIFY(first >= 0 && first < 10);
            break;
        }
    }

    void theStatusIconSitsInTheMiddle()
    {
        const StatusColumnDelegate delegate(nullptr, QColor(), 0, false, false);
        const QImage cell = paintStatus(delegate, Oxm::Idle, Oxm::Done, -1.0);
        // A box 24 pixels wide around x = 100, which covers the columns 88 to 111 over the full
        // height.
        const QRect centre(Cell.width() / 2 - 12, 0, 24, Cell.height());
        int drawn = 0;
        for (int y = 0; y < cell.height(); ++y)
            for (int x = 0; x < cell.width(); ++x)
                if (cell.pixelColor(x, y) != QColor(Qt::white)) {
                    QVERIFY(centre.contains(x, y));
                    ++drawn;
                }
        // Without this count a cell that stayed blank would pass, because the loop would have
        // nothing to check.
        QVERIFY(drawn > 20);
    }

    void gridLinesTakeTheColumnFlagFirst_data()
    {
        QTest::addColumn<int>("grid");
        QTest::addColumn<bool>("lastColumn");
        QTest::addColumn<bool>("rightLine");
        QTest::addColumn<bool>("bottomLine");
        QTest::newRow("column lines") << int(Oxm::ColumnLines) << false << true << false;
        QTest::newRow("column lines spare the last column") << int(Oxm::ColumnLines) << true << false << false;
        QTest::newRow("row lines") << int(Oxm::RowLines) << false << false << true;
        // The value 7 leaves the mode set before it in force, so the bottom line expected here
        // comes from the earlier RowLines.
        QTest::newRow("no mode keeps row lines") << 7 << false << false << true;
    }

    void gridLinesTakeTheColumnFlagFirst()
    {
        QFETCH(int, grid);
        QFETCH(bool, lastColumn);
        QFETCH(bool, rightLine);
        QFETCH(bool, bottomLine);
        const QColor line(Qt::green);
        StatusColumnDelegate delegate(nullptr, line, 1, false, false);
        delegate.setGrid(Oxm::RowLines);
        delegate.setGrid(Oxm::TaskItemViewGrid(grid));

        // A working task's bar stops short of the lines.
        const QImage cell = paintStatus(delegate, Oxm::Working, Oxm::NoResult, 100.0, lastColumn);
        QCOMPARE(columnIs(cell, Cell.width() - 1, line), rightLine);
        QCOMPARE(rowIs(cell, Cell.height() - 1, line), bottomLine);
        // The two lengths can be added without taking off a shared corner, because no row of this
        // test expects both lines.
        QCOMPARE(count(cell, line), (rightLine ? Cell.height() : 0) + (bottomLine ? Cell.width() : 0));
        // Even at 100% the bar reaches x = 194 but not the last column at 199, also where no line
        // is drawn there.
        QVERIFY(isBar(cell.pixelColor(Cell.width() - 6, Middle)));
        QVERIFY(!isBar(cell.pixelColor(Cell.width() - 1, Middle)));
    }

    void theColumnIsNeverNarrowerThanFiftyPixels_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("wide");
        QTest::newRow("short") << QString() << false;
        QTest::newRow("long") << QStringLiteral("Failed to read the disc information") << true;
    }

    void theColumnIsNeverNarrowerThanFiftyPixels()
    {
        QFETCH(QString, text);
        QFETCH(bool, wide);
        const auto model = cellModel({{Qt::DisplayRole, text}});
        const QStyleOptionViewItem option = cellOption(Cell);
        // The plain delegate measures the same text with the same option, so the expected size
        // follows the font of the machine.
        const QSize base = QStyledItemDelegate().sizeHint(option, model->index(0, 0));
        const QSize hint =
            StatusColumnDelegate(nullptr, QColor(), 0, false, false).sizeHint(option, model->index(0, 0));
        QCOMPARE(hint.height(), base.height());
        QCOMPARE(hint.width(), wide ? base.width() : 50);
        // Makes sure that the long text really needs more than 50 pixels; otherwise the row could
        // not tell the minimum from the natural width.
        QVERIFY(!wide || base.width() > 50);
    }
};

OXM_TEST_MAIN(TestStatusColumnDelegate)
#include "tst_statuscolumndelegate.moc"
