#include "items/loadsettings.h"

bool LoadSettings::mediaTypeAllowed(MediaLoader::LoadType)
{
    return true;
}

QList<MediaLoader::LoadType> LoadSettings::allowedMediaTypeList()
{
    return {};
}

#include "conversion/convertcontroller.h"
#include "conversion/oxmdecodedeterminethread.h"
#include "items/oxmtaskitem.h"

#include <QSize>

ConvertController *ConvertController::instance()
{
    static ConvertController controller;
    return &controller;
}

void ConvertController::connectTpSignals(OxmTaskItem *) {}

void ConvertController::forgetItem(OxmTaskItem *) {}

void ConvertController::runTakenOver(OxmTaskItem *, OxmTaskItem *) {}

ConvertController::JointQueue ConvertController::needAddConverttingQueue() const
{
    return NoDecision;
}

bool ConvertController::isWorking() const
{
    return false;
}

bool ConvertController::hasSomeWorking() const
{
    return false;
}

OxmDecodeDetermineThread::OxmDecodeDetermineThread(OxmTaskItem *item) : QThread(nullptr), m_item(item) {}

OxmDecodeDetermineThread::~OxmDecodeDetermineThread() = default;

QString OxmDecodeDetermineThread::determineDecodeFormat(const OxmTaskItem *, bool)
{
    return {};
}

void OxmDecodeDetermineThread::run() {}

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
