// Temporary definitions while the command line and the output settings are being built. Whoever builds a function
// deletes its definition here; this file must be empty and gone before the work reaches main.

#include "commandline/oxmdvdsetting.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/transitionparser.h"
#include "items/oxmtaskitem.h"
#include "output/oxmavsscriptmaker.h"
#include "output/zoom.h"
#include "scripts/scriptgenerator.h"

const std::span<const DvdParam> DVD_PARAMS;

OxmDVDSetting::OxmDVDSetting() {}

OxmDVDSetting::~OxmDVDSetting() {}

void processZoomParams(QStringList &, bool) {}

QStringList OxmTaskItem::durationParams() const
{
    return {};
}

QStringList OxmTaskItem::inputParams(bool &)
{
    return {};
}

QStringList OxmTaskItem::getInputParamsForUnuseAVSSCript()
{
    return {};
}

QStringList OxmTaskItem::paramsForTest(const QString &) const
{
    return {};
}

QStringList OxmTaskItem::dvdInputParams(bool, bool, bool) const
{
    return {};
}

QStringList OxmTaskItem::bdInputParams(bool, bool) const
{
    return {};
}

QStringList OxmTaskItem::getDVDAudioParam(bool) const
{
    return {};
}

QStringList OxmTaskItem::getDVDSubtitleParam(bool, bool) const
{
    return {};
}

qint64 OxmTaskItem::getItemStartTime() const
{
    return {};
}

QStringList OxmTaskItem::getStreamMap(const QStringList &, const OxmTaskItem *, bool) const
{
    return {};
}

QStringList OxmTaskItem::getStreamMapForDVD(const QStringList &, const OxmTaskItem *) const
{
    return {};
}

bool OxmTaskItem::isSaveSubToStream(const OxEffectItemData *) const
{
    return {};
}

bool OxmTaskItem::subStreamCanSaveAsStream(const QString *) const
{
    return {};
}

void OxmTaskItem::reorderParams(QStringList &) const {}

void OxmTaskItem::addExtendAudioParams(QStringList &) {}

void OxmTaskItem::createAudioFileMulitaudioPara(QStringList &, QString &, QString &, double) {}

void OxmTaskItem::createDrMulitaudioPara(QStringList &, int &, QString &, OxmExtAuProfileData &, int &, int &,
                                         QStringList &, QStringList &)
{}

bool OxmTaskItem::getDVDAudioParamFromTrack(QString, int *, int *)
{
    return {};
}

void OxmTaskItem::startPSPThumbnailsTp() {}

bool OxmTaskItem::useAVSScript() const
{
    return {};
}

bool OxmTaskItem::mustUseAVS(bool) const
{
    return {};
}

bool OxmTaskItem::clipMustUseAVS(const OxmTaskItem *) const
{
    return {};
}

bool OxmTaskItem::jointMustUseAVS(const OxmTaskItem *) const
{
    return {};
}

bool OxmTaskItem::effectMustUseAVS(OxEffectModel *, bool) const
{
    return {};
}

double OxmTaskItem::videoSourceAspect() const
{
    return {};
}

QSize OxmTaskItem::videoSizeForDummy(const OxmTaskItem *) const
{
    return {};
}

QSize OxmTaskItem::videoOutputSize(const OxmTaskItem *) const
{
    return {};
}

QSize OxmTaskItem::videoOutputSize3D(const OxmTaskItem *) const
{
    return {};
}

QStringList OxmTaskItem::zoomParams(int, int, int, OxmTaskItem *, const QString &, double)
{
    return {};
}

QRect OxmTaskItem::changeRotateCropArea(OxEffectModel *, int, int, QSize)
{
    return {};
}

int OxmTaskItem::changeRotateXCropArea(QRect, QSize)
{
    return {};
}

int OxmTaskItem::changeRotateYCropArea(QRect, QSize)
{
    return {};
}

QStringList OxmTaskItem::getVideoMirrorType(OxEffectModel *) const
{
    return {};
}

QStringList OxmTaskItem::getVideoMirrorParams(OxEffectModel *) const
{
    return {};
}

QStringList OxmTaskItem::getEffectENCString(OxEffectModel *, const QString &) const
{
    return {};
}

QStringList OxmTaskItem::swscaleFlagsParams() const
{
    return {};
}

double OxmTaskItem::videoOutputFramerate(const OxmTaskItem *) const
{
    return {};
}

double OxmTaskItem::getCurFrameRate()
{
    return {};
}

int OxmTaskItem::audioOutputBitrate() const
{
    return {};
}

qint64 OxmTaskItem::videoOutputBitrate() const
{
    return {};
}

void OxmTaskItem::setVideoBitrates(int) {}

int OxmTaskItem::calcBitrateFromSource(const QString &)
{
    return {};
}

void OxmTaskItem::refreshVideoQualityDataByVideoSize(const QString &) {}

void OxmTaskItem::setProfileVol(int) {}

bool OxmTaskItem::isOutputToPSP(const QString &)
{
    return {};
}

bool OxmTaskItem::isOutputToAppleDevice(const QString &)
{
    return {};
}

void OxmTaskItem::targetPathAndFilename(QString &, QString &, bool) const {}

bool OxmTaskItem::isFileExist(const QString &) const
{
    return {};
}

QStringList OxmTaskItemData::argsFromProfile(OxProfileManager *, int) const
{
    return {};
}

void OxmTaskItemData::removePassLogFile() {}

void OxmTaskItemData::processX264ProfileParams(QStringList &) const {}

void OxmTaskItemData::processX264BaseLineProfileParams(QStringList &) const {}

void OxmTaskItemData::processX264MainProfileParams(QStringList &) const {}

void OxmTaskItemData::processX264HighProfileParams(QStringList &) const {}

void OxmDVDSetting::fromMap(const QMap<QString, QVariant> &) {}

void OxmDVDSetting::fromSetting() {}

void OxmDVDSetting::saveSetting() {}

QStringList OxmDVDSetting::createENCParams()
{
    return {};
}

QString OxmDVDSetting::createAVPParams()
{
    return {};
}
