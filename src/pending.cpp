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

#include "items/writelog.h"
#include "view/oxmtaskitemview.h"

// The header's check-all box, the reactions to check states, drag and drop, the header menu and the column widths
// of the task list are still to come; until then the view behaves as a plain tree view there.
void OxmTaskItemView::showHeaderContextMenu(const QPoint &) {}
void OxmTaskItemView::on_headerContextMenu(QAction *) {}
void OxmTaskItemView::on_customColumn() {}
void OxmTaskItemView::retranslate() {}
void OxmTaskItemView::adjustColumnWidth(bool) {}
void OxmTaskItemView::adjustNameColumnWidth(int) {}

void OxmTaskItemView::resizeEvent(QResizeEvent *event)
{
    QTreeView::resizeEvent(event);
    fitStartPanel();
}

void OxmTaskItemView::slotSectionClicked(int) {}
void OxmTaskItemView::slotHeaderSectionHandleDoubleClicked(int) {}
void OxmTaskItemView::slotRefreshLastColumnKey() {}
