// Refilling the input panel for the selected tasks: which tasks count, the rows common to all of them with the fixed
// rows around, the current row of each combo, the audio combo's form and whether the combos can be used.
//
// A refresh only fills and sets current rows with the combos' signals blocked, so it never reports a pick; the one
// report it can send is the multi-check form's checked tracks, when its caller asks for them.

#include "effects/effectkeys.h"
#include "effects/oxeffectmodel.h"
#include "handler/handlerkeys.h"
#include "handler/oxmconverttaskhandler.h"
#include "handler/oxminputframe.h"
#include "handler/taskeffects.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/converttaskproductinfo.h"
#include "items/oxmtaskitem.h"
#include "items/writelog.h"

#include <QComboBox>
#include <QObject>
#include <QSet>
#include <QSignalBlocker>

#include <optional>

namespace {

enum class RefreshForm { General, MultiCheck };

// --- Fixed rows ---

InputRowMap fixedRow(const QString &text, QLatin1StringView key)
{
    return {{InputRow::DisplayName, text}, {InputRow::Url, key}};
}

InputRowMap noneRow()
{
    return fixedRow(QObject::tr("None"), InputRow::None);
}

// A separator has a key and no text.
InputRowMap separatorRow()
{
    return {{InputRow::Url, InputRow::Separator}};
}

InputRowMap autoRow()
{
    return fixedRow(QObject::tr("Auto"), InputRow::Auto);
}

InputRowMap addAudioRow()
{
    return fixedRow(QObject::tr("Add Audio File..."), InputRow::FromFile);
}

InputRowMap customiseRow()
{
    return fixedRow(QObject::tr("Customize..."), InputRow::UserDefine);
}

// --- Which tasks count ---

struct UsableTasks
{
    QList<OxmTaskItem *> tasks;
    // Some task that converts by itself is running or waiting.
    bool converting = false;

    bool single() const { return tasks.size() == 1; }
    OxmTaskItem *first() const { return tasks.first(); }
};

// The selected tasks that can take a choice, in order. One task that can take none (a profile folder, an audio
// component) leaves no task at all: a choice must reach every selected task or none.
UsableTasks usableTasks(const QList<OxmTaskItem *> &items)
{
    UsableTasks usable;
    for (OxmTaskItem *item : items) {
        if (!item || !item->itemData()) {
            OXM_LOG_POINT();
            continue;
        }
        if (!item->isEditEffectable() && !item->isConvertable())
            return {};
        if (!usable.converting)
            usable.converting = item->isConvertable() && item->isConverting(true);
        usable.tasks.append(item);
    }
    return usable;
}

// --- The rows common to the tasks ---

// The keys of the task's entries of that category, read without building rows.
QSet<QString> entryKeys(const OxmTaskItem *task, QLatin1StringView category, QLatin1StringView key)
{
    QSet<QString> keys;
    for (const OxEffectItemData *entry : effectEntries(*task->itemData(), category))
        keys.insert(entry->data(key).toString());
    return keys;
}

void keepRowsOf(InputRowList &rows, const QSet<QString> &keys)
{
    rows.removeIf([&keys](const InputRowMap &row) { return !keys.contains(row.value(InputRow::Url)); });
}

struct TrackRows
{
    InputRowList audios;
    InputRowList subtitles;
    // The general form offered "Auto".
    bool autoRow = false;
};

bool offersAutoAudio(const UsableTasks &usable)
{
    if (!usable.single())
        return true;
    const OxmTaskItem *task = usable.first();
    return task->itemType() == ItemDefines::JointVideo
           || (task->itemType() == ItemDefines::Clip && task->isVideoSource());
}

// The tail after the tracks: adding an audio file and, for one task, customising; nothing where the product has no
// effects or rips Blu-ray discs.
void appendTails(TrackRows &rows, const UsableTasks &usable)
{
    const ConvertTaskProductInfo *product = ConvertTaskProductInfo::instance();
    if (!product->supportEffect() || product->isBDRipper())
        return;
    // "None" and a separator stand before the tracks: a third row means there is something to part from the tail.
    constexpr int RowsBeforeATail = 3;
    if (rows.audios.size() >= RowsBeforeATail)
        rows.audios.append(separatorRow());
    rows.audios.append(addAudioRow());
    if (usable.single())
        rows.audios.append(customiseRow());
    if (rows.subtitles.size() >= RowsBeforeATail)
        rows.subtitles.append(separatorRow());
    if (product->isDVDRipper() && usable.single())
        rows.subtitles.append(customiseRow());
}

// The audio and subtitle rows that every usable task has, as the first task has them; none when a task can carry
// neither tracks nor subtitles.
std::optional<TrackRows> commonTrackRows(const OxmConvertTaskHandler &handler, const UsableTasks &usable,
                                         RefreshForm form)
{
    for (const OxmTaskItem *task : usable.tasks) {
        if (!task->canHasSubtitleAndAduio())
            return std::nullopt;
    }
    TrackRows rows;
    handler.getAudioAndSubtitleInfo(usable.first(), rows.audios, rows.subtitles);
    for (const OxmTaskItem *task : usable.tasks.sliced(1)) {
        if (rows.audios.isEmpty() && rows.subtitles.isEmpty())
            break;
        keepRowsOf(rows.audios, entryKeys(task, EffectCategory::Audio, EffectKey::AudioUrl));
        keepRowsOf(rows.subtitles, entryKeys(task, EffectCategory::Subtitle, EffectKey::SubUrl));
    }

    if (form == RefreshForm::General && offersAutoAudio(usable)) {
        rows.audios.prepend(autoRow());
        rows.autoRow = true;
    }
    for (InputRowList *list : {&rows.audios, &rows.subtitles}) {
        list->prepend(separatorRow());
        list->prepend(noneRow());
    }
    appendTails(rows, usable);
    // The multi-check form checks tracks of one task only.
    if (form == RefreshForm::MultiCheck && !usable.single())
        rows.audios.clear();
    return rows;
}

// --- Current rows ---

QString orNone(const QString &key)
{
    return key.isEmpty() ? QString(InputRow::None) : key;
}

bool joinsAudioAutomatically(const OxmTaskItem *task)
{
    return task->itemData()->propValue(Prop::AutoJointAudio).toBool();
}

// The first usable task's chosen audio track as a row key. With the joined-audio mark the panel shows "Auto": always
// for several tasks, and for one joined video or clip while it chooses no track of its own and joins its parts'
// sound.
QString currentAudioKey(const UsableTasks &usable, QString choice, bool autoMark, bool clearEffect)
{
    OxmTaskItem *task = usable.first();
    OxEffectModel *effects = effectsOf(task);
    OxEffectItemData *chosen = effects ? effects->getSelectItem(EffectCategory::Audio) : nullptr;
    if (chosen && chosen->childCount() > 0) {
        // From the last track to the first, so that the first chosen track is the one shown.
        for (int index = chosen->childCount() - 1; index >= 0; --index) {
            const OxEffectItemData *track = chosen->child(index);
            if (!track)
                continue;
            if (clearEffect)
                effects->setProperty(HandlerKey::EffectAudio, false);
            const QString url = track->data(EffectKey::AudioUrl).toString();
            choice = orNone(url);
            if (!url.isEmpty() && usable.single())
                autoMark = false;
        }
    } else {
        if (effects)
            choice = InputRow::None;
        if (usable.single() && autoMark)
            autoMark = joinsAudioAutomatically(task);
    }
    return autoMark ? QString(InputRow::Auto) : choice;
}

// The task's chosen subtitle as a row key.
QString chosenSubtitleKey(const OxmTaskItem *task)
{
    OxEffectModel *effects = effectsOf(task);
    const OxEffectItemData *chosen = effects ? effects->getSelectItem(EffectCategory::Subtitle) : nullptr;
    return chosen ? orNone(chosen->data(EffectKey::SubUrl).toString()) : QString(InputRow::None);
}

// The subtitle all usable tasks share, starting from the first task's; none when one differs.
std::optional<QString> sharedSubtitleKey(const UsableTasks &usable, const QString &firstChoice)
{
    for (const OxmTaskItem *task : usable.tasks.sliced(1)) {
        if (chosenSubtitleKey(task) != firstChoice)
            return std::nullopt;
    }
    return firstChoice;
}

// The general form's subtitle choice of the first task. Once a file was added and the host asks for the marks to be
// reset, the added subtitle's mark decides: set, the panel shows "None"; clear, it keeps what it showed.
QString firstSubtitleKey(const OxmTaskItem *task, const QString &shown, bool clearEffect)
{
    OxEffectModel *effects = effectsOf(task);
    if (!effects)
        return shown;
    if (!effects->getSelectItem(EffectCategory::Subtitle))
        return InputRow::None;
    if (!clearEffect)
        return chosenSubtitleKey(task);
    const bool added = effects->property(HandlerKey::EffectSubtitle).toBool();
    effects->setProperty(HandlerKey::EffectSubtitle, false);
    return added ? QString(InputRow::None) : shown;
}

// The display texts of the task's chosen tracks, from the last to the first.
QStringList chosenTrackTexts(const OxmTaskItem *task)
{
    QStringList texts;
    OxEffectModel *effects = effectsOf(task);
    OxEffectItemData *chosen = effects ? effects->getSelectItem(EffectCategory::Audio) : nullptr;
    for (int index = chosen ? chosen->childCount() - 1 : -1; index >= 0; --index) {
        if (const OxEffectItemData *track = chosen->child(index))
            texts << track->data(EffectKey::AudioDisplayName).toString();
    }
    return texts;
}

// --- Angles ---

// The angles every usable task offers, and the current one when they all use the same. Only while the host shows
// the angle combo.
void refreshAngles(const OxmConvertTaskHandler &handler, OxmInputFrame &panel, const UsableTasks &usable, bool enabled)
{
    QComboBox *combo = panel.angleComboBox();
    if (!combo || !combo->isVisible())
        return;
    {
        const QSignalBlocker blocker(combo);
        combo->clear();
    }
    combo->setEnabled(false);

    InputRowList angles;
    handler.getAngleInfo(usable.first(), angles);
    int commonAngle = usable.first()->itemData()->angleIndex();
    for (OxmTaskItem *task : usable.tasks.sliced(1)) {
        InputRowList own;
        handler.getAngleInfo(task, own);
        if (commonAngle != 0 && task->itemData()->angleIndex() != commonAngle)
            commonAngle = 0;
        QSet<QString> keys;
        for (const InputRowMap &row : std::as_const(own))
            keys.insert(row.value(InputRow::Url));
        keepRowsOf(angles, keys);
        if (angles.isEmpty())
            break;
    }
    if (!angles.isEmpty()) {
        combo->setEnabled(enabled);
        panel.setAngleData(angles);
    }
    // Angles count from 1; 0 means the tasks use different ones, and no row is current.
    const QSignalBlocker blocker(combo);
    combo->setCurrentIndex(commonAngle - 1);
}

} // namespace

void OxmConvertTaskHandler::refreshSelectItems()
{
    refreshInputFrame(selectedTasks(), false);
}

void OxmConvertTaskHandler::refreshInputFrame(const QList<OxmTaskItem *> &items, bool notifyCheckedTracks)
{
    if (hasMkvTargetInSelected(items))
        refreshInputFrameEx(items, notifyCheckedTracks);
    else
        refreshInputFrameSingleSelected(items, notifyCheckedTracks);
}

bool OxmConvertTaskHandler::hasMkvTargetInSelected(const QList<OxmTaskItem *> &items) const
{
    if (items.size() != 1 || !items.first())
        return false;
    const OxmTaskItem *task = items.first();
    if (!task->isAviProfile() && !task->isMkvProfile())
        return false;
    return task->itemType() != ItemDefines::JointPictures && task->itemType() != ItemDefines::JointVideo;
}

void OxmConvertTaskHandler::refreshInputFrameEx(const QList<OxmTaskItem *> &items, bool notifyCheckedTracks)
{
    if (!m_inputFrame)
        return;
    OxmInputFrame &panel = *m_inputFrame;
    panel.clear();
    panel.setEnabledEx(false);
    const UsableTasks usable = usableTasks(items);
    if (usable.tasks.isEmpty())
        return;
    panel.setAudioComboBoxType(OxmInputFrame::CheckedAudio);
    const bool enabled = !usable.converting && usable.tasks.size() < 2;
    panel.setEnabledEx(enabled);

    if (const auto rows = commonTrackRows(*this, usable, RefreshForm::MultiCheck)) {
        panel.setAudioAndSubtitleData(rows->audios, rows->subtitles);
        if (usable.single()) {
            const QStringList texts = chosenTrackTexts(usable.first());
            if (texts.isEmpty()) {
                panel.setCurrentAudioIndex(0);
            } else {
                panel.setCurrentAudioIndex(texts);
                if (notifyCheckedTracks)
                    panel.emitInputParamCheckStateChangedSignal(texts);
            }
        }
        const std::optional<QString> subtitle = sharedSubtitleKey(usable, chosenSubtitleKey(usable.first()));
        if (subtitle)
            panel.setCurrentSubtitleIndex(*subtitle);
        else
            panel.setCurrentSubtitleIndex(-1);
    }
    refreshAngles(*this, panel, usable, enabled);
}

void OxmConvertTaskHandler::refreshInputFrameSingleSelected(const QList<OxmTaskItem *> &items, bool)
{
    if (!m_inputFrame)
        return;
    OxmInputFrame &panel = *m_inputFrame;
    // What the panel showed is the choice where the task has none to tell.
    const QString shownAudio = orNone(panel.getCurrentAudioText());
    const QString shownSubtitle = orNone(panel.getCurrentSubtitleText());
    panel.setAudioComboBoxType(OxmInputFrame::PlainAudio);
    panel.clear();
    panel.setEnabledEx(false);
    const UsableTasks usable = usableTasks(items);
    if (usable.tasks.isEmpty())
        return;
    const bool enabled = !usable.converting && usable.single() && usable.first()->isVideoSource();
    panel.setEnabledEx(enabled);

    if (const auto rows = commonTrackRows(*this, usable, RefreshForm::General)) {
        panel.setAudioAndSubtitleData(rows->audios, rows->subtitles);
        const bool clearEffect = property(HandlerKey::ClearEffect).toBool();
        panel.setCurrentAudioIndex(currentAudioKey(usable, shownAudio, rows->autoRow, clearEffect));
        const QString firstSubtitle = firstSubtitleKey(usable.first(), shownSubtitle, clearEffect);
        panel.setCurrentSubtitleIndex(sharedSubtitleKey(usable, firstSubtitle).value_or(InputRow::None));
    }
    refreshAngles(*this, panel, usable, enabled);
}

void OxmConvertTaskHandler::enableAngle(bool enable)
{
    QComboBox *combo = m_inputFrame ? m_inputFrame->angleComboBox() : nullptr;
    if (!combo) {
        OXM_LOG_POINT();
        return;
    }
    combo->setEnabled(enable);
}
