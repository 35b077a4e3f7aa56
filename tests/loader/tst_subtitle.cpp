/*
 * Checks the subtitle loader through its plain interface, on small files written to sandbox
 * folders. Each test makes a Reader, hands it paths as UTF-8 and looks at whether a file is taken
 * or a converted copy is offered. The copy has to stay on disk after the reader that made it is
 * gone.
 */
#include "loader/subtitle.h"

#include "support/sandbox.h"

#include <QFileInfo>

namespace {

const QByteArray subRip = "1\n00:00:01,000 --> 00:00:02,000\nCaf\xc3\xa9\n\n";

struct Reader
{
    // Owned by this struct, so it is destroyed also when a failed check returns early from the
    // test.
    ISubTitle *reader = createSubtitle();
    ~Reader() { destroySubtitle(&reader); }
};

} // namespace

class TestSubtitle : public QObject
{
    Q_OBJECT

private slots:
    void acceptsSubtitlesOnly_data();
    void acceptsSubtitlesOnly();
    void copiesOtherEncodingsToUtf8();
};

void TestSubtitle::acceptsSubtitlesOnly_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("subrip") << "a.srt" << subRip << true;
    QTest::newRow("subrip with windows line ends") << "b.srt" << QByteArray(subRip).replace("\n", "\r\n") << true;
    QTest::newRow("ass") << "c.ass"
                         << QByteArray("[Script Info]\nTitle: x\n\n[Events]\nFormat: Layer, Start, End, Text\n"
                                       "Dialogue: 0,0:00:01.00,0:00:02.00,Hello\n")
                         << true;
    QTest::newRow("empty") << "d.srt" << QByteArray() << false;
    QTest::newRow("plain text") << "e.srt" << QByteArray("just some words\n") << false;
}

void TestSubtitle::acceptsSubtitlesOnly()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    const QString path = Test::writeFile(Test::makeFolder() + u'/' + name, content);
    Reader subtitle;
    QTEST(subtitle.reader->open(path.toUtf8().constData()), "accepted");
    // The folder around the file is refused in every row, even just after a good file was opened.
    QVERIFY(!subtitle.reader->open(QFileInfo(path).path().toUtf8().constData()));
}

void TestSubtitle::copiesOtherEncodingsToUtf8()
{
    const QString folder = Test::makeFolder();
    const QString utf8 = Test::writeFile(folder + "/utf8.srt", subRip);
    // 0xE9 is the same letter in Latin-1; alone before a line feed it is not valid UTF-8.
    const QString latin1 = Test::writeFile(folder + "/latin1.srt", QByteArray(subRip).replace("\xc3\xa9", "\xe9"));
    QString copy;
    {
        Reader subtitle;
        // Text that is UTF-8 already gets no copy, which shows as a null path.
        QVERIFY(!subtitle.reader->tempFilePath(utf8.toUtf8().constData()));
        copy = QString::fromUtf8(subtitle.reader->tempFilePath(latin1.toUtf8().constData()));
        QVERIFY(subtitle.reader->open(copy.toUtf8().constData()));
    }
    QVERIFY(copy.endsWith(".srt"));
    QCOMPARE(Test::readFile(copy), subRip); // outlives the reader
    // A new reader must name the same copy for the same source file.
    Reader again;
    QCOMPARE(QString::fromUtf8(again.reader->tempFilePath(latin1.toUtf8().constData())), copy);
}

OXM_TEST_MAIN(TestSubtitle)
#include "tst_subtitle.moc"
