// The rules of the panel's rows: matching rows by key, grouping digits, and the HTML tool tip of an audio track.

#include "handler/inputrows.h"

#include "effects/effectkeys.h"
#include "effects/oxeffectitemdata.h"
#include "effects/oxeffectmodel.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/writelog.h"

#include <QCoreApplication>
#include <QObject>

#include <array>

namespace {

// The lines of an audio tool tip, in the order shown.
struct TipLine
{
    QLatin1StringView key;
    const char *label;
};

const std::array<TipLine, 6> &tipLines()
{
    // Built once, on the first call, so the labels are kept untranslated; translating them here
    // would tie the tips to the language of that moment.
    static const std::array<TipLine, 6> lines{{
        {EffectKey::CodecName, QT_TRANSLATE_NOOP("QObject", "Audio Codec:")},
        {EffectKey::Channels, QT_TRANSLATE_NOOP("QObject", "Channels:")},
        {EffectKey::SampleRate, QT_TRANSLATE_NOOP("QObject", "Sample Rate:")},
        {EffectKey::BitRate, QT_TRANSLATE_NOOP("QObject", "Bit Rate:")},
        {EffectKey::Duration, QT_TRANSLATE_NOOP("QObject", "Duration:")},
        {EffectKey::PlayLoop, QT_TRANSLATE_NOOP("QObject", "Loop:")},
    }};
    return lines;
}

QString translatedLabel(const TipLine &line)
{
    // The context has to be the one named in QT_TRANSLATE_NOOP, or the lookup finds nothing and
    // the source text comes back.
    return QCoreApplication::translate("QObject", line.label);
}

const QString Missing = QStringLiteral("-");

// A track's value as the line shows it, before escaping. The panel's rows read "N/A" as missing and fall back on the
// task's own duration and sample rate; the DVD information keeps "N/A" and shows what is missing as "-".
QString lineValue(const OxEffectItemData *track, QLatin1StringView key, const OxmTaskItemData &task,
                  AudioTipStyle style)
{
    const bool panelRows = style == AudioTipStyle::PanelRows;
    QString value = track ? track->data(key).toString() : Missing;
    if (value.isEmpty() || (panelRows && value == QLatin1StringView("N/A")))
        value = Missing;

    // There is no fallback on the task here: "-" and an "N/A" kept for the DVD information are no
    // numbers, so bitrate gives "-" for both.
    if (key == EffectKey::BitRate)
        return AudioTipValue::bitrate(value);
    if (key == EffectKey::Duration) {
        // "-" has no dot and comes back unchanged, so the test for missing still works after the
        // cut. The task's own duration is returned uncut.
        value = AudioTipValue::duration(value);
        return value == Missing && panelRows ? task.propValue(Key::Duration).toString() : value;
    }
    if (key == EffectKey::SampleRate) {
        if (value != Missing)
            return QStringLiteral("%1 %2").arg(SplitText(value, 3, u','), QObject::tr("Hz"));
        return panelRows ? task.propValue(Key::SampleRate).toString() : value;
    }
    if (key == EffectKey::Channels && value != Missing)
        return QStringLiteral("%1 %2").arg(value, QObject::tr("Channels"));
    return value;
}

} // namespace

QList<const OxEffectItemData *> effectEntries(const OxmTaskItemData &task, QLatin1StringView category)
{
    QList<const OxEffectItemData *> entries;
    const OxEffectModel *effects = task.effectData();
    const OxEffectItemData *head = effects ? effects->getDataItem(category, -1) : nullptr;
    for (int index = 0; head && index < head->childCount(); ++index) {
        if (const OxEffectItemData *entry = head->child(index))
            entries.append(entry);
    }
    return entries;
}

int findItem(const QString &key, const QString &value, const InputRowList &rows)
{
    for (int index = 0; index < rows.size(); ++index) {
        // Looking the key up, rather than reading a default, keeps a row without the key from
        // matching an empty value.
        const auto found = rows.at(index).constFind(key);
        if (found != rows.at(index).cend() && *found == value)
            return index;
    }
    return -1;
}

QString SplitText(const QString &text, int width, QChar separator)
{
    if (text.size() <= width) {
        OXM_LOG_POINT();
        return text;
    }
    // A width of 0 would divide by zero below, and a negative one would keep the loop from ever
    // reaching the end.
    if (width < 1)
        return text;
    // The odd characters go in front: "44100" by 3 has a lead of 2 and gives "44", then ",100".
    // With "441000" the lead is 0, and the empty start gets no separator.
    const qsizetype lead = text.size() % width;
    QString grouped = text.left(lead);
    for (qsizetype start = lead; start < text.size(); start += width) {
        if (!grouped.isEmpty())
            grouped += separator;
        grouped += text.mid(start, width);
    }
    return grouped;
}

QString audioTip(const OxEffectItemData *track, const OxmTaskItemData &task, AudioTipStyle style)
{
    // A null track counts as embedded; from here on addedFile also proves that the track is not
    // null.
    const bool addedFile = track && track->data(EffectKey::AudioIsFile).toBool();
    QString tip = QStringLiteral("%1: <b>%2</b>")
                      .arg(QObject::tr("Type"), addedFile ? QObject::tr("Audio File") : QObject::tr("Embedded Audio"));
    if (addedFile)
        tip += QStringLiteral("<br>URL: <b>%1</b>").arg(track->data(EffectKey::AudioUrl).toString().toHtmlEscaped());
    tip += QLatin1StringView("<hr>");

    bool firstLine = true;
    for (const TipLine &line : tipLines()) {
        // Only an added file can loop.
        if (line.key == EffectKey::PlayLoop && !addedFile)
            continue;
        if (!firstLine)
            tip += QLatin1StringView("<br>");
        firstLine = false;
        // Both places are filled in one arg call, so a "%1" inside a value is not taken for a
        // place. Escaping comes last and so covers the task's fallback values too.
        tip += QStringLiteral("%1 <b>%2</b>")
                   .arg(translatedLabel(line), lineValue(track, line.key, task, style).toHtmlEscaped());
    }
    return tip;
}

QString AudioTipValue::bitrate(const QString &value)
{
    bool isNumber = false;
    const qlonglong bitsPerSecond = value.toLongLong(&isNumber, 10);
    if (!isNumber || bitsPerSecond == 0)
        return Missing;
    // Whole thousands only, the rest is cut off: "1411200" gives "1411k" and "999" gives "0k".
    return QStringLiteral("%1k").arg(bitsPerSecond / 1000);
}

QString AudioTipValue::duration(const QString &value)
{
    const qsizetype dot = value.lastIndexOf(u'.');
    // "00:03:25.48" becomes "00:03:25"; a value without a dot is kept whole.
    return dot < 0 ? value : value.left(dot);
}
