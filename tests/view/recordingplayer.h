#pragma once

#include "player/oxmediaplayer.h"

#include <QStringList>

// The host's player, recording the order of the calls that load a clip, so that a test sees what reached the
// widget and in which order ("setDVDParams" is recorded through dvdParams(), which the widget keeps). Each call
// still reaches the player.
class RecordingPlayer : public OxMediaPlayer
{
public:
    using OxMediaPlayer::OxMediaPlayer;

    QStringList calls;

    void openSource(const QString &url, const QString &kind, qint64 start, qint64 end, qint64 length, bool flag,
                    const QVariant &extra, int audioId, int subtitleId, int reserved1, int reserved3, int reserved4,
                    int audioEditOff) override
    {
        calls << QStringLiteral("openSource");
        // The base makes a record and opens it through openCell, which would be recorded a second time.
        const QStringList before = calls;
        OxMediaPlayer::openSource(url, kind, start, end, length, flag, extra, audioId, subtitleId, reserved1, reserved3,
                                  reserved4, audioEditOff);
        calls = before;
    }
    void openCell(const PreviewCellInfo &cell) override
    {
        calls << QStringLiteral("openCell");
        OxMediaPlayer::openCell(cell);
    }
    void setSubtitleInfo(const PreviewCellSubtitleInfo &style) override
    {
        calls << QStringLiteral("setSubtitleInfo");
        OxMediaPlayer::setSubtitleInfo(style);
    }
    void clearSubtitleInfo(const PreviewCellSubtitleInfo *none) override
    {
        calls << QStringLiteral("clearSubtitleInfo");
        OxMediaPlayer::clearSubtitleInfo(none);
    }
    void setDestSize(const QSize &size) override
    {
        calls << QStringLiteral("setDestSize");
        OxMediaPlayer::setDestSize(size);
    }
    void setZoom(int zoom) override
    {
        calls << QStringLiteral("setZoom");
        OxMediaPlayer::setZoom(zoom);
    }
};
