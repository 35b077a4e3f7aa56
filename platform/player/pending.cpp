// The player's operations as neutral bodies, which keep what they are given and play nothing; each moves to the
// file of its concern as the player is built, and this file goes with the last of them.
#include "player/oxmediaplayer.h"

#include "effects/oxeffectmodel.h"

namespace Player {
class Playback
{
};
} // namespace Player

OxMediaPreviewWidget::OxMediaPreviewWidget(QWidget *parent) : QWidget(parent) {}

OxMediaPreviewWidget::~OxMediaPreviewWidget() = default;

// Gathers the arguments into one PreviewCellInfo so that openCell is the single place where a clip
// is taken over. Fields with no argument here keep the record's defaults: aspectRatio 0.0, an
// empty nameSet and reserved2 at -1.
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

// Takes a copy of the whole record and sets the count to 1, whatever openSequence or clearUrls
// left there.
void OxMediaPreviewWidget::openCell(const PreviewCellInfo &cell)
{
    m_cell = cell;
    m_urlCount = 1;
}

void OxMediaPreviewWidget::setSubtitleInfo(const PreviewCellSubtitleInfo &style)
{
    m_subtitle = style;
}

// The pointer is not read, so the stored style is dropped whichever record is passed, null
// included.
void OxMediaPreviewWidget::clearSubtitleInfo(const PreviewCellSubtitleInfo *)
{
    m_subtitle.reset();
}

void OxMediaPreviewWidget::setDestSize(const QSize &size)
{
    m_destSize = size;
}

void OxMediaPreviewWidget::setZoom(int zoom)
{
    m_zoom = zoom;
}

// Only the number of clips is recorded; m_cell stays as the last openCell left it. An empty list
// gives 0, the same count as clearUrls.
void OxMediaPreviewWidget::openSequence(const QList<PreviewCellInfo> &cells)
{
    m_urlCount = int(cells.size());
}

void OxMediaPreviewWidget::setDVDParams(const QString &params)
{
    m_dvdParams = params;
}

void OxMediaPreviewWidget::clearUrls(bool)
{
    m_urlCount = 0;
}

void OxMediaPreviewWidget::setTitle(const QString &title)
{
    m_title = title;
}

// An empty path stands for the default picture, so setAudioID3Cover with an empty string leads to
// the same state.
void OxMediaPreviewWidget::setDefaultAudioLog()
{
    m_audioCover.clear();
}

void OxMediaPreviewWidget::setAudioID3Cover(const QString &coverPath)
{
    m_audioCover = coverPath;
}

// The model itself is not touched, so null is accepted and model() then returns null.
void OxMediaPreviewWidget::setModel(OxEffectModel *model)
{
    m_model = model;
}

OxEffectModel *OxMediaPreviewWidget::model() const
{
    return m_model;
}

void OxMediaPreviewWidget::setDataVolume(int factor)
{
    m_volume = factor;
}

void OxMediaPreviewWidget::setSubtitleOriginalShow(int original)
{
    m_subtitleOriginal = original;
}

// Changes the type without emitting previewTypeChanged, unlike choosePreviewType.
void OxMediaPreviewWidget::switchPreviewType(bool output)
{
    m_previewType = output ? OutputPreview : SourcePreview;
}

int OxMediaPreviewWidget::posPoint() const
{
    return 0;
}

void OxMediaPreviewWidget::setPos(int) {}

qint64 OxMediaPreviewWidget::length() const
{
    return 0;
}

// Reads through posPoint(), so the saved value is 0 as long as that returns 0.
void OxMediaPreviewWidget::savePosPoint()
{
    m_savedPos = posPoint();
}

QWidget *OxMediaPreviewWidget::pictureArea() const
{
    return m_picture;
}

void OxMediaPreviewWidget::play() {}

void OxMediaPreviewWidget::pause() {}

void OxMediaPreviewWidget::slotShowAudioLogo(bool show)
{
    m_showAudioLogo = show;
}

// Stores the type before emitting, so a slot that runs directly already finds the new value. The
// signal goes out even when the type is unchanged, and the number is not checked against a range.
void OxMediaPreviewWidget::choosePreviewType(int type)
{
    m_previewType = type;
    emit previewTypeChanged(type);
}

bool OxMediaPreviewWidget::event(QEvent *event)
{
    return QWidget::event(event);
}

OxMediaPlayer::OxMediaPlayer(QWidget *parent) : OxMediaPreviewWidget(parent) {}

OxMediaPlayer::~OxMediaPlayer() = default;
