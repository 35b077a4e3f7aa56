// The preview manager, the cover panel and the cover picker link as neutral bodies until each concern lands.
#include "handler/oxmconverttaskhandler.h"
#include "items/oxmtaskitemmodel.h"
#include "player/oxmediaplayer.h"
#include "view/oxmcoverpicker.h"
#include "view/oxmdvdcoverframe.h"
#include "view/oxmplayermgr.h"
#include "view/oxmtaskitemview.h"

void OxmConvertTaskHandler::InitPlayerMgr(OxMediaPlayer *, OxMediaPlayer **, bool) {}

void OxmPlayerMgr::slotResetPersistentPlayer() {}

void OxmPlayerMgr::slotEffectChanged(const OxmTaskItem *) {}

void OxmPlayerMgr::changeOutParam() {}

void OxmPlayerMgr::changeID3Cover() {}

void OxmPlayerMgr::changeName(const OxmTaskItem *) {}

void OxmPlayerMgr::slotpreviewTypeChanged(int) {}

void OxmPlayerMgr::applyPreviewType(int, bool) {}

void OxmPlayerMgr::setPlayerParamFromProfile(const OxmTaskItem *) {}
