#pragma once

#include <QColor>
#include <QSize>
#include <QString>
#include <QStringList>

// Media made at test time with ffmpeg, and what ffprobe and ffmpeg find in the results.
namespace Test {

struct ClipRecipe
{
    double seconds = 4.0;
    QSize size = {320, 240};
    double rate = 25.0;
    QColor colour;    // a plain picture of this colour; the test pattern when invalid
    QString picture;  // a lavfi graph for the picture in place of both
    int toneHz = 440; // 0: no sound
    int sampleRate = 48000;
    QString extraArgs; // spaces separate them; for the container or codecs
};

// Writes a clip and returns its path.
QString makeClip(const QString &path, const ClipRecipe &recipe = {});
// Writes a picture of one colour, RGBA with transparency where alpha is below 255.
QString makePicture(const QString &path, QSize size, const QColor &colour);
// Writes an SRT subtitle with one line from 0.5 s to 2 s.
QString makeSubtitle(const QString &path, const QString &text = QStringLiteral("Hello"));

struct MediaFacts
{
    QStringList streams; // "video", "audio", "subtitle", in order
    QStringList codecs;
    QSize size;
    double seconds = 0.0;
    QString displayAspect;
};

MediaFacts mediaFacts(const QString &path);
// The colour of one pixel of the frame at the given time, or invalid when none can be read.
QColor pixelAt(const QString &path, double seconds, QPoint pixel);
// The pitch of the sound of one audio stream around the given time, from its zero crossings.
double pitchAt(const QString &path, double seconds, int audioStream = 0);

// Runs a program to its end and returns its exit code; its output goes to output when given.
int runProgram(const QString &program, const QStringList &arguments, QByteArray *output = nullptr,
               QByteArray *errors = nullptr, int timeoutMs = 120'000);

} // namespace Test
