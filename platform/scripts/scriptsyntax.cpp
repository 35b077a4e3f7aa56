/*
 * Turns script text into a list of statements and back into text. read() cuts the text at line
 * feeds and gives each line to its own LineParser, a recursive-descent parser, so a statement
 * cannot run on into the next line; the first bad line ends the reading with its line and column.
 * write() goes the other way through writeExpression() and quoted(). The two directions depend on
 * each other: one escape table serves both, and the numbers and strings written must stay within
 * what number() and string() accept. Calls are checked for their form here, not for known names or
 * fitting arguments.
 */
#include "scripts/scriptsyntax.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace Script {

namespace {

// Supplies tr() without a QObject. ScriptSyntax is the context under which translations are looked
// up, so changing it detaches the existing ones.
struct Messages
{
    Q_DECLARE_TR_FUNCTIONS(ScriptSyntax)
};

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

bool isNameStart(QChar c)
{
    // ASCII letters alone: outside a string or a comment, an accented letter ends a name and is
    // then reported as unexpected.
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
}

bool isNameChar(QChar c)
{
    return isNameStart(c) || (c >= u'0' && c <= u'9');
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The characters that a string writes as a backslash and a letter; every other one that needs an escape is \uXXXX.
struct ShortEscape
{
    // character is what the string's value holds, letter is what follows the backslash in the
    // script: a line feed is held as U+000A and written as n.
    char16_t character;
    char16_t letter;
};
// The parser also takes a bare "=" inside a string. Writing it as \= turns start=1 into start\=1,
// so a search for "start=" does not match inside a string.
constexpr ShortEscape ShortEscapes[] = {{u'\\', u'\\'}, {u'"', u'"'},  {u'=', u'='},
                                        {u'\n', u'n'},  {u'\r', u'r'}, {u'\t', u't'}};

// The escape whose character or letter (as `side` picks) is c; null when there is none.
const ShortEscape *shortEscape(char16_t ShortEscape::*side, QChar c)
{
    // The member pointer lets one table be searched both ways: by letter when reading, by
    // character when writing.
    const auto found = std::find_if(std::begin(ShortEscapes), std::end(ShortEscapes),
                                    [&](const ShortEscape &escape) { return escape.*side == c.unicode(); });
    return found == std::end(ShortEscapes) ? nullptr : found;
}

// The value of a hexadecimal digit, or -1.
int hexDigitValue(QChar c)
{
    if (isDigit(c))
        return c.unicode() - u'0';
    // Setting bit 0x20 lowers an ASCII capital: B is 0x42, becomes 0x62, and 0x62 - 0x61 + 10
    // gives 11.
    const char16_t lower = c.unicode() | 0x20;
    return lower >= u'a' && lower <= u'f' ? lower - u'a' + 10 : -1;
}

// Characters that would end or split a line for some reader, and controls: always written as \uXXXX.
bool needsHexEscape(QChar c)
{
    return c.category() == QChar::Other_Control || c == QChar(0x2028) || c == QChar(0x2029);
}

// Reads one line. Each parse function leaves m_pos after what it read, or sets the error and returns false.
class LineParser
{
public:
    LineParser(QStringView line, int lineNumber) : m_text(line), m_line(lineNumber) {}

    // False with the error set when the line holds no valid statement; true with `found` false for a blank line.
    bool statement(Statement &statement, bool &found, SyntaxError &error)
    {
        found = false;
        skipBlanks();
        // A line with nothing but a comment ends here too and counts as blank.
        if (atLineEnd())
            return true;
        // Stays empty for a bare expression such as show.Turn(90), which is a valid statement
        // without a target.
        statement.target = takeNameBeforeEquals();
        if (!expression(statement.value))
            return fail(error);
        skipBlanks();
        // Whatever is left over is an error, so "a = 1 2" fails at the 2 instead of dropping it.
        if (!atLineEnd()) {
            setError(Messages::tr("unexpected \"%1\"").arg(peek()));
            return fail(error);
        }
        statement.line = m_line;
        found = true;
        return true;
    }

private:
    QChar peek(qsizetype ahead = 0) const
    {
        // Past the end this gives a null character, which matches no digit, name or punctuation
        // test; callers can therefore look ahead without checking the length first.
        const qsizetype at = m_pos + ahead;
        return at < m_text.size() ? m_text[at] : QChar();
    }

    // A "#" counts as the line's end between tokens only; string() tests atEnd() instead, so a "#"
    // inside quotes stays part of the value.
    bool atEnd() const { return m_pos >= m_text.size(); }
    // A comment runs to the line's end.
    bool atLineEnd() const { return atEnd() || peek() == u'#'; }

    void skipBlanks()
    {
        while (!atEnd() && isBlank(peek()))
            ++m_pos;
    }

    QString takeName()
    {
        const qsizetype start = m_pos;
        while (!atEnd() && isNameChar(peek()))
            ++m_pos;
        return m_text.sliced(start, m_pos - start).toString();
    }

    // A name with the "=" after it, as an assignment or a named argument begins; when no "=" follows, nothing is
    // taken and the name is left to be read as a value.
    QString takeNameBeforeEquals()
    {
        const qsizetype start = m_pos;
        if (isNameStart(peek())) {
            const QString name = takeName();
            skipBlanks();
            if (peek() == u'=') {
                ++m_pos;
                skipBlanks();
                return name;
            }
        }
        // Going back undoes both the name and the blanks after it: in "show.Turn(90)" the name
        // show is taken, "." follows instead of "=", and primary() reads show again from its first
        // letter.
        m_pos = start;
        return {};
    }

    void setError(const QString &message) { setErrorAt(m_pos, message); }
    void setErrorAt(qsizetype position, const QString &message)
    {
        // The first message wins, so the place closest to the cause is kept if another error is
        // set on the way out. Columns count from 1, in UTF-16 units.
        if (m_message.isEmpty()) {
            m_column = int(position) + 1;
            m_message = message;
        }
    }
    bool fail(SyntaxError &error) const
    {
        error = {m_line, m_column, m_message};
        return false;
    }

    bool expect(QChar c)
    {
        skipBlanks();
        if (peek() == c) {
            ++m_pos;
            return true;
        }
        setError(atEnd() ? Messages::tr("\"%1\" expected at the line's end").arg(c)
                         : Messages::tr("\"%1\" expected, not \"%2\"").arg(c, peek()));
        return false;
    }

    bool expression(Expression &result)
    {
        if (!primary(result))
            return false;
        // Each round wraps the result so far as the receiver of the next call. For
        // a.Crop(...).Turn(90) the outermost expression is Turn, its first argument is the Crop
        // call, and that one's first argument is a.
        for (;;) {
            const qsizetype before = m_pos;
            skipBlanks();
            if (peek() != u'.') {
                // Gives back the blanks skipped while looking for a ".", so that m_pos stands
                // right after the expression.
                m_pos = before;
                return true;
            }
            ++m_pos;
            skipBlanks();
            if (!isNameStart(peek())) {
                setError(Messages::tr("a method name expected after \".\""));
                return false;
            }
            const QString function = takeName();
            std::vector<Argument> arguments;
            if (!expect(u'(') || !argumentList(arguments))
                return false;
            result = Expression::methodCall(std::move(result), function, std::move(arguments));
        }
    }

    bool primary(Expression &result)
    {
        const QChar c = peek();
        // A minus belongs to a number only when a digit follows directly; "- 5" and "-x" are
        // reported as an unexpected "-".
        if (isDigit(c) || (c == u'-' && isDigit(peek(1))))
            return number(result);
        if (c == u'"')
            return string(result);
        if (!isNameStart(c)) {
            setError(atEnd() ? Messages::tr("a value expected at the line's end")
                             : Messages::tr("unexpected \"%1\"").arg(c));
            return false;
        }
        const QString name = takeName();
        const qsizetype afterName = m_pos;
        skipBlanks();
        // The parenthesis is tested before the words true and false, so either word followed by
        // "(" is read as a function name.
        if (peek() == u'(') {
            ++m_pos;
            std::vector<Argument> arguments;
            if (!argumentList(arguments))
                return false;
            result = Expression::call(name, std::move(arguments));
            return true;
        }
        m_pos = afterName;
        if (sameName(name, u"true") || sameName(name, u"false"))
            result = Expression::ofBoolean(sameName(name, u"true"));
        else
            result = Expression::ofName(name);
        return true;
    }

    // After the opening parenthesis, up to and with the closing one.
    bool argumentList(std::vector<Argument> &arguments)
    {
        skipBlanks();
        if (peek() == u')') {
            ++m_pos;
            return true;
        }
        // Once one argument is named, the ones after it must be named too. A name that occurs
        // twice is not noticed here; both arguments go into the list in their written order.
        bool named = false;
        for (;;) {
            skipBlanks();
            const qsizetype start = m_pos;
            Argument argument;
            argument.name = takeNameBeforeEquals();
            if (argument.name.isEmpty() && named) {
                setErrorAt(start, Messages::tr("a positional argument after a named one"));
                return false;
            }
            named = named || !argument.name.isEmpty();
            if (!expression(argument.value))
                return false;
            arguments.push_back(std::move(argument));
            skipBlanks();
            // A comma demands another argument, so "f(1,)" fails at the closing parenthesis.
            if (peek() == u',') {
                ++m_pos;
                continue;
            }
            return expect(u')');
        }
    }

    bool number(Expression &result)
    {
        const qsizetype start = m_pos;
        if (peek() == u'-')
            ++m_pos;
        // Tells whether at least one digit was taken. The loop ends at the line's end because
        // peek() gives a null character there.
        auto digits = [this] {
            const qsizetype from = m_pos;
            while (isDigit(peek()))
                ++m_pos;
            return m_pos > from;
        };
        digits();
        // The "." belongs to the number only when a digit follows, which leaves it free for a
        // method call: 1.5 is one number, while in 5.Turn(90) the number is 5.
        if (peek() == u'.' && isDigit(peek(1))) {
            ++m_pos;
            digits();
        }
        if (peek() == u'e' || peek() == u'E') {
            const qsizetype mark = m_pos;
            ++m_pos;
            if (peek() == u'-' || peek() == u'+')
                ++m_pos;
            if (!digits())
                m_pos = mark; // not an exponent: "2e" is 2 followed by a stray name
        }
        bool ok = false;
        // The C locale keeps "." as the decimal point whatever the user's settings are. A value
        // too large for a double, such as 1e999, is refused here.
        const double value = QLocale::c().toDouble(m_text.sliced(start, m_pos - start), &ok);
        if (!ok || !std::isfinite(value)) {
            setErrorAt(start, Messages::tr("the number is out of range"));
            return false;
        }
        result = Expression::ofNumber(value);
        return true;
    }

    bool string(Expression &result)
    {
        const qsizetype start = m_pos;
        ++m_pos;
        QString value;
        for (;;) {
            // The error points at the opening quote, since the line's end says little about which
            // string was left open.
            if (atEnd()) {
                setErrorAt(start, Messages::tr("the string is not closed"));
                return false;
            }
            const QChar c = peek();
            ++m_pos;
            if (c == u'"')
                break;
            if (c != u'\\') {
                value += c;
                continue;
            }
            if (!escape(value))
                return false;
        }
        result = Expression::ofString(value);
        return true;
    }

    // After the backslash.
    bool escape(QString &value)
    {
        // Column of the backslash, so an error marks the whole escape and not the character after
        // it.
        const qsizetype start = m_pos - 1;
        const QChar c = peek();
        ++m_pos;
        if (const ShortEscape *escape = shortEscape(&ShortEscape::letter, c)) {
            value += QChar(escape->character);
            return true;
        }
        if (c == u'u') {
            if (const std::optional<char16_t> code = hexCode()) {
                value += QChar(*code);
                return true;
            }
            setErrorAt(start, Messages::tr("\\u needs four hexadecimal digits"));
            return false;
        }
        // A null character here stands for a backslash at the line's end, where there is no letter
        // to name in the message.
        setErrorAt(start, c.isNull() ? Messages::tr("the string is not closed")
                                     : Messages::tr("unknown escape \"\\%1\"").arg(c));
        return false;
    }

    // Exactly four hexadecimal digits, taken when they are there.
    std::optional<char16_t> hexCode()
    {
        constexpr int Digits = 4;
        if (m_pos + Digits > m_text.size())
            return std::nullopt;
        char16_t code = 0;
        for (qsizetype i = 0; i < Digits; ++i) {
            const int digit = hexDigitValue(m_text[m_pos + i]);
            if (digit < 0)
                return std::nullopt;
            // For 00e9 the code grows as 0, 0, 14, 14 * 16 + 9 = 233. Four digits at most give
            // 0xFFFF, so it cannot overflow.
            code = char16_t(code * 16 + digit);
        }
        m_pos += Digits;
        return code;
    }

    // A view into the caller's text, not a copy: the text must outlive the parser.
    QStringView m_text;
    qsizetype m_pos = 0;
    int m_line = 0;
    int m_column = 0;
    QString m_message;
};

QString numberText(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0"); // the grammar has no such numbers; a script never needs one
    // The shortest text that reads back as the same double, so 0.1 stays 0.1. Very large or small
    // values come out with a signed exponent, such as 1e+20, which number() accepts.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// Declared ahead because arguments hold expressions and expressions hold arguments.
void writeExpression(QString &out, const Expression &e);

// Starts at index `from`: a method call passes 1, as its receiver has already been written before
// the ".". For clip.Turn(90) the list is clip, 90 and the result is (90).
void writeArguments(QString &out, const std::vector<Argument> &arguments, size_t from)
{
    out += u'(';
    for (size_t i = from; i < arguments.size(); ++i) {
        if (i > from)
            out += QLatin1StringView(", ");
        if (!arguments[i].name.isEmpty())
            out += arguments[i].name + u'=';
        writeExpression(out, arguments[i].value);
    }
    out += u')';
}

void writeExpression(QString &out, const Expression &e)
{
    switch (e.kind) {
    case Expression::Kind::Number:
        out += numberText(e.number);
        return;
    case Expression::Kind::String:
        out += quoted(e.text);
        return;
    case Expression::Kind::Boolean:
        out += e.boolean ? QLatin1StringView("true") : QLatin1StringView("false");
        return;
    case Expression::Kind::Name:
        out += e.text;
        return;
    case Expression::Kind::Call:
        // The method form needs an unnamed first argument to put before the "."; without one the
        // call is written in the plain form, with its whole list in the parentheses.
        if (e.method && !e.arguments.empty() && e.arguments.front().name.isEmpty()) {
            writeExpression(out, e.arguments.front().value);
            out += u'.' + e.text;
            writeArguments(out, e.arguments, 1);
        } else {
            out += e.text;
            writeArguments(out, e.arguments, 0);
        }
        return;
    }
}

// A comment is one line, and no line edit may find "=" fragments in it.
QString commentText(const QString &comment)
{
    QString text = comment;
    for (QChar &c : text) {
        // Each such character becomes one blank, so a line feed in the comment cannot start a new
        // line that would be read as a statement.
        if (needsHexEscape(c) || c == u'=')
            c = u' ';
    }
    return text;
}

Expression expression(Expression::Kind kind, const QString &text, double number = 0.0, bool boolean = false)
{
    Expression e;
    e.kind = kind;
    e.text = text;
    e.number = number;
    e.boolean = boolean;
    return e;
}

} // namespace

Expression Expression::ofNumber(double value)
{
    return expression(Kind::Number, {}, value);
}

Expression Expression::ofString(const QString &value)
{
    return expression(Kind::String, value);
}

Expression Expression::ofBoolean(bool value)
{
    return expression(Kind::Boolean, {}, 0.0, value);
}

Expression Expression::ofName(const QString &name)
{
    return expression(Kind::Name, name);
}

Expression Expression::call(const QString &function, std::vector<Argument> arguments)
{
    Expression e = expression(Kind::Call, function);
    e.arguments = std::move(arguments);
    return e;
}

// The receiver becomes the unnamed first argument, so clip.Turn(90) and Turn(clip, 90) carry the
// same list. The method flag alone tells them apart and lets the writer restore the form that was
// read.
Expression Expression::methodCall(Expression receiver, const QString &function, std::vector<Argument> arguments)
{
    arguments.insert(arguments.begin(), Argument{QString(), std::move(receiver)});
    Expression e = call(function, std::move(arguments));
    e.method = true;
    return e;
}

bool Expression::isCall(QStringView function) const
{
    return kind == Kind::Call && sameName(text, function);
}

// Stricter than sameName(): text is compared with regard to case, so Crop and crop differ, and so
// do the method and plain forms of the same call. Numbers must be exactly equal.
bool operator==(const Expression &a, const Expression &b)
{
    return a.kind == b.kind && a.number == b.number && a.boolean == b.boolean && a.text == b.text
           && a.arguments == b.arguments && a.method == b.method;
}

std::optional<Program> read(QStringView text, SyntaxError *error)
{
    Program program;
    int lineNumber = 0;
    qsizetype from = 0;
    // The "<=" gives empty text, and text after a final line feed, one last empty line, which
    // yields no statement. For "a\n" the second round starts at 2, the text's size, and the next
    // start of 3 ends the loop.
    while (from <= text.size()) {
        qsizetype to = text.indexOf(u'\n', from);
        if (to < 0)
            to = text.size();
        QStringView line = text.sliced(from, to - from);
        // Drops the carriage return of a CRLF line end, which isBlank() does not cover and which
        // would otherwise be reported as unexpected.
        if (line.endsWith(u'\r'))
            line.chop(1);
        ++lineNumber;
        Statement statement;
        bool found = false;
        SyntaxError lineError;
        if (!LineParser(line, lineNumber).statement(statement, found, lineError)) {
            if (error)
                *error = lineError;
            // Statements already read are discarded: the caller gets a whole program or none.
            return std::nullopt;
        }
        if (found)
            program.statements.append(std::move(statement));
        from = to + 1;
    }
    return program;
}

// Writes the comment first, then one statement per line. Targets and names go out as they stand,
// so they must already be names that the parser accepts.
QString write(const Program &program)
{
    QString out;
    if (!program.comment.isEmpty())
        out += QLatin1StringView("# ") + commentText(program.comment) + u'\n';
    for (const Statement &statement : program.statements) {
        if (!statement.target.isEmpty())
            out += statement.target + QLatin1StringView(" = ");
        writeExpression(out, statement.value);
        out += u'\n';
    }
    return out;
}

QString quoted(const QString &value)
{
    QString out;
    out.reserve(value.size() + 2);
    out += u'"';
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (const ShortEscape *escape = shortEscape(&ShortEscape::character, c)) {
            out += u'\\';
            out += QChar(escape->letter);
            continue;
        }
        // A surrogate without its partner would not survive the file's UTF-8.
        const bool pairedHigh = c.isHighSurrogate() && i + 1 < value.size() && value[i + 1].isLowSurrogate();
        const bool pairedLow = c.isLowSurrogate() && i > 0 && value[i - 1].isHighSurrogate();
        if (needsHexEscape(c) || (c.isSurrogate() && !pairedHigh && !pairedLow))
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    out += u'"';
    return out;
}

bool sameName(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool sameName(QLatin1StringView a, QStringView b)
{
    return b.compare(a, Qt::CaseInsensitive) == 0;
}

} // namespace Script
