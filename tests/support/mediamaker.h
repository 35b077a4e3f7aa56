#pragma once

#include <QColor>
#include <QList>
#include <QMap>
#include <QSize>
#include <QString>
#include <QStringList>

// Test media, made at test time by ffmpeg, dvdauthor and genisoimage. Each maker fails the test process with the
// tool's own words when the tool fails, so that a broken fixture is never taken for a fault of the code under test.
namespace Test {

struct AudioTrack
{
    int toneHz = 440;
    QString language = {}; // none given when empty
};

struct ClipRecipe
{
    double seconds = 2.0;

    // The picture: a lavfi graph when given, else a plain colour when valid, else the moving test pattern.
    QSize size{320, 240}; // no picture when empty and no graph is given
    QString rate = "25";  // frames per second, as ffmpeg reads it
    QColor colour;
    QString graph;               // its one output is the picture, whatever the size
    QString pattern = "testsrc"; // the lavfi source of the test pattern, "testsrc" or "testsrc2"
    QString pixelFormat;         // the encoder's choice when empty
    QString aspect;              // the display aspect ("16:9"), or the stored one when empty
    int rotation = 0;            // clockwise degrees that turn the stored picture upright

    QList<AudioTrack> audio{{440, "eng"}}; // no sound when empty
    int channels = 2;
    int sampleRate = 44100;

    QStringList subtitles; // one track of numbered lines, one a second, for each language
    QMap<QString, QString> tags;
    QString videoCodec; // the container's default when empty
    QString audioCodec;
    QStringList extraArgs; // output options of ffmpeg, before the path
};

// A clip of the recipe in the container that the suffix names.
QString makeClip(const QString &path, const ClipRecipe &recipe = {});
// Writes a picture of one colour, RGBA with transparency where alpha is below 255.
QString makePicture(const QString &path, QSize size, const QColor &colour);
// Writes an SRT subtitle with one line from 0.5 s to 2 s.
QString makeSubtitle(const QString &path, const QString &text = QStringLiteral("Hello"));

// An MP3 tone with tags and a JPEG cover of the given size.
QString makeSongWithCover(const QString &path, QSize coverSize = {64, 64});

// An MP3 without a length header: 3 s of silence, then 5 s of noise, so that FFmpeg's guess of its length from the
// first frames' bit rate is several times too long.
QString makeSongWithGuessedLength(const QString &path);

// A subtitle's line on a disc, shown from one time to another, in seconds of its title.
struct SubtitleCue
{
    double from = 0;
    double to = 1;
    QString text;
};

struct DvdSubtitle
{
    QString language;        // the disc's two-letter code, none when empty
    QList<SubtitleCue> cues; // a numbered line each second of the title when empty
    bool top = false;        // at the top of the picture, else at the bottom
};

// A DVD title: a PAL test picture, a sine tone of 48 kHz for each sound track, and its chapters. Its tracks'
// languages are the disc's two-letter codes ("en"). All the titles of one disc are PAL, 720x576 at 25 fps.
struct DvdTitleRecipe
{
    int seconds = 6;
    QString aspect = "16:9";
    QList<double> chapters = {0}; // the chapters' start times, the first at 0
    QList<AudioTrack> audio{{440, "en"}};
    QList<DvdSubtitle> subtitles;
};

// A DVD-Video folder (VIDEO_TS) of the titles, each in a title set of its own. Returns the folder.
QString makeDvd(const QString &folder, const QList<DvdTitleRecipe> &titles);

// A DVD-Video folder (VIDEO_TS) with two titles: the first of three chapters with two audio tracks ("eng", "fre")
// and three subtitles ("eng" and "ger" with a numbered line each second at the bottom, "fre" with the line "Third"
// at the top from 0.5 s to 1.5 s and from 4.5 s to 5.5 s), the second of one chapter with one audio track. Returns the
// folder.
QString makeDvdFolder(const QString &folder);
// An ISO image of such a folder, labelled with the given name.
QString makeDvdImage(const QString &path, const QString &dvdFolder, const QString &label = "TESTDISC");

// A Blu-ray folder of one title, BDMV/PLAYLIST/00000.mpls, that plays a clip (00000, 00001 ...) of each length given
// in a row, with a chapter every two seconds of each clip. A clip is MPEG-2 video 320x240 at 25 fps with an I-frame
// every 12 frames and an AC-3 tone for each sound track (languages of three letters) in an M2TS stream; its
// information maps each I-frame as an entry point. Every clip's time stamps start anew where ffmpeg starts them.
// Returns the folder.
QString makeBluRayFolder(const QString &folder, const QList<int> &clipSeconds = {4},
                         const QList<AudioTrack> &audio = {{440, "eng"}});

// An audio CD image: raw CD sound in a BINARY file and its sheet, a tone of its own for each track, of the given
// lengths in seconds. With CD-Text the disc is "Test Album" by "Test Band" and track N is "Song N". Returns the sheet.
QString makeAudioCdImage(const QString &sheetPath, const QList<int> &trackSeconds, bool cdText = true);

// A FLAC file of the tracks' tones in a row and a sheet over it that names the file in other letter case, with the
// album "Cue Album" by "Cue Band", the year 1999, the genre "Rock" and tracks titled "Movement N". Returns the sheet.
QString makeCueOverFlac(const QString &sheetPath, const QList<int> &trackSeconds);

// A JPEG photo with EXIF data: camera make "TestMaker", model "TestCam 1", the given orientation (1 to 8), an
// exposure of 1/125 s, f/2.8, ISO 200, flash fired and a 35 mm focal length.
QString makePhoto(const QString &path, QSize size = {64, 48}, int orientation = 1);

} // namespace Test
