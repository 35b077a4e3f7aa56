#include "items/oxmtaskitem.h"

// The index service comes with the frame-serving scripts; until it does, no source is indexed ahead.
void OxmTaskItem::requestSourceIndex(const QString &, int, const QStringList &) {}

#include "scripts/scriptgenerator.h"

OxmAVSScriptGenerator::OxmAVSScriptGenerator(OxmTransParser *transitions) : m_transitions(transitions) {}

bool OxmAVSScriptGenerator::generateScript(QVector<MediaInfo> &, QVector<OxEffectModel *> &, OxEffectModel *,
                                           VideoAudioInfo &, GEN_TYPE, QString, QString)
{
    return {};
}

bool OxmAVSScriptGenerator::generateScript(MediaInfo &, OxEffectModel *, QString, QString)
{
    return {};
}

void OxmASFfmSIndex::setIndexFileDir(const QString &) {}

QString OxmASFfmSIndex::indexFileDir()
{
    return {};
}

OxmASFfmSIndexListener *OxmASFfmSIndexListener::instance()
{
    static OxmASFfmSIndexListener listener;
    return &listener;
}

QString OxmASFfmSIndexListener::indexFileDir() const
{
    return {};
}

// The slots of the editing and profile controllers, which the meta-objects reach; each moves to the file of its
// concern as that is built, and this section goes with the last of them.
#include "controllers/editcontroller.h"
#include "controllers/profilecontroller.h"

void EditController::slotIpFinished(OxmTaskItem *) {}

void EditController::on_checkInvert() {}

void EditController::slotDragAddJointItems(QModelIndex, QModelIndexList) {}

void EditController::slotMoveItems(QModelIndex, QModelIndexList, int &position)
{
    position = -1;
}

void EditController::slotCheckAllChanged(int) {}

ProfileController::~ProfileController() = default;

bool ProfileController::eventFilter(QObject *watched, QEvent *event)
{
    return QObject::eventFilter(watched, event);
}

void ProfileController::setCurrentProfile(const QString &, const QString &) {}

void ProfileController::on_clickTargetColumn(QRect, QModelIndex) {}

void ProfileController::on_clickedOtherColumn(QModelIndex) {}

void ProfileController::on_mouseMoveInTargetColumn(QRect, QModelIndex) {}

void ProfileController::on_mouseMoveOutTargetColumn() {}

void ProfileController::on_selectionNotified() {}
