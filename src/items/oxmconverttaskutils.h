#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

class QImage;
class QWidget;

// Stateless helpers shared by every part of the conversion component. None of them fails loudly: text that does
// not read gives 0 (a 0 x 0 size), and the readers of media values leave a log point when they give up.
class OxmConvertTaskUtils
{
public:
    OxmConvertTaskUtils() = delete;

    // Times and media values
    // ----------------------

    // Milliseconds as clock text: "hh:mm:ss", or with shortForm false "hh:mm:ss.zzz". Hours grow past 24 and
    // negative values keep their sign in every field.
    static QString timeString(qint64 ms, bool shortForm = true);
    // Clock text back to milliseconds. A text without ":" is a number of milliseconds; a fourth field in front of
    // the hours is ignored; each piece that is no number counts 0.
    static qint64 timeValue(const QString &text);

    // "29.97", "30000/1001" or "25 fps": frames per second.
    static double framerateFromString(const QString &text);
    // "16:9", "4 / 3" or "2.35": width divided by height.
    static double aspectFromString(const QString &text);
    // "720x480" or "1280 * 720 (HD)".
    static QSize sizeFromString(const QString &text);
    // The size at which a picture of width x height fills the display aspect: one side stretched, the other kept,
    // the stretched side made even.
    static QSize videoRealSize(int width, int height, double aspect);

    // Locations and file kinds
    // ------------------------
    // A location is a plain path, a scheme followed by "://" and the rest ("dvd:///films/disc?pgc=2"), or a disc
    // file marked by "file://bdfile". In a location with a scheme "%3A" stands for ":", "%2F" and "%5C" for "/".

    // "bdfile" for a disc file; the text before "://"; for a plain path "folder" when it names a folder, else "file".
    static QString urlScheme(const QString &url);
    // The native path that a location names, with whatever follows the path ("?pgc=2", "|3") kept. A plain path is
    // taken literally, and so is the path of a location whose literal path exists.
    static QString decodeUrl(const QString &url);
    // The name shown for a source without a name of its own: the file name without its extension.
    static QString urlName(const QString &url);

    // By the extension, the text after the last "." of the whole path.
    static bool isAudio(const QString &path);
    static bool isVideo(const QString &path);
    static bool isPicture(const QString &path);

    // The programs beside the application, fixed at the first call.
    static QString s_encCmd();       // the converter engine; its folder is the working folder of a conversion
    static QString s_oxminfoCmd();   // the media-info tool
    static QString s_oxmdeviceCmd(); // the portable-player transfer tool

    // Text-file marks
    // ---------------

    enum BomEncoding : int { AnyBom = -1, Utf8Bom = 0, Utf16LeBom = 1 };
    // The length of the byte-order mark at the start of the data that the encoding accepts, or -1. Any other
    // encoding number accepts no mark.
    static int fileBOMHeaderLength(const char *data, qint64 length, int encoding);
    // A copy of the file without its mark, in the application's temporary folder; the given path when the file has
    // no such mark or anything fails. The caller removes the copy.
    static QString removeFileBOMHeader(const QString &path, int encoding);

    // Pictures and windows
    // --------------------

    // Turns the picture by (mode & 3) quarter turns clockwise, then mirrors it left to right when mode & 4 is set.
    // Mode 4 alone only mirrors; other modes without a turn give an unchanged copy.
    static QImage rotate_flip(const QImage &picture, int mode);
    // The outermost window above the widget, which message boxes take as their parent; null for a window.
    static QWidget *msgBoxParent(QWidget *widget);

    static bool isEqualStringList(const QStringList &first, const QStringList &second);
    // Whether the portable-player application runs; it has none here.
    static bool isItunesStarted() { return false; }

private:
    // The extensions of each kind, upper case and without the dot.
    static const char *const ppszSupportAudioTypes[];
    static const char *const ppszSupportVideoTypes[];
    static const char *const ppszSupportImageTypes[];
};
