#pragma once

#include <QString>

namespace Media {

// Where a source lies: the one parser and writer of location texts. Paths in them are literal, never escaped.
//
//   File         /films/a.mkv                           also a picture, a DVD root or a script
//   DvdTitle     dvd:///films/disc?pgc=2                a folder, an IFO file or a drive
//                dvdiso:///films/disc.iso?pgc=2         an image
//   BluRayTitle  file://bdfile:///disc/BDMV/PLAYLIST/00001.mpls
//   AudioCd      /dev/sr0?cdda                          a drive or a disc image
//   CdTrack      /dev/sr0?cdda/<track's file name>
//   CueTrack     /music/album.cue|3
struct Location
{
    enum class Kind { File, DvdTitle, BluRayTitle, AudioCd, CdTrack, CueTrack };

    Kind kind = Kind::File;
    QString path;       // what exists in the file system
    int number = 0;     // the title or track, from 1; 0 when the text names none
    bool image = false; // a DVD title read from a disc image rather than a folder, IFO file or drive

    // Also reads the forms that the tools and the player are given: "DS:\\" + path, "DVDISO://" + image,
    // path + "?pgc=N" without a scheme, and the bare path of a Blu-ray playlist. An existing file is a File, whatever
    // its name holds.
    static Location parse(const QString &text);
    QString toString() const;

    // The name of a CD track's file below its disc: what follows "?cdda/".
    static QString cdTrackFileName(int track);

    friend bool operator==(const Location &, const Location &) = default;
};

} // namespace Media
