// What the engine knows of a plain file: the same whether it probes the file or reads the file's index.

#include "enc/encparse.h"
#include "enc/encsource.h"

#include "media/record.h"
#include "media/sourceindex.h"

#include "support/mediamaker.h"
#include "support/sandbox.h"

#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Enc;

namespace {

// Every fact that the plan reads, as one text, so that a difference shows where it lies.
QString described(const SourceFacts &facts)
{
    QStringList lines{
        QStringLiteral("duration %1 estimated %2").arg(facts.duration, 0, 'f', 3).arg(facts.durationEstimated),
        QStringLiteral("picture %1x%2 at %3 turned %4")
            .arg(facts.width)
            .arg(facts.height)
            .arg(facts.frameRate, 0, 'f', 3)
            .arg(facts.rotation),
        QStringLiteral("sound at %1").arg(facts.sampleRate)};
    for (const Stream &stream : facts.streams) {
        lines << QStringLiteral("stream %1 of type %2 as '%3', %4 channels, id %5")
                     .arg(stream.index)
                     .arg(int(stream.type))
                     .arg(stream.specifier)
                     .arg(stream.channels)
                     .arg(stream.id);
    }
    lines << QStringLiteral("disc %1 feed '%2' script %3")
                 .arg(facts.disc.has_value())
                 .arg(facts.feedFormat)
                 .arg(facts.script.has_value());
    return lines.join(u'\n');
}

std::optional<SourceFacts> readFirstInput(const QStringList &list, const QString &indexFolder, QString *error)
{
    const auto job = parse(list, error);
    if (!job)
        return std::nullopt;
    return readSource(job->parts().first(), *job, indexFolder, error);
}

// Rewrites the stored index of the source through edit.
void editIndex(const QString &folder, const QString &source, const std::function<void(QJsonObject &)> &edit)
{
    QFile file(Media::SourceIndex::indexFile(folder, source));
    QVERIFY(file.open(QIODevice::ReadWrite));
    QJsonObject index = QJsonDocument::fromJson(file.readAll()).object();
    edit(index);
    QVERIFY(file.resize(0));
    QVERIFY(file.write(QJsonDocument(index).toJson()) > 0);
}

} // namespace

class TestEncSource : public QObject
{
    Q_OBJECT

private slots:
    void indexGivesTheFactsOfAProbe_data();
    void indexGivesTheFactsOfAProbe();
    void takesOnlyACurrentIndexOfAPlainRead_data();
    void takesOnlyACurrentIndexOfAPlainRead();
};

// Through the index's JSON every fact keeps its value and type: numbers, rates, rotation, stream numbers, and the
// header's own length where the index counted another.
void TestEncSource::indexGivesTheFactsOfAProbe_data()
{
    QTest::addColumn<QString>("source");
    const QString folder = Test::makeFolder();

    Test::ClipRecipe turned;
    turned.rate = "30000/1001";
    turned.rotation = 90;
    turned.audio = {{440, "eng"}, {880, "fre"}};
    turned.channels = 6;
    turned.sampleRate = 48000;
    turned.subtitles = {"eng"};
    QTest::newRow("turned, two sound tracks and a subtitle") << Test::makeClip(folder + "/turned.mkv", turned);

    Test::ClipRecipe programs;
    programs.seconds = 3.0;
    QTest::newRow("transport stream, counted") << Test::makeClip(folder + "/programs.ts", programs);

    Test::ClipRecipe whole;
    whole.seconds = 10.0;
    const QByteArray data = Test::readFile(Test::makeClip(folder + "/whole.mkv", whole));
    QTest::newRow("cut short") << Test::writeFile(folder + "/cut.mkv", data.left(data.size() / 2));
    QTest::newRow("length guessed") << Test::makeSongWithGuessedLength(folder + "/guessed.mp3");
}

void TestEncSource::indexGivesTheFactsOfAProbe()
{
    QFETCH(QString, source);
    const QString index = Test::makeFolder();
    QString error;
    const std::optional<Media::Record> probed = Media::probeFile(source, &error);
    QVERIFY2(probed, qPrintable(error));
    QVERIFY2(Media::SourceIndex::build(index, source, &error), qPrintable(error));
    const std::optional<Media::Record> indexed = Media::SourceIndex::readProbed(index, source);
    QVERIFY(indexed);
    QCOMPARE(described(sourceFacts(*indexed)), described(sourceFacts(*probed)));
}

// The engine takes a file's index for what it would probe, and probes where the index is of another version of the
// file or format, or where the list asks for a reading that the index does not describe.
void TestEncSource::takesOnlyACurrentIndexOfAPlainRead_data()
{
    QTest::addColumn<QStringList>("inputOptions");
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("taken");
    QTest::newRow("plain") << QStringList() << QString() << true;
    QTest::newRow("a demultiplexer named") << QStringList{"-f", "matroska"} << QString() << false;
    QTest::newRow("a DVD title named") << QStringList{"-pgc", "1"} << QString() << false;
    QTest::newRow("file changed since") << QStringList() << "touch" << false;
    QTest::newRow("index of the first version") << QStringList() << "version 1" << false;
}

void TestEncSource::takesOnlyACurrentIndexOfAPlainRead()
{
    QFETCH(QStringList, inputOptions);
    QFETCH(QString, change);
    QFETCH(bool, taken);
    const QString folder = Test::makeFolder();
    const QString source = Test::makeClip(folder + "/clip.mkv");
    const QString index = folder + "/index";
    QString error;
    QVERIFY2(Media::SourceIndex::build(index, source, &error), qPrintable(error));
    // An index that only a reading of it can give: 99 s for a clip of 2.
    editIndex(index, source, [](QJsonObject &stored) {
        QJsonObject props = stored.value("props").toObject();
        props.insert("duration", "00:01:39.000");
        stored.insert("props", props);
        stored.remove("probed_length");
    });
    if (change == "touch") {
        QFile file(source);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
    } else if (change == "version 1") {
        editIndex(index, source, [](QJsonObject &stored) { stored.remove("version"); });
    }

    const auto facts =
        readFirstInput(inputOptions + QStringList{"-i", source, "-y", folder + "/out.mp4"}, index, &error);
    QVERIFY2(facts, qPrintable(error));
    QVERIFY2(qAbs(facts->duration - (taken ? 99.0 : 2.0)) < 0.1, qPrintable(QString::number(facts->duration)));
}

OXM_TEST_MAIN(TestEncSource)
#include "tst_encsource.moc"
