/*
 * Puts a title, a play button, a position slider, a time label and a source/output switch around
 * the inherited preview. Control clicks call the base widget's operations, and the controls are
 * redrawn from its signals and its showPreviewType hook, so changes made by other callers show up
 * here too. The controls must exist before the signals are connected and the first state is shown,
 * which sets the order in the constructor.
 */
#include "player/oxmediaplayer.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QLabel>
#include <QSlider>
#include <QTime>
#include <QToolButton>

namespace {

// A negative time is shown as 00:00:00; 65000 ms gives 00:01:05.
QString clockText(qint64 ms)
{
    return QTime(0, 0).addMSecs(int(std::max<qint64>(0, ms))).toString(QStringLiteral("hh:mm:ss"));
}

} // namespace

OxMediaPlayer::OxMediaPlayer(QWidget *parent) : OxMediaPreviewWidget(parent)
{
    createControls();
    connect(this, &OxMediaPreviewWidget::titleChanged, m_titleLabel, &QLabel::setText);
    connect(this, &OxMediaPreviewWidget::stateChanged, this, &OxMediaPlayer::showState);
    connect(this, &OxMediaPreviewWidget::frameShown, this, &OxMediaPlayer::showPosition);
    // The length is known once the clip is open, so the range and the total time are refreshed
    // here even if no picture has come yet.
    connect(this, &OxMediaPreviewWidget::opened, this, [this] { showPosition(posPoint()); });
    // Nothing has been signalled to these controls so far, so their first look is set by hand.
    showState(playState());
    showPreviewType(currentPreviewType());
}

OxMediaPlayer::~OxMediaPlayer() = default;

void OxMediaPlayer::createControls()
{
    m_titleLabel = new QLabel(this);
    m_titleLabel->setObjectName(QStringLiteral("player_title_Label"));
    // Without this, QLabel would guess the format, and a title that contains markup would be
    // rendered instead of shown as written.
    m_titleLabel->setTextFormat(Qt::PlainText);

    m_playButton = new QToolButton(this);
    m_playButton->setObjectName(QStringLiteral("player_play_Button"));
    connect(m_playButton, &QToolButton::clicked, this, &OxMediaPlayer::togglePlay);

    m_positionSlider = new QSlider(Qt::Horizontal, this);
    m_positionSlider->setObjectName(QStringLiteral("player_position_Slider"));
    // sliderMoved comes from the user's dragging and not from setValue, so showPosition can move
    // the handle without causing a seek.
    connect(m_positionSlider, &QSlider::sliderMoved, this, &OxMediaPlayer::onSliderMoved);

    m_timeLabel = new QLabel(this);
    m_timeLabel->setObjectName(QStringLiteral("player_time_Label"));

    m_sourceButton = new QToolButton(this);
    m_sourceButton->setObjectName(QStringLiteral("player_source_Button"));
    m_sourceButton->setText(tr("Source"));
    m_outputButton = new QToolButton(this);
    m_outputButton->setObjectName(QStringLiteral("player_output_Button"));
    m_outputButton->setText(tr("Output"));
    // A button group is exclusive by default: checking one button unchecks the other.
    auto *switchGroup = new QButtonGroup(this);
    for (QToolButton *button : {m_sourceButton, m_outputButton}) {
        button->setCheckable(true);
        switchGroup->addButton(button);
    }
    // clicked is not emitted by setChecked, so a switch made from code updates the buttons without
    // being reported as the user's choice.
    connect(m_sourceButton, &QToolButton::clicked, this, [this] { choosePreviewType(SourcePreview); });
    connect(m_outputButton, &QToolButton::clicked, this, [this] { choosePreviewType(OutputPreview); });

    auto *bar = new QHBoxLayout;
    bar->addWidget(m_playButton);
    bar->addWidget(m_positionSlider, 1);
    bar->addWidget(m_timeLabel);
    bar->addWidget(m_sourceButton);
    bar->addWidget(m_outputButton);

    // The widget's own layout holds the picture; the title goes above it and the bar below.
    auto *column = static_cast<QBoxLayout *>(layout());
    // The cast relies on the base constructor having installed a QVBoxLayout; a different kind of
    // layout there would break it.
    column->insertWidget(0, m_titleLabel);
    column->addLayout(bar);
}

void OxMediaPlayer::showState(OxMediaPreviewWidget::PlayState state)
{
    const bool playing = state == PlayState::Playing;
    m_playButton->setText(playing ? tr("Pause") : tr("Play"));
    const bool loaded = state != PlayState::Empty && state != PlayState::Failed;
    m_playButton->setEnabled(loaded);
    // While a clip is opening, play can already be pressed because the request is queued, but the
    // slider waits for a known length.
    m_positionSlider->setEnabled(loaded && state != PlayState::Opening);
    if (!loaded)
        showPosition(0);
}

// The range is set before the value because a slider clamps its value to the range it has. During
// a drag the handle stays under the user's hand, while the time label still follows the pictures.
void OxMediaPlayer::showPosition(int ms)
{
    const int total = int(length());
    m_positionSlider->setRange(0, total);
    if (!m_positionSlider->isSliderDown())
        m_positionSlider->setValue(ms);
    m_timeLabel->setText(QStringLiteral("%1 / %2").arg(clockText(ms), clockText(total)));
}

// Called by the base class whenever the switch is set, and once from the constructor for the
// initial type.
void OxMediaPlayer::showPreviewType(int type)
{
    m_sourceButton->setChecked(type == SourcePreview);
    m_outputButton->setChecked(type == OutputPreview);
}

void OxMediaPlayer::togglePlay()
{
    if (isPlaying())
        pause();
    else
        play();
}

// The seek is answered through frameShown, which brings the time label up to date.
void OxMediaPlayer::onSliderMoved(int ms)
{
    setPos(ms);
}
