#pragma once

#include "player/previewcellinfo.h"

// A record as the preview manager fills it for a source: its url, kind and clip.
inline PreviewCellInfo cellOf(const QString &url, const QString &kind, qint64 start = 0, qint64 end = -1)
{
    PreviewCellInfo cell;
    cell.fileName = url;
    cell.scheme = kind;
    cell.startTime = start;
    cell.endTime = end;
    return cell;
}
