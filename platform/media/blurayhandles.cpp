#include "media/blurayhandles.h"

extern "C" {
#include <libbluray/log_control.h>
}

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <mutex>

namespace Media::BluRay {

QString discRoot(const QString &path)
{
    QFileInfo info(path);
    if (info.isFile())
        info.setFile(info.absolutePath()); // PLAYLIST, CLIPINF or BDMV itself
    QDir folder(info.absoluteFilePath());
    while (folder.dirName().compare(u"BDMV", Qt::CaseInsensitive) != 0 && !folder.exists(QStringLiteral("BDMV"))
           && folder.cdUp()) {
    }
    if (folder.dirName().compare(u"BDMV", Qt::CaseInsensitive) == 0)
        folder.cdUp();
    return folder.absolutePath();
}

Disc open(const QString &root)
{
    static std::once_flag once;
    // A damaged disc makes libbluray talk a lot; what matters reaches the caller as an error text.
    std::call_once(once, [] {
        if (!qEnvironmentVariableIsSet("BD_DEBUG_MASK"))
            bd_set_debug_mask(0);
    });
    if (!QFileInfo(root + QStringLiteral("/BDMV/index.bdmv")).isFile())
        return nullptr;
    return Disc(bd_open(QFile::encodeName(root).constData(), nullptr));
}

} // namespace Media::BluRay
