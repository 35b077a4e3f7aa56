#pragma once

// Owners of libbluray's handles. Include only from this folder.

extern "C" {
#include <libbluray/bluray.h>
#include <libbluray/clpi_data.h>
}

#include <QString>

#include <memory>

namespace Media::BluRay {

struct DiscCloser
{
    void operator()(BLURAY *disc) const { bd_close(disc); }
};
struct TitleInfoFreer
{
    void operator()(BLURAY_TITLE_INFO *info) const { bd_free_title_info(info); }
};
struct ClipFreer
{
    void operator()(CLPI_CL *clip) const { bd_free_clpi(clip); }
};
using Disc = std::unique_ptr<BLURAY, DiscCloser>;
using Clip = std::unique_ptr<CLPI_CL, ClipFreer>;
using TitleInfo = std::unique_ptr<BLURAY_TITLE_INFO, TitleInfoFreer>;

// libbluray counts time in 90 kHz ticks.
constexpr uint64_t TicksPerMs = 90;

// The folder that holds BDMV, for that folder, BDMV itself or a file below it such as a playlist.
QString discRoot(const QString &path);

// Opens a disc folder, quietly; null when it holds no Blu-ray disc.
Disc open(const QString &root);

} // namespace Media::BluRay
