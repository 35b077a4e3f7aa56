/*
 * Keeps probe records as JSON files and finds them again. Writing and reading derive the file name
 * from the same digest of path, size and time of change, so a changed source simply leads to
 * another name. The readers share currentIndex, which checks the stored identity, and differ in
 * the length they give: read returns the props as stored, readProbed puts the header's own length
 * back in.
 */
#include "media/sourceindex.h"

#include "media/recordkeys.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QTime>

namespace Media::SourceIndex {

namespace {

// The writer and the readers share these keys. Renaming one of the first three makes stored
// indexes count as foreign; a renamed content key reads as empty.
constexpr QLatin1StringView SourceField{"source"};
constexpr QLatin1StringView SizeField{"size"};
constexpr QLatin1StringView ModifiedField{"modified"};
constexpr QLatin1StringView VersionField{"version"};
constexpr QLatin1StringView PropsField{"props"};
constexpr QLatin1StringView StreamsField{"streams"};
constexpr QLatin1StringView ChaptersField{"chapters"};
// The header's own length keys, kept where the props give the exact length instead.
constexpr QLatin1StringView ProbedLengthField{"probed_length"};

// Indexes of this version keep the header's length beside the exact one.
constexpr int IndexVersion = 2;

// The line breaks keep neighbouring fields apart: without them a path ending in 1 with size 23
// would look like one without the 1 and size 123.
QString identity(const QFileInfo &source)
{
    return source.absoluteFilePath() + u'\n' + QString::number(source.size()) + u'\n'
           + QString::number(source.lastModified().toMSecsSinceEpoch());
}

QString indexFileOf(const QString &folder, const QFileInfo &source)
{
    if (folder.isEmpty() || !source.isFile())
        return {};
    // A digest gives a name of fixed length with only hex digits, whatever characters or length
    // the path has.
    const QByteArray name = QCryptographicHash::hash(identity(source).toUtf8(), QCryptographicHash::Sha1).toHex();
    return QDir(folder).filePath(QString::fromLatin1(name) + QStringLiteral(".json"));
}

QJsonArray arrayOf(const QList<QVariantMap> &maps)
{
    QJsonArray array;
    for (const QVariantMap &map : maps)
        array.append(QJsonObject::fromVariantMap(map));
    return array;
}

QList<QVariantMap> mapsOf(const QJsonArray &array)
{
    QList<QVariantMap> maps;
    for (const QJsonValue value : array)
        maps.append(value.toObject().toVariantMap());
    return maps;
}

// The source's index as stored, when the folder holds one of the source as it is now.
std::optional<QJsonObject> currentIndex(const QString &folder, const QString &sourcePath)
{
    const QString path = indexFile(folder, sourcePath);
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // A damaged file parses to an empty object, whose missing source path then fails the
    // comparison below.
    QJsonObject index = QJsonDocument::fromJson(file.readAll()).object();
    const QFileInfo source(sourcePath);
    // The name is a digest: the index must also say that it is this source's, as it is now.
    if (index.value(SourceField).toString() != source.absoluteFilePath()
        || index.value(SizeField).toInteger() != source.size()
        || index.value(ModifiedField).toInteger() != source.lastModified().toMSecsSinceEpoch())
        return std::nullopt;
    return index;
}

Record recordOf(const QJsonObject &index)
{
    return {index.value(PropsField).toObject().toVariantMap(), mapsOf(index.value(StreamsField).toArray()),
            mapsOf(index.value(ChaptersField).toArray())};
}

} // namespace

qint64 lengthMs(const Record &record)
{
    // Hours are split off because QTime stops at 23. For "30:01:02.500" the rest gives 62,500 ms
    // and the hours 108,000,000, together 108,062,500. A missing or malformed text gives 0.
    const QString text = record.props.value(Key::Duration).toString();
    const QTime time = QTime::fromString(text.section(u':', 1), QStringLiteral("mm:ss.zzz"));
    const qint64 hours = text.section(u':', 0, 0).toLongLong();
    return time.isValid() ? hours * 3'600'000 + time.msecsSinceStartOfDay() : 0;
}

QString indexFile(const QString &folder, const QString &sourcePath)
{
    return sourcePath.isEmpty() ? QString() : indexFileOf(folder, QFileInfo(sourcePath));
}

std::optional<Record> read(const QString &folder, const QString &sourcePath)
{
    const std::optional<QJsonObject> index = currentIndex(folder, sourcePath);
    if (!index)
        return std::nullopt;
    return recordOf(*index);
}

std::optional<Record> readProbed(const QString &folder, const QString &sourcePath)
{
    const std::optional<QJsonObject> index = currentIndex(folder, sourcePath);
    // An index without a version reads as 0 and is refused as well.
    if (!index || index->value(VersionField).toInt() < IndexVersion)
        return std::nullopt;
    Record record = recordOf(*index);
    // The key's presence decides, not its content: an empty object says that the header gave no
    // length. Both props are removed first, since inserting an empty map would leave the exact
    // length standing.
    if (index->contains(ProbedLengthField)) {
        record.props.remove(Key::Duration);
        record.props.remove(Key::DurationEstimated);
        record.props.insert(index->value(ProbedLengthField).toObject().toVariantMap());
    }
    return record;
}

bool write(const QString &folder, const QFileInfo &source, const Record &probed, std::optional<qint64> exactMs,
           QString *error)
{
    // The name and the fields below come from the caller's source object, not from a fresh look at
    // the path, so they agree with each other.
    const QString path = indexFileOf(folder, source);
    if (path.isEmpty()) {
        if (error)
            *error = folder.isEmpty() ? QStringLiteral("no index folder") : QStringLiteral("no such file");
        return false;
    }
    QJsonObject index;
    index.insert(SourceField, source.absoluteFilePath());
    index.insert(SizeField, source.size());
    index.insert(ModifiedField, source.lastModified().toMSecsSinceEpoch());
    index.insert(VersionField, IndexVersion);
    QVariantMap props = probed.props;
    if (exactMs) {
        QJsonObject header;
        // Taking the keys out moves them to the header's object. The estimated mark thus goes too
        // and does not stick to the exact length put in its place.
        for (const QString &key : {QString(Key::Duration), QString(Key::DurationEstimated)}) {
            if (props.contains(key))
                header.insert(key, QJsonValue::fromVariant(props.take(key)));
        }
        index.insert(ProbedLengthField, header);
        props.insert(Key::Duration, timeText(*exactMs));
    }
    index.insert(PropsField, QJsonObject::fromVariantMap(props));
    index.insert(StreamsField, arrayOf(probed.streams));
    index.insert(ChaptersField, arrayOf(probed.chapters));

    QSaveFile file(path);
    // The folder must exist before the open, because the temporary file is created beside its
    // target.
    if (!QDir().mkpath(folder) || !file.open(QIODevice::WriteOnly)
        || file.write(QJsonDocument(index).toJson(QJsonDocument::Compact)) < 0 || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace Media::SourceIndex
