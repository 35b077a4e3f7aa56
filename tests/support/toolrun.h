#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Running the programs that make test media and read what the code under test wrote.
namespace Test {

constexpr int ToolTimeoutMs = 120'000;

struct ToolRun
{
    int exitCode = -1; // -1 when the program did not start, crashed or outlasted its time
    QByteArray output;
    QByteArray errors;
};

// Runs a program to its end, its standard input closed, and returns how it ended and what it wrote.
ToolRun runProgram(const QString &program, const QStringList &arguments, int timeoutMs = ToolTimeoutMs);

// Runs a tool that must succeed and returns its standard output. Otherwise it fails the test process with the tool's
// own words, so that a broken fixture is never taken for a fault of the code under test.
QByteArray runTool(const QString &program, const QStringList &arguments);

} // namespace Test
