/*
 * Checks the transition table against a second, independent reading of each pattern name. The text
 * before the parenthesis gives a direction, the text inside it gives a family, a wipe shape and
 * the motion of both pictures, and the row found for the name must match them. Both readings
 * return an empty optional for words they don't know, so a row with a new kind of name fails until
 * it is taught here. A second, data-driven test feeds in names that must get no drawing.
 */
#include "scripts/transitiontable.h"
#include "support/sandbox.h"

#include <QSet>

using Media::Direction;
using Media::Motion;
using Media::TransitionFamily;
using Media::WipeShape;

namespace {

// What a pattern's name says it draws, read from the name alone: the movement before the parentheses and the
// pattern family inside them. The table must agree with every name.
struct NamedDrawing
{
    TransitionFamily family;
    WipeShape wipe;
    Motion incoming;
    Motion outgoing;
};

// Plain "Wipe" has no entry here, because its shape depends on the movement too; the test fills it
// in itself.
std::optional<NamedDrawing> drawingOfFamily(const QString &family)
{
    using F = TransitionFamily;
    using W = WipeShape;
    using M = Motion;
    // The two wipes leave both pictures still and differ in shape. The Move families carry Sweep
    // as their wipe, so the later comparison holds the table to that value even where nothing is
    // wiped.
    static const QMap<QString, NamedDrawing> families{
        {"Double Slide", {F::Move, W::Sweep, M::Slide, M::Slide}},
        {"Slide In", {F::Move, W::Sweep, M::Slide, M::Stay}},
        {"Slide Out", {F::Move, W::Sweep, M::Stay, M::Slide}},
        {"Wipe In", {F::Wipe, W::Grow, M::Stay, M::Stay}},
        {"Wipe Out", {F::Wipe, W::Shrink, M::Stay, M::Stay}},
        {"Expand In", {F::Move, W::Sweep, M::Scale, M::Stay}},
        {"Shrink Out", {F::Move, W::Sweep, M::Stay, M::Scale}},
        {"Expand vs Shrink", {F::Move, W::Sweep, M::Scale, M::Scale}},
        {"Expand vs Slide", {F::Move, W::Sweep, M::Scale, M::Slide}},
        {"Slide vs Shrink", {F::Move, W::Sweep, M::Slide, M::Scale}},
    };
    if (!families.contains(family))
        return std::nullopt;
    return families.value(family);
}

// The direction is where the movement ends: "Right to Left" gives Left. Opposite movements along
// one axis share a value, so "Center to LeftRight" and "LeftRight to Center" both give Horizontal,
// and only the wipe shape tells them apart.
std::optional<Direction> directionOfMovement(const QString &movement)
{
    static const QMap<QString, Direction> movements{
        {"Right to Left", Direction::Left},
        {"Bottom to Top", Direction::Up},
        {"Left to Right", Direction::Right},
        {"Top to Bottom", Direction::Down},
        {"BottomRight to TopLeft", Direction::UpLeft},
        {"BottomLeft to TopRight", Direction::UpRight},
        {"TopRight to BottomLeft", Direction::DownLeft},
        {"TopLeft to BottomRight", Direction::DownRight},
        {"Expand to AllSide", Direction::Centre},
        {"Shrink Center", Direction::Centre},
        {"Expand Horizontal", Direction::Horizontal},
        {"Shrink Horizontal", Direction::Horizontal},
        {"Expand Vertical", Direction::Vertical},
        {"Shrink Vertical", Direction::Vertical},
        {"Center to LeftRight", Direction::Horizontal},
        {"LeftRight to Center", Direction::Horizontal},
        {"Center to TopBottom", Direction::Vertical},
        {"TopBottom to Center", Direction::Vertical},
    };
    if (movements.contains(movement))
        return movements.value(movement);
    // "Expand to Left" grows toward the left, "Shrink to TopLeft" shrinks into that corner.
    static const QMap<QString, Direction> sides{
        {"Left", Direction::Left},           {"Top", Direction::Up},
        {"Right", Direction::Right},         {"Bottom", Direction::Down},
        {"TopLeft", Direction::UpLeft},      {"TopRight", Direction::UpRight},
        {"BottomLeft", Direction::DownLeft}, {"BottomRight", Direction::DownRight},
    };
    // What follows the prefix must be a whole key of sides: "Expand to TopLeft" leaves "TopLeft"
    // and gives UpLeft. "Expand to AllSide" has been answered by the first map already.
    for (const QString &prefix : {QStringLiteral("Expand to "), QStringLiteral("Shrink to ")}) {
        if (movement.startsWith(prefix) && sides.contains(movement.mid(prefix.size())))
            return sides.value(movement.mid(prefix.size()));
    }
    return std::nullopt;
}

} // namespace

class TestTransitionTable : public QObject
{
    Q_OBJECT

private slots:
    void everyPatternDrawsWhatItsNameSays()
    {
        QSet<QString> seen;
        for (const Transitions::Row &row : Transitions::Table::rows) {
            const QString pattern = QString::fromLatin1(row.pattern);
            // The lookup takes nothing but the name, so two rows with one name could not both be
            // reached.
            QVERIFY2(!seen.contains(pattern), qPrintable(pattern));
            seen.insert(pattern);

            const std::optional<Media::Transition> drawing = Transitions::forPattern(pattern);
            // QVERIFY2 leaves the function when it fails, so the dereferences below, here and for
            // named and direction, are reached only with a value.
            QVERIFY2(drawing, qPrintable(pattern));
            QCOMPARE(drawing->length, 0.0);
            QVERIFY(drawing->overlaps);
            // This name has no parentheses and no movement, so the splitting below would reject
            // it.
            if (pattern == "Dissolve.pat") {
                QCOMPARE(drawing->family, TransitionFamily::Dissolve);
                continue;
            }

            // Rejects a name without a parenthesis (-1) and one with no movement before it (0).
            const qsizetype open = pattern.indexOf(u'(');
            QVERIFY2(open > 0 && pattern.endsWith(").pat"), qPrintable(pattern));
            const QString movement = pattern.left(open);
            // For "Left to Right(Wipe).pat", 23 characters long, open is 13, so this takes 23 - 13
            // - 1 - 5 = 4 characters from index 14: "Wipe".
            const QString family = pattern.mid(open + 1, pattern.size() - open - 1 - int(qstrlen(").pat")));
            std::optional<NamedDrawing> named = drawingOfFamily(family);
            // The plain "Wipe" family sweeps, opens or closes by its movement.
            if (family == "Wipe") {
                const WipeShape shape = movement.startsWith("Center to ") ? WipeShape::Open
                                        : movement.endsWith(" to Center") ? WipeShape::Close
                                                                          : WipeShape::Sweep;
                named = NamedDrawing{TransitionFamily::Wipe, shape, Motion::Stay, Motion::Stay};
            }
            QVERIFY2(named, qPrintable(pattern));
            const std::optional<Direction> direction = directionOfMovement(movement);
            QVERIFY2(direction, qPrintable(pattern));

            QCOMPARE(drawing->family, named->family);
            QCOMPARE(drawing->wipe, named->wipe);
            QCOMPARE(drawing->incoming, named->incoming);
            QCOMPARE(drawing->outgoing, named->outgoing);
            QCOMPARE(drawing->direction, *direction);
        }
        // Repeated names have failed above, so this is the number of rows; adding or removing one
        // means changing it here.
        QCOMPARE(seen.size(), 71);
    }

    void aNameThatIsNoneOfOursHasNoDrawing_data()
    {
        // Case, a trailing space and a missing suffix are near misses, so together they hold the
        // lookup to an exact match.
        QTest::addColumn<QString>("pattern");
        QTest::newRow("empty") << "";
        QTest::newRow("other letter case") << "dissolve.pat";
        QTest::newRow("trailing space") << "Dissolve.pat ";
        QTest::newRow("a display name") << "Push, Left";
        QTest::newRow("without the suffix") << "Right to Left(Double Slide)";
    }
    void aNameThatIsNoneOfOursHasNoDrawing()
    {
        QFETCH(QString, pattern);
        QVERIFY(!Transitions::forPattern(pattern));
    }
};

OXM_TEST_MAIN(TestTransitionTable)
#include "tst_transitiontable.moc"
