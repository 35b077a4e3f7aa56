#include "enc/encplan.h"

#include "enc/encoptions.h"
#include "enc/encpaths.h"
#include "enc/encpicture.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace Enc {

namespace {

// Our codec names that differ from FFmpeg's encoders.
constexpr std::pair<const char *, const char *> encoders[] = {
    {"h264", "libx264"},        {"x264", "libx264"},      {"mp3", "libmp3lame"},
    {"vorbis", "libvorbis"},    {"libfaac", "aac"},       {"faac", "aac"},
    {"xvid", "libxvid"},        {"cuh264", "h264_nvenc"}, {"atih264", "h264_vaapi"},
    {"Timed text", "mov_text"},
};

// Our tag names and FFmpeg's.
constexpr std::pair<const char *, const char *> tags[] = {
    {"title", "title"},          {"author", "artist"},     {"artist", "artist"},
    {"copyright", "copyright"},  {"comment", "comment"},   {"album", "album"},
    {"genre", "genre"},          {"composer", "composer"}, {"origaritist", "original_artist"},
    {"encodedby", "encoded_by"}, {"year", "date"},         {"timstamp", "creation_time"},
    {"track", "track"},          {"lyrics", "lyrics"},
};

// Video options that FFmpeg takes under the same name.
constexpr const char *videoOptions[] = {"g",       "qmin",     "qmax",       "qscale",       "refs",  "subq",
                                        "trellis", "me_range", "keyint_min", "sc_threshold", "qcomp", "crf"};

// Containers without a muxer of their own: their sound is kept as FLAC in Matroska.
constexpr const char *unmuxableSuffixes[] = {"ape", "mpc", "shn"};

// Containers that hold a cover picture beside the sound, by suffix and by muxer.
constexpr const char *coverSuffixes[] = {"mp3", "m4a", "m4b", "mp4", "mov", "flac"};
constexpr const char *coverMuxers[] = {"mp3", "ipod", "mp4", "mov", "flac"};
// Covers that the containers take as they are; others are stored as PNG.
constexpr const char *coverPictureSuffixes[] = {"jpg", "jpeg", "png"};

constexpr const char *stillPictureSuffixes[] = {"jpg", "jpeg", "png", "bmp", "tif", "tiff", "ppm", "webp", "thm"};

constexpr double megabyte = 1024.0 * 1024.0;
// The least output length a split part is given, so that what is left of a length never reads as no limit.
constexpr double minimumLength = 0.001;

constexpr double ntscFrameRate = 30000.0 / 1001.0;
constexpr double palFrameRate = 25.0;

// The picture rate that "-target" sets by its norm, the part before "-"; a target without one takes the norm of
// the source's rate.
constexpr std::pair<const char *, const char *> targetRates[] = {
    {"pal", "25"}, {"ntsc", "30000/1001"}, {"film", "24000/1001"}};

// Subtitle files, whose times count on the source's clock.
constexpr const char *subtitleSuffixes[] = {"srt", "ass", "ssa", "sub", "idx", "vtt", "smi", "sup"};

// Data that the runner reads and pipes to FFmpeg, which then has no length of its own to cut by.
bool isFed(const SourceFacts &facts)
{
    return facts.disc || facts.script;
}

QString latin(const char *text)
{
    return QString::fromLatin1(text);
}

QString seconds(double value)
{
    return QString::number(value, 'f', 3);
}

int threadCount(int requested)
{
    return std::max(0, requested);
}

QString suffixOf(const QString &path)
{
    return QFileInfo(path).suffix().toLower();
}

bool isOneOf(const QString &text, const auto &names)
{
    return std::any_of(std::begin(names), std::end(names),
                       [&](const char *name) { return text == QLatin1String(name); });
}

bool isSubtitleFile(const QString &path)
{
    return isOneOf(suffixOf(path), subtitleSuffixes);
}

bool isUnmuxable(const QString &path)
{
    return isOneOf(suffixOf(path), unmuxableSuffixes);
}

bool isStillPicture(const Job &job)
{
    const QString format = job.outputFormat;
    if (!format.isEmpty())
        return format == QLatin1String("image2") || format == QLatin1String("mjpeg");
    return isOneOf(suffixOf(job.output), stillPictureSuffixes);
}

// Pictures carry no sound: still pictures and animated GIF.
bool isPictureOutput(const Job &job)
{
    const QLatin1String gif("gif");
    return isStillPicture(job) || job.outputFormat == gif
           || (job.outputFormat.isEmpty() && suffixOf(job.output) == gif);
}

// The muxer that "-f" names, else the one that a suffix with no muxer of its own needs; empty: by the suffix.
QString muxerFor(const Job &job, const QString &output)
{
    if (!job.outputFormat.isEmpty())
        return job.outputFormat;
    const QString suffix = suffixOf(output);
    if (isUnmuxable(output))
        return QStringLiteral("matroska");
    if (suffix == QLatin1String("m4a") || suffix == QLatin1String("m4b"))
        return QStringLiteral("ipod");
    return {};
}

bool isRepeat(const Job &job)
{
    return job.inputs.size() == 1 && job.inputs.first().repeat > 1 && job.option(Opt::AudioCodec) == "copy";
}

// The codec named by the list, empty for FFmpeg's choice.
QString videoEncoder(const Job &job)
{
    const QString codec = job.option(Opt::VideoCodec);
    return codec.isEmpty() ? QString() : encoderName(codec);
}

// H.264's profile follows the options that only some profiles allow.
QString h264Profile(const Job &job)
{
    const QStringList flags2 = job.accumulated.value(Opt::Flags2);
    if (std::any_of(flags2.cbegin(), flags2.cend(), [](const QString &f) { return f.contains(u"dct8x8"); }))
        return QStringLiteral("high");
    const bool cabac = job.option(Opt::Coder) == QLatin1String("1");
    const bool bFrames = job.option(Opt::BFrames).toInt() > 0;
    if (cabac || bFrames)
        return QStringLiteral("main");
    if (!job.option(Opt::BFrames).isEmpty())
        return QStringLiteral("baseline");
    return {};
}

bool wantsAudioQuality(const Job &job)
{
    const QStringList flags = job.accumulated.value(Opt::Flags);
    return !job.option(Opt::AudioQuality).isEmpty() && flags.contains(QStringLiteral("2"));
}

// The constant audio quality of the list on the scale of FFmpeg's encoder.
QString audioQuality(const Job &job)
{
    const double quality = job.option(Opt::AudioQuality).toDouble();
    const QString encoder = encoderName(job.option(Opt::AudioCodec));
    if (encoder == QLatin1String("libvorbis"))
        return QString::number(quality * 10.0, 'g', 4); // 0 to 0.99 becomes 0 to 9.9
    if (encoder == QLatin1String("aac"))
        return QString::number(std::clamp(quality / 250.0, 0.1, 2.0), 'g', 4); // 50 to 500 percent
    return QString::number(std::clamp(quality, 0.0, 9.0), 'g', 4);             // LAME's 0 (best) to 9
}

// The picture's chain with each watermark's label naming the input that reads it; those inputs are added to
// inputs, numbered from nextInput on.
QString wiredWatermarks(const PictureGraph &picture, int &nextInput, QStringList &inputs)
{
    QString chain = picture.filters;
    for (qsizetype at = 0; at < picture.watermarks.size(); ++at) {
        chain.replace(u'[' + watermarkLabel(int(at)) + u']', QStringLiteral("[%1:v]").arg(nextInput++));
        inputs << QStringLiteral("-i") << ffmpegPath(picture.watermarks.at(at));
    }
    return chain;
}

class Planner
{
public:
    Planner(const Job &job, const Facts &facts, QString *error) : m_job(job), m_facts(facts), m_error(error) {}

    std::optional<Plan> run();
    std::optional<Step> mainStep(const QString &output, double splitStart, qint64 splitBytes, double partLength = 0.0);

private:
    bool check();
    bool joins() const { return m_job.parts().size() > 1; }
    const SourceFacts &source() const { return m_facts.parts.first(); }
    bool videoOut() const;
    bool audioOut() const;
    double expectedSeconds() const;

    std::optional<Step> partStep(int index, const QString &output);
    QString partListFile() const { return m_facts.temporaryFolder + QStringLiteral("/parts.txt"); }
    QString partFile(int index) const;
    // Where a first pass writes its throwaway output: beside its statistics, with the output's own suffix.
    QString firstPassFile(const QString &output) const;

    void addInputs(QStringList &args, double splitStart);
    void addSourceInput(QStringList &args, const Input &input, const SourceFacts &facts, double start,
                        std::optional<double> length = std::nullopt);
    QString sourceAudio(const Input &input, const SourceFacts &facts) const;
    const Stream *burntSubtitle() const;
    int trackChannels(const Input &input, const SourceFacts &facts) const;
    bool restoresFilm() const;
    const Stream *audioStream(const QString &selector) const;
    void addLanguage(QStringList &args, int output, const QString &selector) const;
    QString outputFrameRate() const;
    int sequencePictures() const;
    QString subtitleInput(QStringList &inputs, const Stream &subtitle);
    QString dvdPicture(const QString &subtitle) const;
    bool addVideo(QStringList &args, QStringList &inputs);
    bool addMaps(QStringList &args, Stream::Type type, const QString &selector);
    void addAudio(QStringList &args);
    void addSubtitle(QStringList &args);
    void addExtraAudio(QStringList &args, QStringList &inputs);
    void addTags(QStringList &args);
    void addCover(QStringList &args, QStringList &inputs);
    void addOutputFile(QStringList &args, const QString &output, double splitStart, qint64 splitBytes,
                       double partLength);
    bool fail(const QString &message);

    const Job &m_job;
    const Facts &m_facts;
    QString *m_error;
    int m_nextInput = 0;
    double m_sourceStart = 0.0;  // where the step reads the source from, in seconds of the source
    QString m_videoLabel;        // the mapped picture after the filters, empty without filters
    QList<Feed> m_feeds;         // of the step being planned
    QList<OwnClock> m_ownClocks; // of the step being planned
};

// The source's "-i": a file by its name, a disc title or track through the feeder's pipe, which the runner starts
// at the time asked for, a script through the pipe of its server, which serves the stretch asked for.
void Planner::addSourceInput(QStringList &args, const Input &input, const SourceFacts &facts, double start,
                             std::optional<double> length)
{
    if (!isFed(facts)) {
        if (start > 0.0)
            args << QStringLiteral("-ss") << seconds(start);
        args << QStringLiteral("-i") << ffmpegPath(sourcePath(input.location, nullptr));
        return;
    }
    Feed feed;
    feed.start = start;
    if (facts.script) {
        feed.script = facts.script;
        feed.length = length.value_or(0.0);
    } else {
        feed.location = *facts.disc;
        feed.angle = Dvd::angle(input.disc);
    }
    args << QStringLiteral("-f") << facts.feedFormat << QStringLiteral("-i");
    feed.argument = int(args.size());
    args << QStringLiteral("pipe:");
    m_feeds.append(feed);
}

// The sound that a source plays: on a DVD the track "-audio_track" chooses (-1 none), else the first one.
QString Planner::sourceAudio(const Input &input, const SourceFacts &facts) const
{
    if (!facts.hasAudio())
        return {};
    if (!facts.disc || !input.disc.contains(QLatin1String(Dvd::AudioTrack)))
        return QStringLiteral("0:a:0");
    const Stream *track =
        facts.stream(input.disc.value(QLatin1String(Dvd::AudioTrack)).toInt() + 1, Stream::Type::Audio);
    return track ? SourceFacts::selector(*track) : QString();
}

// The channels of the title's chosen sound track; 0 when unknown.
int Planner::trackChannels(const Input &input, const SourceFacts &facts) const
{
    const QString selector = sourceAudio(input, facts);
    const auto track = std::find_if(facts.streams.cbegin(), facts.streams.cend(), [&](const Stream &stream) {
        return stream.type == Stream::Type::Audio && SourceFacts::selector(stream) == selector;
    });
    return track == facts.streams.cend() ? 0 : track->channels;
}

// The source's sound stream that a selector of input 0 picks; null for none.
const Stream *Planner::audioStream(const QString &selector) const
{
    if (selector == QLatin1String("0:a:0")) {
        const int first = source().first(Stream::Type::Audio);
        return first < 0 ? nullptr : source().stream(first, Stream::Type::Audio);
    }
    const auto track = std::find_if(source().streams.cbegin(), source().streams.cend(), [&](const Stream &stream) {
        return stream.type == Stream::Type::Audio && SourceFacts::selector(stream) == selector;
    });
    return track == source().streams.cend() ? nullptr : &*track;
}

// The output's sound stream number output keeps the language of the track it is made of, so that the tracks of a
// file can be told apart: a source's track by what was read of it, a further input's by that file's own tag.
void Planner::addLanguage(QStringList &args, int output, const QString &selector) const
{
    const QString stream = QStringLiteral(":s:a:%1").arg(output);
    // A map that may find no stream cannot name one to take tags from.
    if (selector.endsWith(u'?'))
        return;
    if (!selector.startsWith(QLatin1String("0:"))) {
        args << QStringLiteral("-map_metadata") + stream << selector.section(u':', 0, 0) + QStringLiteral(":s:a:0");
    } else if (const Stream *track = joins() ? nullptr : audioStream(selector); track && !track->language.isEmpty()) {
        args << QStringLiteral("-metadata") + stream << QStringLiteral("language=") + track->language;
    }
}

// The subtitle burnt into the picture: on a DVD the one of "-subtitle", counted from 0, on a Blu-ray title the one
// of "-bd_subtitle", by the loader's index. Null for none.
const Stream *Planner::burntSubtitle() const
{
    const Input &input = m_job.inputs.first();
    if (joins() || !source().disc)
        return nullptr;
    if (source().disc->kind == Media::Location::Kind::BluRayTitle) {
        bool given = false;
        const int index = m_job.bdSubtitle.toInt(&given);
        return given && index >= 0 ? source().stream(index, Stream::Type::Subtitle) : nullptr;
    }
    return chosenSubtitle(input, source());
}

// Whether a film filter takes an NTSC title's film frames back to their own rate.
bool Planner::restoresFilm() const
{
    return source().disc && Dvd::restoresFilm(m_job.inputs.first().disc, source().frameRate);
}

// The rate of the picture written, in FFmpeg's words, when it is certain before the run: the one "-r" asks for,
// else the one "-target" sets, else the source's, unless a film filter changes it. Empty when unknown.
QString Planner::outputFrameRate() const
{
    if (const QString rate = m_job.option(Opt::FrameRate); !rate.isEmpty())
        return rate;
    const bool ntsc = std::abs(source().frameRate - ntscFrameRate) < 0.05;
    if (const QString target = m_job.option(Opt::Target); !target.isEmpty()) {
        const QString norm = target.contains(u'-')                                ? target.section(u'-', 0, 0)
                             : ntsc                                               ? QStringLiteral("ntsc")
                             : std::abs(source().frameRate - palFrameRate) < 0.05 ? QStringLiteral("pal")
                                                                                  : QString();
        const auto found = std::find_if(std::begin(targetRates), std::end(targetRates),
                                        [&](const auto &pair) { return norm == QLatin1String(pair.first); });
        return found == std::end(targetRates) ? QString() : latin(found->second);
    }
    if (restoresFilm() || source().frameRate <= 0.0)
        return {};
    return ntsc ? QStringLiteral("30000/1001") : QString::number(source().frameRate, 'g', 6);
}

// The burnt-in subtitle's stream, read from a second feed of the same title. A disc may store a subtitle's
// picture well after the pictures it goes on, and FFmpeg draws it only once it has read it: from a reading of its
// own it arrives ahead of them, and its time stamps are those of the source's.
QString Planner::subtitleInput(QStringList &inputs, const Stream &subtitle)
{
    addSourceInput(inputs, m_job.inputs.first(), source(), m_sourceStart);
    return SourceFacts::selector(subtitle, m_nextInput++);
}

// The filters that a DVD's own options put before the picture options: deinterlacing and the burnt-in subtitle,
// whose stream subtitle names.
QString Planner::dvdPicture(const QString &subtitle) const
{
    const Input &input = m_job.inputs.first();
    const QStringList filters = source().disc ? Dvd::pictureFilters(input.disc, source().frameRate) : QStringList();
    if (subtitle.isEmpty())
        return filters.isEmpty() ? QString() : filters.join(u',') + u',';
    return (filters.isEmpty() ? QStringLiteral("null") : filters.join(u','))
           + Dvd::subtitleOverlay(input.disc, subtitle,
                                  Dvd::subtitleShift(input.disc, source().subtitleArea, source().height))
           + u',';
}

bool Planner::fail(const QString &message)
{
    if (m_error)
        *m_error = message;
    return false;
}

bool Planner::videoOut() const
{
    return !m_job.hasSwitch(Opt::NoVideo) && (joins() ? m_facts.parts.first().hasVideo() : source().hasVideo());
}

bool Planner::audioOut() const
{
    if (m_job.hasSwitch(Opt::NoAudio) || isPictureOutput(m_job))
        return false;
    if (!joins() && m_job.accumulated.value(Opt::Map).isEmpty())
        return !sourceAudio(m_job.inputs.first(), source()).isEmpty();
    return std::any_of(m_facts.parts.cbegin(), m_facts.parts.cend(), [](const SourceFacts &f) { return f.hasAudio(); });
}

// The length the output should reach: what the sources give, cut by the lengths and starts asked for.
double Planner::expectedSeconds() const
{
    double total = 0.0;
    const QList<Input> parts = m_job.parts();
    for (qsizetype at = 0; at < parts.size(); ++at) {
        const Timing &timing = parts.at(at).timing;
        double length = m_facts.parts.at(at).duration - timing.start.value_or(0.0);
        if (timing.length && *timing.length > 0.0)
            length = std::min(length > 0.0 ? length : *timing.length, *timing.length);
        total += std::max(0.0, length) * parts.at(at).repeat;
    }
    if (m_job.outputTiming.start)
        total -= *m_job.outputTiming.start;
    if (m_job.outputTiming.length && *m_job.outputTiming.length > 0.0)
        total = std::min(total, *m_job.outputTiming.length);
    return std::max(0.0, total);
}

bool Planner::check()
{
    const QString output = QFileInfo(m_job.output).absoluteFilePath();
    for (const Input &input : m_job.inputs) {
        QString path = input.location;
        if (path.startsWith(QLatin1String("DS:\\\\")))
            path = path.mid(5);
        if (QFileInfo(path).absoluteFilePath() == output)
            return fail(QStringLiteral("the output %1 is one of the inputs").arg(m_job.output));
    }
    const QString encoder = videoEncoder(m_job);
    if (encoder == QLatin1String("h264_vaapi") && !m_facts.renderDevice)
        return fail(QStringLiteral("the GPU encoder %1 (h264_vaapi) is not available: this machine has no render "
                                   "device")
                        .arg(m_job.option(Opt::VideoCodec)));
    const QList<Input> parts = m_job.parts();
    if (!joins() && parts.first().timing.start && source().duration > 0.0
        && *parts.first().timing.start >= source().duration)
        return fail(QStringLiteral("the start at %1 s leaves nothing to convert of a source of %2 s")
                        .arg(*parts.first().timing.start)
                        .arg(source().duration));
    return true;
}

QString Planner::firstPassFile(const QString &output) const
{
    const QString passLog = m_job.option(Opt::PassLogFile);
    const QString base = (passLog.isEmpty() ? QStringLiteral("ffmpeg2pass") : passLog) + QStringLiteral("-0.pass");
    const QString suffix = QFileInfo(output).suffix();
    return suffix.isEmpty() ? base : base + u'.' + suffix;
}

QString Planner::partFile(int index) const
{
    return m_facts.temporaryFolder + QStringLiteral("/part-%1.mkv").arg(index, 5, 10, QLatin1Char('0'));
}

// One part of a join, played into an intermediate file of the common size, rate and sound.
std::optional<Step> Planner::partStep(int index, const QString &output)
{
    const QList<Input> parts = m_job.parts();
    const Input &part = parts.at(index);
    const SourceFacts &facts = m_facts.parts.at(index);
    const SourceFacts &first = m_facts.parts.first();
    const bool video = !m_job.hasSwitch(Opt::NoVideo) && first.hasVideo();
    const bool audio = !m_job.hasSwitch(Opt::NoAudio);
    QStringList args = {QStringLiteral("-threads"), QString::number(threadCount(m_job.decodeThreads)),
                        QStringLiteral("-autorotate"), QStringLiteral("0")};
    // Fed data is cut by the output's length, which counts from the start asked for.
    if (part.timing.length && *part.timing.length > 0.0 && !isFed(facts))
        args << QStringLiteral("-t") << seconds(*part.timing.length);
    m_feeds.clear();
    addSourceInput(args, part, facts, part.timing.start.value_or(0.0), part.timing.length);
    const QString partAudio = sourceAudio(part, facts);

    const QString rate = m_job.option(Opt::FrameRate).isEmpty()
                             ? QString::number(first.frameRate > 0.0 ? first.frameRate : 25.0, 'g', 6)
                             : m_job.option(Opt::FrameRate);
    // Every part takes the first part's picture size after its own picture options.
    Picture firstPicture = m_job.parts().first().picture;
    int width = firstPicture.width > 0 ? firstPicture.width : first.width;
    int height = firstPicture.height > 0 ? firstPicture.height : first.height;
    width += firstPicture.padLeft + firstPicture.padRight;
    height += firstPicture.padTop + firstPicture.padBottom;
    const QString size = QStringLiteral("%1x%2").arg(width).arg(height);
    int extra = 1;
    if (video && !facts.hasVideo())
        args << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-i")
             << QStringLiteral("color=black:s=%1:r=%2").arg(size, rate);
    const int videoInput = video && !facts.hasVideo() ? extra++ : 0;
    if (audio && partAudio.isEmpty())
        args << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-i")
             << QStringLiteral("anullsrc=r=48000:cl=stereo");
    const QString audioInput = partAudio.isEmpty() ? QStringLiteral("%1:a:0").arg(extra++) : partAudio;

    QStringList graph;
    QStringList watermarkInputs;
    // A DVD part's own options act on it as they do on a single title, before its picture options.
    const bool dvd = facts.disc && facts.disc->kind == Media::Location::Kind::DvdTitle;
    if (video) {
        QStringList chain;
        if (facts.hasVideo()) {
            const auto picture = pictureGraph(part.picture, facts.width, facts.height, m_error);
            if (!picture)
                return std::nullopt;
            if (dvd)
                chain << Dvd::pictureFilters(part.disc, facts.frameRate);
            if (const Stream *subtitle = dvd ? chosenSubtitle(part, facts) : nullptr) {
                // The subtitle comes from a second reading of the part, as a single title's does.
                addSourceInput(args, part, facts, part.timing.start.value_or(0.0), part.timing.length);
                const QString shown = SourceFacts::selector(*subtitle, extra++);
                chain =
                    QStringList{(chain.isEmpty() ? QStringLiteral("null") : chain.join(u','))
                                + Dvd::subtitleOverlay(
                                    part.disc, shown, Dvd::subtitleShift(part.disc, facts.subtitleArea, facts.height))};
            }
            if (!picture->filters.isEmpty())
                chain << wiredWatermarks(*picture, extra, watermarkInputs);
        }
        graph << QStringLiteral("[%1:V:0]%2,scale=%3:%4,setsar=1,fps=%5,format=yuv420p[v]")
                     .arg(videoInput)
                     .arg(chain.isEmpty() ? QStringLiteral("null") : chain.join(u','))
                     .arg(width)
                     .arg(height)
                     .arg(rate);
    }
    if (audio) {
        QStringList discSound;
        if (dvd && !partAudio.isEmpty())
            discSound = Dvd::soundFilters(part.disc, trackChannels(part, facts), 2);
        discSound << QStringLiteral("aresample=48000,aformat=sample_fmts=s16:channel_layouts=stereo");
        QString sound = QStringLiteral("[%1]%2").arg(audioInput, discSound.join(u','));
        const double length = part.timing.length.value_or(facts.duration - part.timing.start.value_or(0.0));
        if (part.timing.fadeIn > 0.0)
            sound += QStringLiteral(",afade=t=in:d=%1").arg(part.timing.fadeIn);
        if (part.timing.fadeOut > 0.0 && length > part.timing.fadeOut)
            sound +=
                QStringLiteral(",afade=t=out:st=%1:d=%2").arg(length - part.timing.fadeOut).arg(part.timing.fadeOut);
        // Silence fills the sound up to the picture's end; FFmpeg's "-shortest" does not stop a filter graph.
        const QString pad = length > 0.0 ? QStringLiteral(",apad=whole_dur=%1").arg(seconds(length)) : QString();
        graph << sound + (video ? pad : QString()) + QStringLiteral("[a]");
    }
    args << watermarkInputs << QStringLiteral("-filter_complex") << graph.join(u';');
    if (video)
        args << QStringLiteral("-map") << QStringLiteral("[v]") << QStringLiteral("-c:v") << QStringLiteral("libx264")
             << QStringLiteral("-preset") << QStringLiteral("ultrafast") << QStringLiteral("-crf")
             << QStringLiteral("12");
    if (audio)
        args << QStringLiteral("-map") << QStringLiteral("[a]") << QStringLiteral("-c:a")
             << QStringLiteral("pcm_s16le");
    // Generated pictures and silence never end by themselves: the part's length ends them.
    const double length = part.timing.length.value_or(std::max(0.0, facts.duration - part.timing.start.value_or(0.0)));
    if (length > 0.0)
        args << QStringLiteral("-t") << seconds(length);
    else if (video && audio)
        args << QStringLiteral("-shortest");
    args << QStringLiteral("-map_metadata") << QStringLiteral("-1") << QStringLiteral("-f")
         << QStringLiteral("matroska") << ffmpegPath(output);

    Step step;
    step.role = Step::Role::Part;
    step.arguments = args;
    step.output = output;
    step.seconds = length;
    step.feeds = m_feeds;
    return step;
}

void Planner::addInputs(QStringList &args, double splitStart)
{
    const Input &source = m_job.inputs.first();
    args << QStringLiteral("-threads") << QString::number(threadCount(m_job.decodeThreads));
    if (joins()) {
        args << QStringLiteral("-f") << QStringLiteral("concat") << QStringLiteral("-safe") << QStringLiteral("0");
        if (splitStart > 0.0)
            args << QStringLiteral("-ss") << seconds(splitStart);
        args << QStringLiteral("-i") << ffmpegPath(partListFile());
    } else {
        args << QStringLiteral("-autorotate") << QStringLiteral("0");
        if (const QString demuxer = source.demuxer(); !demuxer.isEmpty() && !this->source().script)
            args << QStringLiteral("-f") << demuxer;
        const double start = source.timing.start.value_or(0.0) + splitStart;
        m_sourceStart = start;
        const auto length = source.timing.length;
        // A length of 0 without a start asks for no limit.
        std::optional<double> left;
        if (length && (*length > 0.0 || source.timing.start))
            left = std::max(0.0, *length - splitStart);
        if (left && !isFed(this->source()))
            args << QStringLiteral("-t") << seconds(*left);
        if (source.repeat > 1)
            args << QStringLiteral("-stream_loop") << QString::number(source.repeat - 1);
        addSourceInput(args, source, this->source(), start, left);
    }
    m_nextInput = 1;
    // A subtitle file keeps step with the source's start, as its times count on the source's clock; a sound file
    // added to the output plays from its own beginning, and only a split goes on where the part before it ended.
    const double start = joins() ? 0.0 : source.timing.start.value_or(0.0) + splitStart;
    for (const Input &further : m_job.furtherInputs()) {
        const bool subtitle = isSubtitleFile(further.location);
        if (const double skipped = subtitle ? start : splitStart; skipped > 0.0)
            args << QStringLiteral("-ss") << seconds(skipped);
        // On a disc's own clock a subtitle file's times count on the source's, a sound file's from the task's start.
        m_ownClocks.append({int(args.size()), subtitle ? 0.0 : start - splitStart});
        args << QStringLiteral("-i") << ffmpegPath(sourcePath(further.location, nullptr));
        ++m_nextInput;
    }
}

bool Planner::addVideo(QStringList &args, QStringList &inputs)
{
    if (!videoOut())
        return true;
    QString label = QStringLiteral("0:V:0");
    const QStringList maps = m_job.accumulated.value(Opt::Map);
    for (const QString &map : maps) {
        const QStringList sides = map.split(u':');
        if (sides.value(0) == QLatin1String("0") && !joins()) {
            if (const Stream *stream = source().mapped(sides.value(1).toInt());
                stream && stream->type == Stream::Type::Video) {
                label = SourceFacts::selector(*stream);
                break;
            }
        }
    }
    QString chain;
    if (!joins()) {
        const auto picture = pictureGraph(m_job.inputs.first().picture, source().width, source().height, m_error);
        if (!picture)
            return false;
        const Stream *subtitle = burntSubtitle();
        const QString dvd = dvdPicture(subtitle ? subtitleInput(inputs, *subtitle) : QString());
        const qsizetype before = inputs.size();
        chain = wiredWatermarks(*picture, m_nextInput, inputs);
        for (qsizetype at = before; at < inputs.size(); at += 2)
            m_ownClocks.append({int(at), m_sourceStart});
        if (!dvd.isEmpty())
            chain = dvd + (chain.isEmpty() ? QStringLiteral("null") : chain);
    }
    QString aspect = aspectRatio(m_job.option(Opt::Aspect));
    // A script that fills the frame without "-aspect" takes its first source's shape.
    if (aspect.isEmpty() && !joins() && source().script && source().displayAspect > 0.0)
        aspect = QString::number(source().displayAspect, 'g', 6);
    if (!aspect.isEmpty())
        chain += (chain.isEmpty() ? QString() : QStringLiteral(",")) + QStringLiteral("setdar=") + aspect;
    if (chain.isEmpty()) {
        args << QStringLiteral("-map") << label;
    } else {
        m_videoLabel = QStringLiteral("[v]");
        args << QStringLiteral("-filter_complex") << QStringLiteral("[%1]%2[v]").arg(label, chain)
             << QStringLiteral("-map") << m_videoLabel;
    }

    const QString encoder = videoEncoder(m_job);
    if (!encoder.isEmpty())
        args << QStringLiteral("-c:v") << encoder;
    if (encoder == QLatin1String("h264_vaapi"))
        args << QStringLiteral("-vaapi_device") << QStringLiteral("/dev/dri/renderD128") << QStringLiteral("-filter:v")
             << QStringLiteral("format=nv12,hwupload");
    if (const QString rate = m_job.option(Opt::VideoBitrate); !rate.isEmpty())
        args << QStringLiteral("-b:v") << rate;
    for (const char *name : {Opt::MaxRate, Opt::MinRate, Opt::BufferSize}) {
        if (const QString value = m_job.option(name); !value.isEmpty())
            args << QStringLiteral("-") + latin(name) << value;
    }
    if (const QString rate = m_job.option(Opt::FrameRate); !rate.isEmpty())
        args << QStringLiteral("-r") << rate;
    for (const char *name : videoOptions) {
        if (const QString value = m_job.option(name); !value.isEmpty())
            args << QStringLiteral("-") + latin(name) << value;
    }
    if (encoder == QLatin1String("libx264")) {
        if (const QString preset = m_job.option(Opt::X264Preset); !preset.isEmpty())
            args << QStringLiteral("-preset") << preset;
        if (const QString profile = h264Profile(m_job); !profile.isEmpty())
            args << QStringLiteral("-profile:v") << profile;
        if (const QString bFrames = m_job.option(Opt::BFrames); !bFrames.isEmpty())
            args << QStringLiteral("-bf") << bFrames;
        if (const QString coder = m_job.option(Opt::Coder); !coder.isEmpty())
            args << QStringLiteral("-coder")
                 << (coder == QLatin1String("1") ? QStringLiteral("cabac") : QStringLiteral("cavlc"));
        if (const QString level = m_job.option(Opt::Level); !level.isEmpty())
            args << QStringLiteral("-level") << level;
    } else if (const QString bFrames = m_job.option(Opt::BFrames); !bFrames.isEmpty()) {
        args << QStringLiteral("-bf") << bFrames;
    }
    if (const QString pixels = m_job.option("pix_fmt"); !pixels.isEmpty())
        args << QStringLiteral("-pix_fmt") << pixels;
    else if (encoder == QLatin1String("libx264") || encoder == QLatin1String("h264_nvenc"))
        args << QStringLiteral("-pix_fmt") << QStringLiteral("yuv420p");
    if (const QString frames = m_job.option(Opt::Frames); !frames.isEmpty())
        args << QStringLiteral("-frames:v") << frames;
    else if (const int pictures = sequencePictures(); pictures > 0)
        args << QStringLiteral("-frames:v") << QString::number(pictures);
    return true;
}

// A picture sequence at a rate holds one picture for each interval that its length begins: FFmpeg would repeat the
// last picture to fill the interval after it. 0 when no rate or length sets the count.
int Planner::sequencePictures() const
{
    const double fps = ratioValue(m_job.option(Opt::FrameRate));
    const double length = expectedSeconds();
    if (!isStillPicture(m_job) || !hasPictureCounter(m_job.output) || fps <= 0.0 || length <= 0.0)
        return 0;
    constexpr double tolerance = 1e-6; // of a length that the rate divides exactly
    return std::max(1, int(std::ceil(length * fps - tolerance)));
}

// The "-map F:S" of the list that pick streams of this type: on input 0 the stream of the loader's number, on a
// further input its first stream of the type. True when any did.
bool Planner::addMaps(QStringList &args, Stream::Type type, const QString &selector)
{
    bool mapped = false;
    for (const QString &map : m_job.accumulated.value(Opt::Map)) {
        const QStringList sides = map.split(u':');
        const int file = sides.value(0).toInt();
        if (file == 0 && !joins()) {
            if (const Stream *stream = source().mapped(sides.value(1).toInt()); stream && stream->type == type) {
                args << QStringLiteral("-map") << SourceFacts::selector(*stream);
                mapped = true;
            }
        } else if (file > 0) {
            args << QStringLiteral("-map") << QStringLiteral("%1:%2:0?").arg(file).arg(selector);
            mapped = true;
        }
    }
    return mapped;
}

void Planner::addAudio(QStringList &args)
{
    if (!audioOut())
        return;
    const qsizetype firstMap = args.size();
    const bool mapped = addMaps(args, Stream::Type::Audio, QStringLiteral("a"));
    if (!mapped && m_job.accumulated.value(Opt::Map).isEmpty())
        args << QStringLiteral("-map")
             << (joins() ? QStringLiteral("0:a:0?") : sourceAudio(m_job.inputs.first(), source()));
    QStringList languages;
    for (qsizetype at = firstMap; at + 1 < args.size(); at += 2)
        addLanguage(languages, int(at - firstMap) / 2, args.at(at + 1));
    args << languages;
    if (const QString codec = m_job.option(Opt::AudioCodec); !codec.isEmpty())
        args << QStringLiteral("-c:a:0") << encoderName(codec);
    if (wantsAudioQuality(m_job))
        args << QStringLiteral("-q:a:0") << audioQuality(m_job);
    else if (const QString rate = m_job.option(Opt::AudioBitrate); !rate.isEmpty())
        args << QStringLiteral("-b:a:0") << rate;
    const Input &source = m_job.inputs.first();
    const bool dvd = !joins() && this->source().disc && this->source().hasVideo();
    if (const QString rate = m_job.option(Opt::SampleRate); !rate.isEmpty())
        args << QStringLiteral("-ar:a:0") << rate;
    else if (const auto rate = Dvd::sampleRate(source.disc); this->source().disc && this->source().hasVideo() && rate)
        args << QStringLiteral("-ar:a:0") << QString::number(*rate); // of a join, its first part's, as a script's
    if (const QString channels = m_job.option(Opt::Channels); !channels.isEmpty())
        args << QStringLiteral("-ac:a:0") << channels;

    QStringList filters;
    QStringList discSound;
    if (dvd)
        discSound =
            Dvd::soundFilters(source.disc, trackChannels(source, this->source()), m_job.option(Opt::Channels).toInt());
    // The disc's volume comes after the profile's, as the sync and the fold-down come before it.
    const qsizetype discVolume =
        std::find_if(discSound.cbegin(), discSound.cend(),
                     [](const QString &filter) { return filter.startsWith(QLatin1String("volume=")); })
        - discSound.cbegin();
    filters << discSound.mid(0, discVolume);
    if (const QString volume = m_job.option(Opt::Volume); !volume.isEmpty() && volume.toInt() != 256)
        filters << QStringLiteral("volume=%1").arg(volume.toDouble() / 256.0);
    filters << discSound.mid(discVolume);
    if (!joins()) {
        const double length = source.timing.length.value_or(this->source().duration - source.timing.start.value_or(0));
        if (source.timing.fadeIn > 0.0)
            filters << QStringLiteral("afade=t=in:d=%1").arg(source.timing.fadeIn);
        if (source.timing.fadeOut > 0.0 && length > source.timing.fadeOut)
            filters << QStringLiteral("afade=t=out:st=%1:d=%2")
                           .arg(length - source.timing.fadeOut)
                           .arg(source.timing.fadeOut);
    }
    if (!filters.isEmpty())
        args << QStringLiteral("-filter:a:0") << filters.join(u',');
}

void Planner::addSubtitle(QStringList &args)
{
    const QString codec = m_job.option(Opt::SubtitleCodec);
    if (codec.isEmpty())
        return;
    const bool mapped = addMaps(args, Stream::Type::Subtitle, QStringLiteral("s"));
    // Without maps the subtitle is the last further input.
    if (!mapped && m_job.accumulated.value(Opt::Map).isEmpty() && !m_job.furtherInputs().isEmpty())
        args << QStringLiteral("-map") << QStringLiteral("%1:s:0?").arg(m_job.furtherInputs().size());
    args << QStringLiteral("-c:s") << encoderName(codec);
}

void Planner::addExtraAudio(QStringList &args, QStringList &inputs)
{
    if (m_job.hasSwitch(Opt::NoAudio) || isPictureOutput(m_job))
        return;
    int stream = audioOut() ? 1 : 0;
    for (const ExtraAudio &extra : m_job.extraAudio) {
        QString map;
        if (!extra.input.isEmpty()) {
            if (extra.length && *extra.length > 0.0)
                inputs << QStringLiteral("-t") << seconds(*extra.length);
            // A track of its own file begins with the whole stretch converted, as its preparation run wrote it, also
            // for a later part of a split output.
            m_ownClocks.append({int(inputs.size()), m_job.inputs.first().timing.start.value_or(0.0)});
            inputs << QStringLiteral("-i") << ffmpegPath(sourcePath(extra.input, nullptr));
            map = QStringLiteral("%1:a:0").arg(m_nextInput++);
        }
        if (extra.map.startsWith(QLatin1String("0:")))
            map = extra.map;
        if (map.isEmpty())
            continue;
        args << QStringLiteral("-map") << map;
        addLanguage(args, stream, map);
        const QString index = QString::number(stream++);
        if (!extra.codec.isEmpty())
            args << QStringLiteral("-c:a:") + index << encoderName(extra.codec);
        if (!extra.bitrate.isEmpty())
            args << QStringLiteral("-b:a:") + index << extra.bitrate;
        if (!extra.rate.isEmpty())
            args << QStringLiteral("-ar:a:") + index << extra.rate;
        if (!extra.channels.isEmpty())
            args << QStringLiteral("-ac:a:") + index << extra.channels;
    }
}

void Planner::addTags(QStringList &args)
{
    args << QStringLiteral("-map_metadata") << QStringLiteral("-1");
    QMap<QString, QString> values;
    for (const QString &entry : m_job.accumulated.value(Opt::Metadata)) {
        const qsizetype equals = entry.indexOf(u'=');
        const QString key = entry.left(equals);
        const QString value = equals < 0 ? QString() : entry.mid(equals + 1);
        const auto tag = std::find_if(std::begin(tags), std::end(tags),
                                      [&](const auto &pair) { return key == QLatin1String(pair.first); });
        if (!value.isEmpty())
            values.insert(tag == std::end(tags) ? key : latin(tag->second), value);
    }
    if (const QString lyrics = m_job.option(Opt::Lyrics); !lyrics.isEmpty())
        values.insert(QStringLiteral("lyrics"), lyrics);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        args << QStringLiteral("-metadata") << QStringLiteral("%1=%2").arg(it.key(), it.value());
}

// "-id3image": the picture as the output's cover, where the container holds one beside the sound alone. A missing
// picture is no reason to fail the conversion.
void Planner::addCover(QStringList &args, QStringList &inputs)
{
    const QString cover = m_job.option(Opt::Id3Image);
    if (cover.isEmpty() || !QFileInfo(cover).isFile() || videoOut() || isStillPicture(m_job))
        return;
    const QString muxer = muxerFor(m_job, m_job.output);
    if (muxer.isEmpty() ? !isOneOf(suffixOf(m_job.output), coverSuffixes) : !isOneOf(muxer, coverMuxers))
        return;
    inputs << QStringLiteral("-i") << ffmpegPath(cover);
    args << QStringLiteral("-map") << QStringLiteral("%1:v:0").arg(m_nextInput++) << QStringLiteral("-c:v:0")
         << (isOneOf(suffixOf(cover), coverPictureSuffixes) ? QStringLiteral("copy") : QStringLiteral("png"))
         << QStringLiteral("-disposition:v:0") << QStringLiteral("attached_pic");
    if (muxer == QLatin1String("mp3") || (muxer.isEmpty() && suffixOf(m_job.output) == QLatin1String("mp3")))
        args << QStringLiteral("-id3v2_version") << QStringLiteral("3");
}

void Planner::addOutputFile(QStringList &args, const QString &output, double splitStart, qint64 splitBytes,
                            double partLength)
{
    QString path = output;
    QString format = m_job.outputFormat;
    if (isStillPicture(m_job)) {
        const bool sequence = hasPictureCounter(output) && !m_job.has(Opt::Frames);
        format = QStringLiteral("image2");
        // A single picture keeps its name as it stands; a sequence counts from 1 into its counter.
        if (sequence) {
            path = pictureFileName(output, true);
            args << QStringLiteral("-start_number") << QStringLiteral("1");
        } else {
            args << QStringLiteral("-update") << QStringLiteral("1");
        }
    } else {
        format = muxerFor(m_job, output);
    }
    if (m_job.outputTiming.start) {
        // A seek past the end of a short source still takes a picture: its middle one.
        double start = *m_job.outputTiming.start;
        const double duration = joins() ? 0.0 : source().duration;
        if (duration > 0.0 && start >= duration)
            start = duration / 2;
        args << QStringLiteral("-ss") << seconds(start);
    }
    const Input &source = m_job.inputs.first();
    // With a single source its length also limits the output, looped sound included.
    std::optional<double> length = m_job.outputTiming.length;
    if (!length && !joins() && source.timing.length && (*source.timing.length > 0.0 || source.timing.start))
        length = source.timing.length;
    // A later part of a split covers only what is left of that length; a disc feed has no input cut to do it.
    if (length && *length > 0.0 && splitStart > 0.0)
        length = std::max(minimumLength, *length - splitStart);
    if (partLength > 0.0)
        length = std::min(length.value_or(partLength), partLength);
    if (length && *length > 0.0)
        args << QStringLiteral("-t") << seconds(*length);
    if (splitBytes > 0)
        args << QStringLiteral("-fs") << QString::number(splitBytes);
    args << QStringLiteral("-threads") << QString::number(threadCount(m_job.encodeThreads));
    if (!format.isEmpty())
        args << QStringLiteral("-f") << format;
    args << ffmpegPath(path);
}

std::optional<Step> Planner::mainStep(const QString &output, double splitStart, qint64 splitBytes, double partLength)
{
    QStringList args;
    if (const QString target = m_job.option(Opt::Target); !target.isEmpty())
        args << QStringLiteral("-target") << target;
    QStringList inputs;
    m_feeds.clear();
    m_ownClocks.clear();
    addInputs(inputs, splitStart);
    if (!addVideo(args, inputs))
        return std::nullopt;
    if (isRepeat(m_job) && m_job.inputs.size() == 1) {
        // Plays of one sound by stream copy; a container without a muxer keeps it as FLAC.
        args << QStringLiteral("-map") << QStringLiteral("0:a:0") << QStringLiteral("-c:a")
             << (isUnmuxable(output) ? QStringLiteral("flac") : QStringLiteral("copy"));
    } else {
        addAudio(args);
    }
    addSubtitle(args);
    addExtraAudio(args, inputs);
    addTags(args);
    addCover(args, inputs);
    const QString pass = m_job.option(Opt::Pass);
    const QString passLog = m_job.option(Opt::PassLogFile);
    const bool firstPass = pass == QLatin1String("1");
    if (pass == QLatin1String("1") || pass == QLatin1String("2")) {
        args << QStringLiteral("-pass") << pass;
        if (!passLog.isEmpty())
            args << QStringLiteral("-passlogfile") << passLog;
    }
    if (firstPass) {
        // The first pass only gathers statistics, but through the output's own muxer, cut and rate: FFmpeg's null
        // output times frames otherwise, and the second pass would meet frames the statistics do not have.
        args << QStringLiteral("-an");
        addOutputFile(args, firstPassFile(output), splitStart, 0, 0.0);
    } else {
        addOutputFile(args, output, splitStart, splitBytes, partLength);
    }

    Step step;
    step.role = firstPass ? Step::Role::Pass : Step::Role::Main;
    step.arguments = inputs + args;
    step.output = firstPass ? QString() : output;
    step.seconds = std::max(0.0, expectedSeconds() - splitStart);
    step.feeds = m_feeds;
    step.ownClocks = m_ownClocks;
    // Timed by the data's own stamps, FFmpeg's count of the output's time is off, and the frames written tell it.
    // Every other input, further, watermark or sound, has stamps of its own that count from its own start, and is
    // moved onto the data's; a muxer of variable rate would write a film's frames at their own pace, so the output
    // is held to the rate.
    const QString rate = outputFrameRate();
    if (const double fps = ratioValue(rate);
        !m_feeds.isEmpty() && !m_feeds.first().script && !joins() && videoOut() && fps > 0.0) {
        for (Feed &feed : step.feeds)
            feed.timesByStamps = true;
        step.frameRate = fps;
        step.arguments.insert(step.arguments.size() - 1, QStringLiteral("-fps_mode"));
        step.arguments.insert(step.arguments.size() - 1, QStringLiteral("cfr"));
        step.arguments.insert(step.arguments.size() - 1, QStringLiteral("-r"));
        step.arguments.insert(step.arguments.size() - 1, rate);
    }
    return step;
}

std::optional<Plan> Planner::run()
{
    if (m_facts.parts.size() != m_job.parts().size()) {
        fail(QStringLiteral("the sources were not read"));
        return std::nullopt;
    }
    if (!check())
        return std::nullopt;
    Plan plan;
    plan.seconds = expectedSeconds();
    if (joins()) {
        QByteArray list;
        const int count = int(m_job.parts().size());
        for (int index = 0; index < count; ++index) {
            auto step = partStep(index, partFile(index));
            if (!step)
                return std::nullopt;
            step->share = 0.3 / count;
            plan.steps.append(*step);
            list += "file '" + QFileInfo(partFile(index)).fileName().toUtf8() + "'\n";
        }
        plan.files.append({partListFile(), list});
    }
    plan.clearsRotation = !joins() && source().rotation % 360 != 0 && videoOut() && !isStillPicture(m_job)
                          && !m_job.inputs.first().picture.hooks.isEmpty() && m_job.option(Opt::Pass) != "1";
    plan.split = m_job.has(Opt::SplitSize);
    plan.splitBytes = qint64(m_job.option(Opt::SplitSize).toDouble() * megabyte);
    const QString output = plan.split ? splitPartName(m_job.output, 0) : m_job.output;
    auto main = mainStep(output, 0.0, plan.splitBytes);
    if (!main)
        return std::nullopt;
    main->share = joins() ? 0.7 : 1.0;
    plan.steps.append(*main);
    const QString passLog = m_job.option(Opt::PassLogFile);
    if (m_job.option(Opt::Pass) == QLatin1String("1"))
        plan.removeAfterSuccess << firstPassFile(output);
    if (m_job.option(Opt::Pass) == QLatin1String("2")) {
        const QString base = passLog.isEmpty() ? QStringLiteral("ffmpeg2pass") : passLog;
        plan.removeAfterSuccess << base + QStringLiteral("-0.log") << base + QStringLiteral("-0.log.mbtree")
                                << base + QStringLiteral("-0.log.temp") << base + QStringLiteral("-0.log.mbtree.temp");
    }
    return plan;
}

} // namespace

QString encoderName(const QString &codec)
{
    const auto found = std::find_if(std::begin(encoders), std::end(encoders),
                                    [&](const auto &pair) { return codec == QLatin1String(pair.first); });
    return found == std::end(encoders) ? codec : latin(found->second);
}

QString splitPartName(const QString &output, int index)
{
    const QString number = QStringLiteral("%1").arg(index, 2, 10, QLatin1Char('0'));
    const qsizetype dot = output.lastIndexOf(u'.');
    const qsizetype slash = output.lastIndexOf(u'/');
    if (dot <= slash)
        return output + u'-' + number;
    return output.left(dot) + u'-' + number + output.mid(dot);
}

Step unturnedStep(const Job &job, const QString &output, const QString &temporary)
{
    Step step;
    step.arguments = QStringList{QStringLiteral("-i"),
                                 ffmpegPath(output),
                                 QStringLiteral("-map"),
                                 QStringLiteral("0"),
                                 QStringLiteral("-c"),
                                 QStringLiteral("copy"),
                                 QStringLiteral("-map_metadata"),
                                 QStringLiteral("0"),
                                 QStringLiteral("-metadata:s:v:0"),
                                 QStringLiteral("rotate=0")};
    if (const QString format = muxerFor(job, output); !format.isEmpty())
        step.arguments << QStringLiteral("-f") << format;
    step.arguments << ffmpegPath(temporary);
    step.output = temporary;
    step.share = 0.0;
    return step;
}

QString unturnedName(const QString &output)
{
    const QFileInfo file(output);
    return file.dir().filePath(QStringLiteral(".%1.unturned.%2").arg(file.completeBaseName(), file.suffix()));
}

std::optional<Plan> plan(const Job &job, const Facts &facts, QString *error)
{
    return Planner(job, facts, error).run();
}

Step splitStep(const Job &job, const Facts &facts, const Plan &plan, int index, double start, double length)
{
    QString error;
    auto step = Planner(job, facts, &error).mainStep(splitPartName(job.output, index), start, plan.splitBytes, length);
    return step.value_or(Step());
}

} // namespace Enc
