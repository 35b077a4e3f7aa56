#pragma once

#include "scripts/scriptgenerator.h"

#include <QString>
#include <QVector>

#include <optional>

class OxEffectModel;
class OxmTaskItem;

// What a script is made of, as the generator receives it. It owns the transition models (null where a part has
// none); the whole-output effects and the records' effect models belong to their items.
struct ScriptPlan
{
    ScriptPlan() = default;
    ScriptPlan(const ScriptPlan &) = delete;
    ScriptPlan &operator=(const ScriptPlan &) = delete;
    ~ScriptPlan();

    QVector<MediaInfo> sources;
    QVector<OxEffectModel *> transitions;
    OxEffectModel *wholeOutputEffects = nullptr;
    VideoAudioInfo output;
};

// Makes the frame-serving script of a task: for a conversion, for the preview, or for the audio-effect editor. The
// item is the task whose media the script plays; the output item, when given, is the output-profile item whose
// profile governs the output. Made on the stack for one script.
class OxmAvsScriptMaker
{
public:
    OxmAvsScriptMaker() = default;

    bool isUseAllEffect() const { return m_useAllEffect; }
    bool isForPreview() const { return m_forPreview; }
    bool isForAudioJoint() const { return m_audioJoint; }
    bool setAudioJointFlag(bool on);

    bool makeAVSScriptForConvert(const QString &scriptPath, const OxmTaskItem *item, const OxmTaskItem *outputItem);
    bool makeAVSScriptForPreview(const QString &scriptPath, const OxmTaskItem *item, const OxmTaskItem *outputItem,
                                 bool useAllEffects, bool sourceSize);
    bool makeAVSScript(const OxmTaskItem *item, const QString &scriptPath, bool sourceSize,
                       const OxmTaskItem *outputItem);
    void getOutInfo(VideoAudioInfo &output, const OxmTaskItem *item, const OxmTaskItem *outputItem, bool forPreview,
                    bool sourceSize);
    bool DVDItemOnlyChangeEmbededParam(const OxmTaskItem *item);
    bool makeAVSScriptForAudioEffect(const QString &scriptPath, const OxmTaskItem *item, const OxmTaskItem *outputItem);

    // Source records of video and audio items, and of joined pictures; one transition model per source is appended
    // when there are two sources or more. The caller deletes the transition models.
    void getMediaInfo(const OxmTaskItem *mediaItem, int zoom, const QVector<const OxmTaskItem *> &sources,
                      QVector<MediaInfo> &records, QVector<OxEffectModel *> &transitions);
    void getImagesMediaInfo(int zoom, const QVector<const OxmTaskItem *> &sources, QVector<MediaInfo> &records,
                            QVector<OxEffectModel *> &transitions);

    // The sources, transitions, whole-output effects and output of the script that makeAVSScript writes, without
    // writing it; no sources when there is nothing to play.
    void planScript(ScriptPlan &plan, const OxmTaskItem *item, bool sourceSize, const OxmTaskItem *outputItem);
    // Whether the entries hand the item to the one-source audio-effect script.
    static bool takesAudioEffectScript(const OxmTaskItem *item);
    // The one source of the audio-effect script; nothing when the item is refused.
    static std::optional<MediaInfo> audioEffectSource(const OxmTaskItem *item, const OxmTaskItem *outputItem);

private:
    // A part's transition as the generator takes it: a new model, or null when the part has none.
    static OxEffectModel *newTransitionModel(const OxmTaskItem *part);

    bool m_useAllEffect = false;
    bool m_forPreview = false;
    bool m_audioJoint = false;
};
