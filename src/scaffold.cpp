// Temporary empty definitions of this wave's new operations, so that every branch links while they are built.
#include "view/oxmgettingstartbackground.h"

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
