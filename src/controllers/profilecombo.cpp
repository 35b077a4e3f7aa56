/*
 * Places one profile combo over the target-column cell under the mouse and fills it with that
 * row's profile. initProfileColumn builds the combo; until then the slots for the view's mouse
 * signals do nothing. Those slots position, load, show and hide it, and changes to the view's rows
 * hide it too. Hovering a suitable row also stores its index, which a later press on the combo
 * uses to make that row current before a pick reaches setCurrentProfile.
 */
#include "controllers/profilecontroller.h"
#include "controllers/profilerules.h"

#include "itemdata/oxmtaskitemdata.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "items/writelog.h"
#include "profiles/oxprofilecombobox.h"
#include "profiles/oxprofilemodel.h"
#include "view/oxmtaskitemview.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QSignalBlocker>

namespace {

// However small the combo says it is, it is placed as if it were this high.
constexpr int MinimumComboHeight = 25;

// The profiles the combo offers for a task, by what its source holds.
QString comboMediaKind(const OxmTaskItem &item)
{
    // An output profile is judged by the task it belongs to; without one it is judged by itself.
    const OxmTaskItem *source = item.itemType() == ItemDefines::OutputProfile ? item.ori_item() : &item;
    if (!source)
        source = &item;
    // Tested before the video check, so joined pictures get "picture" whatever isVideoSource says
    // of them.
    if (source->itemType() == ItemDefines::JointPictures)
        return QStringLiteral("picture");
    if (!source->isVideoSource())
        return QStringLiteral("audio");
    // A silent video is offered what pictures are.
    return source->hasAudioStream() ? QStringLiteral("video") : QStringLiteral("picture");
}

} // namespace

// A cell 41 high with a combo of 20 counts the combo as 25, so the top moves down by (41 - 25) / 2
// = 8. setTop keeps the bottom edge, which leaves a height of 33. A cell lower than the combo
// gives a negative shift and the top moves up.
QRect ProfileRules::comboGeometry(const QRect &cell, int comboHeight)
{
    QRect geometry = cell;
    geometry.setTop(cell.top() + (cell.height() - std::max(comboHeight, MinimumComboHeight)) / 2);
    return geometry;
}

void ProfileController::initProfileColumn()
{
    m_profileCombo = new OxProfileComboBox(m_view);
    m_profileCombo->setSearchShow(false);
    m_profileCombo->setPopupDirection(QStringLiteral("auto"));
    m_profileCombo->initProfileCombo(m_comboLastView, m_profileModel);
    m_profileCombo->hide();
    m_profileCombo->installEventFilter(this);
    connect(m_profileCombo, &OxProfileComboBox::currentProfileChanged, this, &ProfileController::setCurrentProfile);

    // The combo stands over one cell: once rows come, go or move above it, it stands over another task than the one
    // it shows, and a pick would change that hidden one.
    if (QAbstractItemModel *shown = m_view->model()) {
        // These connections go to the model the view has now, so the view needs its model before
        // this call.
        connect(shown, &QAbstractItemModel::rowsInserted, this, &ProfileController::hideCombo);
        connect(shown, &QAbstractItemModel::rowsRemoved, this, &ProfileController::hideCombo);
        connect(shown, &QAbstractItemModel::rowsMoved, this, &ProfileController::hideCombo);
        connect(shown, &QAbstractItemModel::layoutChanged, this, &ProfileController::hideCombo);
        connect(shown, &QAbstractItemModel::modelReset, this, &ProfileController::hideCombo);
    }
}

void ProfileController::locateProfileCombox(QRect cell)
{
    if (m_profileCombo)
        m_profileCombo->setGeometry(ProfileRules::comboGeometry(cell, m_profileCombo->height()));
}

void ProfileController::retranslate()
{
    if (m_profileCombo)
        m_profileCombo->retranslate();
}

void ProfileController::hideCombo()
{
    if (m_profileCombo)
        m_profileCombo->hide();
}

bool ProfileController::comboSuits(const QModelIndex &idx) const
{
    const OxmTaskItem *item = m_model->getItem(idx);
    return item->isConvertable() && !item->isConverting(true);
}

void ProfileController::loadRowProfile(const QModelIndex &idx)
{
    const OxmTaskItem *item = m_model->getItem(idx);
    if (!idx.isValid() || !item->itemData()) {
        OXM_LOG_POINT();
        return;
    }
    const OxmProfileData &profile = item->itemData()->profile();
    // Loading a row must not count as a pick: an unblocked currentProfileChanged would reach
    // setCurrentProfile and change the selected tasks.
    const QSignalBlocker blocker(m_profileCombo);
    m_profileCombo->changeProfile(profile.url(), profile.group(), true, {comboMediaKind(*item)});
}

void ProfileController::on_mouseMoveInTargetColumn(QRect rect, QModelIndex idx)
{
    if (!m_profileCombo)
        return;
    locateProfileCombox(rect);
    if (comboSuits(idx)) {
        // Kept for the mouse press in eventFilter, which carries no row of its own.
        m_comboIndex = idx;
        loadRowProfile(idx);
        m_profileCombo->show();
    } else {
        m_profileCombo->hide();
    }
}

// A click moves the combo and reloads it, but showing it and storing its row are left to the mouse
// move.
void ProfileController::on_clickTargetColumn(QRect rect, QModelIndex idx)
{
    if (!m_profileCombo)
        return;
    locateProfileCombox(rect);
    if (comboSuits(idx))
        loadRowProfile(idx);
}

void ProfileController::on_clickedOtherColumn(QModelIndex idx)
{
    if (m_profileCombo)
        loadRowProfile(idx);
}

void ProfileController::on_mouseMoveOutTargetColumn()
{
    // With the popup list open the mouse has to leave the cell to reach an entry, so the combo
    // stays until the list is closed.
    if (m_profileCombo && !m_profileCombo->view()->isVisible())
        m_profileCombo->hide();
}

bool ProfileController::eventFilter(QObject *watched, QEvent *event)
{
    if (m_profileCombo && watched == m_profileCombo) {
        switch (event->type()) {
        case QEvent::Leave:
            if (!m_profileCombo->view()->isVisible())
                m_profileCombo->hide();
            break;
        case QEvent::MouseButtonPress:
            // A pick applies to the selection: the row under the combo becomes current first.
            m_view->setCurrentIndex(m_comboIndex.isValid() ? m_comboIndex.sibling(m_comboIndex.row(), 0)
                                                           : QModelIndex());
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}
