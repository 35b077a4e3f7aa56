/*
 * Checks the script reader and writer against fixed expectations and against each other. The free
 * helpers build Program trees by hand, so a data row can pair script text with the tree it must
 * give. The error rows pair faulty text with the line and column, both counted from 1, that read
 * must put into its SyntaxError. The last two tests start from trees instead: one writes a Program
 * and reads it back, the other compares the written text character by character.
 */
#include "scripts/scriptsyntax.h"
#include "support/sandbox.h"

using namespace Script;
using namespace Qt::StringLiterals;

// QTest::addColumn and QFETCH carry values in a QVariant, which needs Program as a metatype. The
// macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Script::Program)

namespace {

// An empty name is what marks an argument as positional.
Argument positional(Expression value)
{
    return {QString(), std::move(value)};
}

Argument named(const QString &name, Expression value)
{
    return {name, std::move(value)};
}

// The line is where the statement starts in the text, counted from 1, so rows with several lines
// pass it themselves.
Statement statement(const QString &target, Expression value, int line = 1)
{
    return {target, std::move(value), line};
}

Program program(QList<Statement> statements)
{
    Program p;
    p.statements = std::move(statements);
    return p;
}

Program readOrFail(const QString &text)
{
    SyntaxError error;
    // The qualifier is needed: the variable read is already in scope in its own initializer and
    // hides the function.
    const std::optional<Program> read = Script::read(text, &error);
    // A failed read only logs its position and gives an empty Program, so a caller that expects
    // statements fails at its own comparison.
    if (!read)
        qWarning("line %d, column %d: %s", error.line, error.column, qPrintable(error.message));
    return read.value_or(Program{});
}

} // namespace

class TestScriptSyntax : public QObject
{
    Q_OBJECT

private slots:
    void readsStatements_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Program>("expected");
        const auto n = Expression::ofNumber;
        const auto s = Expression::ofString;
        const auto name = Expression::ofName;

        QTest::newRow("number") << "x = 1" << program({statement("x", n(1))});
        // The sign and the exponent belong to the number: -2.5e+3 is the single value -2500.
        QTest::newRow("blanks, exponent and comment")
            << "  Name_2\t=\t-2.5e+3  # the rest is a note" << program({statement("Name_2", n(-2500))});
        QTest::newRow("no blanks at all") << "a=b" << program({statement("a", name("b"))});
        QTest::newRow("booleans in any case")
            << "t = True\nf = FALSE"
            << program({statement("t", Expression::ofBoolean(true)), statement("f", Expression::ofBoolean(false), 2)});
        QTest::newRow("call without arguments or target")
            << "Show()" << program({statement({}, Expression::call("Show", {}))});
        QTest::newRow("positional and named arguments")
            << "p = Source(\"a.mkv\", type=\"video\" , start = 1.5)"
            << program({statement("p", Expression::call("Source", {positional(s("a.mkv")), named("type", s("video")),
                                                                   named("start", n(1.5))}))});
        // The last call of a chain is the outermost node: Turn holds Crop as its object, and Crop
        // holds a.
        QTest::newRow("method chain with free blanks")
            << "v = a . Crop( 0,0 , 10,10 ).Turn(90)"
            << program({statement("v",
                                  Expression::methodCall(Expression::methodCall(name("a"), "Crop",
                                                                                {positional(n(0)), positional(n(0)),
                                                                                 positional(n(10)), positional(n(10))}),
                                                         "Turn", {positional(n(90))}))});
        // Argument order counts per call: right may follow width= and height= because those belong
        // to the inner swscale, while the outer call has positional arguments only.
        QTest::newRow("a call as an argument")
            << "s = StackHorizontal(left.swscale(width=4,height=2),right)"
            << program({statement(
                   "s", Expression::call("StackHorizontal",
                                         {positional(Expression::methodCall(
                                              name("left"), "swscale", {named("width", n(4)), named("height", n(2))})),
                                          positional(name("right"))}))});
        // Covers \= beside the usual escapes, and hex digits in both cases. The closing # must
        // stay part of the string.
        QTest::newRow("every escape") << "s = \"q\\\"b\\\\e\\=n\\nr\\rt\\tu\\u2028\\u00e9\\u00C9#\""
                                      << program({statement("s", s(u"q\"b\\e=n\nr\rt\tu\u2028\u00e9\u00c9#"_s))});
        QTest::newRow("a comment mark inside a string") << "s = \"#x\" # y" << program({statement("s", s("#x"))});
        QTest::newRow("blank, comment and CRLF lines keep the count") << "\r\n  # note\r\n\t\r\nx = 1\r\n"
                                                                      << program({statement("x", n(1), 4)});
        QTest::newRow("empty text") << "" << program({});
    }
    void readsStatements()
    {
        QFETCH(QString, text);
        QFETCH(Program, expected);
        QCOMPARE(readOrFail(text), expected);
    }

    void errorsNameLineAndColumn_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        QTest::newRow("unclosed string, at its quote") << "x = 1\ny = \"open" << 2 << 5;
        QTest::newRow("escape at the line's end") << "y = \"open\\" << 1 << 10;
        QTest::newRow("unknown escape, at its backslash") << "s = \"a\\qb\"" << 1 << 7;
        QTest::newRow("short \\u") << "s = \"\\u12G4\"" << 1 << 6;
        // Number conversions such as QString::toUShort accept a leading sign or blank, so this row
        // and the next make sure that the digits themselves are checked.
        QTest::newRow("\\u with a sign") << "s = \"\\u+12a\"" << 1 << 6;
        QTest::newRow("\\u with a blank") << "s = \"\\u 12a\"" << 1 << 6;
        QTest::newRow("\\u at the line's end") << "s = \"\\u12" << 1 << 6;
        QTest::newRow("stray token after a value") << "x = 1 2" << 1 << 7;
        QTest::newRow("stray character") << "x = @" << 1 << 5;
        // A carriage return is accepted only as part of a line end; here it stands at column 6,
        // before the 2.
        QTest::newRow("carriage return inside a line") << "x = 1\r2\n" << 1 << 6;
        QTest::newRow("positional after named") << "\nf(a=1, 2)" << 2 << 8;
        QTest::newRow("positional after named in a method") << "v.f(a=1, 2)" << 1 << 10;
        QTest::newRow("no method name") << "x = a.(1)" << 1 << 7;
        // When something is missing at the end, the column is one past the last character: seven
        // characters give column 8.
        QTest::newRow("method without parentheses") << "x = a.b" << 1 << 8;
        QTest::newRow("unclosed call") << "x = f(1" << 1 << 8;
        QTest::newRow("missing value") << "x =" << 1 << 4;
        // 1e999 is beyond the range of a double and must be an error at the number's start, not
        // infinity.
        QTest::newRow("number out of range") << "x = 1e999" << 1 << 5;
    }
    void errorsNameLineAndColumn()
    {
        QFETCH(QString, text);
        QFETCH(int, line);
        QFETCH(int, column);
        SyntaxError error;
        QVERIFY(!read(text, &error));
        QCOMPARE(error.line, line);
        QCOMPARE(error.column, column);
        QVERIFY(!error.message.isEmpty());
    }

    // No string of a written script can end its line or carry a fragment that the line edits of 3D scripts look
    // for, and every string and number reads back as it was.
    void writtenTextReadsBackAndHidesFragments()
    {
        const QStringList fragments{"Vpad=111",
                                    ",atrack=",
                                    "OutputWidth=",
                                    "OutputHeight=",
                                    "video2d=ConvertFPS(video2d,",
                                    "VideoStacked=VideoStacked.swscale",
                                    "VideoStacked = VideoStacked.lanczosresize"};
        // Each fragment is also written as a string of its own, which is the hardest case for
        // hiding it.
        QStringList strings = fragments;
        strings << "/films/\"quoted\" name.mkv"
                << "line\nfeed"
                << "carriage\rreturn" << u"para\u2028graph"_s << u"next\u0085line"_s << "back\\slash"
                << "a=b"
                << "tab\there" << QString(QChar(0x01)) << u"\U0001F600 smile"_s << QString(QChar(0xD800)) + "lone"
                << "";
        Program p;
        // The comment holds a line feed and a fragment too, so the writer must treat it with the
        // same care as strings.
        p.comment = "made from \"a=b\"\nVpad=111";
        int line = 0;
        for (const QString &text : std::as_const(strings))
            p.statements.append(
                statement("s", Expression::call("Source", {positional(Expression::ofString(text))}), ++line + 1));
        // Values such as 1.0 / 3 need their full precision in the text: six digits would read back
        // as 0.333333, another number.
        const QList<double> numbers{0.1, 1.0 / 3, 1e-7, 1e21, -0.5, 29.97, 30000.0 / 1001, 2560};
        for (const double number : numbers)
            p.statements.append(statement("n", Expression::ofNumber(number), ++line + 1));

        const QString text = write(p);
        for (const QString &fragment : fragments)
            QVERIFY2(!text.contains(fragment, Qt::CaseInsensitive), qPrintable(fragment));
        for (const QChar separator : {QChar(u'\r'), QChar(0x85), QChar(0x2028), QChar(0x2029)})
            QVERIFY(!text.contains(separator));
        // 19 strings and 8 numbers make 27 statements, so 28 line feeds; one more would mean that
        // a string or the comment had broken its line.
        QCOMPARE(text.count(u'\n'), p.statements.size() + 1); // the comment is one line

        // The detour through UTF-8 matters for the lone surrogate, which toUtf8 would replace if
        // it stood in the text unescaped.
        const Program back = readOrFail(QString::fromUtf8(text.toUtf8()));
        QCOMPARE(back.statements, p.statements);
    }

    // Pins the exact spacing: blanks around the = of an assignment, none around that of a named
    // argument, and one after a comma. With that blank, a real atrack argument differs from the
    // fragment ",atrack=" of the test above.
    void writesCallsInTheirForm()
    {
        const Expression source = Expression::call(
            "Source", {positional(Expression::ofString("a")), named("atrack", Expression::ofNumber(-2))});
        Program p =
            program({statement("part1", Expression::methodCall(source, "Turn", {positional(Expression::ofNumber(90))})),
                     statement({}, Expression::call("Output", {named("audioonly", Expression::ofBoolean(true))}))});
        QCOMPARE(write(p), "part1 = Source(\"a\", atrack=-2).Turn(90)\nOutput(audioonly=true)\n");
    }
};

OXM_TEST_MAIN(TestScriptSyntax)
#include "tst_scriptsyntax.moc"
