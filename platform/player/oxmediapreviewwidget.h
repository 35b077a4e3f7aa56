#pragma once

#include "player/previewcellinfo.h"

#include <QList>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <memory>
#include <optional>

class OxEffectModel;
class QImage;
class OxmTaskItem;

namespace Media {
struct Timeline;
}

namespace Player {
class Playback;
class PictureArea;
struct OpenResult;
} // namespace Player

// What the picture of an output preview is fitted to: the profile's zoom mode and the output size.
class OxmAbstractPreviewHandler
{
public:
    virtual ~OxmAbstractPreviewHandler() = default;

    int zoom() const { return m_zoom; }
    // 0 by 0: the source's own size (a source preview).
    QSize destSize() const { return m_destSize; }

protected:
    int m_zoom = 0; // a Media::Zoom
    QSize m_destSize{0, 0};
};

// The preview player without its controls: the picture, the sound, and the interface through which the preview
// manager loads a clip. Decoding runs through a frame server on a thread of the widget's own, never on the GUI
// thread; sound goes to the default audio device, and without one the clip plays silent and on time. A source that
// cannot be read shows its message in place of the picture.
//
// Loading is asynchronous: openCell and openSource return at once, and opened() follows each of them, whether the
// source could be read or not. play() and setPos() given before opened() are kept and applied when the clip is
// open. The widget never reads the task list: a clip is described by its record, the DVD options and the subtitle
// style, all copied; the effect model is borrowed through a guard and read once per open, so a model deleted while
// the clip plays changes nothing.
//
// In output preview of a clip that is not a script, the widget applies the effect model, the zoom and the
// destination size itself; a script carries its own effects. The volume factor scales whatever plays.
//
// Defined by concern: the interface and its state in player/oxmediapreviewwidget.cpp; turning a record and its
// options into a timeline in player/previewtimeline.cpp; decoding, the clock and the sound in player/playback.cpp.
class OxMediaPreviewWidget : public QWidget, public OxmAbstractPreviewHandler
{
    Q_OBJECT

public:
    enum PreviewType : int { SourcePreview = 0, OutputPreview = 1 };
    // Opened: loaded and not yet played. Stopped: played to its end, or stopped.
    enum class PlayState { Empty, Opening, Opened, Playing, Paused, Stopped, Failed };

    // The dynamic property that names a picture of the task's first frame, shown while nothing is open.
    static constexpr char FirstFrameImageProperty[] = "firstFrameImage";

    explicit OxMediaPreviewWidget(QWidget *parent = nullptr);
    ~OxMediaPreviewWidget() override;

    // The task the widget shows, for the preview manager alone to write and compare; the widget never reads it.
    const OxmTaskItem *m_shownItem = nullptr;

    // --- Loading a clip ---
    // openCell of the record made of the arguments: url and kind become fileName and scheme, the six integers
    // audioStreamId, subtitleStreamId, reserved1, reserved3, reserved4 and audioEditOff.
    virtual void openSource(const QString &url, const QString &kind, qint64 start, qint64 end, qint64 length, bool flag,
                            const QVariant &extra, int audioId, int subtitleId, int reserved1, int reserved3,
                            int reserved4, int audioEditOff);
    // Replaces what is shown by the clip; uses the DVD options and the subtitle style given since the last open.
    virtual void openCell(const PreviewCellInfo &cell);
    virtual void setSubtitleInfo(const PreviewCellSubtitleInfo &style);
    // No styled subtitle for the next clip; the argument is always null.
    virtual void clearSubtitleInfo(const PreviewCellSubtitleInfo *none);
    virtual void setDestSize(const QSize &size);
    virtual void setZoom(int zoom);

    // Plays the clips one after another as one show, cut to cut: the parts of a joined task in source preview.
    void openSequence(const QList<PreviewCellInfo> &cells);
    // "dvd info,enable,1", an optional empty field, then name,value pairs of the DVD reader ("pgc,3,angle,1").
    // Taken by the next open, and dropped by any open that is not a DVD.
    void setDVDParams(const QString &params);
    // Empties the widget: playback stops and the sources close; the picture goes too unless keepLastPicture.
    // Returns at once, also while a slow source (a disc spinning up) is still being read.
    void clearUrls(bool keepLastPicture);
    // The number of clips loaded; 0 when nothing is.
    int urlCount() const { return m_urlCount; }

    // --- What is shown beside the picture ---
    void setTitle(const QString &title);
    QString title() const { return m_title; }
    // The picture shown for sound without a picture: the default one, or a cover file.
    void setDefaultAudioLog();
    void setAudioID3Cover(const QString &coverPath);
    QString audioCover() const { return m_audioCover; } // empty: the default picture
    // The model whose effects an output preview applies; read at the next open and kept only as a guard.
    void setModel(OxEffectModel *model);
    OxEffectModel *model() const;
    // 256 plays the sound unchanged; the factor scales it linearly.
    void setDataVolume(int factor);
    int dataVolume() const { return m_volume; }
    // 1: a subtitle stream shows as the source has it; 0: as styled for the output.
    void setSubtitleOriginalShow(int original);
    int subtitleOriginalShow() const { return m_subtitleOriginal; }

    // --- Source or output ---
    // Sets the switch without emitting previewTypeChanged: true shows the output, false the source. A clip that is
    // neither a script nor a sequence opens again at the same position when the switch changes, since the widget
    // applies the output's effects, zoom and size to it only in output preview.
    void switchPreviewType(bool output);
    int currentPreviewType() const { return m_previewType; }

    // --- Playback ---
    bool isPlaying() const { return m_state == PlayState::Playing; }
    bool isPaused() const { return m_state == PlayState::Paused; }
    // A clip counts as open from the open call on, while it is still being read: play() and setPos() are queued
    // until it is, and dropped if it cannot be read.
    bool isOpened() const { return m_state == PlayState::Opening || m_state == PlayState::Opened; }
    bool isStoped() const { return m_state == PlayState::Stopped; }
    PlayState playState() const { return m_state; }
    // Milliseconds from the clip's start.
    int posPoint() const;
    void setPos(int ms);
    qint64 length() const; // milliseconds; 0 while nothing is open
    // A position kept for the caller: the one shown at the call.
    void savePosPoint();
    int getPosPoint() const { return m_savedPos; }

    // --- For the host's controls and for tests ---
    // The message shown in place of the picture; empty while a clip plays or nothing is loaded.
    QString errorText() const { return m_errorText; }
    // The record of the last open, with the DVD options and the subtitle style that it took.
    const PreviewCellInfo &currentCell() const { return m_cell; }
    QString dvdParams() const { return m_dvdParams; }
    const std::optional<PreviewCellSubtitleInfo> &subtitleInfo() const { return m_subtitle; }
    bool showsAudioLogo() const { return m_showAudioLogo; }
    // The child that draws the picture (object name "preview_picture"): what a screenshot of the clip grabs.
    QWidget *pictureArea() const;

public slots:
    void play();
    void pause();
    // Shows the audio picture in place of the video, or the video again.
    void slotShowAudioLogo(bool show);

signals:
    void titleChanged(const QString &title);
    // The user switched between source (0) and output (1).
    void previewTypeChanged(int type);
    // An open has finished, successfully or not (errorText then says why).
    void opened();
    void stateChanged(OxMediaPreviewWidget::PlayState state);
    // The picture of that position is on the screen: after each new picture while playing, and after a seek.
    void frameShown(int ms);

protected:
    // The user's choice from the controls: sets the switch and emits previewTypeChanged.
    void choosePreviewType(int type);
    // Shows the first-frame picture while nothing is open.
    bool event(QEvent *event) override;
    // The switch has been set, by the user or by the manager: for controls that show it.
    virtual void showPreviewType(int type);

private:
    // --- Opening and playing: an open starts from the event loop, so that the settings given right after the
    // open call are taken by it.
    void scheduleOpen(bool keepPicture = false);
    // Stops and forgets what plays, and what was asked of it, and shows the state next.
    void dropClip(bool keepPicture, PlayState next);
    void startOpen();
    void setPreviewType(int type);
    // An output preview that applies the widget's own settings opens again at the same position.
    void reopenForOutput();
    // Opens the clip again where it is shown, playing again if it played; nothing while an open waits to start.
    void reopenAtSamePlace();
    bool appliesOutputSettings() const;
    std::optional<Media::Timeline> timelineToOpen(QString *error);
    std::optional<Media::Timeline> outputTimeline(QString *error);
    void failOpen(const QString &message);
    void onPlaybackOpened(const Player::OpenResult &result);
    void onPictureDue(const QImage &image, qint64 ms);
    void setState(PlayState state);
    void showBackdrop();

    std::unique_ptr<Player::Playback> m_playback;
    QWidget *m_picture = nullptr;
    Player::PictureArea *m_area = nullptr; // m_picture, as what it is
    QList<PreviewCellInfo> m_sequence;     // the clips of openSequence; empty for one clip
    bool m_openScheduled = false;
    QString m_readingPicture; // the source file whose headers are read for the open under way
    bool m_playPending = false;
    std::optional<int> m_posPending;
    int m_openingAt = 0;    // where the open under way shows its first picture
    QString m_scriptFolder; // the one-source scripts of output previews
    QString m_lastScript;
    PlayState m_state = PlayState::Empty;
    int m_previewType = SourcePreview;
    int m_urlCount = 0;
    int m_savedPos = 0;
    int m_volume = 256;
    int m_subtitleOriginal = 1;
    bool m_showAudioLogo = false;
    QString m_title;
    QString m_audioCover;
    QString m_dvdParams;
    QString m_errorText;
    PreviewCellInfo m_cell;
    std::optional<PreviewCellSubtitleInfo> m_subtitle;
    QPointer<OxEffectModel> m_model;
};
