#pragma once

#include <QByteArray>

#include <memory>

// A reader of subtitle files (SubRip, SSA/ASS, WebVTT).
class ISubTitle
{
public:
    virtual ~ISubTitle() = default;

    // True when the file was read as a subtitle file; folders and other files are rejected.
    virtual bool open(const char *path) = 0;
    virtual bool close() = 0;
    // Asked before open: null when the file is UTF-8 already, else the path of a UTF-8 copy with the same
    // extension, the same for every reader of that source, which outlives this reader. The reader owns the text.
    virtual const char *tempFilePath(const char *path) = 0;
};

// Null when no reader can be made. destroySubtitle deletes the reader and nulls the caller's pointer.
ISubTitle *createSubtitle();
void destroySubtitle(ISubTitle **reader);

// Owns a reader from createSubtitle and destroys it on every path.
struct SubtitleReaderDeleter
{
    void operator()(ISubTitle *reader) const { destroySubtitle(&reader); }
};
using SubtitleReader = std::unique_ptr<ISubTitle, SubtitleReaderDeleter>;
