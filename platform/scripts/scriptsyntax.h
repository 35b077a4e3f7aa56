#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

// The text of a frame-serving script: UTF-8, one statement a line. It is data: nothing in it can run a command or
// open anything but what the interpreter opens for a source.
//
//   line       := blank* [statement] blank* [comment]
//   statement  := [name blank* "=" blank*] expression
//   expression := primary (blank* "." blank* name blank* "(" arguments ")")*
//   primary    := number | string | "true" | "false" | name | name blank* "(" arguments ")"
//   arguments  := [argument (blank* "," blank* argument)*]          blanks are free around every token
//   argument   := [name blank* "=" blank*] expression                named arguments after the positional ones
//   name       := [A-Za-z_][A-Za-z0-9_]*                           compared without regard to ASCII case
//   number     := ["-"] digits ["." digits] [("e"|"E") ["-"|"+"] digits]
//   string     := '"' (character | escape)* '"'
//   comment    := "#" to the line's end, outside a string
//
// A line ends at "\n"; a "\r" before it belongs to the line end. A method call is the function with the receiver as
// its first, unnamed argument: `a.f(1)` is `f(a, 1)`.
//
// Escapes. Inside a string the writer escapes "\\" as \\, '"' as \", "=" as \=, line feed as \n, carriage return as
// \r, tab as \t, and every other control character and U+0085, U+2028 and U+2029 as \uXXXX (four hexadecimal
// digits). So no string can hold a quote, a line end or a "=": none of the fragments that line-based edits of
// scripts look for ("OutputWidth=", ",atrack=", "Vpad=111", "video2d=ConvertFPS(video2d," and the resize lines) can
// appear inside a path or a text. The reader takes exactly these escapes; any other is an error.
namespace Script {

struct Argument;

struct Expression
{
    enum class Kind { Number, String, Boolean, Name, Call };
    Kind kind = Kind::Number;
    double number = 0.0;
    bool boolean = false;
    QString text;                    // the string's value, the name, or the called function's name
    std::vector<Argument> arguments; // of a call; a method call's receiver comes first
    bool method = false;             // written as receiver.name(...): the writer keeps the form

    static Expression ofNumber(double value);
    static Expression ofString(const QString &value);
    static Expression ofBoolean(bool value);
    static Expression ofName(const QString &name);
    static Expression call(const QString &function, std::vector<Argument> arguments);
    // receiver.function(arguments...)
    static Expression methodCall(Expression receiver, const QString &function, std::vector<Argument> arguments);

    bool isCall(QStringView function) const;
    friend bool operator==(const Expression &, const Expression &);
};

struct Argument
{
    QString name; // empty for a positional argument
    Expression value;
    friend bool operator==(const Argument &, const Argument &) = default;
};

struct Statement
{
    QString target; // empty for a statement that only calls
    Expression value;
    int line = 0; // from 1, in the text read; the writer ignores it
    friend bool operator==(const Statement &, const Statement &) = default;
};

struct Program
{
    QList<Statement> statements;
    QString comment; // written as the first line, "# " + comment; one line, without fragments of our own
    friend bool operator==(const Program &, const Program &) = default;
};

struct SyntaxError
{
    int line = 0;
    int column = 0; // from 1
    QString message;
};

// Blank and comment lines give no statement; every statement keeps its line. Null, with the first error, when a
// line is not a statement.
std::optional<Program> read(QStringView text, SyntaxError *error);

// One statement a line, each ended by "\n", in the form `target = f(a, name=b)`; numbers in the shortest form that
// reads back to the same value. read(write(p)) gives p's statements again.
QString write(const Program &program);

// A string literal with its quotes and escapes, as write() puts it.
QString quoted(const QString &value);

// Names compare without regard to ASCII case.
bool sameName(QStringView a, QStringView b);
bool sameName(QLatin1StringView a, QStringView b); // a word of the vocabulary against a name read

} // namespace Script
