/*
 * Checks that makeUniqueFileName gives a free path directly in the folder it is given, with the
 * suffix at its end, also when its earlier results have been taken.
 */
#include "scripts/scriptgenerator.h"
#include "support/sandbox.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

class TestUniqueFileName : public QObject
{
    Q_OBJECT

private slots:
    void namesAFreeFileInTheFolderWithTheSuffix_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::newRow("script") << ".avs";
        QTest::newRow("picture keeps its extension") << ".jpeg";
        QTest::newRow("no extension") << "";
    }
    void namesAFreeFileInTheFolderWithTheSuffix()
    {
        QFETCH(QString, suffix);
        const QString folder = Test::makeFolder();
        QSet<QString> seen;
        for (int i = 0; i < 50; ++i) {
            const QString path = makeUniqueFileName(folder, suffix);
            const QFileInfo info(path);
            QCOMPARE(info.absolutePath(), QFileInfo(folder).absoluteFilePath());
            QVERIFY(path.endsWith(suffix));
            // The call only names a file and must not create it; the file appears when the test
            // writes it below.
            QVERIFY(!info.exists());
            QVERIFY(!seen.contains(path));
            seen.insert(path);
            Test::writeFile(path); // taken from now on
        }
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 50);
    }

    void aFolderWithSpecialCharactersStaysWhole()
    {
        // "%2" would be taken for a place marker if the path went through a further QString::arg,
        // and brackets are wildcards in name filters.
        const QString folder = Test::makeFolder() + "/a %2 [b]";
        QVERIFY(QDir().mkpath(folder));
        const QString path = makeUniqueFileName(folder, ".avs");
        QCOMPARE(QFileInfo(path).absolutePath(), folder);
    }
};

OXM_TEST_MAIN(TestUniqueFileName)
#include "tst_uniquefilename.moc"
