#pragma once

#include <QString>
#include <QtGlobal>

// How many conversions the host runs at once, and the thread counts it gives their engines. A conversion alone should
// use the whole machine, as a plain ffmpeg run does; a batch should keep every core busy without running out of
// memory. So every engine lets its encoder choose its threads, and the number of parallel runs is bounded by the cores
// and by the memory left beside the window.
namespace RunBudget {

// The engine's thread option that leaves the count to the engine, alone or beside other runs.
inline constexpr int EngineChoosesThreads = 0;

// Kept free for the host itself: the window's list, its preview and its pictures grow while runs go on (a window
// holding 200 tasks takes about 115 MB).
inline constexpr qint64 HostReserveBytes = 512LL << 20;

// The picture that the memory of a run was measured on; a larger one takes more in proportion to its pixels.
inline constexpr qint64 MeasuredPicturePixels = 1920LL * 1080;

// The peak memory of one H.264 conversion whose encoder chose its own threads on a machine of that many cores (the
// encoder keeps frames per thread, and takes more threads on more cores), for pictures of that many pixels, or of
// 1080p when the size is unknown (0).
qint64 runMemoryBytes(int cores, qint64 picturePixels = 0);

// The default number of conversions at once: one per core, as many runs of the largest picture in the list as the
// available memory holds after the host's reserve, and at least one. Unknown memory (negative) bounds nothing.
int defaultJobs(int cores, qint64 availableBytes, qint64 largestPicturePixels = 0);

// The decoder's thread budget, of which the engine's argument list takes half: one decoding thread per core, up to the
// most that FFmpeg would choose itself.
int decodeBudget(int cores);

// The memory that new processes can take without swapping: the kernel's estimate, within what the control groups of
// this process leave under their limits (a container's or a session's, which the estimate does not see); -1 when
// none of these can be read.
qint64 availableMemoryBytes();

// What a control group's folder leaves to its processes under its memory limit, in either version's file names,
// counting the file pages it caches and could drop as free; -1 when it sets no limit or cannot be read.
qint64 groupAvailableBytes(const QString &folder);

} // namespace RunBudget
