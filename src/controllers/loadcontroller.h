#pragma once

#include <QHash>
#include <QList>
#include <QModelIndex>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QStringList>
#include <QTimer>

class MediaLoader;
class OxmTaskItem;
class OxmTaskItemModel;
class QTreeView;
class TitleInfo;
struct IDVDDBInfo;
struct IMediaInfo;
struct IMediaInfoWithChapters;
struct IPictureInfo;

Q_MOC_INCLUDE("items/oxmtaskitem.h")
Q_MOC_INCLUDE("loader/medialoader.h")

// The import controller of one task list. Every import is a run of a new media loader, which examines the paths on
// its own thread and hands each medium over while it waits; the controller makes the task items for them, settles
// at the start whether they join a conversion that is running, and at the end expands and selects what the run
// added and checks the current profile against it. Disc database lookups are runs too.
//
// Defined by concern: the runs and their end in controllers/loadcontroller.cpp, the join-queue question in
// controllers/joinqueue.cpp, the task items made from the loader's records in controllers/loaditems.cpp, and the
// disc database information in controllers/discdatabase.cpp.
class LoadController : public QObject
{
    Q_OBJECT

public:
    // The controller and its loaders live as children of parent, normally the view itself.
    LoadController(QWidget *parent, OxmTaskItemModel *model, QTreeView *view);
    ~LoadController() override;

    // Whether an import during a conversion settles if its tasks join the running queue; otherwise they never do.
    void setSupportJoinWorkingQueue(bool support) { m_supportJoinWorkingQueue = support; }
    QWidget *parentWidget() const;
    // Leaves only the first title of the DVD in the top row checked.
    void changeDVDTitleCheckStatusForAutoLoading();

public slots:
    // --- Imports (controllers/loadcontroller.cpp) ---
    void addEverything(const QStringList &files, bool recursive);
    void addFiles(const QStringList &files);
    void addPictures(const QStringList &files);
    void addDVD(const QString &dirPath);
    void addDVDFolder(const QString &path);
    void addDVDISO(const QStringList &paths);
    void addDVDIfos(const QStringList &paths);
    void addCD(const QString &path);
    void addBD(const QString &path);

    // --- Disc database information (controllers/discdatabase.cpp) ---
    void retrieveDB();
    // Asks before the information shown is overwritten; true when the one selected row is a DVD root that had
    // database information before this lookup.
    bool getDVDInfo();
    void getCDInfo();
    bool hasDVD() const;
    bool hasCD() const;

signals:
    void DVDRootAdded();
    void updateDvdInfoWindow();
    void ipFinished(OxmTaskItem *item);
    // The current profile does not suit what a run added.
    void setCurrentProfile(const QString &url, const QString &group);
    void loadingFinished();

private slots:
    // --- The loader's records (controllers/loaditems.cpp, controllers/discdatabase.cpp) ---
    void slotAddAVFile(const QString &url, IMediaInfoWithChapters *info);
    void slotAddInvalidItem(const QString &url);
    void slotAddDVDRoot(const QString &url, int *rootIndex);
    void slotAddDVDTitle(TitleInfo *titleProps, int rootIndex);
    void slotDVDDBLoaded(IDVDDBInfo *info, int rootIndex);
    void slotAddCD(const QString &url, IMediaInfoWithChapters *info, int *row);
    void slotCDDBLoaded(int theIndex, IMediaInfo *theMediaInfo);
    void slotAddPicturesRoot(int *rootId);
    void slotAddPicture(IPictureInfo *info, int rootId);
    void slotAddBDRoot(const QString &url, int *rootIndex);
    void slotAddBDTitle(const QString &url, IMediaInfo *info, int rootId);

    // --- A run's start and end (controllers/loadcontroller.cpp) ---
    void slotImportStarted();
    void slotImportEnd();

private:
    // The records of the loader that a run listens to.
    enum Record : unsigned {
        MediaRecords = 1 << 0,   // addAVItem
        InvalidRecords = 1 << 1, // addInvalidItem
        PictureRecords = 1 << 2, // addPicturesRoot, addPicture
        DvdRecords = 1 << 3,     // addDVDRoot, addDVDTitle
        DvdDbRecords = 1 << 4,   // DVDDBLoaded
        CdRecords = 1 << 5,      // CDLoaded
        CdDbRecords = 1 << 6,    // CDDBLoaded
        BluRayRecords = 1 << 7,  // addBDRoot, addBDTitle
    };

    // What one run keeps between its records. The loader names a root by the number the controller gave it; a
    // guarded pointer keeps that naming right while rows are removed or moved, and drops records of a root that
    // is gone.
    struct Run
    {
        QHash<int, QPointer<OxmTaskItem>> roots;
        // Picture groups that join the running queue once all their pictures are in.
        QList<QPointer<OxmTaskItem>> waitingGroups;
    };

    // A new loader, child of the controller's parent, connected for the records and its start and end.
    MediaLoader *newRun(unsigned records);
    // The run of the loader whose record or end is being handled; null outside one.
    Run *currentRun();
    // The root that the current run gave that number, when it is still in the tree.
    OxmTaskItem *runRoot(int number);
    // The number by which the loader names a new root in the run's later records: its row, unless another root of
    // the run that is still in the tree already goes by that number.
    int noteRunRoot(int row, OxmTaskItem *root);

    // Join-queue question (controllers/joinqueue.cpp).
    void beginAddItems();
    bool askJoinQueue(bool &remember);

    // Task items (controllers/loaditems.cpp).
    void applyJoinQueueState(OxmTaskItem *item);
    void addPicture(const QModelIndex &parent, const QString &path, const QString &format, qint64 fileSize, QSize size,
                    int orientation);

    // While runs deliver records, the list is painted at a steady pace rather than after every record: a paint of
    // the shown rows costs more than a record (controllers/loadcontroller.cpp).
    void pacePainting(bool paced);
    void paintPacedView();

    // The end of a run (controllers/loadcontroller.cpp).
    // Expands a row that has children and is not expanded yet.
    void expandRow(const QModelIndex &index);
    void selectNewRows(const QModelIndexList &rows);
    void joinWaitingGroups(Run &run);

    OxmTaskItemModel *m_model;
    QTreeView *m_view;
    bool m_supportJoinWorkingQueue = true;
    int m_rowCountAtImportStart = 0;
    QHash<const QObject *, Run> m_runs;
    QTimer m_paintTimer;
};
