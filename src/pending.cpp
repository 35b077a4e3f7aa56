// The handler's input side links as neutral bodies until each concern lands.
#include "handler/fileentries.h"
#include "handler/inputrows.h"
#include "handler/normalizescan.h"
#include "handler/oxmcheckcombobox.h"
#include "handler/oxmcomboproxymodel.h"
#include "handler/oxmconverttaskhandler.h"
#include "handler/oxmdvdsettingdialog.h"
#include "handler/oxminputframe.h"
#include "handler/oxmnormalizerdialog.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "profiles/oxmprofiledata.h"
#include "view/oxmtaskitemview.h"

// --- The input panel, its check combo and the flat combo model link as neutral bodies until they land. ---

// --- The handler's windows, its panel, language and selection link as neutral bodies until they land. ---

void OxmConvertTaskHandler::retranslate() {}

QList<OxmProfileData *> OxmConvertTaskHandler::dataList() const
{
    return {};
}

OxmInputFrame *OxmConvertTaskHandler::createInputFrame(QWidget *)
{
    return m_inputFrame;
}

void OxmConvertTaskHandler::setInputFrame(OxmInputFrame *) {}

void OxmConvertTaskHandler::popTaskLogWindow(QWidget *, bool) {}

void OxmConvertTaskHandler::popTaskInfoWindow(QWidget *, bool, bool) {}

bool OxmConvertTaskHandler::isLogWindowVisible() const
{
    return false;
}

bool OxmConvertTaskHandler::isInfoWindowVisible() const
{
    return false;
}

void OxmConvertTaskHandler::saveQuitState() {}

void OxmConvertTaskHandler::refreshForViewType(bool) {}

void OxmConvertTaskHandler::on_taskLogWindowClosed() {}

void OxmConvertTaskHandler::on_infoWindowClosed() {}

void OxmConvertTaskHandler::updateInfoWindow(const QModelIndex &) {}

void OxmConvertTaskHandler::updateDvdInfoWindow() {}

void OxmConvertTaskHandler::queueInfoWindowItem(const QModelIndex &) {}

void OxmConvertTaskHandler::showQueuedInfoWindowItem() {}

// --- The rows of a task and the refresh of the panel link as neutral bodies until they land. ---

// --- Applying the panel's choices and adding files link as neutral bodies until they land. ---

void OxmConvertTaskHandler::dvdInputParamChanged(const QString &, int) {}

void OxmConvertTaskHandler::dvdInputParamCheckStateChanged(const QString &, const QStringList &) {}

QVariant OxmConvertTaskHandler::applyAudioPick(OxmTaskItem *, const QString &)
{
    return {};
}

void OxmConvertTaskHandler::rebuildExtraAudio(OxmTaskItem *) {}

void OxmConvertTaskHandler::addSubtitleForSelection() {}

void OxmConvertTaskHandler::addAudioForSelection() {}

QString FileEntry::subtitleFilter()
{
    return {};
}

QString FileEntry::audioFilter()
{
    return {};
}

QString FileEntry::subtitleCodec(const QString &)
{
    return {};
}

QString FileEntry::substitutePath(const char *)
{
    return {};
}

QMap<QString, QVariant> FileEntry::subtitle(const QString &, const QString &, QSize)
{
    return {};
}

QMap<QString, QVariant> FileEntry::audio(const QString &, const QMap<QString, QString> &)
{
    return {};
}

// --- The volume scan and the DVD settings link as neutral bodies until they land. ---
