#pragma once

class QCheckBox;
class QComboBox;
class QDialog;
class QDialogButtonBox;
class QDoubleSpinBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The form of the DVD settings dialog, object name "oxmdvdsettingdialog", 430 by 290 at most. Each option widget's
// object name is its option key, and the combos' items stand in the order of the values the engine takes. The two
// group boxes keep their stored names: "groupBox_audio" holds the picture options and "groupBox_video" the sound
// options. Texts and items are translated in the context "oxmdvdsettingdialog". Defined in
// handler/oxmdvdsettingdialog.cpp.
struct Ui_oxmdvdsettingdialog
{
    QGridLayout *gridLayout_3 = nullptr;
    QGridLayout *gridLayout_4 = nullptr;
    QGridLayout *gridLayout_5 = nullptr;
    QGroupBox *groupBox_audio = nullptr;
    QGridLayout *gridLayout = nullptr;
    QCheckBox *detect_24hz = nullptr;
    QCheckBox *force_24hz = nullptr;
    QCheckBox *av_synch = nullptr;
    QLabel *label = nullptr;
    QComboBox *deinterlace_ifo = nullptr;
    QVBoxLayout *verticalLayout_3 = nullptr;
    QGroupBox *groupBox_video = nullptr;
    QGridLayout *gridLayout_2 = nullptr;
    QLabel *label_2 = nullptr;
    QComboBox *downsampling = nullptr;
    QLabel *label_3 = nullptr;
    QDoubleSpinBox *volume = nullptr;
    QPushButton *pushButton_normalize = nullptr;
    QCheckBox *dolby = nullptr;
    QDialogButtonBox *buttonBox = nullptr;

    void setupUi(QDialog *dialog);
    void retranslateUi(QDialog *dialog);
};
