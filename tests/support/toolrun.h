#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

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

// Under the sanitizers the leak check of the device copy tool crashes at the tool's end when these tests start it
// (its tracer dies), and the copy is reported failed; while this lives, the programs started skip the leak check.
class ChildrenSkipLeakCheck
{
public:
    ChildrenSkipLeakCheck() : m_given(qgetenv("ASAN_OPTIONS"))
    {
        qputenv("ASAN_OPTIONS", m_given.isEmpty() ? QByteArray("detect_leaks=0") : m_given + ":detect_leaks=0");
    }
    ~ChildrenSkipLeakCheck() { qputenv("ASAN_OPTIONS", m_given); }
    ChildrenSkipLeakCheck(const ChildrenSkipLeakCheck &) = delete;
    ChildrenSkipLeakCheck &operator=(const ChildrenSkipLeakCheck &) = delete;

private:
    QByteArray m_given;
};

} // namespace Test
