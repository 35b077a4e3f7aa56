#pragma once

class OxDialog;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;

// The form of the volume scan dialog, object name "normalizerDialog", 229 by 181: a tip, four value rows (frame,
// time, optimal volume, volume below 1 %) and the buttons "Save and Close" and "Stop". Its texts are translated in
// the context "normalizerDialog"; the starting values are not. It connects nothing by name: the dialog connects its
// buttons itself. Defined in handler/oxmnormalizerdialog.cpp.
struct Ui_normalizerDialog
{
    QGridLayout *gridLayout_2 = nullptr;
    QLabel *labelTip = nullptr;
    QGridLayout *gridLayout = nullptr;
    QLabel *labelFrame = nullptr;
    QLabel *labelFrameValue = nullptr;
    QLabel *labelTime = nullptr;
    QLabel *labelTimeValue = nullptr;
    QLabel *labelVolume = nullptr;
    QLabel *labelVolumeValue = nullptr;
    QLabel *labelVolumeLess = nullptr;
    QLabel *labelVolumeValueLess = nullptr;
    QHBoxLayout *horizontalLayout = nullptr;
    QPushButton *pushButtonSave = nullptr;
    QPushButton *pushButtonStop = nullptr;

    void setupUi(OxDialog *dialog);
    void retranslateUi(OxDialog *dialog);
};
