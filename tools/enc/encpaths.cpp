/*
 * Turns source locations and output names into names that FFmpeg reads literally. A source is
 * resolved to an absolute path by sourcePath and then put under the file protocol by ffmpegPath;
 * the name of a picture sequence passes through pictureFileName first.
 */
#include "enc/encpaths.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace Enc {

namespace {

// The lookahead lets only the last suffix follow and keeps it out of the match: a_%03d.png has a
// counter, a_%03d.b.png has none.
const QRegularExpression &pictureCounter()
{
    static const QRegularExpression counter(QStringLiteral("_%0\\d+d(?=\\.[^/.]*$|$)"));
    return counter;
}

// Texts by which the loader names disc titles and tracks.
bool namesDiscTitle(const QString &location)
{
    return location.startsWith(QLatin1String("DVDISO://"), Qt::CaseInsensitive) || location.contains(u'|')
           || location.contains(QLatin1String("?pgc=")) || location.contains(QLatin1String("?cdda"))
           || location.endsWith(QLatin1String(".mpls"), Qt::CaseInsensitive)
           || location.endsWith(QLatin1String(".IFO"), Qt::CaseInsensitive) || QFileInfo(location).isDir();
}

} // namespace

QString ffmpegProgram()
{
    return QStringLiteral("ffmpeg");
}

QString ffmpegPath(const QString &path)
{
    return QStringLiteral("file:") + QFileInfo(path).absoluteFilePath();
}

QString sourcePath(const QString &location, QString *error)
{
    QString path = location;
    if (path.startsWith(QLatin1String("DS:\\\\")))
        path = path.mid(5);
    const QFileInfo file(path);
    // Tested before the name is judged, so an existing film|1.mkv is not taken for a disc title.
    if (file.isFile())
        return file.absoluteFilePath();
    if (error) {
        *error = namesDiscTitle(path) ? QStringLiteral("%1 is a disc title or track, which this engine cannot read")
                                      : QStringLiteral("the source %1 does not exist");
        *error = error->arg(location);
    }
    return {};
}

QString pictureFileName(const QString &path, bool keepCounter)
{
    // Without a slash lastIndexOf gives -1, so the name starts at 0.
    const qsizetype slash = path.lastIndexOf(u'/') + 1;
    const QString name = path.mid(slash);
    const auto literal = [](QString text) { return text.replace(u'%', QLatin1String("%%")); };
    const auto counter = keepCounter ? pictureCounter().match(name) : QRegularExpressionMatch();
    if (!counter.hasMatch())
        return literal(path);
    // Everything but the counter has its percent signs doubled: /a%b/p_%03d.png becomes
    // /a%%b/p_%03d.png.
    return literal(path.left(slash + counter.capturedStart())) + counter.captured()
           + literal(name.mid(counter.capturedEnd()));
}

bool hasPictureCounter(const QString &path)
{
    return pictureCounter().match(path.mid(path.lastIndexOf(u'/') + 1)).hasMatch();
}

} // namespace Enc
