#pragma once

#include <QList>
#include <QObject>
#include <QSize>
#include <QStringList>
#include <QVariantMap>
#include <QVector>

#include <memory>

// The records that a loader reports. Each belongs to the loader and stays valid until the receiving slot returns.
struct IMediaInfo
{
    QVariantMap props;
    QVector<QVariantMap> streams;
};

struct IMediaInfoWithChapters : IMediaInfo
{
    QVector<QVariantMap> chapters;
};

struct IPictureInfo
{
    QString format; // as the picture's reader names it: "jpeg", "png"
    QString path;
    qint64 fileSize = 0;
    QSize size;          // as stored, before any turn
    int orientation = 0; // the rotate_flip mode that turns it upright
};

// One DVD title with its streams and chapters.
class TitleInfo
{
public:
    TitleInfo() = default;
    TitleInfo(QVariantMap props, QVector<QVariantMap> streams, QVector<QVariantMap> chapters)
        : m_props(std::move(props)), m_streams(std::move(streams)), m_chapters(std::move(chapters))
    {}

    const QVariantMap &props() const { return m_props; }
    const QVector<QVariantMap> &streams() const { return m_streams; }
    const QVector<QVariantMap> &chapters() const { return m_chapters; }
    int chapterCount() const { return int(m_chapters.size()); }
    QVariantMap chapterProps(int chapter) const { return m_chapters.value(chapter); }

private:
    QVariantMap m_props;
    QVector<QVariantMap> m_streams;
    QVector<QVariantMap> m_chapters;
};

struct IDVDDBInfo
{
    QVariantMap props;
    QVector<TitleInfo *> titles;
};

// Examines the paths of one import on a thread of its own and reports each medium through a signal, in the order of
// the paths. Receivers connect the record signals with Qt::BlockingQueuedConnection: the loader waits until the slot
// has returned, and the receiver writes the row of a root that it made through the int pointer of the root's signal.
// importStarted() and importEnd() come in every import. The loader deletes itself after importEnd(); destroying it
// earlier cancels the import.
class MediaLoader : public QObject
{
    Q_OBJECT

public:
    enum LoadType {
        UnknownType = 0,
        AudioCdType = 1,
        DvdType = 2,
        CueSheetType = 3,
        FolderType = 4,
        DvdTitleType = 5,
        BluRayType = 6,
        PictureType = 7,
        MediaType = 8,
    };
    Q_ENUM(LoadType)

    struct Media
    {
        QString url;
        LoadType type = MediaType;
    };

    struct Disc
    {
        enum Kind { AudioCd = 1, Dvd = 2 };
        QString url;
        QString discName;
        int kind = Dvd;
    };

    explicit MediaLoader(QObject *parent = nullptr);
    ~MediaLoader() override;

    static void setOxminfoPath(const QString &path);
    static QString oxminfoPath();
    static void setWindowTitle(const QString &title);
    static QString windowTitle();

    // Every start returns at once. suffixes are upper case without the dot; empty suffix or kind lists allow all.
    void startLoadAnything(const QStringList &paths, const QStringList &suffixes, const QList<LoadType> &allowedTypes,
                           bool recursive);
    void startLoadFiles(const QList<Media> &files);
    void startLoadPictures(const QStringList &paths);
    void startLoadDVD(const QString &path, bool retrieveDiscInfo);
    void startLoadDVDFolders(const QStringList &paths);
    void startLoadDVDISOs(const QStringList &paths);
    void startLoadDVDIfos(const QStringList &paths);
    void startLoadCD(const QString &path, bool retrieveDiscInfo);
    void startLoadBD(const QString &path, bool retrieveDiscInfo);
    void startRetrieveDB(const QList<Disc> &discs, const QList<int> &rows);

signals:
    void importStarted();
    void importEnd();
    void addAVItem(const QString &url, IMediaInfoWithChapters *info);
    void addInvalidItem(const QString &url);
    void addPicturesRoot(int *rootId);
    void addPicture(IPictureInfo *info, int rootId);
    void addDVDRoot(const QString &url, int *rootIndex);
    void addDVDTitle(TitleInfo *title, int rootIndex);
    void DVDDBLoaded(IDVDDBInfo *info, int rootIndex);
    void CDLoaded(const QString &url, IMediaInfoWithChapters *info, int *row);
    void CDDBLoaded(int row, IMediaInfo *info);
    void addBDRoot(const QString &url, int *rootIndex);
    void addBDTitle(const QString &url, IMediaInfo *info, int rootId);

private:
    class Import;
    friend class Import;
    void start(std::unique_ptr<Import> import);

    std::unique_ptr<Import> m_import;
};
