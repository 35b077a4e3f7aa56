#include <QCoreApplication>
#include <QImageReader>

namespace {

// Qt refuses to decode pictures above a small allocation (photos of more than about 33 megapixels). Covers, pictures
// for slide shows and watermarks come from cameras, so the limit is raised once for the whole process.
constexpr int ImageAllocationLimitMb = 1024;

void raiseImageAllocationLimit()
{
    QImageReader::setAllocationLimit(ImageAllocationLimitMb);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(raiseImageAllocationLimit)
