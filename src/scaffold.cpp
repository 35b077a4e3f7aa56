// Temporary empty definitions of this wave's new operations, so that every branch links while they are built.
#include "handler/oxmconverttaskhandler.h"

OxmConvertTaskHandler::OxmConvertTaskHandler(OxmTaskItemView *view, bool, bool, const QStringList &) : m_taskView(view)
{}
OxmConvertTaskHandler::~OxmConvertTaskHandler() = default;
void OxmConvertTaskHandler::setModel(OxmTaskItemModel *, OxmTaskItemProxyModel *) {}
void OxmConvertTaskHandler::setProfileManager(OxProfileManager *) {}
void OxmConvertTaskHandler::profileDataChanged(const QString &, const QVariant &) {}
void OxmConvertTaskHandler::initModel(bool, const QStringList &) {}
void OxmConvertTaskHandler::initView() {}
