#pragma once

#include "items/oxmglobal.h"
#include "profiles/oxmprofiledata.h"

#include <QList>
#include <QMap>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <memory>

class OxEffectModel;
class OxProfileManager;
class OxmTaskItem;

using PropertyMap = QMap<QString, QVariant>;
using RecordList = QVector<QMap<QString, QVariant>>;

// One clip segment as its properties describe it. The times keep the low 32 bits of their milliseconds.
struct SegmentInfo
{
    qint32 mask = 0;
    qint32 start = 0;
    qint32 end = 0;
    qint32 min = 0;
    qint32 max = 0;
    qint32 nID = 0;
    qint32 index = 0;
    bool isAudioSegment = false;
    QString thumbPath;
    qint32 uniqueID = 0;
    bool isMs = false;
};

// The property store of one task: its properties, output profile, effect model, status value, chapter and source
// stream records. A plain value owned by its task; it holds no pointer back to it and has no lock: it is used on the
// GUI thread only.
//
// Defined by concern in itemdata/: the store and its accessors in taskitemdata.cpp, streams and chapters in
// streams.cpp, profile binding in profilebinding.cpp, clip segments, durations and a part's transition in
// segments.cpp, the transition table and the default transitions in transitions.cpp, effect entries in
// audioentries.cpp and subtitleentries.cpp, the information pages in infopages.cpp.
class OxmTaskItemData
{
public:
    OxmTaskItemData();
    virtual ~OxmTaskItemData();
    OxmTaskItemData(const OxmTaskItemData &) = delete;
    OxmTaskItemData &operator=(const OxmTaskItemData &other);
    void assign(const OxmTaskItemData *other);

    // --- Properties ---
    QVariant propValue(const QString &key) const;
    void setPropValue(const QString &key, const QVariant &value);
    const PropertyMap &props() const { return m_props; }
    void setProps(const QMap<QString, QVariant> &props);
    bool isDataDirty() const { return m_dataDirty; }
    void setDataDirty(bool dirty);
    void setDecodeFormatDetermined(bool determined);
    bool isDecodeFormatDetermined() const;
    // What the task's rules call a null property: a missing key, a null value or a null text. An empty text is not.
    static bool isNullValue(const QVariant &value)
    {
        return !value.isValid() || value.isNull()
               || (value.typeId() == QMetaType::QString && value.toString().isNull());
    }

    // --- Named properties ---
    QString url() const;
    QString name() const;
    void setName(const QString &name);
    QString displayName() const;
    int profileFolderChildCount() const;
    void setProfileFolderChildCount(int count);
    QString parseName() const;
    void setParseName(const QString &name);
    QString originalName() const;
    void setOriginalName(const QString &name);
    bool nameEditByUser() const;
    void setNameEditByUser();
    QString format() const;
    QString formatName() const;
    void setFormat(const QString &format);
    QString formatLongName() const;
    int bitrate() const;
    int width() const;
    int height() const;
    QString targetPath() const;
    void setTargetPath(const QString &path);
    QString coverImagePath() const;
    void setCoverImagePath(const QString &path);
    QString decodeFormat() const;
    void setDecodeFormat(const QString &format);
    int angleIndex() const;
    int angles() const;
    void setAngles(int angles);
    bool isMs() const;
    void setIsMs(bool isMs);
    bool realStartTime(int &start) const;
    void setRealStartTime(int start);
    QString imageTempUrl() const;
    bool imageTempOrientation(int &orientation) const;
    int imageOrientation() const;
    QSize imageTempSize() const;
    bool isShutter3D() const;
    QString extName() const;
    bool is2PassMode() const;
    QString mediaType() const;
    qint64 fileSize() const;

    // --- Output profile ---
    OxmProfileData &profile() { return m_profile; }
    const OxmProfileData &profile() const { return m_profile; }
    void setProfileData(const OxmProfileData &profile, OxProfileManager *manager);
    void copyMetadataFromSource(OxProfileManager *manager);
    static bool isMetadata(const QString &key);
    // The engine options of the profile for a pass (0 single, 1 first, 2 second); without a manager the rules that
    // need it are left out.
    QStringList argsFromProfile(OxProfileManager *manager, int pass) const;
    void removePassLogFile();
    void processX264ProfileParams(QStringList &args) const;
    void processX264BaseLineProfileParams(QStringList &args) const;
    void processX264MainProfileParams(QStringList &args) const;
    void processX264HighProfileParams(QStringList &args) const;

    // --- Status value ---
    Oxm::TaskItemStatus &status() { return m_status; }
    const Oxm::TaskItemStatus &status() const { return m_status; }

    // --- Effect model ---
    OxEffectModel *effectData() const { return m_effectData.get(); }
    // Takes ownership; callers hand one over only while the store has none.
    void setEffectData(OxEffectModel *model);
    // Copies the content; creates the store's own model first when it has none. Safe with the store's own model.
    void setEffectData(const OxEffectModel &model);
    // The store's effect model, made empty when it has none, for copies and intakes that leave the dirty flag as
    // it is.
    OxEffectModel &ensureEffectData();
    void constructEmbededAudioEffectData(ItemDefines::ITEM_TYPE kind, bool bluRay);
    void constructEmbededSubtitleEffectData();
    void constructVideoConverterEmbededSubtitleEffectData();
    void autoLoadSubtitle();

    // --- Source streams ---
    RecordList &streams() { return m_streams; }
    const RecordList &streams() const { return m_streams; }
    QList<QMap<QString, QVariant>> streams(const QString &type);
    void setStreams(const QVector<QMap<QString, QVariant>> &streams);
    int streamCount() const;
    int streamCount(const QString &type) const;
    int streamIndex(const QString &type) const;
    QMap<QString, QVariant> *stream(int index);
    QVariant streamProp(int index, const QString &key) const;
    QVariant streamVideoProp(const QString &key) const;
    QVariant srcPropValue(const QString &key, bool video) const;
    QSize videoSize() const;
    int audioIndex() const;
    QString streamMapID(int index) const;
    QString channels(int index) const;
    int sampleRate(int index) const;
    double framerate(int index) const;
    QString aspectRatio(int index) const;
    int bitrate(int index) const;
    int width(int index) const;
    int height(int index) const;
    static QString getLanguageString(const QString &code);

    // --- Chapters ---
    RecordList &chapters() { return m_chapters; }
    int chapterCount() const;
    QMap<QString, QVariant> *chapter(int index);
    void setChapters(const QVector<QMap<QString, QVariant>> &chapters);
    void clearChapters();
    void addChapter(const QMap<QString, QVariant> &chapter);

    // --- Clip segments, durations and transitions ---
    int SetClipInfoFromMap(const QMap<QString, QVariant> &segment, bool isProfileItem);
    void clipInfo(SegmentInfo &info) const;
    qint64 sourceDuration() const;
    qint64 startTime() const;
    qint64 duration() const;
    qint64 taskDuration();
    QMap<QString, QVariant> transitionData() const;
    static QMap<QString, QVariant> getRandTransition(int n);
    static QMap<QString, QVariant> getDefaultTransition();
    static void setDefaultTransition(const QMap<QString, QVariant> &transition);
    static QMap<QString, QVariant> getDefaultTransitionForVideoAudio();
    static void setDefaultTransitionForVideoAudio(const QMap<QString, QVariant> &transition);

    // --- Texts and pages ---
    static QString dataSizeString(qint64 size, const QString &unit, int precision);
    static QString localDefaultCDCover();
    static QString localDefaultDvdCover();
    static QString infoEx(OxmTaskItem *item, QString &cover, int pageKind);

private:
    // Adds an entry made from the source's streams without the model telling anyone.
    void addEffectEntryQuietly(const QString &category, const QMap<QString, QVariant> &entry);

    PropertyMap m_props;
    OxmProfileData m_profile;
    std::unique_ptr<OxEffectModel> m_effectData;
    Oxm::TaskItemStatus m_status;
    RecordList m_chapters;
    bool m_dataDirty = true;
    RecordList m_streams;
    bool m_decodeFormatDetermined = false;

    static QMap<QString, QVariant> m_defaultTransition;
    static QMap<QString, QVariant> m_defaultTransitionForVideoAudio;
};

// The transitions of joined items: display name, preview picture and pattern file.
struct TransitionRow
{
    const char *displayName;
    const char *preview;
    const char *pattern;
};
extern const TransitionRow g_transAll[];
int g_transCount();
