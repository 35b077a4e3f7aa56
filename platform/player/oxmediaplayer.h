#pragma once

#include "player/oxmediapreviewwidget.h"

class QLabel;
class QSlider;
class QToolButton;

// The preview player that a host places beside its task list: the preview widget with a title above the picture
// and a bar of controls below it: play and pause, the position slider with the time, and the switch between the
// task's source and its output. The controls only call the widget's own operations; a user's switch is reported
// through previewTypeChanged.
//
// Object names, for style sheets and tests: "player_title_Label", "player_play_Button", "player_position_Slider",
// "player_time_Label", "player_source_Button", "player_output_Button".
//
// Defined in player/oxmediaplayer.cpp.
class OxMediaPlayer : public OxMediaPreviewWidget
{
    Q_OBJECT

public:
    explicit OxMediaPlayer(QWidget *parent = nullptr);
    ~OxMediaPlayer() override;

private:
    void createControls();
    void showState(OxMediaPreviewWidget::PlayState state);
    void showPosition(int ms);
    void showPreviewType(int type) override;
    void togglePlay();
    void onSliderMoved(int ms);

    QLabel *m_titleLabel = nullptr;
    QToolButton *m_playButton = nullptr;
    QSlider *m_positionSlider = nullptr;
    QLabel *m_timeLabel = nullptr;
    QToolButton *m_sourceButton = nullptr;
    QToolButton *m_outputButton = nullptr;
};
