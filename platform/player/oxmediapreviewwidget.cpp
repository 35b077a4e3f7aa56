/*
 * Turns open requests into playing clips. An open call stores the record, drops the current clip
 * and sets a zero timer; startOpen then builds a timeline from a sequence, a source or a generated
 * output script and hands it to m_playback, whose signals come back as state changes and pictures.
 * Seeks and play requests made meanwhile wait in m_posPending and m_playPending until
 * onPlaybackOpened applies them. While m_openScheduled is set, the open has not reached the
 * playback, so changed settings need no second open.
 */
#include "player/oxmediapreviewwidget.h"

#include "player/playback_p.h"
#include "player/previewtimeline_p.h"

#include "effects/oxeffectmodel.h"
#include "framework/oxfolders.h"
#include "media/location.h"
#include "scripts/scriptinterpreter.h"
#include "scripts/sourceindex.h"

#include <QDir>
#include <QDynamicPropertyChangeEvent>
#include <QFile>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Where play starts again, in milliseconds, after a clip has stopped.
constexpr int SeekWhenStopped = 0;

// The source's picture as a person sees it, and whether it has one, for the crop of an output preview.
struct SourcePicture
{
    QSize display;
    bool soundOnly = false;
};

// facts: what the source file's headers say; null for a source that is no file, or whose headers are not read.
SourcePicture sourcePictureOf(const OxEffectModel &model, const Player::PictureFacts *facts)
{
    // The model's values are the fallback: they stand when there are no facts, and its size also
    // stands when the headers were read but hold no picture size, as with sound alone.
    SourcePicture found{model.baseSize(), model.isForAudioEffect()};
    if (!facts || !facts->read)
        return found;
    found.soundOnly = facts->soundOnly;
    if (!facts->stored.isEmpty())
        found.display = facts->stored;
    return found;
}

// The file whose headers an output preview of the record reads; empty for a source that is no file.
QString fileOf(const PreviewCellInfo &cell)
{
    const Media::Location location = Media::Location::parse(cell.fileName);
    return location.kind == Media::Location::Kind::File ? location.path : QString();
}

} // namespace

namespace Player {

// Draws the picture fitted into its rectangle on black, or what stands in for it: a message, the cover of a sound,
// or the first-frame picture of a task that is not open yet.
class PictureArea : public QWidget
{
public:
    // The widget promises to paint each of its pixels itself, which paintEvent keeps by filling
    // the whole rectangle with black before anything else.
    explicit PictureArea(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("preview_picture"));
        setAttribute(Qt::WA_OpaquePaintEvent);
        setMinimumSize(160, 90);
    }

    // An aspect of 0 means the image's own proportions. A null image uncovers the backdrop.
    void setPicture(const QImage &image, double aspect)
    {
        m_image = image;
        m_aspect = aspect;
        update();
    }
    void setMessage(const QString &message)
    {
        m_message = message;
        update();
    }
    void setBackdrop(const QImage &backdrop)
    {
        m_backdrop = backdrop;
        update();
    }
    // The file is loaded here rather than at each repaint. An empty path and a file that cannot be
    // read both leave a null image, for which paintCover draws the note.
    void setCover(bool shown, const QString &coverPath)
    {
        m_coverShown = shown;
        m_cover = coverPath.isEmpty() ? QImage() : QImage(coverPath);
        update();
    }

protected:
    // The order is the precedence: a message hides everything else, a cover hides the picture, and
    // the backdrop appears when there is no picture.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::black);
        if (!m_message.isEmpty()) {
            painter.setPen(Qt::white);
            painter.drawText(rect().adjusted(8, 8, -8, -8), Qt::AlignCenter | Qt::TextWordWrap, m_message);
            return;
        }
        if (m_coverShown) {
            paintCover(painter);
            return;
        }
        const QImage &shown = m_image.isNull() ? m_backdrop : m_image;
        if (!shown.isNull())
            painter.drawImage(fitted(shown, m_image.isNull() ? 0.0 : m_aspect), shown);
    }

private:
    // Gives the largest centred rectangle of the wanted shape. For 16:9 in an area of 640 by 480,
    // the area is narrower than the shape, so the width stays and the height becomes 360; in 800
    // by 360 the height stays and the width becomes 640. The std::max calls keep a zero height
    // from dividing.
    QRect fitted(const QImage &image, double aspect) const
    {
        const double shape = aspect > 0.0 ? aspect : double(image.width()) / std::max(1, image.height());
        QSize size = rect().size();
        if (double(size.width()) / std::max(1, size.height()) > shape)
            size.setWidth(qRound(size.height() * shape));
        else
            size.setHeight(qRound(size.width() / shape));
        QRect area(QPoint(0, 0), size);
        area.moveCenter(rect().center());
        return area;
    }

    void paintCover(QPainter &painter)
    {
        if (!m_cover.isNull()) {
            painter.drawImage(fitted(m_cover, 0.0), m_cover);
            return;
        }
        // The default picture of a sound: a note.
        QFont font = painter.font();
        // The note takes a third of the height, but at least 12 pixels, since a pixel size must be
        // above zero even in a collapsed widget.
        font.setPixelSize(std::max(12, height() / 3));
        painter.setFont(font);
        painter.setPen(QColor(200, 200, 200));
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("\u266A"));
    }

    QImage m_image;
    double m_aspect = 0.0;
    QImage m_backdrop;
    QString m_message;
    bool m_coverShown = false;
    QImage m_cover;
};

} // namespace Player

OxMediaPreviewWidget::OxMediaPreviewWidget(QWidget *parent)
    : QWidget(parent), m_playback(std::make_unique<Player::Playback>())
{
    m_area = new Player::PictureArea(this);
    m_picture = m_area;
    // OxMediaPlayer casts this layout to QBoxLayout to add its title and controls, so it has to
    // remain a box layout.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_area, 1);

    connect(m_playback.get(), &Player::Playback::opened, this, &OxMediaPreviewWidget::onPlaybackOpened);
    connect(m_playback.get(), &Player::Playback::pictureDue, this, &OxMediaPreviewWidget::onPictureDue);
    connect(m_playback.get(), &Player::Playback::finished, this, [this] { setState(PlayState::Stopped); });
    connect(m_playback.get(), &Player::Playback::pictureRead, this, [this](const QString &path) {
        // An older read may come back while the current clip waits for another: that one's answer will follow.
        if (path != m_readingPicture)
            return;
        // Cleared before startOpen, which may find that the current clip needs another file's
        // headers and sets it again.
        m_readingPicture.clear();
        startOpen();
    });
}

OxMediaPreviewWidget::~OxMediaPreviewWidget()
{
    // The service borrows its requesters: this one's files are not wanted any more, and its address may be reused.
    OxmASFfmSIndexListener::instance()->remove(this);
    // The worker goes before the folder of the scripts it may be reading.
    m_playback.reset();
    if (!m_scriptFolder.isEmpty())
        QDir(m_scriptFolder).removeRecursively();
}

// ---- Loading a clip

void OxMediaPreviewWidget::openSource(const QString &url, const QString &kind, qint64 start, qint64 end, qint64 length,
                                      bool flag, const QVariant &extra, int audioId, int subtitleId, int reserved1,
                                      int reserved3, int reserved4, int audioEditOff)
{
    PreviewCellInfo cell;
    cell.fileName = url;
    cell.scheme = kind;
    cell.startTime = start;
    cell.endTime = end;
    cell.duration = length;
    cell.modeFlag = flag;
    cell.extraData = extra;
    cell.audioStreamId = audioId;
    cell.subtitleStreamId = subtitleId;
    cell.reserved1 = reserved1;
    cell.reserved3 = reserved3;
    cell.reserved4 = reserved4;
    cell.audioEditOff = audioEditOff;
    openCell(cell);
}

// Clearing the sequence matters, because timelineToOpen prefers a sequence to the single record.
void OxMediaPreviewWidget::openCell(const PreviewCellInfo &cell)
{
    m_sequence.clear();
    m_cell = cell;
    // The options belong to a DVD title; any other clip drops them.
    if (!Player::isDisc(cell))
        m_dvdParams.clear();
    m_urlCount = 1;
    scheduleOpen();
}

void OxMediaPreviewWidget::openSequence(const QList<PreviewCellInfo> &cells)
{
    if (cells.isEmpty()) {
        clearUrls(false);
        return;
    }
    m_sequence = cells;
    // The first clip also becomes the current record, so that currentCell has something to return;
    // the timeline itself is built from the whole list.
    m_cell = cells.first();
    m_dvdParams.clear();
    m_urlCount = int(cells.size());
    scheduleOpen();
}

// Stored for the next open; a clip that is already playing keeps the subtitle it was opened with.
void OxMediaPreviewWidget::setSubtitleInfo(const PreviewCellSubtitleInfo &style)
{
    m_subtitle = style;
}

void OxMediaPreviewWidget::clearSubtitleInfo(const PreviewCellSubtitleInfo *)
{
    m_subtitle.reset();
}

// An unchanged size returns early, as a new one costs a full reopen of an output preview. In
// source preview the size is just kept. setZoom works the same way.
void OxMediaPreviewWidget::setDestSize(const QSize &size)
{
    if (size == m_destSize)
        return;
    m_destSize = size;
    reopenForOutput();
}

void OxMediaPreviewWidget::setZoom(int zoom)
{
    if (zoom == m_zoom)
        return;
    m_zoom = zoom;
    reopenForOutput();
}

void OxMediaPreviewWidget::setDVDParams(const QString &params)
{
    m_dvdParams = params;
}

// Resetting m_openScheduled cancels an open that has not started: its timer still fires, but
// startOpen then returns at once. The same holds for a header read that comes back later.
void OxMediaPreviewWidget::clearUrls(bool keepLastPicture)
{
    m_openScheduled = false;
    m_sequence.clear();
    m_urlCount = 0;
    dropClip(keepLastPicture, PlayState::Empty);
}

// Pending requests and the error text are reset before setState, so that a listener to
// stateChanged does not see those of the old clip. Callers that want to carry a position or a play
// request over must set it after this call, as reopenAtSamePlace does.
void OxMediaPreviewWidget::dropClip(bool keepPicture, PlayState next)
{
    m_playback->close();
    m_playPending = false;
    m_posPending.reset();
    m_openingAt = 0;
    m_errorText.clear();
    m_area->setMessage({});
    if (!keepPicture)
        m_area->setPicture({}, 0.0);
    setState(next);
    // Also takes away the cover of a preceding sound clip, unless the audio picture was asked for
    // explicitly.
    showBackdrop();
}

// Several opens in one turn of the event loop share one timer, and the last record wins. If
// startOpen is waiting for headers, no new timer is set either: the answer to that read calls
// startOpen, which looks at the record current by then.
void OxMediaPreviewWidget::scheduleOpen(bool keepPicture)
{
    dropClip(keepPicture, PlayState::Opening);
    if (m_openScheduled)
        return;
    m_openScheduled = true;
    QTimer::singleShot(0, this, &OxMediaPreviewWidget::startOpen);
}

// Runs from the timer and again from each awaited header read. m_openScheduled stays set during
// the wait, which is what lets the second call through.
void OxMediaPreviewWidget::startOpen()
{
    if (!m_openScheduled)
        return;
    // An output preview fits the effects to the source's picture. A slow or sleeping disk can take seconds to give
    // its headers, so the decoding thread reads them and the open goes on when they are known.
    if (const QString file = appliesOutputSettings() && m_model ? fileOf(m_cell) : QString();
        !file.isEmpty() && !m_playback->knownPicture(file)) {
        // Asks once per file: if the same file is opened again while its read is under way, the
        // answer to the first request serves.
        if (m_readingPicture != file) {
            m_readingPicture = file;
            m_playback->readPicture(file);
        }
        return;
    }
    m_openScheduled = false;
    QString error;
    std::optional<Media::Timeline> timeline = timelineToOpen(&error);
    if (!timeline) {
        failOpen(error);
        return;
    }
    // The factor is handed over with each open, before the clip can be heard.
    m_playback->setVolume(m_volume);
    // Moves the wanted position from pending to under way. With a seek to 5000 queued, m_openingAt
    // becomes 5000 and m_posPending empties; a later seek fills m_posPending again, and
    // onPlaybackOpened then seeks once more.
    m_openingAt = std::exchange(m_posPending, std::nullopt).value_or(0);
    m_playback->open(*timeline, m_openingAt);
}

// A script and a sequence are played as they are even in output preview, so changes of model, size
// or zoom do not reopen them.
bool OxMediaPreviewWidget::appliesOutputSettings() const
{
    return m_previewType == OutputPreview && m_sequence.isEmpty() && !Player::isScript(m_cell);
}

// A sequence comes first, then an output preview; what remains is a source preview or a script. An
// empty result sends startOpen to failOpen with the text in error.
std::optional<Media::Timeline> OxMediaPreviewWidget::timelineToOpen(QString *error)
{
    if (!m_sequence.isEmpty())
        return Player::sequenceOf(m_sequence);
    if (appliesOutputSettings())
        return outputTimeline(error);
    std::optional<Media::Timeline> timeline = Player::timelineOf(m_cell, Player::discOptionsOf(m_dvdParams), error);
    if (timeline && !Player::isScript(m_cell) && !timeline->segments.isEmpty()) {
        // The subtitle is drawn by a step added to the first segment's picture chain. Scripts are
        // left out by the condition above.
        if (const auto subtitle = Player::burntSubtitleOf(m_cell, m_subtitle, m_subtitleOriginal == 1))
            timeline->segments.first().picture.append(*subtitle);
    }
    return timeline;
}

// The clip as its output will be: the model's effects through a one-source script of the widget's own, then the
// destination size and the zoom.
std::optional<Media::Timeline> OxMediaPreviewWidget::outputTimeline(QString *error)
{
    const QMap<QString, QString> discOptions = Player::discOptionsOf(m_dvdParams);
    std::optional<Media::Timeline> timeline;
    if (m_model) {
        // The model is read once, here; the clip plays from the script whatever becomes of the model.
        OxEffectModel effects(*m_model, nullptr);
        // For a file, startOpen has waited until its headers were known, so this lookup does not
        // touch a slow disk.
        const SourcePicture picture = sourcePictureOf(effects, m_playback->knownPicture(fileOf(m_cell)));
        MediaInfo source = Player::outputSourceOf(m_cell, discOptions, effects, picture.display, picture.soundOnly);
        if (m_scriptFolder.isEmpty()) {
            // The widget's address, in hexadecimal, keeps the folders of widgets alive at the same
            // time in one process apart. The folder is made at the first output preview and
            // removed by the destructor.
            m_scriptFolder = QDir(Ox::tempPath()).filePath(QStringLiteral("preview-%1").arg(quintptr(this), 0, 16));
            QDir().mkpath(m_scriptFolder);
        }
        // Each open writes a new script, so the previous one is removed here and the folder does
        // not grow with every changed effect.
        if (!m_lastScript.isEmpty())
            QFile::remove(m_lastScript);
        m_lastScript = makeUniqueFileName(m_scriptFolder, QStringLiteral(".avs"));
        OxmAVSScriptGenerator generator(nullptr);
        if (!generator.generateScript(source, &effects, m_lastScript, OxmASFfmSIndex::indexFileDir())) {
            *error = tr("The preview of the output cannot be written to %1.").arg(m_lastScript);
            return std::nullopt;
        }
        Script::ScriptError scriptError;
        timeline = Script::loadScript(m_lastScript, &scriptError);
        if (!timeline)
            *error = scriptError.text();
    } else {
        timeline = Player::timelineOf(m_cell, discOptions, error);
    }
    // Applies with and without a model: a clip that has no effects is still fitted to the
    // destination size and zoom.
    if (timeline)
        Player::fitToOutput(*timeline, m_destSize, m_zoom);
    return timeline;
}

void OxMediaPreviewWidget::reopenForOutput()
{
    if (appliesOutputSettings())
        reopenAtSamePlace();
}

// A clip in an open that is still waiting to start will take the new settings anyway. One that is
// opening but already handed to the playback is started over.
void OxMediaPreviewWidget::reopenAtSamePlace()
{
    if (m_urlCount == 0 || m_openScheduled)
        return;
    // Both values are read before scheduleOpen and written after it, because dropClip resets the
    // state and the pending requests. A clip playing at 12000 ms is thus reopened at 12000 with
    // play queued. The last picture stays on the screen meanwhile.
    const int at = posPoint();
    const bool playing = isPlaying() || m_playPending;
    scheduleOpen(true);
    m_posPending = at;
    m_playPending = playing;
}

// Ends the open for failures before and during the playback's own work. The state and message are
// in place before opened is emitted, so a listener can read errorText at once.
void OxMediaPreviewWidget::failOpen(const QString &message)
{
    m_errorText = message.isEmpty() ? tr("This file cannot be played.") : message;
    m_playPending = false;
    m_posPending.reset();
    m_area->setMessage(m_errorText);
    setState(PlayState::Failed);
    emit opened();
}

void OxMediaPreviewWidget::onPlaybackOpened(const Player::OpenResult &result)
{
    if (!result.ok) {
        failOpen(result.error);
        return;
    }
    // The state must leave Opening first: in that state setPos and play would merely queue their
    // requests again. The seek then comes before play, so playback begins at the requested
    // position.
    setState(PlayState::Opened);
    m_area->setCover(m_showAudioLogo || !result.hasVideo, m_audioCover);
    // Sound alone has its cover on the screen from the start.
    if (const std::optional<int> at = std::exchange(m_posPending, std::nullopt))
        setPos(*at);
    else if (!result.hasVideo)
        emit frameShown(0);
    if (std::exchange(m_playPending, false))
        play();
    emit opened();
}

// The playback's display aspect goes first. The record's value fills in for a single clip without
// a destination size; a sequence mixes clips, and a fitted output has its own shape. If the aspect
// is still 0, the image's proportions are used.
void OxMediaPreviewWidget::onPictureDue(const QImage &image, qint64 ms)
{
    const Player::OpenResult &result = m_playback->result();
    double aspect = result.displayAspect;
    if (aspect <= 0.0 && m_sequence.isEmpty() && m_destSize.isEmpty())
        aspect = m_cell.aspectRatio;
    m_area->setPicture(image, aspect);
    emit frameShown(int(ms));
}

// ---- What is shown beside the picture

void OxMediaPreviewWidget::setTitle(const QString &title)
{
    if (title == m_title)
        return;
    m_title = title;
    emit titleChanged(title);
}

void OxMediaPreviewWidget::setDefaultAudioLog()
{
    m_audioCover.clear();
    m_area->setCover(m_showAudioLogo || (m_urlCount > 0 && !m_playback->result().hasVideo), m_audioCover);
}

void OxMediaPreviewWidget::setAudioID3Cover(const QString &coverPath)
{
    m_audioCover = coverPath;
    // A cover is shown when asked for, or when a loaded clip has no video; otherwise the path is
    // just kept for later.
    m_area->setCover(m_showAudioLogo || (m_urlCount > 0 && !m_playback->result().hasVideo), m_audioCover);
}

void OxMediaPreviewWidget::setModel(OxEffectModel *model)
{
    m_model = model;
    reopenForOutput();
}

OxEffectModel *OxMediaPreviewWidget::model() const
{
    return m_model;
}

// Takes effect on what is playing, and startOpen passes the kept factor on to the next clip.
void OxMediaPreviewWidget::setDataVolume(int factor)
{
    m_volume = factor;
    m_playback->setVolume(factor);
}

void OxMediaPreviewWidget::setSubtitleOriginalShow(int original)
{
    m_subtitleOriginal = original;
}

void OxMediaPreviewWidget::slotShowAudioLogo(bool show)
{
    m_showAudioLogo = show;
    m_area->setCover(show || (m_urlCount > 0 && m_playback->result().ok && !m_playback->result().hasVideo),
                     m_audioCover);
}

void OxMediaPreviewWidget::showBackdrop()
{
    const QString path = property(FirstFrameImageProperty).toString();
    m_area->setBackdrop(path.isEmpty() ? QImage() : QImage(path));
    m_area->setCover(m_showAudioLogo, m_audioCover);
}

// ---- Source or output

void OxMediaPreviewWidget::switchPreviewType(bool output)
{
    setPreviewType(output ? OutputPreview : SourcePreview);
}

void OxMediaPreviewWidget::choosePreviewType(int type)
{
    setPreviewType(type);
    emit previewTypeChanged(type);
}

// The type is stored before the reopening, which decides by it what to build. The controls are
// told even when nothing changed, so that they always match the stored type.
void OxMediaPreviewWidget::setPreviewType(int type)
{
    const bool changed = type != m_previewType;
    m_previewType = type;
    showPreviewType(type);
    // A clip of the widget's own processing sheds it or takes it; a script and a sequence carry their own.
    if (changed && m_sequence.isEmpty() && !Player::isScript(m_cell))
        reopenAtSamePlace();
}

void OxMediaPreviewWidget::showPreviewType(int) {}

// ---- Playback

void OxMediaPreviewWidget::setState(PlayState state)
{
    if (state == m_state)
        return;
    m_state = state;
    emit stateChanged(state);
}

// While a clip is opening, this answers with the place it is going to, so the position does not
// jump to 0 during a reopen. The latest queued seek wins over the position already handed to the
// playback.
int OxMediaPreviewWidget::posPoint() const
{
    if (m_state == PlayState::Opening)
        return m_posPending.value_or(m_openingAt);
    if (m_state == PlayState::Empty || m_state == PlayState::Failed)
        return 0;
    return int(m_playback->position());
}

void OxMediaPreviewWidget::setPos(int ms)
{
    switch (m_state) {
    case PlayState::Opening:
        // Only the last seek made during an open is kept, with negative values raised to 0.
        m_posPending = std::max(0, ms);
        break;
    case PlayState::Stopped:
        m_playback->seek(ms);
        // Paused rather than Stopped, because play rewinds a stopped clip. After a drag to 30000
        // ms at the end of a clip, play therefore goes on from there and not from 0.
        setState(PlayState::Paused);
        break;
    case PlayState::Opened:
    case PlayState::Playing:
    case PlayState::Paused:
        m_playback->seek(ms);
        break;
    case PlayState::Empty:
    case PlayState::Failed:
        return;
    }
    // Pictures report themselves when they come; the cover of a sound is there at once.
    if (m_state != PlayState::Opening && !m_playback->result().hasVideo)
        emit frameShown(posPoint());
}

qint64 OxMediaPreviewWidget::length() const
{
    return m_playback->duration();
}

void OxMediaPreviewWidget::savePosPoint()
{
    m_savedPos = posPoint();
}

QWidget *OxMediaPreviewWidget::pictureArea() const
{
    return m_picture;
}

// Calls in Playing, Empty and Failed do nothing. A stopped clip is rewound first and then shares
// the path of an opened or paused one.
void OxMediaPreviewWidget::play()
{
    switch (m_state) {
    case PlayState::Opening:
        m_playPending = true;
        break;
    case PlayState::Stopped:
        m_playback->seek(SeekWhenStopped);
        [[fallthrough]];
    case PlayState::Opened:
    case PlayState::Paused:
        m_playback->play();
        setState(PlayState::Playing);
        break;
    case PlayState::Playing:
    case PlayState::Empty:
    case PlayState::Failed:
        break;
    }
}

// During an open this withdraws a queued play, so the clip opens and stays still. In the other
// states besides Playing there is nothing to pause.
void OxMediaPreviewWidget::pause()
{
    if (m_state == PlayState::Opening) {
        m_playPending = false;
    } else if (m_state == PlayState::Playing) {
        m_playback->pause();
        setState(PlayState::Paused);
    }
}

// setProperty sends this event for dynamic properties, so a host can set or replace the
// first-frame picture at runtime. The event still goes on to QWidget.
bool OxMediaPreviewWidget::event(QEvent *event)
{
    if (event->type() == QEvent::DynamicPropertyChange
        && static_cast<QDynamicPropertyChangeEvent *>(event)->propertyName() == FirstFrameImageProperty)
        showBackdrop();
    return QWidget::event(event);
}
