#include "enc/encmedia.h"

#include "media/record.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

namespace Enc {

namespace {

constexpr char libraryName[] = "liboxmencmedia.so";
constexpr char entryName[] = "oxmEncMediaReader";

// The reader lies beside the media library that the engine links, in the build and in the installed tree alike.
// Opened by that full path, it cannot be taken from another folder of the search path, such as the working folder
// that an empty entry of the run path stands for; nor does it depend on whose run path the loader searches, which
// under the sanitizers is their runtime's. Empty when the media library's file is not known: a bare name would send
// the loader down that search path after all.
QByteArray libraryPath()
{
    Dl_info media{};
    if (::dladdr(reinterpret_cast<const void *>(&Media::timeText), &media) == 0 || !media.dli_fname
        || !*media.dli_fname)
        return {};
    const QString folder = QFileInfo(QFile::decodeName(media.dli_fname)).absolutePath();
    return QFile::encodeName(QDir::cleanPath(folder)) + '/' + libraryName;
}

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
        const QByteArray path = libraryPath();
        if (path.isEmpty())
            return Loaded{nullptr, QStringLiteral("the folder of the media library is not known")};
        void *library = ::dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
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
