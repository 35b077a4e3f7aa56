#pragma once

#include "loader/medialoader.h"

#include <QList>
#include <QString>
#include <QStringList>

// The import settings of the process, which the host sets before it imports: the file dialog's filter and the
// suffixes it accepts, the media kinds the application takes at all, and whether disc information is fetched
// by itself. Only the GUI thread reads and writes them.
class LoadSettings
{
public:
    LoadSettings() = delete;

    // Adds the suffixes of a filter in the file dialog's form ("Media (*.mp4;*.avi);;All Files (*.*)") to those
    // accepted so far; a group with "*.*" adds none. The list is never cleared.
    static void setSourceFilter(const QString &filter);
    static QString sourceFilter();
    // Upper case, without the dot; empty while every suffix is accepted.
    static const QStringList &sourceSuffix();

    static void setAllowedMediaTypes(const QList<MediaLoader::LoadType> &types);
    static QList<MediaLoader::LoadType> allowedMediaTypeList();
    // True when the host allows every kind (an empty list) or this one.
    static bool mediaTypeAllowed(MediaLoader::LoadType type);

    static void setAutoRetrieveInfoFlag(bool on);
    static bool autoRetrieveInfoFlag();

    // The suffixes that one filter names, in its order, duplicates kept.
    static QStringList suffixesOfFilter(const QString &filter);
};
