/*
 * Recognises subtitle files by their content and writes UTF-8 copies of those in another encoding.
 * Checking and copying each read the file anew and share one decoding rule: a byte order mark
 * decides, then valid UTF-8, then Latin-1. A reader keeps no file open between calls, just a flag
 * and the path of its last copy.
 */
#include "loader/subtitle.h"

#include "framework/oxfolders.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>

namespace {

// Larger files are no subtitles.
constexpr qint64 MaximumSize = 32 * 1024 * 1024;

bool isUtf8(const QByteArray &data)
{
    // Stateless makes a sequence cut off at the end of the data an error, instead of being kept
    // for a next call.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    [[maybe_unused]] const QString text = decoder(data); // the conversion runs when it is assigned
    return !decoder.hasError();
}

QString decoded(const QByteArray &data)
{
    if (auto encoding = QStringConverter::encodingForData(data))
        return QStringDecoder(*encoding)(data);
    // Latin-1 gives a character for every byte, so this last choice cannot fail: a lone byte E9 is
    // not valid UTF-8 and becomes é.
    return isUtf8(data) ? QString::fromUtf8(data) : QString::fromLatin1(data);
}

// A header alone is not enough: SSA needs a Dialogue line after its events section, and WebVTT an
// arrow after its mark. SubRip has no header, so a number line followed by a time line counts
// anywhere in the text.
bool looksLikeSubtitles(const QString &text)
{
    static const QRegularExpression subRip(
        QStringLiteral("(^|\\n)\\s*\\d+\\s*\\r?\\n\\s*\\d+:\\d\\d:\\d\\d[,.]\\d+\\s*-->"));
    static const QRegularExpression ssa(QStringLiteral("^\\s*\\[Script Info\\][\\s\\S]*\\[Events\\][\\s\\S]*Dialogue:"),
                                        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression webVtt(QStringLiteral("^\\x{feff}?WEBVTT[\\s\\S]*-->"));
    return subRip.match(text).hasMatch() || ssa.match(text).hasMatch() || webVtt.match(text).hasMatch();
}

QByteArray readSmallFile(const QString &path)
{
    QFile file(path);
    const QFileInfo info(path);
    // Every refusal gives empty data, the same as an empty file. Both callers rely on this: empty
    // text matches no format and needs no copy.
    if (!info.isFile() || info.size() > MaximumSize || !file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

class TextSubtitleReader final : public ISubTitle
{
public:
    bool open(const char *path) override
    {
        m_open = looksLikeSubtitles(decoded(readSmallFile(QString::fromUtf8(path))));
        return m_open;
    }

    bool close() override
    {
        const bool wasOpen = m_open;
        m_open = false;
        return wasOpen;
    }

    const char *tempFilePath(const char *path) override
    {
        const QString source = QString::fromUtf8(path);
        const QByteArray data = readSmallFile(source);
        const auto marked = QStringConverter::encodingForData(data);
        // A mark outranks the byte test, so marked UTF-16 gets a copy, while UTF-8 with a mark is
        // used as it is.
        if (data.isEmpty() || (marked ? *marked == QStringConverter::Utf8 : isUtf8(data)))
            return nullptr;
        const QFileInfo info(source);
        // Size and time are part of the name, so an edited source gets a new copy instead of the
        // stale one.
        const QByteArray identity = QFile::encodeName(info.absoluteFilePath()) + '|' + QByteArray::number(info.size())
                                    + '|' + QByteArray::number(info.lastModified().toMSecsSinceEpoch());
        const QString folder = Ox::tempPath() + QStringLiteral("/subtitles");
        const QString copy = folder + u'/'
                             + QString::fromLatin1(QCryptographicHash::hash(identity, QCryptographicHash::Sha1).toHex())
                             + u'.' + info.suffix();
        QDir().mkpath(folder);
        // The data replaces the copy only at commit, so another reader of the same path never sees
        // a half-written file.
        QSaveFile file(copy);
        if (!file.open(QIODevice::WriteOnly) || file.write(decoded(data).toUtf8()) < 0 || !file.commit())
            return nullptr;
        // The member keeps the returned pointer valid until the next copy is made or the reader is
        // destroyed.
        m_copy = QFile::encodeName(copy);
        return m_copy.constData();
    }

private:
    bool m_open = false;
    QByteArray m_copy;
};

} // namespace

ISubTitle *createSubtitle()
{
    return new TextSubtitleReader;
}

void destroySubtitle(ISubTitle **reader)
{
    if (!reader)
        return;
    delete *reader;
    *reader = nullptr;
}
