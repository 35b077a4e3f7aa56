#include "enc/encmedia.h"

#include "media/sourceindex.h"

#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

namespace Enc {

namespace {

constexpr QLatin1StringView libraryName("liboxmencmedia.so");
constexpr char entryName[] = "oxmEncMediaReader";

// The reader lies beside the engine's own libraries, in the build and in the installed tree: in the folder that the
// dynamic loader found the media core in. Asking the loader to search for it instead would search the run path of
// whoever calls dlopen, which a sanitizer's runtime may be.
QString libraryPath()
{
    Dl_info info{};
    const auto inCore = reinterpret_cast<const void *>(&Media::SourceIndex::readProbed);
    if (::dladdr(inCore, &info) == 0 || !info.dli_fname)
        return libraryName;
    return QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath() + u'/' + libraryName;
}

} // namespace

const MediaReader *mediaReader(QString *error)
{
    struct Loaded
    {
        const MediaReader *reader = nullptr;
        QString failure;
    };
    // Loaded once and kept: the feeds it makes run until the end of the process.
    static const Loaded loaded = [] {
        void *library = ::dlopen(QFile::encodeName(libraryPath()).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return Loaded{nullptr, QString::fromLocal8Bit(::dlerror())};
        using Entry = const MediaReader *(*)();
        const auto entry = reinterpret_cast<Entry>(::dlsym(library, entryName));
        if (!entry)
            return Loaded{nullptr, QString::fromLocal8Bit(::dlerror())};
        return Loaded{entry(), {}};
    }();
    if (!loaded.reader && error)
        *error = QStringLiteral("cannot load the media reader: %1").arg(loaded.failure);
    return loaded.reader;
}

} // namespace Enc
