// Adding a subtitle or an audio file, chosen by the user, to the selected tasks.

#include "effects/effectkeys.h"
#include "effects/oxeffectmodel.h"
#include "framework/oxfiledialog.h"
#include "framework/oxfolders.h"
#include "framework/oxmessagebox.h"
#include "framework/oxpref.h"
#include "handler/handlerkeys.h"
#include "handler/oxmconverttaskhandler.h"
#include "handler/taskeffects.h"
#include "itemdata/fileentries.h"
#include "itemdata/oxmtaskitemassist.h"
#include "itemdata/oxmtaskitemdata.h"
#include "items/oxmconverttaskutils.h"
#include "items/oxmtaskitem.h"
#include "items/writelog.h"
#include "loader/subtitle.h"
#include "view/oxmtaskitemview.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Asks in the folder remembered under the key; the path as the dialog gave it, empty when cancelled.
QString askForFile(const QString &caption, QLatin1StringView folderKey, const QString &defaultFolder,
                   const QString &filter)
{
    const QString folder = OxPref::value(folderKey, defaultFolder).toString();
    return OxFileDialog::getOpenFileName(nullptr, caption, folder, filter);
}

void rememberFolder(QLatin1StringView key, const QString &chosenPath)
{
    OxPref::setValue(key, QFileInfo(chosenPath).absolutePath(), false);
}

// The task's effect model; an effect-editable task without one is given a new, empty one first. A task that can
// hold none is logged and answers null.
OxEffectModel *effectsForFile(OxmTaskItem *task)
{
    OxmTaskItemData *data = task ? task->itemData() : nullptr;
    if (data && !data->effectData() && task->isEditEffectable())
        data->setEffectData(new OxEffectModel());
    OxEffectModel *effects = data ? data->effectData() : nullptr;
    if (!effects)
        OXM_LOG_POINT();
    return effects;
}

// Whether some selected task still lacks the file under the category's key. Every task it passes on the way is
// given its missing effect model.
bool someTaskLacks(const QList<OxmTaskItem *> &tasks, QLatin1StringView category, QLatin1StringView key,
                   const QString &path)
{
    for (OxmTaskItem *task : tasks) {
        const OxEffectModel *effects = effectsForFile(task);
        if (!effects)
            continue;
        if (!effects->haveSameItem(category, key, path))
            return true;
    }
    return false;
}

// Every task already holds the file: its entry becomes the chosen one again.
void selectHeldFile(const QList<OxmTaskItem *> &tasks, QLatin1StringView category, QLatin1StringView key,
                    const QString &path)
{
    for (OxmTaskItem *task : tasks) {
        OxEffectModel *effects = effectsForFile(task);
        if (!effects)
            continue;
        effects->selectItemByKey(category, key, path);
    }
}

// Gives each task that lacks it the subtitle entry of its own picture size, chosen. A task without a picture
// cannot show one.
void addSubtitleFile(const QList<OxmTaskItem *> &tasks, const QString &chosenPath, const QString &substitute)
{
    for (OxmTaskItem *task : tasks) {
        OxEffectModel *effects = effectsForFile(task);
        if (!effects)
            continue;
        const QSize picture = task->videoSize(nullptr);
        if (picture.height() == 0) {
            OXM_LOG_POINT();
            continue;
        }
        if (effects->haveSameItem(EffectCategory::Subtitle, EffectKey::SubUrl, chosenPath))
            continue;
        const QMap<QString, QVariant> entry = FileEntry::subtitle(chosenPath, substitute, picture);
        effects->addDataItem(EffectCategory::Subtitle, entry);
        effects->selectItemByKey(EffectCategory::Subtitle, EffectKey::SubUrl, entry.value(EffectKey::SubUrl));
        effects->setEditByUser(true);
        effects->setProperty(HandlerKey::EffectSubtitle, true);
    }
}

// Gives each task that lacks it the audio file's entry: checked beside the other tracks where the output carries
// several, else as the one chosen track, which a task that held the file already takes again.
void addAudioFile(const QList<OxmTaskItem *> &tasks, QMap<QString, QVariant> entry)
{
    const QString path = entry.value(EffectKey::AudioUrl).toString();
    for (OxmTaskItem *task : tasks) {
        OxEffectModel *effects = effectsForFile(task);
        if (!effects)
            continue;
        if (!effects->haveSameItem(EffectCategory::Audio, EffectKey::AudioUrl, path)) {
            entry.insert(EffectKey::CheckState, effects->supportMultiAudio());
            effects->addDataItem(EffectCategory::Audio, entry);
            effects->setEditByUser(true);
            effects->setProperty(HandlerKey::EffectAudio, true);
        }
        if (!effects->supportMultiAudio())
            effects->selectItemByKey(EffectCategory::Audio, EffectKey::AudioUrl, path);
    }
}

} // namespace

void OxmConvertTaskHandler::addSubtitleForSelection()
{
    const QString chosen =
        QDir::toNativeSeparators(askForFile(QObject::tr("Select Subtitle File"), HandlerPref::LastSubtitleFolder,
                                            Ox::docPath(), FileEntry::subtitleFilter()));
    if (chosen.isEmpty())
        return;
    rememberFolder(HandlerPref::LastSubtitleFolder, chosen);
    const QList<OxmTaskItem *> tasks = selectedTasks();
    if (!someTaskLacks(tasks, EffectCategory::Subtitle, EffectKey::SubUrl, chosen)) {
        selectHeldFile(tasks, EffectCategory::Subtitle, EffectKey::SubUrl, chosen);
        refreshInputFrame(tasks, false);
        return;
    }

    const SubtitleReader reader(createSubtitle());
    if (!reader) {
        OXM_LOG_POINT();
        return;
    }
    const QByteArray chosenText = chosen.toUtf8();
    const QString substitute = FileEntry::substitutePath(reader->tempFilePath(chosenText.constData()));
    const QByteArray readText = substitute.isEmpty() ? chosenText : substitute.toUtf8();
    if (!reader->open(readText.constData())) {
        OxMessageBox::info(QObject::tr("The selected file is not a valid subtitle file, please choose another one."),
                           QString(), OxmConvertTaskUtils::msgBoxParent(m_taskView), true);
        return;
    }
    reader->close();
    addSubtitleFile(tasks, chosen, substitute);
    refreshInputFrame(tasks, false);
}

void OxmConvertTaskHandler::addAudioForSelection()
{
    const QString picked = askForFile(QObject::tr("Select Audio File"), HandlerPref::LastSoundFolder, Ox::musicPath(),
                                      FileEntry::audioFilter());
    const QString chosen = QDir::toNativeSeparators(picked);
    if (chosen.isEmpty())
        return;
    const QList<OxmTaskItem *> tasks = selectedTasks();
    const bool adds = someTaskLacks(tasks, EffectCategory::Audio, EffectKey::AudioUrl, chosen);
    if (adds) {
        const QMap<QString, QString> info = OxmTaskItemAssist::getAudioInfo(picked);
        if (info.isEmpty()) {
            OxMessageBox::info(QObject::tr("The selected file is not a valid audio file, please choose another one."),
                               QString(), nullptr, true);
            return;
        }
        rememberFolder(HandlerPref::LastSoundFolder, chosen);
        addAudioFile(tasks, FileEntry::audio(chosen, info));
    } else {
        rememberFolder(HandlerPref::LastSoundFolder, chosen);
        selectHeldFile(tasks, EffectCategory::Audio, EffectKey::AudioUrl, chosen);
    }

    // The sound follows the file as a pick of its row would: "an", a joined video's mark and the extra tracks.
    for (OxmTaskItem *task : tasks) {
        const OxEffectModel *effects = effectsOf(task);
        if (!effects)
            continue;
        if (effects->supportMultiAudio())
            settleAudio(task, false);
        else
            applyAudioPick(task, chosen);
    }
    refreshInputFrame(tasks, adds);
}
