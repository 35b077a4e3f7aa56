// The preview manager, the cover panel and the cover picker link as neutral bodies until each concern lands.
#include "handler/oxmconverttaskhandler.h"
#include "items/oxmtaskitemmodel.h"
#include "player/oxmediaplayer.h"
#include "view/oxmcoverpicker.h"
#include "view/oxmdvdcoverframe.h"
#include "view/oxmplayermgr.h"
#include "view/oxmtaskitemview.h"

OxElidLabel::OxElidLabel() = default;

void OxElidLabel::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
}

QString OxmCoverFrame::_defaultCover;

OxmCoverFrame::OxmCoverFrame(QWidget *parent) : OxWidget(parent) {}

void OxmCoverFrame::retranslate() {}

void OxmCoverFrame::on_showdetails()
{
    emit showDetailes();
}

OxmCoverPicker::OxmCoverPicker(const QStringList &files, QObject *parent) : QThread(parent), m_files(files) {}

OxmCoverPicker::~OxmCoverPicker() = default;

void OxmCoverPicker::run() {}
