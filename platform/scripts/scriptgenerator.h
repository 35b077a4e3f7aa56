#pragma once

#include "scripts/sourceindex.h"

#include <QMap>
#include <QString>
#include <QVariant>
#include <QVector>

class OxEffectModel;

// One source of a frame-serving script: its keys, the reader options of a DVD source (by option name without the
// dash) and the source's effect model, which the record only points at.
struct MediaInfo
{
    QMap<QString, QVariant> keys;
    QMap<QString, QVariant> dvdOptions;
    OxEffectModel *effects = nullptr;
};

// What a script produces: picture size and rate, and the sound format (a sample rate of 0 keeps the source's).
struct VideoAudioInfo
{
    int width = 320;
    int height = 240;
    double frameRate = 25.0;
    int channels = 2;
    int sampleRate = 48000;
    int bitsPerSample = 16;
    bool audioOnly = false;
};

// Gives the pattern file of a transition by its display name; empty when there is none.
class OxmTransParser
{
public:
    virtual ~OxmTransParser() = default;
    virtual QString getPatFileNameFromDisplayName(const QString &displayName) = 0;
};

// Writes a frame-serving script in the language of scriptsyntax.h, with the names of scriptnames.h: the output
// record, then per source its Source statement and methods in the order crop, turns, mirrors, colour, special
// effects, subtitle, watermark, sound track, added audio, audio effects; then the Joins with their transitions, and
// the whole output's effects on the joined show. It neither probes nor indexes a source: what it writes comes from
// the records and the effect models alone, apart from the pictures it draws (a watermark), which it saves in the
// temporary folder of the index folder. Made for one script and dropped after it.
//
// From the records: "rotationangel" (counter-clockwise) and "autorotationangel" (clockwise) become one clockwise
// Turn after the crop; the mirrors come from "fliphorizontal" and "flipvertical " alone, which repeat the model's,
// so each applies once; the whole output's turn and mirrors are its model's "Crop" values, read by the same rules.
// "useaudio" false gives atrack -2. A transition model's display name goes through the
// parser to a pattern name and through Transitions::forPattern to its drawing; an unknown or empty name is a cut.
// When every source is of type "audio" the transitions do not overlap.
class OxmAVSScriptGenerator
{
public:
    enum GEN_TYPE : int { Convert = 0 };

    explicit OxmAVSScriptGenerator(OxmTransParser *transitions);

    // Sources in play order (never empty) with their transition models (entries may be null; entry i leads from
    // source i to i + 1, and the last is ignored), the effect model of the whole output (or null), the output, the
    // kind, the script path and the index folder. True when written.
    bool generateScript(QVector<MediaInfo> &sources, QVector<OxEffectModel *> &transitions, OxEffectModel *effects,
                        VideoAudioInfo &output, GEN_TYPE type, const QString &scriptPath, const QString &indexFolder);
    // One source with the item's effect model (or null), without an output record: the script plays the source in
    // its own format with its own sound, the model's effects applied.
    bool generateScript(MediaInfo &source, OxEffectModel *effects, const QString &scriptPath,
                        const QString &indexFolder);

    // The folder in which scripts for that index folder keep the files made beside them; made when create is set.
    // With an empty index folder, the application's temporary folder.
    static QString getAVSScriptGeneratorTempPath(const QString &indexFolder, bool create);

private:
    OxmTransParser *m_transitions;
};

// The path of a file not yet present in the folder, ending in the suffix (a dot and an extension); the caller
// writes that file.
QString makeUniqueFileName(const QString &folder, const QString &suffix);
