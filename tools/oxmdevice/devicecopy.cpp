#include "oxmdevice/devicecopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace Device {
namespace {

constexpr int MaximumNumber = 9999;
constexpr qint64 ChunkSize = 1 << 20;
constexpr QLatin1StringView ThumbnailSuffix{"THM"};

// The thumbnail beside a source, whatever the case of its suffix. Its base name is compared as text, since a name
// such as "clip[1]" would be a pattern.
QString thumbnailOf(const QFileInfo &source)
{
    const QStringList found =
        source.dir().entryList({QStringLiteral("*.") + ThumbnailSuffix}, QDir::Files | QDir::Readable);
    for (const QString &name : found) {
        if (QFileInfo(name).completeBaseName() == source.completeBaseName())
            return source.dir().filePath(name);
    }
    return {};
}

// Writes the source's bytes to a new file of a name no one uses, flushed to the device; removed on failure.
QString writeTemporaryCopy(const QString &source, const QString &folder, QString *error)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Cannot read %1: %2").arg(source, in.errorString());
        return {};
    }
    for (int attempt = 0; attempt < MaximumNumber; ++attempt) {
        QFile out(QDir(folder).filePath(QStringLiteral(".import-%1-%2.part").arg(::getpid()).arg(attempt)));
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            continue;
        bool written = true;
        while (written && !in.atEnd()) {
            const QByteArray chunk = in.read(ChunkSize);
            written = !chunk.isEmpty() && out.write(chunk) == chunk.size();
        }
        written = written && in.error() == QFile::NoError && out.flush() && ::fsync(out.handle()) == 0;
        if (written)
            return out.fileName();
        *error = QStringLiteral("Cannot copy %1 to %2: %3").arg(source, folder, out.errorString());
        out.remove();
        return {};
    }
    *error = QStringLiteral("Cannot write into %1").arg(folder);
    return {};
}

QString numberedName(const QString &base, int number, const QString &suffix)
{
    const QString name = number == 0 ? base : QStringLiteral("%1 (%2)").arg(base).arg(number);
    return suffix.isEmpty() ? name : name + u'.' + suffix;
}

} // namespace

QString importFile(const QString &source, const QString &folder, QString *error)
{
    const QFileInfo info(source);
    if (!info.isFile()) {
        *error = QStringLiteral("%1 is no file").arg(source);
        return {};
    }
    const QString thumbnail = thumbnailOf(info);
    const QString copy = writeTemporaryCopy(source, folder, error);
    if (copy.isEmpty())
        return {};
    const QString thumbnailCopy = thumbnail.isEmpty() ? QString() : writeTemporaryCopy(thumbnail, folder, error);
    if (!thumbnail.isEmpty() && thumbnailCopy.isEmpty()) {
        QFile::remove(copy);
        return {};
    }

    // A rename never replaces a file that exists, so a name taken meanwhile only moves us to the next number.
    const QDir into(folder);
    for (int number = 0; number <= MaximumNumber; ++number) {
        const QString target = into.filePath(numberedName(info.completeBaseName(), number, info.suffix()));
        const QString thumbnailTarget =
            thumbnail.isEmpty() ? QString()
                                : into.filePath(numberedName(info.completeBaseName(), number, ThumbnailSuffix));
        if (QFileInfo::exists(target) || (!thumbnailTarget.isEmpty() && QFileInfo::exists(thumbnailTarget)))
            continue;
        if (!QFile::rename(copy, target))
            continue;
        if (!thumbnailCopy.isEmpty() && !QFile::rename(thumbnailCopy, thumbnailTarget)) {
            QFile::remove(thumbnailCopy);
            *error = QStringLiteral("Cannot name the thumbnail %1").arg(thumbnailTarget);
            return {};
        }
        return target;
    }
    QFile::remove(copy);
    QFile::remove(thumbnailCopy);
    *error = QStringLiteral("Every name for %1 is taken in %2").arg(info.fileName(), folder);
    return {};
}

} // namespace Device
