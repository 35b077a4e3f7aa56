/*
 * Answers questions about the selected tasks, or about a list of items, without changing them.
 * Some answers merge many items into one, such as a shared target folder, and fall back to an
 * empty text when the items disagree. Others pass their details through reference parameters and
 * use the returned bool to say whether one item was singled out. Items that are not convertable
 * are mostly skipped rather than treated as errors.
 */
#include "controllers/editcontroller.h"
#include "controllers/editrules.h"

#include "itemdata/oxmtaskitemdata.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "items/oxtaskcolumn.h"
#include "items/writelog.h"
#include "profiles/oxmprofiledata.h"
#include "profiles/oxprofilemanager.h"
#include "profiles/profilekeys.h"
#include "view/oxmtaskitemview.h"

#include <QItemSelectionModel>

int EditRules::bitrateNumber(const QString &text)
{
    bool ok = false;
    // Cuts the last character as the unit, so the text must carry one: "1500k" gives 1500, while
    // "1500kb" leaves "1500k", which is no number and gives 0. The qMin keeps an empty text from
    // being cut by more than it holds.
    const int number = text.chopped(qMin<qsizetype>(1, text.size())).toInt(&ok);
    return ok ? number : 0;
}

OxmTaskItem *EditController::currentTaskItem() const
{
    const QModelIndex current = m_view->currentIndex();
    if (!current.isValid())
        OXM_LOG_POINT();
    return m_model->getItem(current.siblingAtColumn(0));
}

QStringList EditController::selectedValues(const QString &key) const
{
    // One entry per selected row, empty where a row has no item data, so that positions still
    // match the rows.
    QStringList values;
    for (const OxmTaskItem *item : itemsOf(selectedRows())) {
        if (key == ColumnKey::Name)
            values.append(item->data(key).toString());
        else
            values.append(item->itemData() ? item->itemData()->propValue(key).toString() : QString());
    }
    return values;
}

QString EditController::destUrlOfSelections(const QList<OxmTaskItem *> &items, const QString &folder) const
{
    if (items.isEmpty())
        return m_model->targetUrl().isEmpty() ? folder : m_model->targetUrl();
    QString shared;
    for (const OxmTaskItem *item : items) {
        if (!item) {
            OXM_LOG_POINT();
            continue;
        }
        if (!item->isConvertable())
            continue;
        if (shared.isEmpty())
            shared = item->targetUrl();
        else if (!isSameDestUrl(shared, item->targetUrl()))
            return {};
    }
    // Empty when no item was convertable, just as when two targets differ.
    return shared;
}

bool EditController::isOnlyOneConvertable(const QList<OxmTaskItem *> &items, QString &url, QString &group,
                                          QString &mediaType) const
{
    // No convertable item also gives true, with the out parameters untouched. When a second one
    // turns up the answer is false, and they already hold that second item's values.
    int convertable = 0;
    for (const OxmTaskItem *item : items) {
        if (!item || !item->isConvertable())
            continue;
        const OxmProfileData &profile = item->itemData()->profile();
        url = profile.url();
        group = profile.group();
        // An output profile is judged by the item it was made from, or by itself if there is none.
        const OxmTaskItem *media = item->itemType() == ItemDefines::OutputProfile ? item->ori_item() : item;
        if (!media)
            media = item;
        if (!media->isVideoSource() && media->itemType() != ItemDefines::JointPictures)
            mediaType = QStringLiteral("audio");
        else if (media->itemType() == ItemDefines::JointPictures || !media->hasAudioStream())
            mediaType = QStringLiteral("picture");
        else
            mediaType = QStringLiteral("video");
        if (++convertable == 2)
            return false;
    }
    return true;
}

bool EditController::bitratePropsOfSelectedItem(qint64 &duration, int &videoBitrate, int &audioBitrate) const
{
    // The selected row, not the current one: after a Ctrl-click that deselects, the current row is the one just
    // left out.
    const QModelIndexList rows = selectedRows();
    // On false the three out parameters are not written.
    if (rows.size() != 1)
        return false;
    const OxmTaskItem *item = m_model->getItem(rows.first());
    const OxmProfileData &profile = item->itemData()->profile();
    duration = item->duration();
    videoBitrate = EditRules::bitrateNumber(profile.param(Param::VideoBitrate).toString());
    audioBitrate = EditRules::bitrateNumber(profile.param(Param::AudioBitrate).toString());
    return true;
}

bool EditController::bitCalculatorEnable(const QList<OxmTaskItem *> &items) const
{
    if (items.size() != 1 || !items.first())
        return false;
    const OxmTaskItem *item = items.first();
    if (!item->isConvertable() || item->isConverting(true))
        return false;
    const OxProfileManager *manager = OxProfileManager::instance(nullptr, false);
    const QString &url = item->itemData()->profile().url();
    return manager->profileType(url) == int(Ox::ProfileKind::Video) && manager->isBitCalcVisible(url);
}

bool EditController::hasConvertableItem() const
{
    bool found = false;
    forEachTask([&](const OxmTaskItem *item) {
        found = item->isConvertable();
        // Each visit overwrites found, so the walk has to end at the first hit.
        return !found;
    });
    return found;
}

void EditController::itemCountOf(int &convertable, int &checked) const
{
    convertable = checked = 0;
    forEachTask([&](const OxmTaskItem *item) {
        if (item->isConvertable()) {
            ++convertable;
            // Checked items count only if convertable, so checked never exceeds convertable.
            checked += item->checkState() == Qt::Checked ? 1 : 0;
        }
        return true;
    });
}

bool isURLValid(const QString &)
{
    return true;
}

bool isSameDestUrl(const QString &first, const QString &second)
{
    // The match is exact: "/out" and "/Out", or "/out" and "/out/", count as different.
    return first.size() == second.size() && first == second;
}
