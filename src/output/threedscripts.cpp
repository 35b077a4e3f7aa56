// The 3D script of a task is written by the 3D editor; later edits of the task reach it as text edits of a few fixed
// lines. The rest of the script passes through untouched and is never parsed.

#include "items/oxmtaskitem.h"

#include "framework/oxfolders.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/writelog.h"
#include "scripts/scriptgenerator.h"

#include <QFile>
#include <QSaveFile>

#include <optional>

namespace {

// The texts before the values that the frame-rate and audio-track changes replace.
constexpr QByteArrayView FrameRateFragment{"video2d=ConvertFPS(video2d,"};
constexpr QByteArrayView AudioTrackFragment{",atrack="};
// Where the letterbox lines of a zoom pad go.
constexpr QLatin1StringView LetterboxMarker{"Vpad=111"};

// Which lines a destination model rewrites beside the two size lines, and how its frame carries both views.
enum class ResizeLine { None, Lanczos, Swscale };
struct ModelLayout
{
    int widthFactor;
    int heightFactor;
    ResizeLine resize;
};

std::optional<ModelLayout> modelLayout(int model)
{
    switch (model) {
    case 1:
    case 2:
        return ModelLayout{1, 1, ResizeLine::None};
    case 3:
        return ModelLayout{2, 1, ResizeLine::Lanczos};
    case 4:
        return ModelLayout{2, 1, ResizeLine::None};
    case 5:
    case 10:
        return ModelLayout{1, 1, ResizeLine::Swscale};
    case 8:
        return ModelLayout{1, 2, ResizeLine::Lanczos};
    case 9:
        return ModelLayout{1, 2, ResizeLine::None};
    default:
        return std::nullopt;
    }
}

// The lines of a script with their line ends, each cut at a NUL byte; nothing when it cannot be opened.
std::optional<QStringList> readScriptLines(const QString &path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    QStringList lines;
    while (!file.atEnd()) {
        QByteArray line = file.readLine();
        if (const qsizetype nul = line.indexOf('\0'); nul >= 0)
            line.truncate(nul);
        lines.append(QString::fromUtf8(line));
    }
    return lines;
}

// Writes the whole text or nothing, so that a property is pointed only at a complete script. The text is read in
// full before, so the target may be the file it came from.
bool writeScript(const QString &path, const QByteArray &text)
{
    if (path.isEmpty())
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    file.write(text);
    return file.commit();
}

// The span of the value after the first fragment, up to the closing character; none when the fragment is absent,
// the value is empty or the line ends before the closing character.
struct ValueSpan
{
    qsizetype begin;
    qsizetype length;
};

std::optional<ValueSpan> findValue(const QByteArray &script, QByteArrayView fragment, char closing)
{
    const qsizetype at = script.indexOf(fragment);
    if (at < 0)
        return std::nullopt;
    const qsizetype begin = at + fragment.size();
    qsizetype end = begin;
    while (end < script.size() && script.at(end) != closing && script.at(end) != '\n')
        ++end;
    if (end == script.size() || script.at(end) != closing || end == begin)
        return std::nullopt;
    return ValueSpan{begin, end - begin};
}

enum class ValueKind { FrameRate, AudioTrack };

// The 3D script of the item, read whole, with its value after the fragment replaced by the new value's text;
// nothing when nothing is to be written. The audio track's checks are stricter: it logs an unreadable script and a
// value below -2 as well.
std::optional<QByteArray> changedScript(const OxmTaskItemData &data, ValueKind kind, double newValue,
                                        const QByteArray &newText)
{
    const QString path = data.propValue(Prop::Effect3DScript).toString();
    if (path.isEmpty())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        if (kind == ValueKind::AudioTrack)
            OXM_LOG_POINT();
        return std::nullopt;
    }
    QByteArray script = file.readAll();
    file.close();

    const bool frameRate = kind == ValueKind::FrameRate;
    const auto span = findValue(script, frameRate ? FrameRateFragment : AudioTrackFragment, frameRate ? ')' : ',');
    if (!span) {
        OXM_LOG_POINT();
        return std::nullopt;
    }
    const QByteArray oldText = script.mid(span->begin, span->length);
    if (frameRate) {
        if (oldText.toDouble() == newValue)
            return std::nullopt;
    } else {
        const int oldTrack = oldText.toInt();
        if (oldTrack < -2) {
            OXM_LOG_POINT();
            return std::nullopt;
        }
        if (oldTrack == newValue)
            return std::nullopt;
    }
    return script.replace(span->begin, span->length, newText);
}

// A fresh script in the temporary folder holding the text; its path, or nothing when it could not be written.
std::optional<QString> writeScriptCopy(const QByteArray &text)
{
    const QString path = makeUniqueFileName(Ox::tempPath(), QStringLiteral(".avs"));
    if (!writeScript(path, text))
        return std::nullopt;
    return path;
}

} // namespace

void OxmTaskItem::get3DOutputFrameSize(const QSize &outputSize, QSize &frameSize, int model)
{
    if (const auto layout = modelLayout(model))
        frameSize = QSize(outputSize.width() * layout->widthFactor, outputSize.height() * layout->heightFactor);
}

bool OxmTaskItem::getAVSString(QString &line, const QString &key)
{
    if (!line.contains(key, Qt::CaseInsensitive))
        return false;
    // A match in another case only has no exact-case occurrence to cut at; the line then stays whole.
    if (const qsizetype exact = line.lastIndexOf(key); exact >= 0)
        line.truncate(exact);
    return true;
}

QString OxmTaskItem::process3DScriptByOutputSize(const QString &line, int model, QSize outputSize, QSize frameSize)
{
    const auto layout = modelLayout(model);
    if (!layout)
        return line;
    // Each test looks at the line as given; a later match replaces an earlier one.
    const auto matches = [&line](const QString &key) {
        QString copy = line;
        return getAVSString(copy, key);
    };
    QString result = line;
    if (matches(script_OutputWidth))
        result = script_OutputWidth + QString::number(outputSize.width()) + script_return;
    if (matches(script_OutputHeight))
        result = script_OutputHeight + QString::number(outputSize.height()) + script_return;
    const QString width = QString::number(frameSize.width());
    const QString height = QString::number(frameSize.height());
    if (layout->resize == ResizeLine::Lanczos && matches(script_3D_lanczosresize))
        result = script_3D_lanczosresize + u'(' + width + u',' + height + u')' + script_return;
    if (layout->resize == ResizeLine::Swscale && matches(script_2D_3D_half_swscale))
        result = script_2D_3D_half_swscale + QLatin1StringView("(width=") + width + QLatin1StringView(",height=")
                 + height + u')' + script_return;
    return result;
}

bool OxmTaskItem::change3DEffectAvsUrlForFramerate(double framesPerSecond)
{
    const auto script =
        changedScript(*m_data, ValueKind::FrameRate, framesPerSecond, QByteArray::number(framesPerSecond, 'g', 6));
    if (!script)
        return false;
    if (const auto copy = writeScriptCopy(*script)) {
        m_data->setPropValue(Prop::Effect3DScript, *copy);
        m_data->setPropValue(Prop::Effect3DScriptCopy, *copy);
        m_data->setPropValue(Prop::Effect3DProducedScript, *copy);
    }
    return false;
}

bool OxmTaskItem::change3DEffectAvsUrlForAudio(int audioTrack)
{
    const auto script = changedScript(*m_data, ValueKind::AudioTrack, audioTrack, QByteArray::number(audioTrack));
    if (!script)
        return false;
    if (const auto copy = writeScriptCopy(*script))
        m_data->setPropValue(Prop::Effect3DScript, *copy);
    return false;
}

void OxmTaskItem::makeShellScript(OxmTaskItem *item, const QString &letterboxLines)
{
    OxmTaskItemData *data = item->itemData();
    const auto lines = readScriptLines(data->propValue(Prop::Effect3DProducedScript).toString());
    if (!lines)
        return;
    QString text = lines->join(QString());
    if (!text.contains(LetterboxMarker))
        return;
    text.replace(LetterboxMarker, letterboxLines);
    const QString copy = data->propValue(Prop::Effect3DScriptCopy).toString();
    if (writeScript(copy, text.toUtf8()))
        data->setPropValue(Prop::Effect3DScript, copy);
}

void OxmTaskItem::makeShellScriptByOutputSize(OxmTaskItem *item)
{
    OxmTaskItemData *data = item->itemData();
    const QSize size = item->videoOutputSize3D(nullptr);
    const int model = data->propValue(Prop::Effect3DDestinationModel).toInt();
    QSize frameSize;
    get3DOutputFrameSize(size, frameSize, model);
    data->setPropValue(Prop::Effect3DWidth, size.width());
    data->setPropValue(Prop::Effect3DHeight, size.height());

    const auto lines = readScriptLines(data->propValue(Prop::Effect3DProducedScript).toString());
    if (!lines)
        return;
    QString text;
    for (const QString &line : *lines)
        text += process3DScriptByOutputSize(line, model, size, frameSize);
    if (!text.contains(LetterboxMarker) && !data->propValue(Prop::Effect3DFlag).toBool())
        return;
    const QString copy = data->propValue(Prop::Effect3DScriptCopy).toString();
    if (writeScript(copy, text.toUtf8()))
        data->setPropValue(Prop::Effect3DScript, copy);
}
