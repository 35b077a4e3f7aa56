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
