#pragma once

#include "items/oxmglobal.h"

#include <QIcon>
#include <QMap>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <atomic>

class OxmTaskItem;
class OxmTaskItemModel;

// Static helpers around task items: the item factory and kind guessing, output names, folder options and icons,
// the media-info tool, free space, item presence, the engine trial run and the device profile checks.
// Defined in itemdata/: itemfactory.cpp, outputnames.cpp, audioinfo.cpp, spaceandtrial.cpp, deviceprofiles.cpp.
class OxmTaskItemAssist
{
public:
    // --- Item factory and kind guessing ---
    // A new item of the class for the kind, not yet in the parent's list; the caller owns it.
    static OxmTaskItem *createTaskItem(ItemDefines::ITEM_TYPE kind, OxmTaskItemModel *model, OxmTaskItem *parent);
    static OxmTaskItem *createTaskItem(OxmTaskItem *item);
    static ItemDefines::ITEM_TYPE guessType(const QVector<QMap<QString, QVariant>> &streams);
    static ItemDefines::ITEM_TYPE guessType(const QString &url, const QVector<QMap<QString, QVariant>> &streams,
                                            const QVector<QMap<QString, QVariant>> &chapters);
    static bool isCUETrackSource(const QString &source);

    // --- Output names, folder options and item icons ---
    static QString iTunesHashValueUrl();
    static int iTunesHashValueUrlPort();
    static void setItunesHashValueUrl(const QString &address, int port);
    static void setCreateAlbumFolder(bool on);
    static void setCreateChapterFolder(bool on);
    static void setCreateAlbumFolderForCD(bool on);
    static bool needCreateAlbumFolderForCD();
    static bool needCreateChapterFolder();
    static bool needCreateAlbumFolder();
    static QStringList supportMutiThreadCodecList();
    static QString getFileNameForSplit(const QString &name, int part);
    static QString getFileNameForImageProfile(const QString &name, int picture);
    // One cache for every caller, by path, size and modification time.
    static QIcon getResizedIcon(const QSize &size, const QString &path);

    // --- Audio information from the media-info tool ---
    static QMap<QString, QString> getAudioInfo(const QString &path);

    // --- Free space, item presence and engine trial run ---
    // Answers from the model's set of live items; never dereferences the item.
    static bool isItemExist(const OxmTaskItemModel *model, const OxmTaskItem *item);
    static bool freeTotalSpace(const QString &place, qint64 &total, qint64 &free);
    static bool canConvert(const QString &program, const QStringList &arguments, const std::atomic<bool> &stop);

    // --- Device profile checks ---
    static QString getDefaultFormtFromFamilyID(const QString &familyID);
    // A profile is the text by which the profile manager knows it (its template URL).
    static bool isProfileCompatibleWithTarget(const QString &profile, const QString &target, const QString &familyID);
    static bool isProfileValid(const QString &profile, const QStringList &targets, bool audioOnly,
                               const QStringList &familyIDs);
    static bool isDestUrlValid(const QString &target, const QStringList &profiles, const QString &familyID);

private:
    static QString m_iTunesHashValueUrl;
    static int m_iTunesHashValueUrlPort;
    static bool m_createAlbumFolder;
    static bool m_createChapterFolder;
    static bool m_createAlbumFolderForCD;
};

// The signed number after the key in a text; 0 when there is none.
qint64 getSpace(const QString &text, const QString &key);

// The attributes of the first sound stream of the media-info tool's report, cut out of the tool's whole error
// output; empty when there is none.
QMap<QString, QString> soundStreamOfReport(const QString &toolOutput);
