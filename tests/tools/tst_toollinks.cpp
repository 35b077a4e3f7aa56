// The child processes start once for every task: each display library they loaded would cost every task its start-up.

#include "support/sandbox.h"

#include <QProcess>
#include <QRegularExpression>

class TestToolLinks : public QObject
{
    Q_OBJECT

private slots:
    void loadsNoDisplayLibrary_data();
    void loadsNoDisplayLibrary();
};

void TestToolLinks::loadsNoDisplayLibrary_data()
{
    QTest::addColumn<QString>("program");
    QTest::newRow("engine") << "enc";
    QTest::newRow("media facts") << "oxminfo";
    QTest::newRow("players") << "oxmdevice";
}

void TestToolLinks::loadsNoDisplayLibrary()
{
    QFETCH(QString, program);
    // The dynamic loader lists what the program loads, itself and all that it needs, and runs nothing of it.
    QProcess loader;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_TRACE_LOADED_OBJECTS"), QStringLiteral("1"));
    loader.setProcessEnvironment(environment);
    loader.start(QCoreApplication::applicationDirPath() + u'/' + program, {});
    QVERIFY(loader.waitForFinished());
    QCOMPARE(loader.exitCode(), 0);
    const QString loaded = QString::fromLocal8Bit(loader.readAllStandardOutput());
    QVERIFY2(loaded.contains(QLatin1String("libQt6Core.so")), qPrintable(loaded));
    static const QRegularExpression display(QStringLiteral("lib(Qt6(Gui|Widgets|OpenGL|DBus)|EGL|GLX|xkbcommon)\\S*"));
    const QRegularExpressionMatch found = display.match(loaded);
    QVERIFY2(!found.hasMatch(), qPrintable(found.captured()));
}

OXM_TEST_MAIN(TestToolLinks)

#include "tst_toollinks.moc"
