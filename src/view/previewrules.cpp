#include "view/previewrules.h"

#include "commandline/dvdrules.h"

#include <QColor>
#include <QDir>

#include <array>

namespace PreviewRules {

namespace {

const QString DvdOptionsHead = QStringLiteral("dvd info,enable,1");
const QString PgcMark = QStringLiteral("?pgc=");
const QString ScriptSuffix = QStringLiteral(".avs");

struct FontStyleName
{
    QLatin1StringView name;
    int style;
};

constexpr FontStyleName FontStyles[] = {
    {QLatin1StringView("Regular"), PreviewCellSubtitleInfo::Regular},
    {QLatin1StringView("Italic"), PreviewCellSubtitleInfo::Italic},
    {QLatin1StringView("Bold"), PreviewCellSubtitleInfo::Bold},
    {QLatin1StringView("Bold Italic"), PreviewCellSubtitleInfo::BoldItalic},
};

// The EXIF orientation of each rotate_flip mode, by mode.
constexpr std::array<int, 8> ExifOrientations{1, 6, 3, 8, 2, 5, 4, 7};

} // namespace

QString scriptFileName(const QString &folder, qint64 n)
{
    return folder + QDir::separator() + QString::number(quint64(n), 16) + ScriptSuffix;
}

int volumeFactor(const QVariant &vol)
{
    bool isNumber = false;
    const int factor = vol.toString().trimmed().toInt(&isNumber);
    return isNumber ? factor : UnityVolume;
}

QString dvdOptionsText(const QStringList &readerOptions, bool emptyFieldFirst)
{
    QStringList fields{DvdOptionsHead};
    if (emptyFieldFirst)
        fields << QString();
    for (qsizetype i = 0; i < readerOptions.size(); ++i) {
        const QString &option = readerOptions.at(i);
        const bool isName = i % 2 == 0;
        fields << (isName ? option.mid(1) : option);
    }
    return fields.join(QLatin1Char(','));
}

bool isDvdScheme(const QString &scheme)
{
    return scheme.contains(QLatin1StringView("dvd"));
}

std::optional<qsizetype> pgcPosition(const QString &location)
{
    const qsizetype position = location.indexOf(PgcMark);
    if (position < 1)
        return std::nullopt;
    return position;
}

PreviewCellInfo scriptCell(const QString &path, qint64 duration, bool modeFlag, int audioEditOff)
{
    PreviewCellInfo cell;
    cell.fileName = path;
    cell.startTime = 0;
    cell.endTime = -1;
    cell.duration = duration;
    cell.modeFlag = modeFlag;
    cell.audioEditOff = audioEditOff;
    return cell;
}

int packedColour(const QVariant &colour)
{
    return DvdRules::colourNumber(colour.value<QColor>());
}

std::optional<int> fontStyle(const QString &text)
{
    for (const FontStyleName &entry : FontStyles) {
        if (text == entry.name)
            return entry.style;
    }
    return std::nullopt;
}

int scaledToHeight(int height, double factor)
{
    return int(height * factor);
}

std::optional<double> threeDAspect(int width, int height, int outputType)
{
    if (height == 0)
        return std::nullopt;
    // The two output layouts whose frame shows twice, or half, as wide as it is stored.
    constexpr int DoubleWidthOutput = 3;
    constexpr int HalfWidthOutput = 8;
    const double factor = outputType == DoubleWidthOutput ? 2.0 : outputType == HalfWidthOutput ? 0.5 : 1.0;
    return width * factor / height;
}

int exifOrientation(int rotateFlipMode)
{
    if (rotateFlipMode < 0 || rotateFlipMode >= int(ExifOrientations.size()))
        return ExifOrientations.front();
    return ExifOrientations[std::size_t(rotateFlipMode)];
}

int clipAudioTrack(int chosenPosition)
{
    constexpr int Silent = -2;
    return chosenPosition > 0 ? chosenPosition - 1 : Silent;
}

} // namespace PreviewRules
