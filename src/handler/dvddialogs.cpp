#include "handler/oxmconverttaskhandler.h"

#include "framework/oxmessagebox.h"
#include "handler/normalizescan.h"
#include "handler/oxmdvdsettingdialog.h"
#include "handler/oxmnormalizerdialog.h"
#include "itemdata/oxmtaskitemdata.h"
#include "items/oxmconverttaskutils.h"
#include "items/oxmtaskitem.h"
#include "items/writelog.h"

bool OxmConvertTaskHandler::dvdNormalize(OxmTaskItem *item, QString &volume, QWidget *parent)
{
    ItemDefines::ITEM_TYPE kind = ItemDefines::UnknownFile;
    if (!item || !item->isDVDSource(kind)) {
        OxMessageBox::info(QObject::tr("Decoder not initialized.\nPlease open a DVD/ISO/IFO file first or click one "
                                       "item in video file list."),
                           QString(), OxmConvertTaskUtils::msgBoxParent(parent), true);
        return false;
    }

    const QStringList args =
        NormalizeScan::arguments(item->dvdInputParams(true, false, false), item->getItemStartTime(),
                                 OxmConvertTaskUtils::decodeUrl(item->itemData()->url()));
    OxmNormalizerDialog dialog(args, parent);
    // A save before the first progress line would hand back the starting "0.00", which mutes the title.
    if (dialog.exec() != QDialog::Accepted || !dialog.hasMeasurement())
        return false;
    volume = dialog.volume();
    return true;
}

void OxmConvertTaskHandler::popDVDSetting(OxmTaskItem *item, QWidget *parent)
{
    if (!item) {
        OXM_LOG_POINT();
        return;
    }
    OxmDVDSettingDialog dialog(item, parent);
    dialog.exec();
}
