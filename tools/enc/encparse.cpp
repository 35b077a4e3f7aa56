/*
 * Walks the argument list once, left to right, and sorts it into a Job, or stops with the reason
 * for the first fault. Parser::run pairs an option with its value, and take() stores it by the
 * rule's binding. Position carries meaning: options for an input wait in m_pending until
 * attachPending() or pendingToOutput() empties it, picture options go to the latest input, and
 * after the output file takeExtraAudio() gets the first look. Job::parts and Job::furtherInputs
 * split the finished list of inputs between them.
 */
#include "enc/encparse.h"

#include "enc/encoptions.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace Enc {

namespace {

// An element that stands where an option is expected but names none: the output file when it looks like a path.
bool looksLikePath(const QString &element)
{
    // A leading dash without any path character marks a misspelled option: "-vcodc" is reported as
    // unknown, while "-my.avi" can be the output. An empty text passes here, so run() excludes it
    // itself.
    return !element.startsWith(u'-') || element.contains(u'/') || element.contains(u'.') || element.contains(u'\\');
}

// Output options whose values the plan writes into FFmpeg's filter graphs: only ratios may stand there, so that no
// text of a list can add a filter of its own.
bool isRatioOption(const QString &name)
{
    return name == QLatin1String(Opt::FrameRate) || name == QLatin1String(Opt::Aspect);
}

// A decimal, or two of them as W:H or a/b.
bool isRatio(const QString &value)
{
    // Anchored at both ends: "23.976" and "30000/1001" pass, "25,scale=2:2" does not. Signs,
    // exponents and ".5" are refused too.
    static const QRegularExpression ratio(QStringLiteral("^\\d+(\\.\\d+)?([:/]\\d+(\\.\\d+)?)?$"));
    return ratio.match(value).hasMatch();
}

// Serves one list, as its members gather state from element to element. The functions that return
// bool give false only after fail() has recorded a message, so run() can break out and judge by
// m_error alone.
class Parser
{
public:
    std::optional<Job> run(const QStringList &arguments, QString *error);

private:
    bool take(const OptionRule &rule, const QString &value);
    std::optional<bool> takeExtraAudio(const OptionRule &rule, const QString &value);
    bool attachPending(Input &input);
    void pendingToOutput();
    bool setPicture(Picture &picture, const QString &name, const QString &value);
    bool number(const QString &name, const QString &value, double *result);
    bool integer(const QString &name, const QString &value, int *result);
    bool fail(const QString &message);

    Job m_job;
    QMap<QString, QString> m_pending; // options for the next input
    Picture m_earlyPicture;           // picture options before any input: they belong to input 0
    bool m_afterOutput = false;
    ExtraAudio m_block;
    QString m_error;
};

std::optional<Job> Parser::run(const QStringList &arguments, QString *error)
{
    for (qsizetype at = 0; at < arguments.size(); ++at) {
        const QString &element = arguments.at(at);
        const OptionRule *rule = element.startsWith(u'-') ? findOption(element.mid(1)) : nullptr;
        if (!rule) {
            if (m_job.output.isEmpty() && looksLikePath(element) && !element.isEmpty()) {
                m_job.output = element;
                m_afterOutput = true;
                // A bad time found in here does not leave the loop; it sets m_error, and the check
                // after the loop fails the run.
                pendingToOutput();
                continue;
            }
            fail(element.startsWith(u'-') ? QStringLiteral("unknown option %1").arg(element)
                                          : QStringLiteral("unexpected argument \"%1\"").arg(element));
            break;
        }
        QString value;
        if (rule->takesValue) {
            if (at + 1 >= arguments.size()) {
                fail(QStringLiteral("the option %1 needs a value").arg(element));
                break;
            }
            // Stepping over the value here keeps one such as "-5" from being looked up as an
            // option.
            value = arguments.at(++at);
        }
        if (!take(*rule, value))
            break;
    }
    if (m_error.isEmpty() && m_job.output.isEmpty())
        fail(QStringLiteral("no output file is given"));
    if (m_error.isEmpty() && m_job.inputs.isEmpty())
        fail(QStringLiteral("no input file is given"));
    if (!m_error.isEmpty()) {
        if (error)
            *error = m_error;
        return std::nullopt;
    }
    return m_job;
}

// An option of the extra-audio block that is open after the output file. Null when the option is none of them.
std::optional<bool> Parser::takeExtraAudio(const OptionRule &rule, const QString &value)
{
    const QString name = QLatin1String(rule.name);
    if (rule.binding == Binding::ExtraAudioEnd) {
        // The exchange leaves an empty block behind, so the next one inherits nothing.
        m_job.extraAudio.append(std::exchange(m_block, {}));
        return true;
    }
    if (name == QLatin1String(Opt::Length)) {
        double seconds = 0.0;
        if (!number(name, value, &seconds))
            return false;
        // number() accepts an empty text and leaves seconds alone; the length then stays unset
        // instead of becoming 0.
        if (!value.isEmpty())
            m_block.length = seconds;
        return true;
    }
    static const QMap<QString, QString ExtraAudio::*> texts = {
        {QLatin1String(Opt::Input), &ExtraAudio::input},      {QLatin1String(Opt::Map), &ExtraAudio::map},
        {QLatin1String(Opt::AudioCodec), &ExtraAudio::codec}, {QLatin1String(Opt::AudioBitrate), &ExtraAudio::bitrate},
        {QLatin1String(Opt::SampleRate), &ExtraAudio::rate},  {QLatin1String(Opt::Channels), &ExtraAudio::channels},
    };
    const auto field = texts.constFind(name);
    if (field == texts.cend())
        return std::nullopt;
    m_block.*field.value() = value;
    return true;
}

bool Parser::take(const OptionRule &rule, const QString &value)
{
    const QString name = QLatin1String(rule.name);
    // Must come before the switch, because names such as "-ab" and "-map" have an ordinary binding
    // too. In "-ab 192k out.avi -ab 128k -newaudio" the output keeps 192k and the extra track gets
    // 128k; the other way round, 128k would overwrite 192k.
    if (m_afterOutput) {
        if (const auto taken = takeExtraAudio(rule, value))
            return *taken;
    }
    switch (rule.binding) {
    case Binding::Input: {
        Input input;
        input.location = value;
        input.part = name == QLatin1String(Opt::Part);
        if (!attachPending(input))
            return false;
        // Just the first input takes the early picture; later picture options change it in place.
        // With "-cropleft 8 -i a.avi -cropleft 4", input 0 starts with 8 and ends with 4.
        if (m_job.inputs.isEmpty())
            input.picture = m_earlyPicture;
        m_job.inputs.append(input);
        return true;
    }
    case Binding::NextInput:
        m_pending.insert(name, value);
        return true;
    case Binding::PreviousInput:
        return setPicture(m_job.inputs.isEmpty() ? m_earlyPicture : m_job.inputs.last().picture, name, value);
    case Binding::Source:
        m_job.bdSubtitle = value;
        return true;
    case Binding::Threads:
        // "-threads 2 -i a.avi -threads 4" decodes with 2 and encodes with 4. An empty value
        // leaves the count as it was.
        return integer(name, value, m_job.inputs.isEmpty() ? &m_job.decodeThreads : &m_job.encodeThreads);
    case Binding::Output:
        if (!rule.takesValue) {
            if (!m_job.switches.contains(name))
                m_job.switches.append(name);
        } else {
            if (isRatioOption(name) && !value.isEmpty() && !isRatio(value))
                return fail(QStringLiteral("-%1 needs a number or a ratio such as 16:9, not \"%2\"").arg(name, value));
            m_job.options.insert(name, value); // an empty value asks for the default, yet is given
        }
        return true;
    case Binding::Accumulated:
        if (!value.isEmpty())
            m_job.accumulated[name].append(value);
        return true;
    case Binding::ExtraAudioEnd:
        // Once the output is known, takeExtraAudio() consumes this option, so it gets here only
        // before the output file.
        return fail(QStringLiteral("-newaudio stands before the output file"));
    case Binding::Ignored:
        return true;
    }
    return true;
}

bool Parser::attachPending(Input &input)
{
    // Emptied at once so that a later input inherits nothing: in "-ss 5 -i a.avi -i b.avi" only
    // a.avi starts at 5. The map runs in the order of names, not of arguments, which does not
    // matter as each name sets a place of its own.
    const auto pending = std::exchange(m_pending, {});
    for (auto it = pending.cbegin(); it != pending.cend(); ++it) {
        const QString &name = it.key();
        const QString &value = it.value();
        double seconds = 0.0;
        if (name == QLatin1String(Opt::Start) || name == QLatin1String(Opt::Length)
            || name == QLatin1String(Opt::FadeIn) || name == QLatin1String(Opt::FadeOut)) {
            if (!number(name, value, &seconds))
                return false;
            if (value.isEmpty())
                continue;
            if (name == QLatin1String(Opt::Start))
                input.timing.start = seconds;
            else if (name == QLatin1String(Opt::Length))
                input.timing.length = seconds;
            else if (name == QLatin1String(Opt::FadeIn))
                input.timing.fadeIn = seconds;
            else
                input.timing.fadeOut = seconds;
        } else if (name == QLatin1String(Opt::Format))
            input.format = value;
        else if (name == QLatin1String(Opt::Repeat)) {
            if (!integer(name, value, &input.repeat))
                return false;
            // An input plays at least once, so "-repeat 0" and negative counts become 1.
            input.repeat = std::max(1, input.repeat);
        } else if (!value.isEmpty())
            input.disc.insert(name, value);
    }
    return true;
}

// Options that waited for an input which never came belong to the output: the profile's "-f", a seeking "-ss".
void Parser::pendingToOutput()
{
    // "-ss", "-t" and "-f" pass to the output; other waiting options, such as fades and those of
    // the DVD reader, are dropped.
    const auto pending = std::exchange(m_pending, {});
    for (auto it = pending.cbegin(); it != pending.cend(); ++it) {
        const bool isTime = it.key() == QLatin1String(Opt::Start) || it.key() == QLatin1String(Opt::Length);
        double seconds = 0.0;
        if (isTime && !it.value().isEmpty() && number(it.key(), it.value(), &seconds))
            (it.key() == QLatin1String(Opt::Start) ? m_job.outputTiming.start : m_job.outputTiming.length) = seconds;
        else if (it.key() == QLatin1String(Opt::Format))
            m_job.outputFormat = it.value();
    }
}

bool Parser::setPicture(Picture &picture, const QString &name, const QString &value)
{
    if (name == QLatin1String(Opt::Hook)) {
        if (!value.isEmpty())
            picture.hooks.append(value);
        return true;
    }
    if (name == QLatin1String(Opt::Size)) {
        if (value.isEmpty()) {
            picture.width = picture.height = 0;
            return true;
        }
        const QStringList sides = value.split(u'x');
        bool wide = false;
        bool high = false;
        // For any other number of sides both flags stay false, so "640" fails below, as do "640x"
        // and "0x480".
        if (sides.size() == 2) {
            picture.width = sides.at(0).toInt(&wide);
            picture.height = sides.at(1).toInt(&high);
        }
        return (wide && high && picture.width > 0 && picture.height > 0)
               || fail(QStringLiteral("-s needs a size such as 640x480, not \"%1\"").arg(value));
    }
    static const QMap<QString, int Picture::*> sides = {
        {QLatin1String(Opt::CropLeft), &Picture::cropLeft}, {QLatin1String(Opt::CropRight), &Picture::cropRight},
        {QLatin1String(Opt::CropTop), &Picture::cropTop},   {QLatin1String(Opt::CropBottom), &Picture::cropBottom},
        {QLatin1String(Opt::PadLeft), &Picture::padLeft},   {QLatin1String(Opt::PadRight), &Picture::padRight},
        {QLatin1String(Opt::PadTop), &Picture::padTop},     {QLatin1String(Opt::PadBottom), &Picture::padBottom},
    };
    int pixels = 0;
    // An empty value leaves pixels at 0, which takes back an earlier crop or padding of that side.
    if (!integer(name, value, &pixels))
        return false;
    if (pixels < 0)
        return fail(QStringLiteral("-%1 cannot be negative").arg(name));
    // A PreviousInput name not handled above must be in the map: for an unknown name value()
    // returns a null member pointer, which must not be dereferenced.
    picture.*sides.value(name) = pixels;
    return true;
}

bool Parser::number(const QString &name, const QString &value, double *result)
{
    // An empty value asks for the default: it succeeds without touching result, so the caller's
    // starting value stands.
    if (value.isEmpty())
        return true;
    bool ok = false;
    *result = value.toDouble(&ok);
    return ok || fail(QStringLiteral("-%1 needs a number, not \"%2\"").arg(name, value));
}

bool Parser::integer(const QString &name, const QString &value, int *result)
{
    if (value.isEmpty())
        return true;
    bool ok = false;
    *result = value.toInt(&ok);
    return ok || fail(QStringLiteral("-%1 needs a whole number, not \"%2\"").arg(name, value));
}

bool Parser::fail(const QString &message)
{
    // The first message is kept, since later faults may merely follow from it. The constant false
    // lets callers write "return ok || fail(...)".
    if (m_error.isEmpty())
        m_error = message;
    return false;
}

} // namespace

bool Picture::isEmpty() const
{
    return *this == Picture();
}

QString Input::demuxer() const
{
    return format == QLatin1String("qt") || format == QLatin1String("asf") ? QString() : format;
}

// Gathers the leading run of "-ifo" inputs, or the first input alone when it is a plain "-i". For
// part, part, plain the loop appends two and stops at the third; for plain, plain it appends one
// and stops at once.
QList<Input> Job::parts() const
{
    QList<Input> result;
    for (const Input &input : inputs) {
        if (!input.part && !result.isEmpty())
            break;
        result.append(input);
        if (!input.part)
            break;
    }
    return result;
}

QList<Input> Job::furtherInputs() const
{
    // Starts where parts() ends, so the two lists together give all inputs without overlap: three
    // inputs with two leading parts leave one here.
    return inputs.mid(parts().size());
}

std::optional<Job> parse(const QStringList &arguments, QString *error)
{
    // A fresh Parser for each call keeps one list's pending options and error out of the next.
    return Parser().run(arguments, error);
}

} // namespace Enc
