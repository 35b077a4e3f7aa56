// The preview manager, the cover panel and the cover picker link as neutral bodies until each concern lands.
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
#include "player/oxmediaplayer.h"
#include "profiles/oxmprofiledata.h"
#include "view/oxmcoverpicker.h"
#include "view/oxmdvdcoverframe.h"
#include "view/oxmplayermgr.h"
#include "view/oxmtaskitemview.h"

void OxmConvertTaskHandler::InitPlayerMgr(OxMediaPlayer *, OxMediaPlayer **, bool) {}

OxmPlayerMgr::OxmPlayerMgr(OxmTaskItemView *view, OxmTaskItemModel *model, QObject *parent, bool sourceOnly)
    : QObject(parent), m_view(view), m_model(model), m_sourceOnly(sourceOnly)
{}

OxmPlayerMgr::~OxmPlayerMgr() = default;

void OxmPlayerMgr::slotResetPersistentPlayer() {}

void OxmPlayerMgr::slotViewDoubleClicked(QModelIndex) {}

void OxmPlayerMgr::slotUrlOpend() {}

void OxmPlayerMgr::slotEffectChanged(const OxmTaskItem *) {}

void OxmPlayerMgr::changeOutParam() {}

void OxmPlayerMgr::changeID3Cover() {}

void OxmPlayerMgr::changeName(const OxmTaskItem *) {}

void OxmPlayerMgr::slotpreviewTypeChanged(int) {}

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

// --- The input panel, its check combo and the flat combo model link as neutral bodies until they land. ---

OxmCheckComboModel::OxmCheckComboModel(QObject *parent) : QStandardItemModel(0, 1, parent) {}

OxmCheckComboModel::~OxmCheckComboModel() = default;

QVariant OxmCheckComboModel::data(const QModelIndex &index, int role) const
{
    return QStandardItemModel::data(index, role);
}

bool OxmCheckComboModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    return QStandardItemModel::setData(index, value, role);
}

Qt::ItemFlags OxmCheckComboModel::flags(const QModelIndex &index) const
{
    return QStandardItemModel::flags(index);
}

OxmCheckComboBox::OxmCheckComboBox(QWidget *parent) : QComboBox(parent) {}

OxmCheckComboBox::~OxmCheckComboBox() = default;

QStringList OxmCheckComboBox::checkedItems() const
{
    return {};
}

Qt::CheckState OxmCheckComboBox::itemCheckState(int) const
{
    return Qt::Unchecked;
}

void OxmCheckComboBox::setItemCheckState(int, Qt::CheckState) {}

void OxmCheckComboBox::refreshCheckedItems() {}

void OxmCheckComboBox::hidePopup()
{
    QComboBox::hidePopup();
}

bool OxmCheckComboBox::eventFilter(QObject *watched, QEvent *event)
{
    return QComboBox::eventFilter(watched, event);
}

void OxmCheckComboBox::setCheckedItems(const QStringList &) {}

void OxmCheckComboBox::updateCheckedItems() {}

void OxmCheckComboBox::toggleCheckState(int) {}

OxCommboxDelegate::OxCommboxDelegate(QObject *parent) : QItemDelegate(parent) {}

OxCommboxDelegate::~OxCommboxDelegate() = default;

void OxCommboxDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QItemDelegate::paint(painter, option, index);
}

QSize OxCommboxDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return QItemDelegate::sizeHint(option, index);
}

OxmInputFrame::OxmInputFrame(QWidget *parent) : QFrame(parent) {}

OxmInputFrame::~OxmInputFrame() = default;

void OxmInputFrame::setChildren(QFrame *, QComboBox *, QComboBox *) {}

void OxmInputFrame::setAudioComboBoxType(int type)
{
    m_audioComboBoxType = type;
}

QComboBox *OxmInputFrame::audioComboBox() const
{
    return nullptr;
}

void OxmInputFrame::clear() {}

void OxmInputFrame::setEnabledEx(bool) {}

void OxmInputFrame::retranslate() {}

void OxmInputFrame::setCurrentAngleIndex(int) {}

void OxmInputFrame::setCurrentSubtitleIndex(int) {}

void OxmInputFrame::setCurrentSubtitleIndex(const QString &) {}

void OxmInputFrame::setCurrentAudioIndex(int) {}

void OxmInputFrame::setCurrentAudioIndex(const QString &) {}

void OxmInputFrame::setCurrentAudioIndex(const QStringList &) {}

QString OxmInputFrame::getCurrentSubtitleText() const
{
    return {};
}

QString OxmInputFrame::getCurrentAudioText() const
{
    return {};
}

void OxmInputFrame::emitInputParamCheckStateChangedSignal(const QStringList &) {}

void OxmInputFrame::setData(const QStringList &, const QStringList &, const QStringList &) {}

void OxmInputFrame::setAudioAndSubtitleData(const InputRowList &, const InputRowList &) {}

void OxmInputFrame::setAngleData(const InputRowList &) {}

void OxmInputFrame::slotIndexChanged(int) {}

void OxmInputFrame::slotCheckedIndexChanged(int) {}

void OxmInputFrame::slotCheckedItemsChanged(const QStringList &) {}

void OxmInputFrame::refreshAudioComboboxForMkv() {}

void OxmInputFrame::fillCombo(QComboBox *, const InputRowList &, bool) {}

OxmComboModel::OxmComboModel(QObject *parent) : QAbstractProxyModel(parent) {}

OxmComboModel::~OxmComboModel() = default;

QModelIndex OxmComboModel::index(int, int, const QModelIndex &) const
{
    return {};
}

QModelIndex OxmComboModel::parent(const QModelIndex &) const
{
    return {};
}

int OxmComboModel::rowCount(const QModelIndex &) const
{
    return 0;
}

int OxmComboModel::columnCount(const QModelIndex &) const
{
    return 0;
}

QVariant OxmComboModel::data(const QModelIndex &, int) const
{
    return {};
}

QModelIndex OxmComboModel::mapToSource(const QModelIndex &) const
{
    return {};
}

QModelIndex OxmComboModel::mapFromSource(const QModelIndex &) const
{
    return {};
}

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

QList<OxmTaskItem *> OxmConvertTaskHandler::selectedTasks() const
{
    return {};
}

// --- The rows of a task and the refresh of the panel link as neutral bodies until they land. ---

bool OxmConvertTaskHandler::getAudioAndSubtitleInfo(OxmTaskItem *, InputRowList &, InputRowList &) const
{
    return false;
}

bool OxmConvertTaskHandler::getAngleInfo(OxmTaskItem *, InputRowList &) const
{
    return false;
}

bool OxmConvertTaskHandler::getDVDInfo(OxmTaskItem *, QStringList &, QStringList &, QStringList &) const
{
    return true;
}

int findItem(const QString &, const QString &, const InputRowList &)
{
    return -1;
}

QString SplitText(const QString &text, int, QChar)
{
    return text;
}

QString audioTip(const OxEffectItemData *, const OxmTaskItemData &, AudioTipStyle)
{
    return {};
}

QString AudioTipValue::bitrate(const QString &)
{
    return {};
}

QString AudioTipValue::duration(const QString &value)
{
    return value;
}

void OxmConvertTaskHandler::refreshSelectItems() {}

void OxmConvertTaskHandler::refreshInputFrame(const QList<OxmTaskItem *> &, bool) {}

void OxmConvertTaskHandler::refreshInputFrameEx(const QList<OxmTaskItem *> &, bool) {}

void OxmConvertTaskHandler::refreshInputFrameSingleSelected(const QList<OxmTaskItem *> &, bool) {}

bool OxmConvertTaskHandler::hasMkvTargetInSelected(const QList<OxmTaskItem *> &) const
{
    return false;
}

void OxmConvertTaskHandler::enableAngle(bool) {}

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
