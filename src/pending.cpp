#include "items/loadsettings.h"

bool LoadSettings::mediaTypeAllowed(MediaLoader::LoadType)
{
    return true;
}

QList<MediaLoader::LoadType> LoadSettings::allowedMediaTypeList()
{
    return {};
}
