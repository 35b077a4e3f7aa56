// Temporary empty definitions of this wave's new operations, so that every branch links while they are built.
#include "handler/oxmconverttaskhandler.h"
#include "view/oxmgettingstartbackground.h"

OxmConvertTaskHandler::OxmConvertTaskHandler(OxmTaskItemView *view, bool, bool, const QStringList &) : m_taskView(view)
{}
OxmConvertTaskHandler::~OxmConvertTaskHandler() = default;
void OxmConvertTaskHandler::setModel(OxmTaskItemModel *, OxmTaskItemProxyModel *) {}
void OxmConvertTaskHandler::setProfileManager(OxProfileManager *) {}
void OxmConvertTaskHandler::profileDataChanged(const QString &, const QVariant &) {}
void OxmConvertTaskHandler::initModel(bool, const QStringList &) {}
void OxmConvertTaskHandler::initView() {}

OxmGettingStartBackGround::OxmGettingStartBackGround(QTreeView *view) : m_treeView(view) {}
OxmGettingStartBackGround::~OxmGettingStartBackGround() = default;
QPoint OxmGettingStartBackGround::gettingStartLefttop() const
{
    return {};
}
QPoint OxmGettingStartBackGround::mapToImage(const QPoint &) const
{
    return {};
}
int OxmGettingStartBackGround::HitTest(const QPoint &) const
{
    return -1;
}
void OxmGettingStartBackGround::paintEvent(QPaintEvent *) {}
void OxmGettingStartBackGround::mouseMoveEvent(QMouseEvent *) {}
void OxmGettingStartBackGround::mousePressEvent(QMouseEvent *) {}
void OxmGettingStartBackGround::changeGettingStart() {}
void OxmGettingStartBackGround::slotMouseMoveImage(int) {}
void OxmGettingStartBackGround::slotMouseHitImage(int) {}
