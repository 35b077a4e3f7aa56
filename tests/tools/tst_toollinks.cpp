// The child processes start once for every task: each display library they loaded would cost every task its start-up,
// and so would FFmpeg's libraries in the engine, which FFmpeg loads again for itself.

#include "support/sandbox.h"

#include <QProcess>
#include <QRegularExpression>

class TestToolLinks : public QObject
{
    Q_OBJECT

private slots:
    void loadsNoDisplayLibrary_data();
    void loadsNoDisplayLibrary();
    void engineLoadsNoMediaLibrary();

private:
    // What the dynamic loader lists for the program: itself and all that it needs, with nothing of it run.
    static QString loadedBy(const QString &program);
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
    const QString loaded = loadedBy(program);
    QVERIFY2(loaded.contains(QLatin1String("libQt6Core.so")), qPrintable(loaded));
    static const QRegularExpression display(QStringLiteral("lib(Qt6(Gui|Widgets|OpenGL|DBus)|EGL|GLX|xkbcommon)\\S*"));
    const QRegularExpressionMatch found = display.match(loaded);
    QVERIFY2(!found.hasMatch(), qPrintable(found.captured()));
}

// The engine loads its media reader, and with it FFmpeg's and the disc libraries, only for a task that needs them.
void TestToolLinks::engineLoadsNoMediaLibrary()
{
    const QString loaded = loadedBy(QStringLiteral("enc"));
    QVERIFY2(loaded.contains(QLatin1String("liboxmmediacore.so")), qPrintable(loaded));
    static const QRegularExpression media(
        QStringLiteral("lib(av|sw|dvdread|bluray|cdio|cue|oxmmedia\\.|oxmencmedia)\\S*"));
    const QRegularExpressionMatch found = media.match(loaded);
    QVERIFY2(!found.hasMatch(), qPrintable(found.captured()));
}

QString TestToolLinks::loadedBy(const QString &program)
{
    QProcess loader;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_TRACE_LOADED_OBJECTS"), QStringLiteral("1"));
    loader.setProcessEnvironment(environment);
    loader.start(QCoreApplication::applicationDirPath() + u'/' + program, {});
    if (!loader.waitForFinished() || loader.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(loader.readAllStandardOutput());
}

OXM_TEST_MAIN(TestToolLinks)

#include "tst_toollinks.moc"
