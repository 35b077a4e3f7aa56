// Output names of split parts and numbered pictures, the folder options and the icons of pictures.

#include "itemdata/oxmtaskitemassist.h"

#include "framework/oxpref.h"
#include "items/writelog.h"

#include <QCache>
#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>

QString OxmTaskItemAssist::m_iTunesHashValueUrl;
int OxmTaskItemAssist::m_iTunesHashValueUrlPort = 80;
bool OxmTaskItemAssist::m_createAlbumFolder = true;
bool OxmTaskItemAssist::m_createChapterFolder = true;
bool OxmTaskItemAssist::m_createAlbumFolderForCD = false;

namespace {

const QString ChapterFolderKey = QStringLiteral("create_chapter_folder");
const QString AlbumFolderKey = QStringLiteral("create_album_folder");
const QLatin1StringView PictureMarker{"_%0"};

// The task list repaints often; a decoded icon stays until its file changes. Cleared with the application, since
// pixmaps must not outlive it.
QCache<QString, QIcon> &iconCache()
{
    static QCache<QString, QIcon> cache(400);
    static const bool cleared = [] {
        qAddPostRoutine([] { iconCache().clear(); });
        return true;
    }();
    Q_UNUSED(cleared);
    return cache;
}

// Where a picture of pw x ph lands in a field of w x h, centred with its aspect kept.
QRect fittedRect(const QSize &picture, const QSize &field)
{
    const int pw = picture.width(), ph = picture.height(), w = field.width(), h = field.height();
    if (double(w) / h > double(pw) / ph) {
        const int width = int(qint64(h) * pw / ph);
        return {(w - width) / 2, 0, width, h};
    }
    const int height = int(qint64(w) * ph / pw);
    return {0, (h - height) / 2, w, height};
}

QImage decodeFitted(const QString &path, const QSize &field)
{
    QImageReader reader(path);
    reader.setAutoTransform(false);
    reader.setDecideFormatFromContent(true);
    const QSize original = reader.size();
    QImage picture;
    QRect target;
    if (original.isValid() && original.width() >= 1 && original.height() >= 1) {
        target = fittedRect(original, field);
        if (target.isEmpty())
            return {};
        reader.setScaledSize(target.size());
        picture = reader.read();
    } else {
        // A format that cannot tell its size beforehand is decoded whole, then scaled.
        picture = reader.read();
        if (picture.isNull() || picture.width() < 1 || picture.height() < 1)
            return {};
        target = fittedRect(picture.size(), field);
    }
    if (picture.isNull() || target.isEmpty())
        return {};
    if (picture.size() != target.size())
        picture = picture.scaled(target.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage icon(field, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::black);
    QPainter(&icon).drawImage(target.topLeft(), picture);
    return icon;
}

} // namespace

QString OxmTaskItemAssist::iTunesHashValueUrl()
{
    return m_iTunesHashValueUrl;
}

int OxmTaskItemAssist::iTunesHashValueUrlPort()
{
    return m_iTunesHashValueUrlPort;
}

void OxmTaskItemAssist::setItunesHashValueUrl(const QString &address, int port)
{
    m_iTunesHashValueUrl = address;
    m_iTunesHashValueUrlPort = port;
}

void OxmTaskItemAssist::setCreateAlbumFolder(bool on)
{
    m_createAlbumFolder = on;
}

void OxmTaskItemAssist::setCreateChapterFolder(bool on)
{
    m_createChapterFolder = on;
}

void OxmTaskItemAssist::setCreateAlbumFolderForCD(bool on)
{
    m_createAlbumFolderForCD = on;
}

bool OxmTaskItemAssist::needCreateAlbumFolderForCD()
{
    return m_createAlbumFolderForCD;
}

bool OxmTaskItemAssist::needCreateChapterFolder()
{
    return OxPref::value(ChapterFolderKey, true).toBool();
}

bool OxmTaskItemAssist::needCreateAlbumFolder()
{
    return OxPref::value(AlbumFolderKey, true).toBool();
}

QStringList OxmTaskItemAssist::supportMutiThreadCodecList()
{
    return {QStringLiteral("mpeg1video"), QStringLiteral("mpeg2video"), QStringLiteral("dvvideo"),
            QStringLiteral("h264"),       QStringLiteral("atih264"),    QStringLiteral("cuh264"),
            QStringLiteral("mpeg4")};
}

QString OxmTaskItemAssist::getFileNameForSplit(const QString &name, int part)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0) {
        OXM_LOG_POINT();
        return name;
    }
    return name.left(dot) + QLatin1Char('-') + QStringLiteral("%1").arg(part, 2, 10, QLatin1Char('0')) + name.mid(dot);
}

QString OxmTaskItemAssist::getFileNameForImageProfile(const QString &name, int picture)
{
    const qsizetype marker = name.indexOf(PictureMarker);
    const qsizetype digitAt = marker + PictureMarker.size();
    if (marker < 0 || digitAt >= name.size() || !name.at(digitAt).isDigit() || name.at(digitAt).unicode() > '9')
        return name;
    const int digits = name.at(digitAt).unicode() - '0';
    const QString pattern = PictureMarker + name.at(digitAt) + QLatin1Char('d');
    const QString number = QStringLiteral("%1").arg(picture, digits, 10, QLatin1Char('0'));
    return QString(name).replace(pattern, QLatin1Char('_') + number);
}

QIcon OxmTaskItemAssist::getResizedIcon(const QSize &size, const QString &path)
{
    if (size.width() < 1 || size.height() < 1)
        return QIcon(QPixmap(size.expandedTo(QSize(0, 0))));
    const QFileInfo file(path);
    const QString key = path + QLatin1Char('\n') + QString::number(size.width()) + QLatin1Char('x')
                        + QString::number(size.height()) + QLatin1Char('@')
                        + QString::number(file.lastModified().toMSecsSinceEpoch());
    if (const QIcon *cached = iconCache().object(key))
        return *cached;

    QImage icon = path.isEmpty() ? QImage() : decodeFitted(path, size);
    if (icon.isNull()) {
        icon = QImage(size, QImage::Format_ARGB32_Premultiplied);
        icon.fill(Qt::black);
    }
    auto *made = new QIcon(QPixmap::fromImage(icon));
    const QIcon answer = *made;
    iconCache().insert(key, made);
    return answer;
}
