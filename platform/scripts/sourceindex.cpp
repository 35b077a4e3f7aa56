#include "scripts/sourceindex.h"

// Until the index service is built, it keeps no folder and indexes nothing: every source opens by its own probe.

class OxmASFfmSIndexWorker
{
};

void OxmASFfmSIndex::setIndexFileDir(const QString &) {}

QString OxmASFfmSIndex::indexFileDir()
{
    return {};
}

OxmASFfmSIndexListener::OxmASFfmSIndexListener() = default;
OxmASFfmSIndexListener::~OxmASFfmSIndexListener() = default;

OxmASFfmSIndexListener *OxmASFfmSIndexListener::instance()
{
    static OxmASFfmSIndexListener listener;
    return &listener;
}

QString OxmASFfmSIndexListener::indexFileDir() const
{
    return OxmASFfmSIndex::indexFileDir();
}
