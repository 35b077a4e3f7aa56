#pragma once

#include "items/oxmglobal.h"

#include <QElapsedTimer>
#include <QFlags>
#include <QList>
#include <QMap>
#include <QModelIndex>
#include <QObject>
#include <QProcess>
#include <QRect>
#include <QSet>
#include <QSize>
#include <QStringList>
#include <QTimer>
#include <QVariant>
#include <QVector>

class OxConsoleProcess;
class OxEffectItemData;
class OxEffectModel;
class OxmExtAuProfileData;
class OxProfileManager;
class OxmProfileData;
class OxmTaskItemData;
class OxmTaskItemModel;
class TaskLogger;
class TitleInfo;

// One conversion task: a node of the task tree with its kind, source, target, property store and output profile.
// It answers what may be done with it, takes in what the loader reports about its source, gives the display and
// sort value of every column of the task list, and runs itself through the engine, stage by stage.
//
// The tree is held by the items' own child lists, not by Qt's object tree: an item has no Qt parent, owns its
// children and deletes them with itself. An item never removes itself from its parent's list.
//
// The operations are defined by concern: the tree and cells in items/tasktree.cpp, kinds and capabilities in
// items/taskkinds.cpp, the run in items/taskrun.cpp, progress and status in items/taskprogress.cpp, pre-run checks and
// output files in items/taskchecks.cpp, column values in items/taskcolumns.cpp, names and tips in items/tasknames.cpp,
// media intake and chapters in items/taskmedia.cpp and items/taskchapters.cpp, durations and sources in
// items/taskdurations.cpp, tags and pictures in items/tasktags.cpp, profile kinds in items/taskprofilekinds.cpp,
// applying profiles in items/taskprofiles.cpp, effects and copies in items/taskcopies.cpp; the command line and the
// output settings in commandline/ and output/.
class OxmTaskItem : public QObject
{
    Q_OBJECT

public:
    enum ITEM_TYPE_MARK_TAG : int {
        ClipsMerged = 1,       // the segments of a clip root make one output of the root
        HasOutputProfiles = 2, // the task has output-profile children, one output each
    };
    Q_DECLARE_FLAGS(ItemTypeMarks, ITEM_TYPE_MARK_TAG)

    // Run stages.
    enum Stage : int {
        NoRun = 0,
        DecodeCheck = 1,
        SinglePass = 2,
        FirstPass = 3,
        SecondPass = 4,
        Thumbnails = 5, // the pictures of the "PSP" special profile
        QueuedRuns = 6, // extra-audio preparations, then the conversion
    };

    // Why a task cannot begin (canBeginConvert).
    enum PreRunReason : int {
        CanBegin = 0,
        NoRoomInTempFolder = 1,
        NoRoomAtTarget = 2,
        DeviceNotConnected = 3,
        MusicLibraryRunning = 4,
        OutputFolderMissing = 5,
        SourceMissing = 6,
    };

    // Class-wide options, set by the host before tasks run; everything else only reads them.
    static bool m_useAVSlimitless;
    static int m_maxEncodeThreadCount;
    static int m_maxDecodeThreadCount;
    static int m_DVDIdct;
    static bool m_showCmdParam;
    static bool m_needAutoLoadSubtitle;
    static bool m_needCreateIndex;
    static bool m_needNamePrefixByParentItem;
    // Scaler flags for the host; they add no engine option.
    static QString m_swscaleFlags;

    // Texts of the 3D script rewrite for an output size.
    static const QString script_OutputWidth;
    static const QString script_OutputHeight;
    static const QString script_2D_3D_half_swscale;
    static const QString script_3D_lanczosresize;
    static const QString script_return;

    // Made without a model, the item has no connections and no columns. The caller puts it into the tree.
    OxmTaskItem(const QString &url, OxmTaskItemModel *model, OxmTaskItem *parent);
    ~OxmTaskItem() override;

    // --- Virtual queries and intake; the item kinds override some ---
    virtual ItemDefines::ITEM_TYPE itemType() const;
    virtual ItemDefines::ITEM_TYPE itemCipType() const;
    virtual ItemDefines::ITEM_TYPE itemProfileType() const;
    virtual ItemDefines::ITEM_TYPE itemDVDType() const;
    virtual bool isConvertable() const;
    virtual bool isValid() const;
    virtual QString infoEx(QString &cover, int pageKind);
    virtual QString paramDescription(bool detailed);
    virtual QSize getItemSize() const;
    virtual QString itemTypeDescription();
    virtual QString name() const;
    virtual bool isDVDRootNode() const;
    virtual bool isAudioCD() const;
    virtual bool isAudioCUE() const;
    virtual void setAVInfo(const QString &url, QMap<QString, QVariant> &props,
                           QVector<QMap<QString, QVariant>> &streams, QVector<QMap<QString, QVariant>> &chapters);
    virtual bool dbInfoRetrieved();
    virtual void restoreDVDInfo(bool original);
    virtual bool isImageNode() const;
    virtual bool isJointRootNode() const;

    // --- The tree ---
    OxmTaskItem *parent() const { return m_parentItem; }
    int childCount() const { return int(m_childItems.size()); }
    OxmTaskItem *child(int row) const;
    // The row in the parent's list; 0 without a parent, -1 when the parent does not list the item.
    int childNumber() const;
    bool insertChild(int position, OxmTaskItem *item);
    bool insertChildren(int position, int count, int columns, ItemDefines::ITEM_TYPE kind);
    bool removeChildren(int position, int count);
    // Takes the child out of the list without deleting it; it keeps its parent pointer.
    bool takeAt(OxmTaskItem *item);
    void swapChild(int first, int second);
    // Every item below this one, depth first.
    QList<OxmTaskItem *> getAllChildren() const;
    OxmTaskItem *firstChild(ItemDefines::ITEM_TYPE kind) const;
    OxmTaskItem *ancestor(ItemDefines::ITEM_TYPE kind) const;
    OxmTaskItem *dvdRoot() const;
    OxmTaskItem *Convertabledata_root() const;
    bool isAncestorOf(const OxmTaskItem *other) const;
    // A number that no other item of this process has had or will have, unlike the item's address, which a later
    // item may take over; what keeps an item's name in a property or a record. Never 0.
    quint64 identity() const { return m_identity; }
    // How many items stand above this one: 0 for the invisible root, 1 for a top-level task.
    int depth() const;
    bool isRelationalWith(const OxmTaskItem *other) const;
    OxmTaskItemModel *model() const { return m_model; }
    void setModel(OxmTaskItemModel *model);
    QModelIndex modelIndex(int column, const QModelIndex &parent) const;
    QModelIndex modelIndex(int column) const;

    // Calls visit for every item below this one, depth first; stops early when visit answers false.
    template <typename Visit>
    bool forEachDescendant(Visit &&visit) const;
    // The first item below this one, depth first, that matches; null when none does.
    template <typename Match>
    OxmTaskItem *findDescendant(Match &&match) const;
    // Calls visit for every item below this one, level by level, each level in row order (breadth first); stops
    // early when visit answers false.
    template <typename Visit>
    bool forEachDescendantByLevel(Visit &&visit) const;

    // --- Cells of the task row ---
    int columnCount() const;
    QVariant data(int column) const;
    bool setData(int column, const QVariant &value);
    bool insertColumns(int position, int columns);
    bool removeColumns(int position, int columns);

    // --- Kinds and flags ---
    void setItemType(ItemDefines::ITEM_TYPE kind) { m_itemType = kind; }
    void setClipType(ItemDefines::ITEM_TYPE kind) { m_clipType = kind; }
    void setProfileType(ItemDefines::ITEM_TYPE kind) { m_profileType = kind; }
    void setDVDType(ItemDefines::ITEM_TYPE kind) { m_DVDType = kind; }
    ItemTypeMarks typeMark() const { return m_typeMark; }
    void setTypeMark(ItemTypeMarks marks) { m_typeMark = marks; }
    bool isClipMegerNode() const;

    // --- Capabilities ---
    OxmTaskItem *ori_item() const;
    bool canPreview() const;
    bool canPreviewOutPut() const;
    OxmTaskItem *getPreviewItem() const;
    bool isCloneable() const;
    bool isDragable() const;
    bool isVideoSource() const;
    bool isVideoNode() const;
    bool isAudioNode() const;
    bool hasAudioStream() const;
    bool sourceIsAudio() const;
    bool canHasSubtitleAndAduio() const;
    bool isEditEffectable() const;
    bool isEdit3Dable() const;
    bool isEditClipable() const;
    int outType() const;
    QString mediaType() const;
    void setMediaType(const QString &kind);
    void setAutoRotation(bool on);
    bool isAutoRotation() const;
    void addRandomTransition();

    // --- Source, profile and target ---
    QString url() const { return m_url; }
    void setUrl(const QString &url);
    QString templateUrl() const;
    QString templateGroupUrl() const;
    QString targetUrl() const { return m_targetUrl; }
    void setTargetUrl(const QString &url) { m_targetUrl = url; }
    QString targetDeviceName() const { return m_targetDeviceName; }
    void setTargetDeviceName(const QString &name) { m_targetDeviceName = name; }
    void setTargetDeviceFamily(const int &family) { m_targetDeviceFamily = family; }
    QString getTargetDeviceFamily() const;
    void setPrintArgsOnly(bool on) { m_printArgsOnly = on; }
    bool printArgsOnly() const { return m_printArgsOnly; }

    // The property store, the check box and the task log, for the other subsystems.
    OxmTaskItemData *itemData() const { return m_data; }
    int checkState() const { return m_checkState; }
    void setCheckState(int state) { m_checkState = state; }
    TaskLogger *logger() const { return m_logger; }

    // --- The run (stage machine) ---
    void startTp();
    int nextStage();
    bool initCovertProcess();
    // Makes tp the run's process and connects it like a new one; disconnects nothing and takes no ownership.
    void setTp(OxConsoleProcess *tp);
    OxConsoleProcess *getTp() { return m_tp; }
    int stage() const { return m_stage; }
    void setStage(int stage) { m_stage = stage; }
    void startExtAudioisCreating();
    // The argument lists of the queued engine runs, the conversion's own list last.
    QList<QStringList> &extAudioParams() { return m_extAudioParams; }
    int extAudioCount() const { return m_extAudioCount; }
    int extAudioIndex() const { return m_extAudioIndex; }
    // Files a run makes beside its output; deleted when the run ends or the item dies.
    void addRunTemporaryFile(const QString &path);
    // Kills the engine without a word to anybody and releases it; the scheduler also uses it for a pending task
    // that ends.
    void killEngineSilently();

    // --- Progress, time left and status ---
    void processStdoutTpLog(QByteArray chunk);
    qint64 taskDuration(bool scaled) const;
    int progressBase();
    QString leftTime() const;
    void setStatus(const QVariant &value, Oxm::TaskItemRole role);
    QVariant status(Oxm::TaskItemRole role) const;
    bool isConverting(bool withWaiting) const;
    bool hasConvertingItem(bool withWaiting) const;
    bool isTransferingToDevice() const;
    qint64 taskPos();
    // The arithmetic of progress, by value. A run's length weighs two passes, a device's transfer and each queued
    // extra-audio run; the base is where the current engine run starts, in percent.
    static qint64 runLength(qint64 lengthMs, bool scaled, bool twoPass, bool toDevice, int extAudioCount);
    static int progressBaseOf(int stage, bool twoPass, int extAudioCount, int extAudioIndex);
    static double progressPercent(int base, double seconds, qint64 runLengthMs);
    static qint64 timeLeftMs(double progress, qint64 workedMs);

    // --- Pre-run checks and output files ---
    bool canBeginConvert(int &reason, QString &tip);
    bool isFreeSpaceEnough(bool atTarget) const;
    QString getFirstOutPutFile() const;
    void removeOutputFile();

    // --- Column values ---
    QVariant data(const QString &key) const;
    QVariant data_rude(const QString &key) const;

    // --- Names, descriptions and tool tips ---
    QString fullDisplayName() const;
    QString clipName();
    QVariant toolTip(int column);

    // --- Source media information ---
    void setBDFileInfo(const QString &url, QMap<QString, QVariant> &props, QVector<QMap<QString, QVariant>> &streams);
    void setDVDTitleInfo(TitleInfo &title, const QModelIndex &titleParent);
    QString discName();
    QStringList urls() const;
    bool dataInDisk() const;
    // The keys that chapters and tracks take from their title or disc where their own value is null.
    static const QStringList &inheritedProps();

    // --- Chapters ---
    QVector<QMap<QString, QVariant>> &chapters();
    void showChapters(bool showFlag, const QModelIndex &titleParent, bool fromIntake);
    void setChapterProperties(OxmTaskItem *chapterItem, const QModelIndex &chapterIndex);
    void refreshChapters();

    // --- Durations, clip times and source files ---
    qint64 duration() const;
    void clipTimeProps(qint64 &startMs, qint64 &lengthMs);
    QSet<QString> sourceUrls() const;
    bool isSourceFileExist(QString &missingPath);

    // --- Tags, covers and first picture ---
    QString getID3CoverFromProfile() const;
    QString getID3CoverFromSource() const;
    QString getID3CoverFromProfileForJoint() const;
    bool setClipMetadata();
    bool setJointMetadata();
    bool computeJointLyrics();
    QString getJointTypeValue(ItemDefines::ITEM_TYPE kind);
    QString getFirstImage();

    // --- Profile kinds ---
    bool isPs3Profile() const;
    bool isPspProfile() const;
    bool isMpegProfile() const;
    bool isAppleProfile() const;
    bool isAviProfile() const;
    bool isMkvProfile() const;
    bool profileHasCover() const;
    bool isAudioProfile();
    bool outputIsAudio() const;
    bool profileIsEffective(OxmProfileData &profile);
    QString profileName() const;
    bool isDVDSource(ItemDefines::ITEM_TYPE &kind) const;
    bool has3D() const;
    bool effectEditByUser() const;
    bool hasEffects() const;
    bool hasSelEffects() const;
    void setEffectSupportMultiAudio();

    // --- Applying an output profile ---
    void setProfileData(const OxmProfileData &profile, OxProfileManager *manager);

    // --- Effect data and item copies ---
    void copyEffectDataTo(OxmTaskItem *target);
    void assign(const OxmTaskItem *other);
    void assignEx(const OxmTaskItem *other);
    // This task holds a copy of the other's effects, in a model of its own made first when it has none.
    void takeEffectsFrom(const OxmTaskItem *other);
    // This task carries on the other's run: engine, stage, clocks, queued runs, temporary files and output path.
    void takeOverRun(OxmTaskItem *other);

    // --- Stop, pause, priority and decode check ---
    void quitTp(bool reserveOut);
    void pauseTp();
    bool resumeTp();
    bool togglePauseTp();
    void setReferProcessPriority(int level);
    bool isUsingGPUAccelerator() const;
    bool startDetermineDecodeFormat();
    bool isDecodeDetermined() const { return m_decodeDetermined; }
    void setDecodeDetermined(bool determined) { m_decodeDetermined = determined; }
    void quitDecodeDetermine();

    // --- Converter command line (commandline/) ---
    void startMainTp();
    // The input part of a stage; sets usesScript when a frame-serving script is the input.
    QStringList inputParams(bool &usesScript);
    QStringList getInputParamsForUnuseAVSSCript();
    // The short probe run with the decoder under test.
    QStringList paramsForTest(const QString &decodeFormat) const;
    QStringList dvdInputParams(bool applySubtitleStyle, bool ifoThreadOff, bool useSelectedTracks) const;
    QStringList bdInputParams(bool applySubtitleStyle, bool ifoThreadOff) const;
    QStringList getDVDAudioParam(bool useSelectedTracks) const;
    QStringList getDVDSubtitleParam(bool applySubtitleStyle, bool useSelectedTracks) const;
    // The start of the item within its source file, in ms.
    qint64 getItemStartTime() const;
    QStringList durationParams() const;
    QStringList durationParams(qint64 &start, qint64 &length) const;
    QStringList getStreamMap(const QStringList &args, const OxmTaskItem *item, bool probe) const;
    QStringList getStreamMapForDVD(const QStringList &args, const OxmTaskItem *item) const;
    bool isSaveSubToStream(const OxEffectItemData *subtitle) const;
    bool subStreamCanSaveAsStream(const QString *codecName) const;
    void reorderParams(QStringList &args) const;
    bool canAddExtendAudioParams();
    void addExtendAudioParams(QStringList &args);
    void createAudioFileMulitaudioPara(QStringList &args, QString &path, QString &lengthText, double seconds);
    void createDrMulitaudioPara(QStringList &args, int &firstCall, QString &trackId, OxmExtAuProfileData &tracks,
                                int &trackIndex, int &templateLength, QStringList &templateArgs,
                                QStringList &usedNames);
    bool getDVDAudioParamFromTrack(const QString &trackId, int *track, int *format);
    // The thumbnail run of the "PSP" special profile, for a split and for a single output.
    void startPSPThumbnailsTp();
    void startPSPThumbnailsTpSplit();
    void startPSPThumbnailsTpNoSplit();
    void initDvdParams(OxmTaskItem *from);

    // --- Picture and sound settings and targets (output/) ---
    // Whether a frame-serving script is used: the broad and the strict decision.
    bool useAVSScript() const;
    bool mustUseAVS(bool ownAudioCounts) const;
    bool clipMustUseAVS(const OxmTaskItem *item) const;
    bool jointMustUseAVS(const OxmTaskItem *item) const;
    bool effectMustUseAVS(OxEffectModel *model, bool ownAudioCounts) const;
    bool isSpecailProfile(const QString &name) const;

    // Picture sizes; sides of an output size are multiples of 4.
    double videoSourceAspect() const;
    QSize videoSize(const OxmTaskItem *profileItem) const;
    QSize videoSizeForDummy(const OxmTaskItem *profileItem) const;
    QSize videoOutputSize(const OxmTaskItem *profileItem) const;
    QSize videoOutputSize3D(const OxmTaskItem *profileItem) const;
    // A picture's output size unless its profile gives one: sides made multiples of 4, at most 1280 x 720.
    static QSize defaultImageOutputSize(const QSize &size);

    // Zoom, crop, rotation, mirrors and hooks.
    static QStringList zoomParams(int mode, int outWidth, int outHeight, OxmTaskItem *item, const QString &aspectText,
                                  double aspect);
    static QRect changeRotateCropArea(OxEffectModel *model, int rotation, int referenceRotation, QSize size);
    static int changeRotateXCropArea(QRect area, QSize size);
    static int changeRotateYCropArea(QRect area, QSize size);
    QStringList getVideoMirrorType(OxEffectModel *model) const;
    QStringList getVideoMirrorParams(OxEffectModel *model) const;
    QStringList getEffectENCString(OxEffectModel *model, const QString &tempFolder) const;
    QStringList swscaleFlagsParams() const;

    // Rates and quality.
    double videoOutputFramerate(const OxmTaskItem *profileItem) const;
    double getCurFrameRate();
    int audioOutputBitrate() const;
    qint64 videoOutputBitrate() const;
    void setVideoBitrates(int bitsPerSecond);
    int calcBitrateFromSource(const QString &size);
    void initVideoQualityData();
    void refreshVideoQualityDataByVideoSize(const QString &size);
    void setGpuParams(QStringList &args);
    void setProfileVol(int volume);

    // 3D scripts.
    static void get3DOutputFrameSize(const QSize &outputSize, QSize &frameSize, int model);
    static bool getAVSString(QString &line, const QString &key);
    static QString process3DScriptByOutputSize(const QString &line, int model, QSize outputSize, QSize frameSize);
    bool change3DEffectAvsUrlForFramerate(double framesPerSecond);
    bool change3DEffectAvsUrlForAudio(int audioTrack);
    static void makeShellScript(OxmTaskItem *item, const QString &letterboxLines);
    static void makeShellScriptByOutputSize(OxmTaskItem *item);

    // Targets and output files.
    static bool isOutputToDevice(const QString &url);
    static bool isOutputToPSP(const QString &url);
    static bool isOutputToAppleDevice(const QString &url);
    bool isSplitOut() const;
    QString realTargetPath() const;
    QString targetFileName() const;
    void targetPathAndFilename(QString &folder, QString &baseName, bool complete) const;
    QString createTargetFileName() const;
    bool isFileExist(const QString &path) const;
    qint64 outputSize(qint64 length) const;

signals:
    void beforeTpStart(OxmTaskItem *item);
    void tpStarted(OxmTaskItem *item);
    void tpFinished(OxmTaskItem *item);
    void tpItemStarted(OxmTaskItem *item);
    void tpItemFinished(OxmTaskItem *item);
    void tpItemFinishedByUser(OxmTaskItem *item);
    void tpProgressChanged(OxmTaskItem *item, double percent);
    void tpPartialFinished(OxmTaskItem *item);
    void tpPaused(OxmTaskItem *item);
    void tpResumed(OxmTaskItem *item);
    void tpInfoChanged(OxmTaskItem *item);
    void statusTextReady(QString text, OxmTaskItem *item);
    void statusChanged(OxmTaskItem *item, Oxm::TaskStatus newStatus, Oxm::TaskStatus oldStatus);
    void chapterShown(QModelIndex index);
    void effectChanged(OxmTaskItem *item);
    void paramsVerification(QStringList &args);
    void isDeviceConnected(const QString &url, bool &connected);
    void abortWaiting(OxmTaskItem *item);
    void tpGPUAcceleratorFailed(OxmTaskItem *item);
    void tpDecodeDetermineAbort(OxmTaskItem *item);

public slots:
    void on_tpStdoutReady();
    void on_tpStderrReady();
    void on_tpStarted();
    void on_tpPaused();
    void on_tpResumed();
    void on_tpError(QProcess::ProcessError error);
    void on_tpFinished(int exitCode, QProcess::ExitStatus exitStatus);
    void on_applyEffect(OxEffectModel *model);
    void updateRunningStatus();
    void decodeDetermined();
    void retryForGPUAccelerator();

protected:
    // The row the item last had in its parent; checked against the list before use, renumbered on a miss.
    mutable int m_rowHint = 0;

    QString m_statusText;
    QString m_url;
    OxmTaskItem *m_parentItem = nullptr;
    OxmTaskItemModel *m_model = nullptr;
    QList<OxmTaskItem *> m_childItems;
    QVector<QVariant> m_columnValues;
    int m_checkState = Qt::Checked;
    OxmTaskItemData *m_data = nullptr;
    OxConsoleProcess *m_tp = nullptr;
    double m_pos = 0.0;
    QString m_targetUrl;
    QString m_targetDeviceName;
    int m_targetDeviceFamily = 0;
    bool m_printArgsOnly = false;
    ItemDefines::ITEM_TYPE m_itemType = ItemDefines::UnknownFile;
    ItemDefines::ITEM_TYPE m_clipType = ItemDefines::UnknownFile;
    ItemDefines::ITEM_TYPE m_profileType = ItemDefines::UnknownFile;
    ItemDefines::ITEM_TYPE m_DVDType = ItemDefines::UnknownFile;
    ItemTypeMarks m_typeMark;
    int m_stage = NoRun;
    // The stage that queued runs (stage 6) hand back to when the last of them has ended.
    int m_stageAfterQueue = NoRun;
    QElapsedTimer m_progressClock;
    QElapsedTimer m_runClock;
    qint64 m_workingTime = 0;
    TaskLogger *m_logger = nullptr;
    bool m_decodeDetermined = false;
    QList<QStringList> m_extAudioParams;
    int m_extAudioCount = 0;
    int m_extAudioIndex = 0;
    QStringList m_runTemporaryFiles;
    // The delayed restart of a failed GPU-encoded run.
    QTimer m_gpuRetryTimer;
    const quint64 m_identity;

private:
    // The engine's argument list of a conversion stage (commandline/): builds it for the pass (0, 1 or 2), clears the
    // task log and writes the command line into it. False when nothing is to run: in print-only mode the command
    // line is only logged and the stage ends.
    bool buildStageArguments(int pass, QStringList &args);
    // The direct input's two shapes, and the zoom options of one input for this task's output (commandline/).
    QStringList singleInputParams();
    QStringList joinedInputParams(OxmTaskItem *root);
    QStringList zoomParamsFor(const OxmTaskItem *input) const;
    // The two halves of the input part: whether a frame-serving script is the input, and the script's arguments.
    bool choosesScriptInput();
    QStringList scriptInputParams();
    // The probe's frame rate for the ATI encoder, in the list or in front of its "-vcodec".
    void fitProbeFrameRate(QStringList &args) const;

    // The run's own steps (items/taskrun.cpp).
    void connectProcess(OxConsoleProcess *tp);
    void loadEngine(const QStringList &args);
    int successorOf(int stage) const;
    void closeWorkingTime();
    bool retriesGpuEncoder() const;
    void retryGpuEncoder();
    void endRun(Oxm::TaskResult result);
    void releaseProcess();
    void removeRunTemporaryFiles();
    void showCompletionNotice();

    // Applying a profile (items/taskprofiles.cpp).
    void fitJointPicturesSize();
    void switchAudioByEffects();

    // Asks the frame-serving scripts' index service to index a decoded source path, so that previews and script
    // runs find it ready; at that priority, with those options.
    static void requestSourceIndex(const QString &path, int priority, const QStringList &options);

    // Chapters (items/taskchapters.cpp).
    void gatherOutputsInFolder(const QModelIndex &titleIndex);
    // The child takes this item's value of every inherited key where its own is null.
    void inheritPropsInto(OxmTaskItemData *child) const;

    // Stream maps (commandline/streammaps.cpp).
    // Appends the source's audio track that the entry names: "-1", an empty name or no entry name the first.
    void appendSourceAudioMap(QStringList &args, const OxEffectItemData *entry) const;
    // Appends the chosen audio file as input 1 with its map: the file itself, or with repeat a copy of it played
    // over the length of the output.
    void appendAudioFileInput(QStringList &args, const OxEffectItemData &entry, bool repeat) const;
    // Makes that copy by a run of the engine, waited for, and enters it among the run's temporary files. A run that
    // fails leaves an empty file under the copy's name, so that the stage reading it fails too.
    QString makeRepeatedAudioCopy(const QString &audioPath, const QString &durationText) const;

    // Picture sizes (output/picturesize.cpp): whose picture a task measures, its title's for a chapter; may be null.
    const OxmTaskItem *pictureSourceItem() const;

    // Progress (items/taskprogress.cpp).
    // Milliseconds on the run clock; 0 before it ever started.
    qint64 runClockElapsed() const;
    void reportCell(QLatin1StringView columnKey);
};

Q_DECLARE_OPERATORS_FOR_FLAGS(OxmTaskItem::ItemTypeMarks)

template <typename Visit>
bool OxmTaskItem::forEachDescendant(Visit &&visit) const
{
    // Children are never null; the test only keeps the compiler from doubting it after inlining.
    for (OxmTaskItem *child : m_childItems) {
        if (!child || !visit(child) || !child->forEachDescendant(visit))
            return false;
    }
    return true;
}

template <typename Visit>
bool OxmTaskItem::forEachDescendantByLevel(Visit &&visit) const
{
    QList<const OxmTaskItem *> level{this};
    while (!level.isEmpty()) {
        QList<const OxmTaskItem *> next;
        for (const OxmTaskItem *parent : std::as_const(level)) {
            for (OxmTaskItem *child : parent->m_childItems) {
                if (!child || !visit(child))
                    return false;
                next.append(child);
            }
        }
        level.swap(next);
    }
    return true;
}

template <typename Match>
OxmTaskItem *OxmTaskItem::findDescendant(Match &&match) const
{
    OxmTaskItem *found = nullptr;
    forEachDescendant([&](OxmTaskItem *item) {
        if (match(item))
            found = item;
        return found == nullptr;
    });
    return found;
}
