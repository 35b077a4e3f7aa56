#include "enc/encmedia.h"

#include <dlfcn.h>

namespace Enc {

namespace {

// Found as the engine's own libraries are, through the program's run path, in the build and in the installed tree.
constexpr char libraryName[] = "liboxmencmedia.so";
constexpr char entryName[] = "oxmEncMediaReader";

} // namespace

const MediaReader *mediaReader(QString *error)
{
    struct Loaded
    {
        const MediaReader *reader = nullptr;
        QString failure;
    };
    // Loaded once and never unloaded: the reader and the feeds it makes run on the library's code.
    static const Loaded loaded = [] {
        void *library = ::dlopen(libraryName, RTLD_NOW | RTLD_LOCAL);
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
