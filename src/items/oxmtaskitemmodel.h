#pragma once

#include "items/oxmglobal.h"

#include <QAbstractItemModel>
#include <QAbstractProxyModel>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QStringList>

#include <memory>
#include <utility>

class OxProfileManager;
struct OxTaskColumn;
class OxmProfileData;
class OxmTaskItem;
class OxmTaskItemData;

// The one item model between the task tree and everything that shows or edits it: the task list and its sorting
// proxy, the controllers, the scheduler and the handler. It owns the invisible root and through it every task.
// Structural edits go through one insert, one remove and one move function each, which bracket the change with its
// signals; every operation checks its range before it announces anything.
//
// The model knows by address which items are in its tree, so that callers holding a stale pointer can ask
// (`contains`) without touching it. Defined in items/taskmodel.cpp (indexes, data, flags, drops, icons),
// items/taskmodeledits.cpp (append, insert, remove, move, clone, tidying), items/taskmodeljoins.cpp (joined items),
// items/taskmodelclips.cpp (clip children), items/taskmodeloutputs.cpp (output profiles) and
// items/taskmodelprofiles.cpp (profiles and effects).
class OxmTaskItemModel : public QAbstractItemModel
{
    Q_OBJECT
    Q_PROPERTY(QAbstractProxyModel *proxyModel MEMBER m_proxyModel)

public:
    enum TASK_ICON_TYPE : int {
        TypeHeaderIcon = 0,
        EffectHeaderIcon = 1,
        VideoIcon = 2,
        AudioIcon = 3,
        DvdIcon = 4,
        TitleIcon = 5,
        ChapterIcon = 6,
        AudioCdIcon = 7,
        CdTrackIcon = 8,
        EffectOnIcon = 9,
        UnknownIcon = 10,
        SegmentIcon = 11,
        JointIcon = 12,
        ClipIcon = 13,
        JointImageIcon = 14,
        ImageIcon = 15,
        ProfileIcon = 16,
        ProfilesIcon = 17,
        FolderIcon = 18,
        Effect3DIcon = 19,
        TaskIconCount = 20,
    };

    explicit OxmTaskItemModel(QObject *parent = nullptr);
    ~OxmTaskItemModel() override;

    // --- Indexes and items ---
    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    // Never null: the root for an invalid or foreign index. Accepts indexes of this model and of proxies over it.
    OxmTaskItem *getItem(const QModelIndex &index) const;
    // The task of each index, in order, leaving out any index that resolves to the root.
    QList<OxmTaskItem *> getItems(const QModelIndexList &indexes) const;
    QModelIndex sourceIndex(const QModelIndex &index) const;
    QModelIndex findMediaItem(OxmTaskItem *item, const QModelIndex &parent) const;
    OxmTaskItem *rootItem() const { return m_rootItem; }
    // Whether the item lies in this model's tree now; never dereferences the pointer.
    bool contains(const OxmTaskItem *item) const;
    // The index of an item of the tree in that column; invalid for the root and for items outside the tree.
    QModelIndex indexOf(const OxmTaskItem *item, int column = 0) const;

    // --- Cells, header and flags ---
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // --- Rows and columns ---
    bool insertRows(int position, int rows, const QModelIndex &parent = QModelIndex()) override;
    bool removeRows(int position, int rows, const QModelIndex &parent = QModelIndex()) override;
    bool insertColumns(int position, int columns, const QModelIndex &parent = QModelIndex()) override;
    bool removeColumns(int position, int columns, const QModelIndex &parent = QModelIndex()) override;
    void initColumns(bool withGroups, const QStringList &keys);
    bool addColumn(const OxTaskColumn *column);

    // --- Drag and drop of text lists ---
    Qt::DropActions supportedDropActions() const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;

    // --- Notifications to views ---
    void emitDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight);
    void emitDataChanged(const QModelIndex &index);
    // While a new task is filled in, the changes of its cells are held back and told as one change of its row at
    // the end: a task made from a loader's record changes a dozen cells before anybody has seen it.
    void beginRowFill(const OxmTaskItem *item);
    void endRowFill();
    // True, and the change noted for the end of the fill, when the item is the one being filled.
    bool holdsChangeOf(const OxmTaskItem *item);
    void updateColumn(const QString &key, const QModelIndex &index);
    void emitChildrenChanged(const QModelIndex &index);
    void setExpanded(QModelIndex index);
    void emitImportMessage(int minor, const QString &msg);
    void connectItemSignals(OxmTaskItem *item);

    // --- Icons and pictures ---
    static QString getItemStaticLargeImage(ItemDefines::ITEM_TYPE kind);
    static const QIcon &taskIcon(TASK_ICON_TYPE type);
    void setLargeImage(bool large);
    bool largeImage() const { return m_largeImage; }
    bool showCheckBoxes() const { return m_showCheckBoxes; }

    // --- Settings that new items take ---
    QString targetUrl() const { return m_targetUrl; }
    void setTargetUrl(const QString &url) { m_targetUrl = url; }
    QString targetDeviceName() const { return m_targetDeviceName; }
    void setTargetDeviceName(const QString &name) { m_targetDeviceName = name; }
    int targetDeviceFamily() const { return m_targetDeviceFamily; }
    void setTargetDeviceFamily(const int &family) { m_targetDeviceFamily = family; }
    QString getTargetDeviceFamily() const;
    void setCurrentInsertType(ItemDefines::ITEM_TYPE kind) { m_currentInsertType = kind; }
    int pictureJointItemsIndex() const { return m_pictureJointItemsIndex; }
    void setpictureJointItemsIndex(int index) { m_pictureJointItemsIndex = index; }
    OxProfileManager *profileManager() const { return m_profileManager; }
    void setProfileManager(OxProfileManager *manager) { m_profileManager = manager; }
    QAbstractProxyModel *proxyModel() const { return m_proxyModel; }
    void setProxyModel(QAbstractProxyModel *proxy) { m_proxyModel = proxy; }

    // --- Tree editing ---
    OxmTaskItem *appendItem(ItemDefines::ITEM_TYPE kind, const QModelIndex &parent);
    OxmTaskItem *appendItem(ItemDefines::ITEM_TYPE kind, int &row);
    OxmTaskItem *insertItem(ItemDefines::ITEM_TYPE kind, int row, const QModelIndex &parent);
    void removeInvalidItems(const QModelIndex &parent);
    int moveItems(const QList<OxmTaskItem *> &items, const QList<bool> &expanded, const QModelIndex &parent,
                  const QModelIndex &destination);
    void refreshChildrenAfterDelete(const QModelIndex &index);
    // A copy of the task, appended under parent: its settings, its store and what it was cut, added or copied from,
    // idle with result "information read"; its children are not copied. Null when the factory refuses the kind.
    OxmTaskItem *appendCopy(const OxmTaskItem *source, const QModelIndex &parent);
    void clone(OxmTaskItem *source, QModelIndex parent, OxmTaskItemModel *target);
    // Copies each source's children, with their subtrees, under its copy in this model, then has the views read the
    // tree afresh once; pairs whose copy is not in the tree are passed over.
    void cloneSubtrees(const QList<std::pair<const OxmTaskItem *, OxmTaskItem *>> &copies);
    // Moves rows, with their subtrees, from one parent to another whole: running tasks keep running. Refused, with
    // nothing announced, for a bad range or a destination inside what moves.
    bool moveChildRows(const QModelIndex &sourceParent, int first, int count, const QModelIndex &destinationParent,
                       int destinationRow);
    // Puts the children of each parent (the root included) into the order given, which names every child once, in
    // one layout change; persistent indexes follow their items. Refused, with nothing announced, when an order is not
    // a permutation of its parent's children.
    bool arrangeChildren(const QHash<OxmTaskItem *, QList<OxmTaskItem *>> &orders);

    // --- Profiles and effects ---
    // What is known of a task's sound when its profile is chosen.
    enum AudioMode : int {
        NoAudioKnown = 0,
        AudioKnown = 1,
        AskTheTask = 2, // hasAudioStream
    };
    void fillProfileData(OxmTaskItem *item, bool fromCurrent, int audioMode);
    void copyProfileDataFrom(const OxmTaskItem *source, OxmTaskItem *target);
    void getCurrentProfile(QString &url, QString &group) const;
    void setCurrentProfile(const QString &url, const QString &group);
    void processProfileAndEffectDataTransfer(const QModelIndex &parentIndex, const QModelIndex &childIndex);

    // --- Joined items, clip children and output profiles ---
    QModelIndex addJointRootWithItems(const QString &name, const QList<OxmTaskItem *> &items,
                                      ItemDefines::ITEM_TYPE kind);
    void addJointVideos(const QModelIndex &parent, const QList<OxmTaskItem *> &items, int row);
    void addJointImages(const QModelIndex &parent, const QList<OxmTaskItem *> &items, int row);
    void addJointAudios(const QModelIndex &parent, const QList<OxmTaskItem *> &items, int row);
    void addClipChildrenItems(const QModelIndex &parent, OxmTaskItemData *data,
                              const QList<QMap<QString, QVariant>> &clips, bool merge, ItemDefines::ITEM_TYPE kind);
    void updateClipChildrenItems(const QModelIndex &parent, OxmTaskItemData *data,
                                 const QList<QMap<QString, QVariant>> &clips, bool merge, ItemDefines::ITEM_TYPE kind);
    void updateMergeItemInfo(OxmTaskItem *item);
    void addProfile(QModelIndex index);

    // The tree tells its model which items enter and leave it; nothing else calls these.
    void itemEntered(OxmTaskItem *item);
    void itemLeft(OxmTaskItem *item);

signals:
    void expandTheIndex(QModelIndex index);
    void effectChanged(OxmTaskItem *ti);
    void childrenChanged(QModelIndex index);
    void importMessage(int major, int minor, QString msg);
    void isDeviceConnected(const QString &targetUrl, bool &connected);

public slots:
    void on_ipFinished(OxmTaskItem *ti);

public:
    // Loads the 20 task icons from the current skin; the host calls it before the list is shown and after a skin
    // change.
    static void loadIcons();

private:
    // The one bracketed insertion and removal of rows: the items go in at position in list order, or the row is taken
    // out without deleting its item. Both check their range before they announce anything.
    bool insertItems(int position, const QList<OxmTaskItem *> &items, const QModelIndex &parent);
    OxmTaskItem *takeRow(int row, const QModelIndex &parent);
    bool deleteRows(int position, int count, const QModelIndex &parent);
    QVariant decoration(OxmTaskItem *item, const QString &key) const;
    // The template a task gets from the current profile, adapted to its media (items/taskmodelprofiles.cpp).
    OxmProfileData templateForMedia(OxmTaskItem *item, int audioMode) const;
    // Copies of the tasks as components of that kind under the root, from the row on (items/taskmodeljoins.cpp).
    void insertJointComponents(ItemDefines::ITEM_TYPE kind, const QModelIndex &parent,
                               const QList<OxmTaskItem *> &items, int row);
    // Clip children (items/taskmodelclips.cpp): a new last segment of the clip; a kept segment back as the last row,
    // with the clip's times, the profile its mode needs and, in separate mode, its outputs; the root's switch of mode.
    OxmTaskItem *appendSegment(const QModelIndex &rootIndex, const OxmTaskItemData &source,
                               const QMap<QString, QVariant> &clip, bool merge, ItemDefines::ITEM_TYPE kind,
                               bool sessionWorks);
    void keepSegment(const QModelIndex &rootIndex, OxmTaskItem *segment, const QMap<QString, QVariant> &clip,
                     bool merge, const OxmTaskItem *mergedFolder, int rootMarkBits, bool sessionWorks);
    void switchClipMode(OxmTaskItem *root, bool merge, bool sessionWorks);
    // The children of a clip root taken out of the tree, each in its old order: its profile folder, the segments
    // whose clip is still wanted, and the rest.
    struct ClipChildren
    {
        OxmTaskItem *folder = nullptr;
        QList<OxmTaskItem *> kept;
        QList<OxmTaskItem *> dropped;
    };
    ClipChildren takeClipChildren(OxmTaskItem *root, const QModelIndex &rootIndex, const QSet<int> &wanted);
    void spreadMergedProfile(OxmTaskItem *root, std::unique_ptr<OxmTaskItem> folder);
    // Output profiles (items/taskmodeloutputs.cpp).
    void makeOutputs(const QModelIndex &index, OxmTaskItem *target, ItemDefines::ITEM_TYPE taskKind, int count);
    void makeProfileFolder(const QModelIndex &index, OxmTaskItem *task, ItemDefines::ITEM_TYPE taskKind);
    QVariant headerSizeHint(const QString &key) const;

    QAbstractProxyModel *m_proxyModel = nullptr;
    OxmTaskItem *m_rootItem = nullptr;
    QString m_currentProfile;
    QString m_currentProfileGroup;
    OxProfileManager *m_profileManager = nullptr;
    QString m_targetUrl;
    QString m_targetDeviceName;
    int m_targetDeviceFamily = 0;
    bool m_showCheckBoxes = true;
    ItemDefines::ITEM_TYPE m_currentInsertType = ItemDefines::Video;
    int m_pictureJointItemsIndex = 1;
    bool m_largeImage = false;
    // Every item below the root, by address.
    QSet<const OxmTaskItem *> m_items;
    const OxmTaskItem *m_filledItem = nullptr;
    bool m_filledItemChanged = false;
};
