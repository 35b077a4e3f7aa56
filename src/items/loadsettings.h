#pragma once

#include "loader/medialoader.h"

#include <QList>

// The import settings of the process, which the host sets before it imports.
class LoadSettings
{
public:
    // True when the host allows every kind (an empty list) or this one.
    static bool mediaTypeAllowed(MediaLoader::LoadType type);
    static QList<MediaLoader::LoadType> allowedMediaTypeList();
};
