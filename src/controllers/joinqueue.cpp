/*
 * Decides, before items are added, whether the new tasks join a conversion that is already
 * running, and leaves the decision with the conversion controller. When joining is not supported
 * or nothing is converting, that is NoDecision. Otherwise the stored preference answers, and a
 * message box is shown when it says to ask or was not stored yet. An answer given with the check
 * box ticked becomes the preference, so later calls no longer ask.
 */
#include "controllers/loadcontroller.h"

#include "conversion/convertcontroller.h"
#include "items/oxmconverttaskutils.h"
#include "items/writelog.h"

#include "framework/oxmessagebox.h"
#include "framework/oxpref.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QTreeView>

namespace {

// The stored answer to the join-queue question.
const QString AutoJoinQueueKey = QStringLiteral("autoJoinQueueGroup");
// These numbers are what the preference holds, so renumbering them would change the meaning of
// answers already stored.
enum AutoJoinQueue : int {
    JoinWithoutAsking = 0,
    KeepOutWithoutAsking = 1,
    AskEveryTime = 2,
};

constexpr int UnlimitedBoxSide = 10000;

} // namespace

void LoadController::beginAddItems()
{
    ConvertController *scheduler = ConvertController::instance();
    if (!m_supportJoinWorkingQueue || !scheduler->isWorking()) {
        scheduler->setNeedAddConverttingQueue(ConvertController::NoDecision);
        return;
    }
    switch (OxPref::value(AutoJoinQueueKey, int(AskEveryTime)).toInt()) {
    case JoinWithoutAsking:
        scheduler->setNeedAddConverttingQueue(ConvertController::JoinRunningQueue);
        return;
    case KeepOutWithoutAsking:
        scheduler->setNeedAddConverttingQueue(ConvertController::KeepOutOfQueue);
        return;
    case AskEveryTime:
        break;
    // A stored number outside 0 to 2 leaves the controller's decision as it was.
    default:
        OXM_LOG_POINT();
        return;
    }
    bool remember = false;
    const bool join = askJoinQueue(remember);
    scheduler->setNeedAddConverttingQueue(join ? ConvertController::JoinRunningQueue
                                               : ConvertController::KeepOutOfQueue);
    if (remember)
        OxPref::setValue(AutoJoinQueueKey, int(join ? JoinWithoutAsking : KeepOutWithoutAsking), false);
}

// True when the user lets the new tasks join; closing the box means they stay out.
bool LoadController::askJoinQueue(bool &remember)
{
    OxMessageBox box(OxMessageBox::Question, tr("Do you want to add new items to the converting queue?"), QString(),
                     QDialogButtonBox::Yes | QDialogButtonBox::No, OxmConvertTaskUtils::msgBoxParent(m_view),
                     QDialogButtonBox::Yes, true);
    auto *rememberBox = new QCheckBox(tr("Automatically apply the same settings later."), &box);
    rememberBox->setChecked(true);
    auto *note = new QLabel(tr("Note: You can change the settings at anytime."), &box);
    if (auto *layout = box.findChild<QBoxLayout *>(QStringLiteral("verticalLayout"))) {
        layout->insertWidget(1, rememberBox);
        layout->insertWidget(2, note);
        // Equal limits mean a box of fixed size, which could not grow for the two added rows. The
        // maximum is lifted, the box fitted to its contents, and the new size fixed again.
        if (box.minimumSize() == box.maximumSize()) {
            box.setMaximumSize(UnlimitedBoxSide, UnlimitedBoxSide);
            box.adjustSize();
            box.setFixedSize(box.size());
        } else {
            box.adjustSize();
        }
    } else {
        // Without its place the check box stays hidden but checked, so the answer is still remembered.
        OXM_LOG_POINT();
        rememberBox->hide();
        note->hide();
    }
    box.exec();
    // Read however the box was closed: closing it with the check box still ticked stores
    // KeepOutWithoutAsking.
    remember = rememberBox->isChecked();
    return box.clickedButton() == QDialogButtonBox::Yes;
}
