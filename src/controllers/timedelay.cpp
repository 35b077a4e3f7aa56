// The display time of the pictures of a slide show, set from the panel for the selected pictures, joined-pictures
// roots or their output profiles. Each picture keeps the time in its profile and as its duration text; the root
// (or each of its output profiles) keeps the time its pictures share, or -1 when they differ.

#include "controllers/editcontroller.h"
#include "controllers/editrules.h"

#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/oxmconverttaskutils.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "items/oxtaskcolumn.h"
#include "items/writelog.h"
#include "profiles/oxprofileproperty.h"
#include "profiles/profilekeys.h"

#include <cmath>

namespace {

// Pictures a root shows differently have no common display time.
constexpr int MixedDisplayTimes = -1;

// A root with output profiles holds its profile folder in row 0, before its pictures.
int firstPictureRow(const OxmTaskItem &root)
{
    return root.firstChild(ItemDefines::ProfileFolder) ? 1 : 0;
}

void showFor(OxmTaskItem &picture, int ms, const QString &durationText)
{
    picture.itemData()->setPropValue(Prop::Duration, durationText);
    picture.itemData()->profile().setParam(Param::TimeDelay, ms);
}

int commonDisplayTime(const OxmTaskItem &root)
{
    const int first = firstPictureRow(root);
    if (first >= root.childCount())
        return MixedDisplayTimes;
    const qint64 shown = root.child(first)->itemData()->profile().param(Param::TimeDelay).toLongLong();
    for (int row = first + 1; row < root.childCount(); ++row) {
        if (root.child(row)->itemData()->profile().param(Param::TimeDelay).toLongLong() != shown)
            return MixedDisplayTimes;
    }
    return int(shown);
}

} // namespace

int EditRules::leadingMilliseconds(const QString &text)
{
    qsizetype digits = 0;
    while (digits < text.size() && text.at(digits) >= QLatin1Char('0') && text.at(digits) <= QLatin1Char('9'))
        ++digits;
    bool fits = false;
    const int ms = QStringView(text).left(digits).toInt(&fits, 10);
    return fits ? ms : 0;
}

QVariant EditRules::storedTimeDelay(const QVariant &value)
{
    const int type = value.typeId();
    if (type != QMetaType::Double && type != QMetaType::Float)
        return value;
    // Cut toward zero, as the leading digits of the number's own text would read.
    return QString::number(std::trunc(value.toDouble()), 'f', 0);
}

void EditController::setTimeDelay(OxProperty *prop)
{
    const QModelIndexList rows = sortedSelection();
    const QString value = EditRules::storedTimeDelay(OxProfilePropertyManager::propertyValue(prop)).toString();
    const int ms = EditRules::leadingMilliseconds(value);

    QSet<OxmTaskItem *> roots;
    if (ms != 0) {
        const QString durationText = OxmConvertTaskUtils::timeString(ms, false);
        // Roots of selected pictures decide what their pictures share once all of them are set.
        QSet<OxmTaskItem *> pictureRoots;
        for (OxmTaskItem *item : itemsOf(rows)) {
            OxmTaskItem *root = nullptr;
            switch (item->itemType()) {
            case ItemDefines::Picture:
                root = showPictureFor(*item, ms, durationText);
                if (root)
                    pictureRoots.insert(root);
                break;
            case ItemDefines::JointPictures:
                root = showRootPicturesFor(*item, ms, durationText);
                break;
            case ItemDefines::OutputProfile:
                root = showOutputPicturesFor(*item, ms, durationText);
                break;
            default:
                break;
            }
            if (root)
                roots.insert(root);
        }
        for (OxmTaskItem *root : std::as_const(pictureRoots))
            settleCommonDisplayTime(*root);
    }
    adjustTtransition(roots);
    if (rows.size() == 1)
        emit outParamChanged();
}

OxmTaskItem *EditController::showPictureFor(OxmTaskItem &picture, int ms, const QString &durationText)
{
    OxmTaskItem *root = picture.parent();
    if (!root || root->itemType() != ItemDefines::JointPictures) {
        OXM_LOG_POINT();
        return nullptr;
    }
    showFor(picture, ms, durationText);
    refreshTimeCells(&picture, false);
    return root;
}

// The root's own value stays as the panel stored it.
OxmTaskItem *EditController::showRootPicturesFor(OxmTaskItem &root, int ms, const QString &durationText)
{
    if (root.typeMark().testFlag(OxmTaskItem::HasOutputProfiles)) {
        OXM_LOG_POINT();
        return nullptr;
    }
    for (int row = 0; row < root.childCount(); ++row) {
        showFor(*root.child(row), ms, durationText);
        refreshTimeCells(root.child(row), false);
    }
    refreshTimeCells(&root, true);
    return &root;
}

// Every output profile of the root shows the pictures the same way, so all of them take the time.
OxmTaskItem *EditController::showOutputPicturesFor(OxmTaskItem &output, int ms, const QString &durationText)
{
    OxmTaskItem *root = output.ancestor(ItemDefines::JointPictures);
    const OxmTaskItem *folder = root ? root->firstChild(ItemDefines::ProfileFolder) : nullptr;
    if (!folder) {
        OXM_LOG_POINT();
        return nullptr;
    }
    for (int row = firstPictureRow(*root); row < root->childCount(); ++row) {
        showFor(*root->child(row), ms, durationText);
        refreshTimeCells(root->child(row), false);
    }
    for (int row = 0; row < folder->childCount(); ++row) {
        folder->child(row)->itemData()->profile().setParam(Param::TimeDelay, QString::number(ms));
        refreshTimeCells(folder->child(row), true);
    }
    return root;
}

void EditController::settleCommonDisplayTime(OxmTaskItem &root)
{
    const int shared = commonDisplayTime(root);
    const OxmTaskItem *folder = root.firstChild(ItemDefines::ProfileFolder);
    if (!folder) {
        root.itemData()->profile().setParam(Param::TimeDelay, shared);
        refreshTimeCells(&root, true);
        return;
    }
    for (int row = 0; row < folder->childCount(); ++row) {
        folder->child(row)->itemData()->profile().setParam(Param::TimeDelay, shared);
        refreshTimeCells(folder->child(row), true);
    }
}

void EditController::refreshTimeCells(const OxmTaskItem *item, bool withOutSize)
{
    const QModelIndex index = findIndexByItem(item, QModelIndex());
    if (!index.isValid()) {
        OXM_LOG_POINT();
        return;
    }
    m_model->updateColumn(ColumnKey::Duration, index);
    if (withOutSize)
        m_model->updateColumn(ColumnKey::OutSize, index);
}
