#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

// What one engine run is asked to do, read from its argument list and free of FFmpeg's grammar.
namespace Enc {

// The picture options of one input, in stored pixels of that input.
struct Picture
{
    int cropLeft = 0;
    int cropRight = 0;
    int cropTop = 0;
    int cropBottom = 0;
    int width = 0; // the scaled picture without its padding; 0 keeps the size
    int height = 0;
    int padLeft = 0;
    int padRight = 0;
    int padTop = 0;
    int padBottom = 0;
    QStringList hooks; // "-vhook" texts in their order

    bool isEmpty() const;
    friend bool operator==(const Picture &, const Picture &) = default;
};

// Options that a source takes from its place before "-i" or "-ifo".
struct Timing
{
    std::optional<double> start;  // seconds
    std::optional<double> length; // seconds
    double fadeIn = 0.0;          // seconds at the start of this part's sound
    double fadeOut = 0.0;         // seconds at its end
    friend bool operator==(const Timing &, const Timing &) = default;
};

struct Input
{
    QString location;  // as given, prefixes included
    QString format;    // "-f" before it: a demultiplexer or a mere hint
    bool part = false; // given by "-ifo": one of the parts that play in sequence as input 0
    int repeat = 1;    // "-repeat": plays of this input
    Timing timing;
    Picture picture;
    QMap<QString, QString> disc; // DVD reader options by name without "-"
    // The demultiplexer that "-f" names; empty for the hints "qt" and "asf", which leave it to the content.
    QString demuxer() const;
    friend bool operator==(const Input &, const Input &) = default;
};

// One "-newaudio" block after the output file.
struct ExtraAudio
{
    QString input; // its own "-i", or empty
    QString map;   // its "-map F:S", or empty
    std::optional<double> length;
    QString codec;
    QString bitrate;
    QString rate;
    QString channels;
    friend bool operator==(const ExtraAudio &, const ExtraAudio &) = default;
};

struct Job
{
    int decodeThreads = 0; // 0 or less: automatic
    int encodeThreads = 0;
    QList<Input> inputs; // parts first, in their order, then the further inputs
    QString output;
    QMap<QString, QString> options;         // output options by name without "-"; the last one given wins
    QMap<QString, QStringList> accumulated; // "-map", "-metadata", "-flags", "-flags2" in their order
    QStringList switches;                   // output switches without "-", such as "an" and "vn"
    Timing outputTiming;                    // "-ss", "-t" with no input after them
    QString outputFormat;                   // "-f" with no input after it
    QList<ExtraAudio> extraAudio;
    QString bdSubtitle; // the loader's index of a Blu-ray subtitle to burn in

    bool has(const QString &name) const { return options.contains(name); }
    QString option(const QString &name) const { return options.value(name); }
    bool hasSwitch(const QString &name) const { return switches.contains(name); }
    // The inputs that play in sequence as input 0 (one, when the list has no "-ifo").
    QList<Input> parts() const;
    // The inputs after input 0: external sound and subtitle files, numbered from 1.
    QList<Input> furtherInputs() const;
    friend bool operator==(const Job &, const Job &) = default;
};

} // namespace Enc
