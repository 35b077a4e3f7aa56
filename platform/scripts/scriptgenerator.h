#pragma once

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

// Writes a frame-serving script. Made for one script and dropped after it.
class OxmAVSScriptGenerator
{
public:
    enum GEN_TYPE : int { Convert = 0 };

    explicit OxmAVSScriptGenerator(OxmTransParser *transitions);

    // Sources in play order (never empty) with their transition models (entries may be null), the effect model of
    // the whole output (or null), the output, the kind, the script path and the index folder. True when written.
    bool generateScript(QVector<MediaInfo> &sources, QVector<OxEffectModel *> &transitions, OxEffectModel *effects,
                        VideoAudioInfo &output, GEN_TYPE type, QString scriptPath, QString indexFolder);
    // One source with the item's effect model (or null).
    bool generateScript(MediaInfo &source, OxEffectModel *effects, QString scriptPath, QString indexFolder);

private:
    OxmTransParser *m_transitions;
};

// The index of sources that scripts and previews read; its folder is set by the preview.
class OxmASFfmSIndex
{
public:
    static void setIndexFileDir(const QString &folder);
    static QString indexFileDir();
};

// The process-wide source index service.
class OxmASFfmSIndexListener
{
public:
    static OxmASFfmSIndexListener *instance();
    QString indexFileDir() const;
};

// The path of a file not yet present in the folder, ending in the suffix (a dot and an extension); the caller
// writes that file.
QString makeUniqueFileName(const QString &folder, const QString &suffix);
