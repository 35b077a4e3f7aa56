#pragma once

#include "items/oxmtaskitem.h"

#include <QMap>
#include <QVariant>
#include <QVector>

class TitleInfo;

// The root of one DVD source (disc, folder, image or IFO file), over its titles and their chapters. It names a disc
// apart from the other DVD roots of the list, spreads disc database information over its titles and chapters, and
// can put the earlier names back.
class ItemDVDRoot : public OxmTaskItem
{
    Q_OBJECT

public:
    ItemDVDRoot(const QString &url, OxmTaskItemModel *model, OxmTaskItem *parent);

    bool isConvertable() const override;
    bool isValid() const override;
    // The disc page; cover receives the picture to show beside it. The page kind does not matter.
    QString infoEx(QString &cover, int pageKind) override;
    QString paramDescription(bool detailed) override;
    QString itemTypeDescription() override;
    QString name() const override;
    bool isDVDRootNode() const override;
    bool dbInfoRetrieved() override;
    // Names from before the database information (true) or the loader's parsed names (false), down to the chapters.
    void restoreDVDInfo(bool showDefault) override;

    // True while the disc shows its own information rather than the database's.
    bool isShowDefaultInfo() const { return m_showDefaultInfo; }
    void setShowDefaultInfo(bool on) { m_showDefaultInfo = on; }
    // Keeps the name as "disc_name"; a disc's display name gets "_01", "_02" ... while another DVD root shows it.
    void setDiscName(const QString &name);
    // Back to the default information; names the disc after its first title unless it has a disc name.
    void initDiscInfo();
    // Applies the disc database's information to the root, its titles and their chapter records.
    void setDVDDB(QMap<QString, QVariant> &disc, const QVector<TitleInfo *> &titles);
    QString DVDRootInfo(QString &cover);

private:
    bool m_showDefaultInfo = true;
    bool m_dbInfoRetrieved = false;
};
