#pragma once

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

namespace Test {

// Gives this process and its children private home, temporary and settings folders, a fixed locale and the offscreen
// platform, for as long as it lives. Make it before the application object.
class Sandbox
{
public:
    Sandbox();

private:
    QTemporaryDir m_root;
};

// A new empty folder inside the sandbox.
QString makeFolder();

// Writes a file, making its folder, and returns the path.
QString writeFile(const QString &path, const QByteArray &content = {});
QByteArray readFile(const QString &path);

} // namespace Test

#define OXM_TEST_MAIN(TestClass)                                                                                       \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        const Test::Sandbox sandbox;                                                                                   \
        const QApplication application(argc, argv);                                                                    \
        TestClass test;                                                                                                \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
