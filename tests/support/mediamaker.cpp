/*
 * Builds test media by driving command line tools: ffmpeg for clips, songs and tones, spumux and
 * dvdauthor for DVD folders, genisoimage for images of them. The Blu-ray tables are put together
 * here byte by byte, and photo metadata is written with Exiv2. The disc makers work in stages: the
 * streams are encoded first, and the XML, tables or sheet that describe them follow, with times
 * and offsets that must fit those streams. Helper files are dot files beside the result; the
 * subtitle and cover sources of clips and songs stay there.
 */
#include "mediamaker.h"

#include "mediaprobe.h"
#include "sandbox.h"
#include "toolrun.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>

#include <exiv2/exiv2.hpp>

#include <optional>

namespace Test {
namespace {

// One line starts at each full second and stays for 0.9 s, so there is a gap between lines. A
// length of 3.5 gives three lines, at 0, 1 and 2 s. Seconds don't carry into minutes, so the text
// suits lengths up to 60 s.
QByteArray subtitleText(double seconds)
{
    QByteArray text;
    for (int line = 0; line < int(seconds); ++line) {
        text += QByteArray::number(line + 1) + "\n";
        text += QStringLiteral("00:00:%1,000 --> 00:00:%1,900\n").arg(line, 2, 10, QLatin1Char('0')).toUtf8();
        text += "Line " + QByteArray::number(line + 1) + "\n\n";
    }
    return text;
}

QStringList words(const char *text)
{
    // Splits at each space, so an argument that contains one, such as "title=Song Title", has to
    // be added on its own.
    return QString::fromLatin1(text).split(u' ', Qt::SkipEmptyParts);
}

void ffmpeg(const QStringList &arguments)
{
    runTool("ffmpeg", words("-nostdin -hide_banner -loglevel error -y") + arguments);
}

// A sheet's INDEX time: minutes, seconds and frames of 1/75 s.
QString cueTime(int seconds)
{
    // The frames are zero because tracks start on whole seconds: 75 gives "01:15:00".
    return QStringLiteral("%1:%2:00")
        .arg(seconds / 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// The tones of the tracks in a row: 330 Hz, 440 Hz, 550 Hz ...
QStringList toneInputs(const QList<int> &trackSeconds)
{
    QStringList arguments;
    QString graph;
    for (qsizetype track = 0; track < trackSeconds.size(); ++track) {
        arguments << "-f"
                  << "lavfi"
                  << "-i"
                  << QStringLiteral("sine=frequency=%1:sample_rate=44100:duration=%2")
                         .arg(330 + 110 * track)
                         .arg(trackSeconds[track]);
        graph += QStringLiteral("[%1:a]").arg(track);
    }
    // Two tracks give "[0:a][1:a]concat=n=2:v=0:a=1,pan=stereo|c0=c0|c1=c0": the mono tones are
    // joined end to end and the one channel is copied to left and right. The result carries no
    // label, so ffmpeg puts it into the output file without a -map.
    graph += QStringLiteral("concat=n=%1:v=0:a=1,pan=stereo|c0=c0|c1=c0").arg(trackSeconds.size());
    return arguments << "-filter_complex" << graph;
}

// Expects the suffix in lower case, as makeClip passes it. Empty means that no subtitle codec is
// named and ffmpeg picks the default of the container.
QString subtitleCodecFor(const QString &suffix)
{
    if (suffix == QLatin1StringView("mp4") || suffix == QLatin1StringView("mov") || suffix == QLatin1StringView("m4v"))
        return QStringLiteral("mov_text");
    if (suffix == QLatin1StringView("mkv"))
        return QStringLiteral("srt");
    return {};
}

// The lavfi source of the picture, or none for a clip of sound alone.
QString pictureSource(const ClipRecipe &recipe)
{
    // A graph is used as it stands, even with an empty size. Size, rate and length of the recipe
    // are not put into it; makeClip still limits the length of the output.
    if (!recipe.graph.isEmpty())
        return recipe.graph;
    if (recipe.size.isEmpty())
        return {};
    const QString options = QStringLiteral("size=%1x%2:rate=%3:duration=%4")
                                .arg(recipe.size.width())
                                .arg(recipe.size.height())
                                .arg(recipe.rate, QString::number(recipe.seconds));
    // The pattern is the name of a lavfi source, and it must be one that accepts size, rate and
    // duration.
    return recipe.colour.isValid() ? QStringLiteral("color=c=%1:%2").arg(recipe.colour.name(), options)
                                   : recipe.pattern + u'=' + options;
}

// The codecs, formats and tags of the output streams.
QStringList encodingArguments(const ClipRecipe &recipe, const QString &suffix)
{
    QStringList args;
    // Asks for the picture source rather than the size, because a graph gives a picture even when
    // the size is empty.
    const bool hasPicture = !pictureSource(recipe).isEmpty();
    if (!recipe.videoCodec.isEmpty())
        args << "-c:v" << recipe.videoCodec;
    if (hasPicture && !recipe.pixelFormat.isEmpty())
        args << "-pix_fmt" << recipe.pixelFormat;
    if (!recipe.audioCodec.isEmpty())
        args << "-c:a" << recipe.audioCodec;
    if (!recipe.audio.isEmpty())
        args << "-ac" << QString::number(recipe.channels);
    if (!recipe.subtitles.isEmpty() && !subtitleCodecFor(suffix).isEmpty())
        args << "-c:s" << subtitleCodecFor(suffix);
    if (!recipe.aspect.isEmpty())
        args << "-aspect" << recipe.aspect;
    for (qsizetype track = 0; track < recipe.audio.size(); ++track) {
        // The number counts the audio streams of the output from 0, which matches the order in
        // which makeClip maps them. A track without a language gets no tag but still keeps its
        // number.
        if (!recipe.audio[track].language.isEmpty())
            args << QStringLiteral("-metadata:s:a:%1").arg(track) << "language=" + recipe.audio[track].language;
    }
    // The entries of the subtitle list are the language codes themselves, one for each track.
    for (qsizetype track = 0; track < recipe.subtitles.size(); ++track)
        args << QStringLiteral("-metadata:s:s:%1").arg(track) << "language=" + recipe.subtitles[track];
    for (auto tag = recipe.tags.cbegin(); tag != recipe.tags.cend(); ++tag)
        args << "-metadata" << tag.key() + u'=' + tag.value();
    return args;
}

} // namespace

QString makeClip(const QString &path, const ClipRecipe &recipe)
{
    QDir().mkpath(QFileInfo(path).path());
    const QString seconds = QString::number(recipe.seconds);
    const QString suffix = QFileInfo(path).suffix().toLower();
    QStringList args;
    QStringList maps;
    // Number of the next -i option. With a picture, two tones and one subtitle the maps become
    // 0:v, 1:a, 2:a and 3:s. An input added without counting it here would point the maps after it
    // at the wrong source.
    int input = 0;
    if (const QString picture = pictureSource(recipe); !picture.isEmpty()) {
        args << "-f"
             << "lavfi"
             << "-i" << picture;
        maps << "-map" << QStringLiteral("%1:v").arg(input++);
    }
    for (const AudioTrack &track : recipe.audio) {
        args << "-f"
             << "lavfi"
             << "-i"
             << QStringLiteral("sine=frequency=%1:sample_rate=%2:duration=%3")
                    .arg(track.toneHz)
                    .arg(recipe.sampleRate)
                    .arg(seconds);
        maps << "-map" << QStringLiteral("%1:a").arg(input++);
    }
    for (qsizetype track = 0; track < recipe.subtitles.size(); ++track) {
        // The name holds only the track number, so the next clip with subtitles in this folder
        // overwrites the file.
        const QString srt = QFileInfo(path).path() + QStringLiteral("/.subtitle-%1.srt").arg(track);
        writeFile(srt, subtitleText(recipe.seconds));
        args << "-i"
             << "file:" + srt;
        maps << "-map" << QStringLiteral("%1:s").arg(input++);
    }
    // ffmpeg applies options to the file that follows them, so the inputs come first and
    // everything here belongs to the output. That makes -t a limit on the whole clip, also for a
    // graph without an end.
    args << maps << "-t" << seconds << encodingArguments(recipe, suffix) << recipe.extraArgs;
    if (recipe.rotation == 0) {
        ffmpeg(args << "file:" + path);
        return path;
    }
    // ffmpeg 5.1 turns the "rotate" tag into a display matrix only when it copies the stream, and then reads the tag
    // as counter-clockwise degrees.
    const QString unturned = QFileInfo(path).path() + "/.unturned." + suffix;
    // The first pass encodes under the same suffix, so that the second can copy the streams within
    // one kind of container.
    ffmpeg(args << "file:" + unturned);
    // The recipe turns clockwise and the tag the other way: 90 becomes 270. The inner remainder
    // takes care of larger and negative angles, so 450 also gives 270 and -90 gives 90.
    ffmpeg(QStringList{"-i", "file:" + unturned} << words("-map 0 -c copy -metadata:s:v:0")
                                                 << QStringLiteral("rotate=%1").arg((360 - recipe.rotation % 360) % 360)
                                                 << "file:" + path);
    QFile::remove(unturned);
    return path;
}

QString makePicture(const QString &path, QSize size, const QColor &colour)
{
    // The colour source is endless, so -frames:v ends it after one picture. The alpha goes in as a
    // fraction, about 0.502 for 128, and survives only in a file format that stores transparency,
    // such as PNG.
    ffmpeg({"-f", "lavfi", "-i",
            QStringLiteral("color=c=%1@%2:size=%3x%4,format=rgba")
                .arg(colour.name())
                .arg(colour.alphaF())
                .arg(size.width())
                .arg(size.height()),
            "-frames:v", "1", "file:" + path});
    return path;
}

QString makeSubtitle(const QString &path, const QString &text)
{
    return writeFile(path, "1\n00:00:00,500 --> 00:00:02,000\n" + text.toUtf8() + "\n\n");
}

QString makeSongWithCover(const QString &path, QSize coverSize)
{
    QDir().mkpath(QFileInfo(path).path());
    const QString cover = QFileInfo(path).path() + "/.cover.jpg";
    QImage picture(coverSize, QImage::Format_RGB32);
    picture.fill(Qt::red);
    picture.save(cover, "JPG");
    // Input 0 is the tone and input 1 the cover. The cover is copied and not encoded again, so the
    // song holds the JPEG data that QImage wrote.
    ffmpeg(words("-f lavfi -i sine=frequency=440:duration=3 -i")
           << cover << words("-map 0:a -map 1:v -c:a libmp3lame -c:v copy -id3v2_version 3 -metadata:s:v comment=Cover")
           << "-metadata"
           << "title=Song Title"
           << "-metadata"
           << "artist=Some Artist"
           << "-metadata"
           << "album=Some Album" << words("-metadata date=2004 -metadata track=3/12 -metadata genre=Jazz") << path);
    return path;
}

QString makeSongWithGuessedLength(const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    // Three seconds of silence run into five of noise, encoded at a variable bit rate without the
    // Xing header that would state the number of frames. A reader that estimates the length from
    // the bit rate of the first frames therefore misses the real 8 s.
    ffmpeg(words("-f lavfi -i anullsrc=r=44100:cl=stereo:d=3 -f lavfi -i anoisesrc=d=5:a=0.5 -filter_complex")
           << "[0][1]concat=n=2:v=0:a=1" << words("-c:a libmp3lame -q:a 0 -write_xing 0") << "file:" + path);
    return path;
}

namespace {

// An MPEG-2 program stream for a DVD title: a test picture and one tone of each frequency as its audio tracks.
void makeDvdTitleVideo(const QString &path, const DvdTitleRecipe &title)
{
    QStringList arguments{"-f", "lavfi", "-i",
                          QStringLiteral("testsrc=size=720x576:rate=25:duration=%1").arg(title.seconds)};
    QStringList maps{"-map", "0:v"};
    for (qsizetype track = 0; track < title.audio.size(); ++track) {
        arguments << "-f"
                  << "lavfi"
                  << "-i"
                  << QStringLiteral("sine=frequency=%1:sample_rate=48000:duration=%2")
                         .arg(title.audio[track].toneHz)
                         .arg(title.seconds);
        // The picture is input 0, so the tone of track 0 is input 1.
        maps << "-map" << QStringLiteral("%1:a").arg(track + 1);
    }
    // The target preset chooses the codecs, rates and packet layout of a PAL DVD, the form
    // dvdauthor needs.
    ffmpeg(arguments << maps << "-target"
                     << "pal-dvd"
                     << "-aspect" << title.aspect << path);
}

QString srtTime(double seconds)
{
    // Rounding to whole milliseconds before splitting lets the carry run through: 59.9996 s
    // becomes 60000 ms and "00:01:00,000", not a seconds field of 60.
    const qint64 ms = qRound64(seconds * 1000);
    return QStringLiteral("%1:%2:%3,%4")
        .arg(ms / 3'600'000, 2, 10, QLatin1Char('0'))
        .arg(ms / 60'000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms % 1000, 3, 10, QLatin1Char('0'));
}

QByteArray subtitleText(const DvdSubtitle &subtitle, int seconds)
{
    // A track without cues of its own gets the numbered line for each second.
    if (subtitle.cues.isEmpty())
        return subtitleText(seconds);
    QByteArray text;
    // The times and the text go in with a single arg call, so a "%1" inside a cue's text stays as
    // it is.
    for (qsizetype cue = 0; cue < subtitle.cues.size(); ++cue)
        text += QStringLiteral("%1\n%2 --> %3\n%4\n\n")
                    .arg(cue + 1)
                    .arg(srtTime(subtitle.cues[cue].from), srtTime(subtitle.cues[cue].to), subtitle.cues[cue].text)
                    .toUtf8();
    return text;
}

// Muxes the title's subtitle picture tracks into its stream one after another with spumux. Without a font for text
// subtitles the disc simply has fewer.
void muxDvdSubtitles(const QString &stream, const DvdTitleRecipe &title, const QString &scratch)
{
    const QString spuXml = scratch + ".spu.xml";
    const QString srt = scratch + ".srt";
    const QString muxed = scratch + "-muxed.mpg";
    // spumux finds its fonts in ~/.spumux.
    const QString fonts = QDir::home().filePath(".spumux");
    QDir().mkpath(fonts);
    // QFile::copy doesn't overwrite and only returns false when the font is already there or isn't
    // installed, so this can run for each title.
    QFile::copy("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", fonts + "/DejaVuSans.ttf");
    for (qsizetype track = 0; track < title.subtitles.size(); ++track) {
        writeFile(srt, subtitleText(title.subtitles[track], title.seconds));
        // The movie size has to match the picture that makeDvdTitleVideo encodes, 720x576.
        writeFile(spuXml, QStringLiteral("<subpictures format=\"PAL\"><stream><textsub filename=\"%1\" "
                                         "font=\"DejaVuSans.ttf\" fontsize=\"28\" horizontal-alignment=\"center\" "
                                         "vertical-alignment=\"%2\" movie-width=\"720\" movie-height=\"576\"/>"
                                         "</stream></subpictures>")
                              .arg(srt, title.subtitles[track].top ? "top" : "bottom")
                              .toUtf8());
        QProcess spumux;
        // spumux reads the stream from standard input and writes it with the new track to standard
        // output, hence the second file.
        spumux.setStandardInputFile(stream);
        spumux.setStandardOutputFile(muxed);
        spumux.start("spumux", {"-s", QString::number(track), spuXml});
        // Only a successful run replaces the stream, so the next round adds its track to those
        // already in it. A failed run leaves the stream as it was.
        if (spumux.waitForFinished(ToolTimeoutMs) && spumux.exitCode() == 0) {
            // QFile::rename refuses to overwrite, so the old stream has to go first.
            QFile::remove(stream);
            QFile::rename(muxed, stream);
        }
    }
    // After a success the muxed file has been renamed and there is nothing to remove; after a
    // failure this clears what spumux left.
    for (const QString &file : {spuXml, srt, muxed})
        QFile::remove(file);
}

QString chapterTime(double seconds)
{
    const qint64 ms = qRound64(seconds * 1000);
    // dvdauthor takes a point before the milliseconds where SRT has a comma: 2 s gives
    // "0:00:02.000".
    return QStringLiteral("%1:%2:%3.%4")
        .arg(ms / 3'600'000)
        .arg(ms / 60'000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms % 1000, 3, 10, QLatin1Char('0'));
}

QString titleSetXml(const DvdTitleRecipe &title, const QString &stream)
{
    QString xml = QStringLiteral("<titleset><titles>");
    // The elements belong to the tracks by position, so a track without a language still needs its
    // empty element; leaving it out would shift the languages after it.
    for (const AudioTrack &track : title.audio)
        xml += track.language.isEmpty() ? QStringLiteral("<audio/>")
                                        : QStringLiteral("<audio lang=\"%1\"/>").arg(track.language);
    for (const DvdSubtitle &subtitle : title.subtitles)
        xml += subtitle.language.isEmpty() ? QStringLiteral("<subpicture/>")
                                           : QStringLiteral("<subpicture lang=\"%1\"/>").arg(subtitle.language);
    QStringList chapters;
    for (double start : title.chapters)
        chapters << chapterTime(start);
    return xml + QStringLiteral("<pgc><vob file=\"%1\" chapters=\"%2\"/></pgc></titles></titleset>")
                     .arg(stream, chapters.join(u','));
}

} // namespace

QString makeDvd(const QString &folder, const QList<DvdTitleRecipe> &titles)
{
    QDir().mkpath(folder);
    QStringList streams;
    QString xml = QStringLiteral("<dvdauthor dest=\"%1\"><vmgm/>").arg(folder);
    // Each title gets a title set of its own. The order matters: the subtitles are muxed into a
    // finished stream, and dvdauthor reads the streams after the loop.
    for (qsizetype title = 0; title < titles.size(); ++title) {
        const QString scratch = QStringLiteral("%1/.title%2").arg(folder).arg(title + 1);
        streams << scratch + ".mpg";
        makeDvdTitleVideo(streams.last(), titles[title]);
        muxDvdSubtitles(streams.last(), titles[title], scratch);
        xml += titleSetXml(titles[title], streams.last());
    }
    const QString xmlPath = folder + "/.dvd.xml";
    writeFile(xmlPath, (xml + "</dvdauthor>").toUtf8());
    QProcess dvdauthor;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The XML names no TV standard, so dvdauthor takes it from this variable.
    environment.insert("VIDEO_FORMAT", "PAL");
    dvdauthor.setProcessEnvironment(environment);
    dvdauthor.start("dvdauthor", {"-x", xmlPath});
    if (!dvdauthor.waitForFinished(ToolTimeoutMs) || dvdauthor.exitCode() != 0)
        qFatal("dvdauthor failed:\n%s", dvdauthor.readAllStandardError().right(4000).constData());
    // dvdauthor has copied the streams into its VOB files by now.
    for (const QString &scratch : streams << xmlPath)
        QFile::remove(scratch);
    return folder;
}

QString makeDvdFolder(const QString &folder)
{
    // The tones differ across both titles, 440, 880 and 660 Hz, so the pitch alone tells which
    // audio track was read.
    DvdTitleRecipe first{6, "16:9", {0, 2, 4}, {{440, "en"}, {880, "fr"}}, {}};
    // Only the French track has its own cues and stands at the top; the other two share text and
    // place and differ in language alone.
    first.subtitles = {{"en", {}, false},
                       {"de", {}, false},
                       {"fr", {{0.5, 1.5, "Third"}, {4.5, 5.5, "Third"}}, true}};
    const DvdTitleRecipe second{3, "4:3", {0}, {{660, "de"}}, {}};
    return makeDvd(folder, {first, second});
}

namespace {

// The Blu-ray files are big-endian tables of fixed fields.
class DiscTable
{
public:
    // These calls return the table itself, so fields can be chained in file order. A value too
    // large for its field loses its high bits: u8(0x1ff) writes ff.
    DiscTable &u8(int value) { return put(quint32(value), 1); }
    DiscTable &u16(int value) { return put(quint32(value), 2); }
    DiscTable &u32(quint32 value) { return put(value, 4); }
    DiscTable &text(const QByteArray &value)
    {
        m_bytes += value;
        return *this;
    }
    DiscTable &zeros(int count)
    {
        m_bytes += QByteArray(count, '\0');
        return *this;
    }
    // A block with its length in front, in a field of lengthBytes bytes (none for 0).
    DiscTable &block(const DiscTable &inner, int lengthBytes = 4)
    {
        // The length covers the inner table without the length field itself: a table of 34 bytes
        // is preceded by 00 00 00 22. Code that computes offsets has to add those 4 bytes.
        put(quint32(inner.size()), lengthBytes);
        m_bytes += inner.m_bytes;
        return *this;
    }
    int size() const { return int(m_bytes.size()); }
    const QByteArray &bytes() const { return m_bytes; }

private:
    DiscTable &put(quint32 value, int bytes)
    {
        // Writes the highest byte first: 0x1011 in two bytes gives 10 11. With 0 bytes the shift
        // starts at -8 and nothing is written, which is how block leaves the length out.
        for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8)
            m_bytes += char((value >> shift) & 0xff);
        return *this;
    }
    QByteArray m_bytes;
};

// Passed to ffmpeg as its first PID and repeated in the playlist and clip tables, which must name
// the PIDs found in the stream.
constexpr int VideoPid = 0x1011;
constexpr int AudioPid = 0x1100; // where ffmpeg puts the first audio stream in M2TS mode
constexpr int HeaderSize = 40;   // every file's header, padded
// A transport stream packet of 188 bytes with 4 bytes in front of it.
constexpr int M2tsPacketSize = 192;
constexpr int AlignedUnitSize = 32 * M2tsPacketSize;

// An HDMV movie object reference of index.bdmv: its kind, then the object's number.
DiscTable movieObjectReference()
{
    // Twelve bytes. The number is 0 in each reference, the one object that movieObjectFile writes.
    return DiscTable().u8(0x40).zeros(3).u16(0).u16(0).u32(0);
}

QByteArray indexFile()
{
    const DiscTable appInfo = DiscTable().zeros(34);
    // Start of the index block: the header, the 4 bytes of length before appInfo, then appInfo
    // itself, 40 + 4 + 34 = 78. It changes with the size of whatever stands before it.
    const int indexStart = HeaderSize + 4 + appInfo.size();
    const DiscTable index = DiscTable()
                                .block(movieObjectReference(), 0) // first play
                                .block(movieObjectReference(), 0) // top menu
                                .u16(1)
                                .block(movieObjectReference(), 0); // title 1
    DiscTable file;
    // The signature and two 32-bit fields take 16 bytes, and the zeros fill the header up to
    // HeaderSize. A field added to one of these headers must be taken off its zeros, or the
    // offsets no longer fit.
    file.text("INDX0200").u32(indexStart).u32(0).zeros(HeaderSize - 16).block(appInfo).block(index);
    return file.bytes();
}

QByteArray movieObjectFile()
{
    const DiscTable objects = DiscTable().u32(0).u16(1).u16(0).u16(0); // one object without commands
    DiscTable file;
    file.text("MOBJ0200").u32(0).zeros(HeaderSize - 12).block(objects);
    return file.bytes();
}

// The stream table of a play item, and of the clip's program: video, then the AC-3 tracks.
DiscTable streamEntry(int pid)
{
    return DiscTable().u8(1).u16(pid).zeros(6);
}
DiscTable videoAttributes()
{
    return DiscTable().u8(0x02).u8(0x33).u8(0x30).zeros(2);
}
DiscTable audioAttributes(const AudioTrack &track)
{
    // Cuts or pads the language to exactly three characters, since the field has a fixed width:
    // "en" becomes "en " and an empty one three spaces.
    return DiscTable().u8(0x81).u8(0x31).text(track.language.toLatin1().leftJustified(3, ' ', true));
}

// One clip of a title: its M2TS data, the times of its play item and its entry points.
struct BluRayClip
{
    QString id;         // "00000", the base name of its files
    quint32 inTime = 0; // at 45 kHz, the time stamps of its first and last moment
    quint32 outTime = 0;
    // Counts the null packets at the end as well.
    quint32 packets = 0;
    // Has at least one entry, because makeBluRayClip stops the program when it finds none.
    QList<PacketFacts> keyFrames;
    QList<AudioTrack> audio;
};

QByteArray playlistFile(const QList<BluRayClip> &clips)
{
    const DiscTable appInfo = DiscTable().u8(0).u8(1).u16(0).zeros(8).u16(0);
    // The stream table of the first clip serves all play items, so there must be at least one clip
    // and the clips must have the same tracks, as makeBluRayFolder gives them.
    const QList<AudioTrack> &audio = clips.first().audio;
    DiscTable streams;
    // The counts of the streams, one video and the audio tracks, come before the entries, which
    // follow in the same order.
    streams.u16(0).u8(1).u8(quint8(audio.size())).zeros(6).zeros(4);
    streams.block(streamEntry(VideoPid), 1).block(videoAttributes(), 1);
    for (qsizetype track = 0; track < audio.size(); ++track)
        streams.block(streamEntry(AudioPid + int(track)), 1).block(audioAttributes(audio[track]), 1);
    DiscTable list;
    list.u16(0).u16(quint16(clips.size())).u16(0);
    DiscTable marks;
    QList<std::pair<int, quint32>> chapterStarts; // play item, time
    for (qsizetype item = 0; item < clips.size(); ++item) {
        const BluRayClip &clip = clips[item];
        DiscTable entry;
        // The five digits of the id and "M2TS" fill a field of nine characters; an id of another
        // length would shift all that follows.
        entry.text((clip.id + "M2TS").toLatin1())
            .u16(0x0001)
            .u8(0)
            .u32(clip.inTime)
            .u32(clip.outTime)
            .zeros(8)
            .u8(0)
            .u8(0)
            .u16(0);
        // The inner call runs first, so the length of the play item includes its stream table.
        list.block(entry.block(streams, 2), 2);
        // A chapter every two seconds, 90000 ticks, counted from the start of each clip. A clip of
        // 5 s gets marks at 0, 2 and 4 s; one of 4 s gets two, as none is set at its end.
        for (quint32 time = clip.inTime; time < clip.outTime; time += 2 * 45'000)
            chapterStarts.append({int(item), time});
    }
    marks.u16(quint16(chapterStarts.size()));
    for (const auto &[item, time] : chapterStarts)
        marks.u8(0).u8(1).u16(quint16(item)).u32(time).u16(0xffff).u32(0);

    // 40 + 4 + 14 = 58. The blocks below must be written in the order these offsets assume:
    // appInfo, list, marks.
    const int listStart = HeaderSize + 4 + appInfo.size();
    const int markStart = listStart + 4 + list.size();
    DiscTable file;
    file.text("MPLS0200").u32(listStart).u32(markStart).u32(0).zeros(HeaderSize - 20);
    file.block(appInfo).block(list).block(marks);
    return file.bytes();
}

// The map of entry points of the video stream: a coarse entry whenever the high bits of the time (bit 19 up, at
// 90 kHz) or of the packet number (bit 17 up) change, and a fine entry with the low bits at each I-frame.
DiscTable entryPointMap(const QList<PacketFacts> &keyFrames)
{
    constexpr int streamEntrySize = 12;
    constexpr int mapHeaderSize = 2 + streamEntrySize;
    constexpr int videoStreamType = 1;
    DiscTable coarse;
    DiscTable fine;
    int coarseCount = 0;
    std::optional<std::pair<qint64, qint64>> lastHighBits;
    for (qsizetype entry = 0; entry < keyFrames.size(); ++entry) {
        const qint64 ticks = std::llround(keyFrames[entry].seconds * 90'000);
        const qint64 packet = keyFrames[entry].position / M2tsPacketSize;
        // The empty optional differs from any pair, so the first key frame opens a coarse entry.
        // After that the time part changes every 524288 ticks, about 5.8 s, and the packet part
        // every 131072 packets.
        if (const std::pair highBits{ticks >> 19, packet >> 17}; highBits != lastHighBits) {
            // Bits 14 up hold the index of the first fine entry that belongs to this coarse one,
            // and the 14 bits below hold the high part of the time. The packet number follows in
            // full.
            coarse.u32(quint32(entry << 14 | ((ticks >> 19) & 0x3fff))).u32(quint32(packet));
            lastHighBits = highBits;
            ++coarseCount;
        }
        constexpr quint32 endOfIFrame = 1 << 28; // the class of where the I-frame ends: the smallest
        // From the top: the class from bit 28, eleven bits of time from bit 17 and seventeen bits
        // of packet number. Dropping the low 9 bits leaves steps of 512 ticks: a frame at 2 s has
        // 180000 ticks and stores 351, which reads back as 179712.
        fine.u32(endOfIFrame | quint32((ticks >> 9) & 0x7ff) << 17 | quint32(packet & 0x1ffff));
    }
    const auto fineCount = quint32(keyFrames.size());
    DiscTable map;
    map.u8(0).u8(1); // one stream
    // The count of coarse entries is split: its two highest bits end this field, and the lower
    // fourteen begin the next one, above eighteen bits for the fine count. With 3 coarse and 20
    // fine entries the next field is 3 << 18 | 20.
    map.u16(VideoPid).u16(quint16(videoStreamType << 2 | coarseCount >> 14));
    map.u32(quint32(coarseCount & 0x3fff) << 18 | fineCount).u32(mapHeaderSize);
    // The offset of the fine table, counted from this field: its own 4 bytes and then the coarse
    // table.
    map.u32(quint32(4 + coarse.size())).block(coarse, 0).block(fine, 0);
    return map;
}

QByteArray clipInfoFile(const BluRayClip &clip)
{
    const DiscTable info = DiscTable().u16(0).u8(1).u8(1).u32(0).u32(6'000'000).u32(clip.packets).zeros(128).u16(0);
    // The times have to be those of the play item in playlistFile; both come from the same clip
    // fields.
    const DiscTable sequence =
        DiscTable().u8(0).u8(1).u32(0).u8(1).u8(0).u16(VideoPid).u32(0).u32(clip.inTime).u32(clip.outTime);
    DiscTable program;
    program.u8(0).u8(1).u32(0).u16(0x1000).u8(quint8(1 + clip.audio.size())).u8(0);
    program.u16(VideoPid).block(videoAttributes(), 1);
    for (qsizetype track = 0; track < clip.audio.size(); ++track)
        program.u16(AudioPid + int(track)).block(audioAttributes(clip.audio[track]), 1);
    constexpr int entryPointMapKind = 1;
    const DiscTable cpi = DiscTable().u16(entryPointMapKind).block(entryPointMap(clip.keyFrames), 0);

    // Each start adds the 4-byte length field and the contents of the block before it: 40 + 4 +
    // 146 = 190 for the sequence, then 190 + 4 + 22 = 216 for the program. The blocks are written
    // below in this order.
    const int sequenceStart = HeaderSize + 4 + info.size();
    const int programStart = sequenceStart + 4 + sequence.size();
    const int cpiStart = programStart + 4 + program.size();
    const int markStart = cpiStart + 4 + cpi.size();
    DiscTable file;
    file.text("HDMV0200").u32(sequenceStart).u32(programStart).u32(cpiStart).u32(markStart).u32(0);
    file.zeros(HeaderSize - 28).block(info).block(sequence).block(program).block(cpi).u32(0); // no clip marks
    return file.bytes();
}

// Encodes one clip of the test picture and tone, whose time stamps start where ffmpeg starts them.
BluRayClip makeBluRayClip(const QString &bdmv, const QString &id, int seconds, const QList<AudioTrack> &audio)
{
    // The STREAM folder must exist already; makeBluRayFolder creates it before the first clip.
    const QString stream = bdmv + "/STREAM/" + id + ".m2ts";
    QStringList args{"-f", "lavfi", "-i", QStringLiteral("testsrc=size=320x240:rate=25:duration=%1").arg(seconds)};
    for (const AudioTrack &track : audio)
        args << "-f"
             << "lavfi"
             << "-i"
             << QStringLiteral("sine=frequency=%1:sample_rate=48000:duration=%2").arg(track.toneHz).arg(seconds);
    args << "-map"
         << "0:v";
    for (qsizetype track = 0; track < audio.size(); ++track)
        args << "-map" << QStringLiteral("%1:a").arg(track + 1) << QStringLiteral("-metadata:s:a:%1").arg(track)
             << "language=" + audio[track].language;
    // At 25 frames a second -g 12 puts I-frames at most 0.48 s apart, which feeds the entry point
    // map. The codecs have to agree with the attributes written in the tables.
    ffmpeg(args << words("-c:v mpeg2video -g 12 -c:a ac3 -f mpegts -mpegts_m2ts_mode 1 -mpegts_start_pid")
                << QString::number(VideoPid) << stream);

    // A disc is read in units of 32 packets: fill the last one with null packets.
    QByteArray data = readFile(stream);
    QByteArray nullPacket(M2tsPacketSize, '\xff');
    // The explicit length keeps the leading zero bytes, which would otherwise end the string at
    // once.
    nullPacket.replace(0, 8, QByteArray("\0\0\0\0\x47\x1f\xff\x10", 8));
    // A stream of 40 packets gets 24 more to make 64, and a full last unit gets none. The loop
    // ends only because ffmpeg writes whole packets of 192 bytes here.
    while (data.size() % AlignedUnitSize != 0)
        data += nullPacket;
    writeFile(stream, data);

    BluRayClip clip;
    clip.id = id;
    clip.audio = audio;
    clip.packets = quint32(data.size() / M2tsPacketSize);
    for (const PacketFacts &packet : packetFacts(stream)) {
        // A negative position can't be turned into a packet number for the map.
        if (packet.key && packet.position >= 0)
            clip.keyFrames.append(packet);
    }
    if (clip.keyFrames.isEmpty())
        qFatal("ffprobe finds no I-frame in %s", qPrintable(stream));
    // Times of a playlist count at 45 kHz, from the stream's first time stamp.
    const double start = probeReport(stream)["format"].toObject()["start_time"].toString().toDouble();
    // A stream that starts at 1.4 s and lasts 4 s gives 63000 and 243000. The end follows from the
    // length asked for and is not measured.
    clip.inTime = quint32(std::llround(start * 45'000));
    clip.outTime = quint32(std::llround((start + seconds) * 45'000));
    return clip;
}

} // namespace

QString makeBluRayFolder(const QString &folder, const QList<int> &clipSeconds, const QList<AudioTrack> &audio)
{
    const QString bdmv = folder + "/BDMV";
    for (const char *sub : {"PLAYLIST", "CLIPINF", "STREAM", "BACKUP/PLAYLIST", "BACKUP/CLIPINF"})
        QDir().mkpath(bdmv + u'/' + QLatin1StringView(sub));
    QList<BluRayClip> clips;
    // The clips come before the tables, which need their measured times, packet counts and key
    // frames. Their ids are 00000, 00001 and so on.
    for (qsizetype clip = 0; clip < clipSeconds.size(); ++clip)
        clips.append(
            makeBluRayClip(bdmv, QStringLiteral("%1").arg(clip, 5, 10, QLatin1Char('0')), clipSeconds[clip], audio));

    QList<std::pair<QString, QByteArray>> files{
        {"index.bdmv", indexFile()},
        {"MovieObject.bdmv", movieObjectFile()},
        {"PLAYLIST/00000.mpls", playlistFile(clips)},
    };
    for (const BluRayClip &clip : clips)
        files.append({"CLIPINF/" + clip.id + ".clpi", clipInfoFile(clip)});
    for (const auto &[name, bytes] : files) {
        writeFile(bdmv + u'/' + name, bytes);
        // The tables are stored a second time under BACKUP; the streams are not.
        writeFile(bdmv + "/BACKUP/" + name, bytes);
    }
    return folder;
}

QString makeDvdImage(const QString &path, const QString &dvdFolder, const QString &label)
{
    // With -dvd-video the files are laid out as DVD-Video needs them, so dvdFolder must be the
    // folder that holds VIDEO_TS, such as one made by makeDvd.
    runTool("genisoimage", {"-quiet", "-dvd-video", "-V", label, "-o", path, dvdFolder});
    return path;
}

QString makeAudioCdImage(const QString &sheetPath, const QList<int> &trackSeconds, bool cdText)
{
    QDir().mkpath(QFileInfo(sheetPath).path());
    const QString bin = QFileInfo(sheetPath).path() + u'/' + QFileInfo(sheetPath).completeBaseName() + ".bin";
    // Raw samples without a header. A second of 16-bit stereo at 44100 Hz is 176400 bytes, just 75
    // CD frames of 2352 bytes, so tracks of whole seconds begin on a frame.
    ffmpeg(toneInputs(trackSeconds) << words("-f s16le -c:a pcm_s16le") << bin);
    QString sheet = QStringLiteral("FILE \"%1\" BINARY\n").arg(QFileInfo(bin).fileName());
    // The album's lines go in front of FILE, where they apply to the disc; after a TRACK line they
    // would apply to that track.
    if (cdText)
        sheet.prepend("TITLE \"Test Album\"\nPERFORMER \"Test Band\"\n");
    // Sum of the lengths so far: tracks of 3, 4 and 5 s start at 00:00:00, 00:03:00 and 00:07:00.
    int start = 0;
    for (qsizetype track = 0; track < trackSeconds.size(); ++track) {
        sheet += QStringLiteral("  TRACK %1 AUDIO\n").arg(track + 1, 2, 10, QLatin1Char('0'));
        if (cdText)
            sheet += QStringLiteral("    TITLE \"Song %1\"\n").arg(track + 1);
        sheet += QStringLiteral("    INDEX 01 %1\n").arg(cueTime(start));
        start += trackSeconds[track];
    }
    return writeFile(sheetPath, sheet.toUtf8());
}

QString makeCueOverFlac(const QString &sheetPath, const QList<int> &trackSeconds)
{
    QDir().mkpath(QFileInfo(sheetPath).path());
    const QString flac = QFileInfo(sheetPath).path() + "/album.flac";
    ffmpeg(toneInputs(trackSeconds) << flac);
    // The sheet writes the name in capitals while the file is album.flac, so on a case-sensitive
    // file system a reader finds it only by ignoring case.
    QString sheet = QStringLiteral("REM GENRE Rock\nREM DATE 1999\nPERFORMER \"Cue Band\"\nTITLE \"Cue Album\"\n"
                                   "FILE \"ALBUM.FLAC\" WAVE\n");
    int start = 0;
    for (qsizetype track = 0; track < trackSeconds.size(); ++track) {
        sheet += QStringLiteral("  TRACK %1 AUDIO\n    TITLE \"Movement %2\"\n    INDEX 01 %3\n")
                     .arg(track + 1, 2, 10, QLatin1Char('0'))
                     .arg(track + 1)
                     .arg(cueTime(start));
        start += trackSeconds[track];
    }
    return writeFile(sheetPath, sheet.toUtf8());
}

QString makePhoto(const QString &path, QSize size, int orientation)
{
    QDir().mkpath(QFileInfo(path).path());
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    // The JPEG has to be on disk first, because Exiv2 opens an existing file and adds the metadata
    // to it.
    if (!picture.save(path, "JPG"))
        qFatal("Cannot write %s", qPrintable(path));

    auto image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
    image->readMetadata();
    Exiv2::ExifData &exif = image->exifData();
    exif["Exif.Image.Make"] = "TestMaker";
    exif["Exif.Image.Model"] = "TestCam 1";
    exif["Exif.Image.Software"] = "Maker 2.0";
    // The C++ type of the value picks the Exif type, so the cast stores a 16-bit number, as this
    // tag requires. The picture itself is not turned; only the tag asks for it.
    exif["Exif.Image.Orientation"] = uint16_t(orientation);
    Exiv2::Value::AutoPtr version = Exiv2::Value::create(Exiv2::undefined);
    // Exif stores the version as four raw bytes of undefined type, and read takes them as decimal
    // numbers.
    version->read("48 50 51 48"); // "0230"
    // add makes its own copy, so version still owns and frees its value.
    exif.add(Exiv2::ExifKey("Exif.Photo.ExifVersion"), version.get());
    exif["Exif.Photo.DateTimeOriginal"] = "2021:06:05 14:30:00";
    exif["Exif.Photo.ExposureTime"] = Exiv2::URational(1, 125);
    // Fractions are kept as numerator and denominator: 28/10 stands for f/2.8.
    exif["Exif.Photo.FNumber"] = Exiv2::URational(28, 10);
    exif["Exif.Photo.ISOSpeedRatings"] = uint16_t(200);
    exif["Exif.Photo.Flash"] = uint16_t(1);
    exif["Exif.Photo.FocalLength"] = Exiv2::URational(35, 1);
    exif["Exif.Photo.WhiteBalance"] = uint16_t(0);
    // Up to here the tags exist only in memory.
    image->writeMetadata();
    return path;
}

} // namespace Test
