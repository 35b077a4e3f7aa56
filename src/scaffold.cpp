// Temporary definitions while the command line and the output settings are being built. Whoever builds a function
// deletes its definition here; this file must be empty and gone before the work reaches main.

#include "commandline/oxmdvdsetting.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/transitionparser.h"
#include "items/oxmtaskitem.h"
#include "output/oxmavsscriptmaker.h"
#include "output/zoom.h"
#include "scripts/scriptgenerator.h"

TransitionNameConversion g_transParser;

QString makeUniqueFileName(const QString &, const QString &)
{
    return {};
}

bool OxmAvsScriptMaker::setAudioJointFlag(bool)
{
    return {};
}

void OxmTaskItem::get3DOutputFrameSize(const QSize &, QSize &, int) {}

bool OxmTaskItem::getAVSString(QString &, const QString &)
{
    return {};
}

QString OxmTaskItem::process3DScriptByOutputSize(const QString &, int, QSize, QSize)
{
    return {};
}

bool OxmTaskItem::change3DEffectAvsUrlForFramerate(double)
{
    return {};
}

bool OxmTaskItem::change3DEffectAvsUrlForAudio(int)
{
    return {};
}

void OxmTaskItem::makeShellScript(OxmTaskItem *, const QString &) {}

void OxmTaskItem::makeShellScriptByOutputSize(OxmTaskItem *) {}

bool OxmAvsScriptMaker::makeAVSScriptForConvert(const QString &, const OxmTaskItem *, const OxmTaskItem *)
{
    return {};
}

bool OxmAvsScriptMaker::makeAVSScriptForPreview(const QString &, const OxmTaskItem *, const OxmTaskItem *, bool, bool)
{
    return {};
}

bool OxmAvsScriptMaker::makeAVSScript(const OxmTaskItem *, const QString &, bool, const OxmTaskItem *)
{
    return {};
}

void OxmAvsScriptMaker::getOutInfo(VideoAudioInfo &, const OxmTaskItem *, const OxmTaskItem *, bool, bool) {}

bool OxmAvsScriptMaker::DVDItemOnlyChangeEmbededParam(const OxmTaskItem *)
{
    return {};
}

bool OxmAvsScriptMaker::makeAVSScriptForAudioEffect(const QString &, const OxmTaskItem *, const OxmTaskItem *)
{
    return {};
}

void OxmAvsScriptMaker::getMediaInfo(const OxmTaskItem *, int, const QVector<const OxmTaskItem *> &,
                                     QVector<MediaInfo> &, QVector<OxEffectModel *> &)
{}

void OxmAvsScriptMaker::getImagesMediaInfo(int, const QVector<const OxmTaskItem *> &, QVector<MediaInfo> &,
                                           QVector<OxEffectModel *> &)
{}

QString TransitionNameConversion::getPatFileNameFromDisplayName(const QString &)
{
    return {};
}
