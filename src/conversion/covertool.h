#pragma once

#include <QString>

#include <atomic>

// The media-info tool's cover run: one picture of a media file written as a bitmap, for the cover extraction of the
// task list and for the covers that go to portable players with their files.
namespace CoverTool {

// A path in the temporary folder that no other call gives, for the bitmap of one run.
QString newBitmapPath();

// Has the tool write a picture of file at bitmap, waiting about ten seconds at most, and no longer once keepGoing
// turns false; a tool still running then is killed. Whether a picture came is the caller's to see at bitmap.
void draw(const QString &tool, const QString &file, const QString &bitmap, const std::atomic_bool &keepGoing);

} // namespace CoverTool
