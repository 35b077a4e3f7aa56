#include "scripts/scriptgenerator.h"

#include <QDir>
#include <QFileInfo>
#include <QUuid>

QString makeUniqueFileName(const QString &folder, const QString &suffix)
{
    const QDir dir(folder);
    // A random name is taken at the first try but for a collision once in a lifetime; the loop covers that one.
    for (;;) {
        const QString path = dir.filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) + suffix);
        if (!QFileInfo::exists(path))
            return QDir::toNativeSeparators(path);
    }
}
