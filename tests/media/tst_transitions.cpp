/*
 * Checks how one picture gives way to the next, and one sound to the next, against renderers and
 * mixers built from transition settings. For pictures, flat or two-halved frames are rendered at
 * chosen points of progress, turned into images and sampled at a few spots, and the colours there
 * tell which source shows. The expected spots are derived from the pattern's own name or listed by
 * hand per row. For sound, steady blocks are mixed along the overlap and the resulting levels are
 * compared with a linear crossfade.
 */
#include "avframes.h"
#include "support/pageshots.h"
#include "support/sandbox.h"

#include "media/transitionrender_p.h"
#include "scripts/transitiontable.h"

#include <QTest>

using namespace Media;

// Lets a Transition travel through QVariant, which the data column and QFETCH of drawsEachPattern
// rely on. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Media::Transition)

namespace {

// Both sides are even, as the half-size chroma planes of yuv420p like it, and the halves meet at x
// = 160. dissolveBlends reads its pixel at the middle of this size, so the two change together.
const QSize Frame(320, 240);
const QColor Last(Qt::red);
const QColor Next(Qt::blue);

// Points are shares of the width and height, set 5% in from the border so that they lie well
// inside the area a side covers early on. Names for a pair of sides or for all sides give one
// representative spot. An unknown name gives (-1, -1), which drawsEachPattern rejects before it
// samples.
QPointF sidePoint(QStringView side)
{
    static const QMap<QString, QPointF> points{
        {"Left", {0.05, 0.5}},        {"Right", {0.95, 0.5}},        {"Top", {0.5, 0.05}},
        {"Bottom", {0.5, 0.95}},      {"TopLeft", {0.05, 0.05}},     {"TopRight", {0.95, 0.05}},
        {"BottomLeft", {0.05, 0.95}}, {"BottomRight", {0.95, 0.95}}, {"Center", {0.5, 0.5}},
        {"LeftRight", {0.05, 0.5}},   {"TopBottom", {0.5, 0.05}},    {"AllSide", {0.05, 0.05}},
    };
    return points.value(side.toString(), {-1, -1});
}

// Swaps Left with Right and Top with Bottom, corners included: "TopLeft" becomes "TopRight" in the
// first round and "BottomRight" in the second. Names without these words, such as "Center", come
// back unchanged.
QString opposite(const QString &side)
{
    QString other = side;
    for (const auto &[a, b] : {std::pair{"Left", "Right"}, {"Top", "Bottom"}}) {
        // The "#" holds the place of the first word while the second is renamed; without it both
        // sides would end up with the same name.
        other.replace(a, "#").replace(b, a).replace("#", b);
    }
    return other;
}

// Where a transition's name says the next picture shows first and where the last one stays longest.
std::pair<QPointF, QPointF> firstAndLast(const QString &pattern)
{
    // The part in brackets says how the pictures move, not where, so it is cut off: "Right to
    // Left(Wipe).pat" leaves "Right to Left", read as first on the right and last on the left.
    const QString movement = pattern.section(u'(', 0, 0);
    // In "Expand to Left" the word before " to " is no side and would look up as (-1, -1), so
    // these names are read by their target below.
    if (movement.contains(" to ") && !movement.startsWith("Expand") && !movement.startsWith("Shrink"))
        return {sidePoint(movement.section(" to ", 0, 0)), sidePoint(movement.section(" to ", 1))};
    const QString way = movement.section(u' ', 1).remove("to ");
    // The empty point is never returned: edge is used only where way is Horizontal or Vertical.
    const QPointF edge = way == "Horizontal" ? sidePoint(u"Left") : way == "Vertical" ? sidePoint(u"Top") : QPointF();
    // A picture that expands starts opposite to its target, or in the middle when it grows both
    // ways, and reaches the named side or the edges last.
    if (movement.startsWith("Expand")) {
        if (way == "AllSide" || way == "Horizontal" || way == "Vertical")
            return {sidePoint(u"Center"), way == "AllSide" ? sidePoint(u"TopLeft") : edge};
        return {sidePoint(opposite(way)), sidePoint(way)};
    }
    // A picture that shrinks to the middle, or along one axis, frees the border first and holds
    // the centre longest, the reverse of expanding.
    if (way == "Center")
        return {sidePoint(u"TopLeft"), sidePoint(u"Center")};
    if (way == "Horizontal" || way == "Vertical")
        return {edge, sidePoint(u"Center")};
    return {sidePoint(opposite(way)), sidePoint(way)};
}

// Halves of two shades, so that a picture that moves or scales shows other halves than one that stands.
const QColor LastLeft(Qt::red), LastRight(Qt::yellow), NextLeft(Qt::blue), NextRight(Qt::cyan);

Av::Frame halves(const QColor &left, const QColor &right)
{
    return Test::frameOf(QStringLiteral("color=c=%1:s=%3x%4,drawbox=x=iw/2:w=iw/2:h=ih:c=%2:t=fill,format=yuv420p")
                             .arg(left.name(), right.name())
                             .arg(Frame.width())
                             .arg(Frame.height())
                             .toLatin1());
}

// Matches the whole pattern name, case included, and returns null when no row has it; callers
// check before using the row.
const Transitions::Row *rowOf(const char *pattern)
{
    for (const Transitions::Row &row : Transitions::Table::rows) {
        if (qstrcmp(row.pattern, pattern) == 0)
            return &row;
    }
    return nullptr;
}

Av::Frame flat(const QColor &colour)
{
    return Test::frameOf(QStringLiteral("color=c=%1:s=%2x%3,format=yuv420p")
                             .arg(colour.name())
                             .arg(Frame.width())
                             .arg(Frame.height())
                             .toLatin1());
}

QColor at(const QImage &image, QPointF share)
{
    // Scaling by size minus one keeps a share of 1.0 on the last pixel. On 320 pixels, 0.95 gives
    // int(303.05) = 303.
    return image.pixelColor(int(share.x() * (image.width() - 1)), int(share.y() * (image.height() - 1)));
}

std::vector<float> samplesOf(const AVFrame *frame)
{
    QString error;
    // Packed mono floats put one value per sample in the first plane, so nb_samples is also the
    // number of floats to copy.
    const auto floats = Test::filtered("aformat=sample_fmts=flt:channel_layouts=mono", {frame}, &error);
    std::vector<float> samples;
    for (const auto &block : floats) {
        const auto *data = reinterpret_cast<const float *>(block->data[0]);
        samples.insert(samples.end(), data, data + block->nb_samples);
    }
    return samples;
}

// The drawing of a row, as the table's lookup gives it.
Transition transitionOf(const Transitions::Row &row)
{
    Transition transition;
    transition.family = row.family;
    transition.direction = row.direction;
    transition.wipe = row.wipe;
    transition.incoming = row.incoming;
    transition.outgoing = row.outgoing;
    transition.length = 1.0;
    return transition;
}

} // namespace

// Qt Test calls a slot ending in _data first, then runs the slot of the same name once for each
// row it added.
class TestTransitions : public QObject
{
    Q_OBJECT

private slots:
    void drawsEachPattern_data();
    void drawsEachPattern();
    void movesAsItsNameSays_data();
    void movesAsItsNameSays();
    void dissolveBlends();
    void refusesWhatHasNoDrawing();
    void crossfadesSound();
};

void TestTransitions::drawsEachPattern_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<Transition>("transition");
    for (const Transitions::Row &row : Transitions::Table::rows) {
        // A dissolve changes the whole picture at once and has no side that comes first, so
        // dissolveBlends checks it instead.
        if (row.family != TransitionFamily::Dissolve)
            QTest::newRow(row.pattern) << QString::fromLatin1(row.pattern) << transitionOf(row);
    }
}

// Each named drawing, between a red and a blue picture: whole at the ends, and in between the next picture where
// its name says it comes first, the last where it says that one goes last.
void TestTransitions::drawsEachPattern()
{
    QFETCH(QString, pattern);
    QFETCH(Transition, transition);
    QString error;
    // One renderer draws all five steps, so a result that depended on the step before it would
    // show up here.
    const auto renderer =
        TransitionRenderer::make(transition, Frame.width(), Frame.height(), AV_PIX_FMT_YUV420P, &error);
    QVERIFY2(renderer, qPrintable(error));
    const auto last = flat(Last);
    const auto next = flat(Next);
    const auto [first, lasting] = firstAndLast(pattern);
    QVERIFY2(first.x() >= 0 && lasting.x() >= 0, "the name reads as no sides");
    // Out of order, as a seek into the overlap asks.
    for (const double progress : {0.5, 0.25, 0.75, 0.0, 1.0}) {
        const auto picture = renderer->render(last.get(), next.get(), progress);
        QVERIFY(picture);
        QCOMPARE(QSize(picture->width, picture->height), Frame);
        QCOMPARE(picture->format, int(AV_PIX_FMT_YUV420P));
        const QImage image = Test::imageOf(picture.get());
        PageShots::keep(image, QStringLiteral("%1 %2").arg(pattern).arg(progress));
        const QString where = QStringLiteral(" at %1").arg(progress);
        if (progress == 0.0 || progress == 1.0) {
            const QColor whole = progress == 0.0 ? Last : Next;
            for (const QPointF point : {first, lasting, QPointF(0.5, 0.5)})
                QVERIFY2(Test::near(at(image, point), whole), qPrintable(at(image, point).name() + where));
            // At the ends both points show the same picture, so the checks below, which want one
            // of each, cannot apply.
            continue;
        }
        // This has to hold as early as 0.25, and the next check as late as 0.75, which is why the
        // points hug the borders.
        QVERIFY2(Test::near(at(image, first), Next), qPrintable("first " + at(image, first).name() + where));
        QVERIFY2(Test::near(at(image, lasting), Last), qPrintable("last " + at(image, lasting).name() + where));
    }
}

using Probes = QList<std::pair<QPointF, QColor>>;

// Each probe follows from where its spot falls in the source picture at half progress. With both
// sliding left by half a width, the spot at 0.25 shows the last picture's 0.75, its right half,
// and the spot at 0.75 shows the next one's 0.25, its left half.
void TestTransitions::movesAsItsNameSays_data()
{
    QTest::addColumn<QByteArray>("pattern");
    QTest::addColumn<Probes>("probes");
    // Halfway through, from right to left: what stands at the quarter and at three quarters of the width.
    const QPointF quarter(0.25, 0.5), threeQuarters(0.75, 0.5);
    QTest::newRow("push: both move") << QByteArray("Right to Left(Double Slide).pat")
                                     << Probes{{quarter, LastRight}, {threeQuarters, NextLeft}};
    QTest::newRow("slide in: the next moves over the last")
        << QByteArray("Right to Left(Slide In).pat") << Probes{{quarter, LastLeft}, {threeQuarters, NextLeft}};
    QTest::newRow("slide out: the last moves off the next")
        << QByteArray("Right to Left(Slide Out).pat") << Probes{{quarter, LastRight}, {threeQuarters, NextRight}};
    QTest::newRow("reveal: neither moves")
        << QByteArray("Right to Left(Wipe).pat") << Probes{{quarter, LastLeft}, {threeQuarters, NextRight}};
    // The next picture is squeezed into the right half, so 0.6 shows its 0.2 and 0.9 its 0.8. A
    // probe at 0.75 would hit the seam between its two colours, hence the pair around it.
    QTest::newRow("expand: the next grows whole from the right")
        << QByteArray("Expand to Left(Expand In).pat")
        << Probes{{quarter, LastLeft}, {{0.6, 0.5}, NextLeft}, {{0.9, 0.5}, NextRight}};
    // Here the last picture fills the left half at half width: 0.1 shows its 0.2 and 0.4 its 0.8,
    // while the next one stands still behind it.
    QTest::newRow("shrink: the last shrinks whole into the left")
        << QByteArray("Shrink to Left(Shrink Out).pat")
        << Probes{{{0.1, 0.5}, LastLeft}, {{0.4, 0.5}, LastRight}, {threeQuarters, NextRight}};
    QTest::newRow("squeeze: one grows as the other shrinks")
        << QByteArray("Right to Left(Expand vs Shrink).pat")
        << Probes{{{0.1, 0.5}, LastLeft}, {{0.4, 0.5}, LastRight}, {{0.6, 0.5}, NextLeft}, {{0.9, 0.5}, NextRight}};
    QTest::newRow("squeeze against a slide")
        << QByteArray("Right to Left(Expand vs Slide).pat")
        << Probes{{quarter, LastRight}, {{0.6, 0.5}, NextLeft}, {{0.9, 0.5}, NextRight}};
    QTest::newRow("slide against a shrink")
        << QByteArray("Right to Left(Slide vs Shrink).pat")
        << Probes{{{0.1, 0.5}, LastLeft}, {{0.4, 0.5}, LastRight}, {threeQuarters, NextLeft}};
}

// Pictures of two halves tell a picture that moves from one that stands and from one that is scaled.
void TestTransitions::movesAsItsNameSays()
{
    QFETCH(QByteArray, pattern);
    QFETCH(Probes, probes);
    const Transitions::Row *row = rowOf(pattern.constData());
    QVERIFY(row);
    const auto renderer =
        TransitionRenderer::make(transitionOf(*row), Frame.width(), Frame.height(), AV_PIX_FMT_YUV420P, nullptr);
    QVERIFY(renderer);
    const auto last = halves(LastLeft, LastRight);
    const auto next = halves(NextLeft, NextRight);
    // The rendered frame is a temporary that ends with this statement; only the image is used
    // afterwards.
    const QImage image = Test::imageOf(renderer->render(last.get(), next.get(), 0.5).get());
    PageShots::keep(image, QStringLiteral("halves %1").arg(QLatin1String(pattern)));
    for (const auto &[point, colour] : probes)
        QVERIFY2(Test::near(at(image, point), colour),
                 qPrintable(QStringLiteral("%1 at %2").arg(at(image, point).name()).arg(point.x())));
}

void TestTransitions::dissolveBlends()
{
    // Relies on the table's first row being the dissolve; a new row put before it would make this
    // test draw something else.
    const auto renderer = TransitionRenderer::make(transitionOf(Transitions::Table::rows.front()), Frame.width(),
                                                   Frame.height(), AV_PIX_FMT_YUV420P, nullptr);
    QVERIFY(renderer);
    const auto last = flat(Last);
    const auto next = flat(Next);
    for (const double progress : {0.75, 0.25, 0.5}) {
        const QColor found =
            Test::imageOf(renderer->render(last.get(), next.get(), progress).get()).pixelColor(160, 120);
        // A linear mix of red and blue: at 0.75 this is (63, 0, 191). The wide tolerance of 70
        // still tells 0.25 from 0.75, whose red and blue differ by 128.
        const QColor wanted(int(255 * (1 - progress)), 0, int(255 * progress));
        QVERIFY2(Test::near(found, wanted, 70), qPrintable(found.name() + " for " + wanted.name()));
    }
}

void TestTransitions::refusesWhatHasNoDrawing()
{
    QString error;
    QVERIFY(!TransitionRenderer::make({}, 64, 48, AV_PIX_FMT_YUV420P, &error));
    QVERIFY(!error.isEmpty());
    // A slide needs a side to come from, and the centre is none, so setting the family and motion
    // alone must not yield a renderer.
    Transition slideNowhere;
    slideNowhere.family = TransitionFamily::Move;
    slideNowhere.incoming = Motion::Slide;
    slideNowhere.direction = Direction::Centre;
    QVERIFY(!TransitionRenderer::make(slideNowhere, 64, 48, AV_PIX_FMT_YUV420P, &error));
}

// A steady sound of +0.5 gives way to one of -0.5 along the overlap, also when the mix starts inside it.
void TestTransitions::crossfadesSound()
{
    Transition transition;
    transition.family = TransitionFamily::Dissolve;
    transition.length = 1.0;
    const int rate = 8000;
    // Makes one block of 800 samples at a constant level, in the 16-bit stereo form that the
    // mixers below are made for.
    const auto source = [rate](const char *value) {
        return Test::frameOf(QStringLiteral("aevalsrc=%1:s=%2:n=800,aformat=sample_fmts=s16:channel_layouts=stereo")
                                 .arg(QLatin1String(value))
                                 .arg(rate)
                                 .toLatin1(),
                             true);
    };
    const auto last = source("0.5");
    const auto next = source("-0.5");
    QCOMPARE(last->nb_samples, 800);
    QString error;
    auto mixer = SoundTransition::make(transition, rate, 2, AV_SAMPLE_FMT_S16, &error);
    QVERIFY2(mixer, qPrintable(error));
    std::vector<float> played;
    // The offset counts samples from the start of the overlap. One second at 8000 Hz takes ten
    // blocks of 800, and since the sounds are steady the same two blocks serve each time.
    for (qint64 offset = 0; offset < rate; offset += 800) {
        const auto block = mixer->mix(last.get(), next.get(), offset);
        QVERIFY(block);
        QCOMPARE(block->nb_samples, 800);
        const auto samples = samplesOf(block.get());
        played.insert(played.end(), samples.begin(), samples.end());
    }
    QCOMPARE(played.size(), size_t(rate));
    QVERIFY(qAbs(played.front() - 0.5f) < 0.02f);
    // A quarter of the way in, 0.75 * 0.5 - 0.25 * 0.5 = 0.25; halfway the two levels cancel to
    // zero.
    QVERIFY(qAbs(played[rate / 4] - 0.25f) < 0.02f);
    QVERIFY(qAbs(played[rate / 2]) < 0.02f);
    QVERIFY(qAbs(played.back() + 0.5f) < 0.02f);

    // After a seek the block at three quarters of the way mixes as it did the first time.
    auto sought = SoundTransition::make(transition, rate, 2, AV_SAMPLE_FMT_S16, &error);
    // Sample 6000 lies inside the eighth block of the first run, which spans 5600 to 6399, so a
    // fresh mixer must take its gain from the offset itself and not from block borders or earlier
    // calls.
    const auto block = sought->mix(last.get(), next.get(), 6000);
    QVERIFY(block);
    const auto samples = samplesOf(block.get());
    QVERIFY(qAbs(samples.front() - played[6000]) < 0.01f);
}

OXM_TEST_MAIN(TestTransitions)
#include "tst_transitions.moc"
