#pragma once

#include "media/discreader.h"

#include <QFile>

// Everything a disc reader gives, in pieces of an odd size, as a file that the probe can demultiplex.
inline QString drain(Media::DiscReader &reader, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("Cannot write %s", qPrintable(path));
    QByteArray piece(70'001, Qt::Uninitialized);
    qint64 count = 0;
    while ((count = reader.read(piece.data(), piece.size())) > 0)
        file.write(piece.constData(), count);
    if (count < 0)
        qFatal("The reader failed: %s", qPrintable(reader.errorString()));
    return path;
}
