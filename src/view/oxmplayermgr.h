#pragma once

#include "scripts/sourceindex.h"

#include <QModelIndex>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <optional>

class OxEffectModel;
class OxMediaPlayer;
class OxMediaPreviewWidget;
class OxmTaskItem;
class OxmTaskItemModel;
class OxmTaskItemView;
struct PreviewCellInfo;
struct PreviewCellSubtitleInfo;

// The preview manager: loads the one selected task of the task list into the host's persistent player, as its
// source or as its output (what the profile and the edits will make of it), keeps the player in step with the
// selection and with edits, writes the preview scripts into a folder of its own and starts playback on a double
// click. It never selects anything: every load starts from the view's selection of exactly one row, and the item
// shown is the task's preview item (its first output-profile item when it has them).
//
// The players belong to the host; the manager borrows them and records in each the task it shows. When that task
// is destroyed the players are emptied at once, before anything can read the deleted task or its effect model.
//
// Defined by concern: construction, binding, loading the selection, script names, the volume and the double click
// in view/oxmplayermgr.cpp; the preview of one task (addUrl) in view/previewtask.cpp; the reactions to edits and to
// the source-or-output switch in view/previewedits.cpp; the merge preview in view/previewmerge.cpp; the audio-effect
// editor's previews in view/previewaudioedit.cpp.
class OxmPlayerMgr : public QObject
{
    Q_OBJECT

public:
    // sourceOnly: every preview is a source preview, whatever the player's switch shows.
    OxmPlayerMgr(OxmTaskItemView *view, OxmTaskItemModel *model, QObject *parent, bool sourceOnly);
    ~OxmPlayerMgr() override;

    // --- Set-up (view/oxmplayermgr.cpp) ---
    // Hands the source index service its folder; for the host to call once before any preview. Acts once per
    // process.
    static void InitPlayerSetting();
    // second is the place of the host's variable for a second player; it and the variable may each be null, and
    // the variable is read again at every use.
    void setPersistentPlayer(OxMediaPlayer *player, OxMediaPlayer **second);
    void setAutoPlayForDoubleClick(bool on) { m_autoPlayForDoubleClick = on; }
    bool autoPlayForDoubleClick() const { return m_autoPlayForDoubleClick; }

    // --- Questions (view/oxmplayermgr.cpp) ---
    // 0 source, 1 output; always 0 with the source-only flag.
    int previewType(const OxMediaPreviewWidget *w) const;
    // A free preview-script path for the number: each widget passes its own address, so that it reuses one file.
    QString getAVSFileName(qint64 n);
    // The output volume of a task: the profile's "vol", 256 when it has none or no number; a stored 0 stays 0.
    int getDataVolumeFactor(const OxmTaskItem *item);
    // Whether the task's output preview goes through a script: the broad or the strict script decision, as the
    // task items' class-wide option chooses.
    bool outPreviewNeedAVSSript(const OxmTaskItem *item);
    bool useEmbedAudioAndSubtitle(const OxmTaskItem *item);

    // --- Loading the selection (view/oxmplayermgr.cpp) ---
    void fillPersistentPlayer();
    void clearPersistentPlayer();

    // --- One task into a widget (view/previewtask.cpp) ---
    // modeOff: its negation is the clip record's mode flag (callers pass true). forEditor: the widget is the host's
    // clip or effect editor: the task is shown from its source, a joined task always through a script, and its
    // index work comes first.
    void addUrl(OxMediaPreviewWidget *w, OxmTaskItem *item, bool modeOff, bool forEditor);

    // --- Edits and the switch (view/previewedits.cpp) ---
    void changeDVDAngle();
    void changeAudioAndSubtitle();
    void setPlayerParamFromProfile(const OxmTaskItem *item);
    void change3DVideo(const OxmTaskItem *item);
    // Into another widget of the host: no shown item, volume or clearing.
    void fillPlayerForClip(OxMediaPreviewWidget *w, OxmTaskItem *item);
    void fillPlayerForEffectEdit(OxMediaPreviewWidget *w, OxmTaskItem *item);

    // --- The merge preview (view/previewmerge.cpp) ---
    // A joined video or a merged clip root: the script of all parts in output preview, else only the first part's
    // picture and handover(). The player keeps its position and goes on playing if it played.
    void addUrlForMerge(OxMediaPreviewWidget *w, const OxmTaskItem *item, bool modeOff, bool forEditor, bool output);

    // --- The audio-effect editor (view/previewaudioedit.cpp) ---
    // The way is chosen by the task's source item, so that an output profile of a joined task plays its parts.
    void fillPlayerForAudioEffectEdit(OxMediaPreviewWidget *w, OxmTaskItem *item);
    void fillPlayerForAudioEffectEdit_notjoint(OxMediaPreviewWidget *w, OxmTaskItem *item, int position);
    void fillPlayerForAudioEffectEdit_joint(OxMediaPreviewWidget *w, OxmTaskItem *item);

signals:
    // The effect model that now applies to the shown task; null in source preview.
    void itemEffectChanged(OxEffectModel *effectModel);
    // The task is handed to the player without a clip: a joined or merged root shown from its sources, whose parts
    // the host plays.
    void handover(const OxmTaskItem *mi);

public slots:
    void slotResetPersistentPlayer();
    void slotEffectChanged(const OxmTaskItem *mi);
    void slotViewDoubleClicked(QModelIndex idx);
    void changeOutParam();
    void changeID3Cover();
    void changeName(const OxmTaskItem *mi);

private slots:
    void slotpreviewTypeChanged(int type);
    void slotUrlOpend();

private:
    // --- Shared by every way of loading (view/oxmplayermgr.cpp) ---
    bool isPersistent(const OxMediaPreviewWidget *w) const;
    // The widget's preview script: each widget reuses the one file named by its address.
    QString scriptPathFor(const OxMediaPreviewWidget *w);
    // The host's second player, read afresh through its place; null when there is none.
    OxMediaPlayer *secondPlayer() const;
    // The task of the one selected row; null unless exactly one row is selected.
    OxmTaskItem *selectedTask() const;
    // Records the item in both players and watches it: its destruction empties them.
    void setShownItem(OxmTaskItem *item);
    static void emptyPlayer(OxMediaPreviewWidget &w);
    void clearPlayers();
    void onShownItemDestroyed();
    // The decoded sources of a joined or merged root, each once, in child order: a profile folder and DVD sources
    // left out; none for joined pictures.
    static QStringList previewParts(const OxmTaskItem *root);
    // The first child that is no profile folder; null when there is none.
    static const OxmTaskItem *firstPart(const OxmTaskItem *root);
    // Shows the first part's first-frame picture while the host plays the parts of the root.
    static void showFirstPartPicture(OxMediaPreviewWidget &w, const OxmTaskItem &root);
    // Gives the widget a disc title's reader options and makes the location one that the widget opens: an image
    // behind its prefix, without its "?pgc=" part. A location without that part keeps it all and gets no options.
    static void setDiscOptions(OxMediaPreviewWidget &w, const QString &scheme, const QStringList &readerOptions,
                               bool emptyFieldFirst, QString &location);
    // The task's profile cover when it names a file that exists; else the default picture of a sound.
    static void showProfileCover(OxMediaPreviewWidget &w, const OxmTaskItem &task);
    // What the widget keeps when the source names a cover file that is gone.
    enum class MissingCover { ShowsDefault, KeepsShown };
    // The source's own cover when its file exists; the default picture of a sound when it names none.
    static void showSourceCover(OxMediaPreviewWidget &w, const OxmTaskItem &task,
                                MissingCover missing = MissingCover::ShowsDefault);
    // Opens the script of the record in w: w's earlier index request is forgotten, the record is marked "avs" while
    // any of the parts lacks an index, and those parts are queued for w at the priority after the open.
    void openPreviewScript(OxMediaPreviewWidget *w, PreviewCellInfo cell, const QStringList &parts,
                           OxmASFfmSIndex::IndexTaskPriority priority);

    // --- One task into a widget (view/previewtask.cpp) ---
    // One call of addUrl: the widget, the task, its source item (the task, or an output profile's source) and the
    // caller's flags.
    struct TaskPreview
    {
        OxMediaPreviewWidget *w;
        OxmTaskItem *item;
        const OxmTaskItem *root;
        bool modeOff;
        bool forEditor;
        bool isOutput(const OxmPlayerMgr &manager) const;
    };
    void addSingleTask(const TaskPreview &preview);
    void openTaskScript(const TaskPreview &preview);
    void openTaskDirect(const TaskPreview &preview);
    // The clip of the task within its source; style is left empty when the widget is to get no subtitle style.
    PreviewCellInfo directCell(const TaskPreview &preview, std::optional<PreviewCellSubtitleInfo> &style);
    bool showsSound(const TaskPreview &preview) const;
    void addJoinedTask(const TaskPreview &preview);

    // --- The source-or-output switch (view/previewedits.cpp) ---
    // mayReload is false when the single-task preview asks for a 3D task's output straight after its own load:
    // that call must not load the task again.
    void applyPreviewType(int type, bool mayReload);
    // Loads the selection again: clears the players, fills them, then plays again and seeks back as asked.
    struct Keep
    {
        bool playing = false;
        bool position = false;
    };
    void reloadPlayer(Keep keep);
    // The selected task when a view and a player are bound, exactly one row is selected and the task can be
    // previewed; else null.
    OxmTaskItem *previewableSelection() const;
    bool inOutputPreview() const;
    // The switch for a task of one source, and for a joined or merged root s whose preview item is p.
    void applyPreviewTypeToSingle(int type, const OxmTaskItem *p, bool mayReload);
    void applyPreviewTypeToMerged(int type, const OxmTaskItem *p, const OxmTaskItem *s);
    // What the player shows of p beside its picture: cover, audio picture, volume, size and effect model.
    void showSourceSettings(const OxmTaskItem *p);
    void showOutputSettings(const OxmTaskItem *p, bool mayReload);

    // --- The audio-effect editor (view/previewaudioedit.cpp) ---
    // The single way's two shapes: the preview script of an added audio file, or the source's clip.
    void playAudioEffectScript(OxMediaPreviewWidget *w, const OxmTaskItem *src, const OxmTaskItem *item, int position);
    void playAudioEffectClip(OxMediaPreviewWidget *w, const OxmTaskItem *src, const OxmTaskItem *item, int position);

    QPointer<OxMediaPlayer> m_player;
    OxMediaPlayer **m_secondPlayer = nullptr;
    QPointer<OxmTaskItemView> m_view;
    QPointer<OxmTaskItemModel> m_model;
    QString m_scriptFolder;
    bool m_sourceOnly = false;
    bool m_autoPlayForDoubleClick = true;
    bool m_pendingPlay = false;
    QMetaObject::Connection m_shownItemWatch;
};
