/*
 * Builds and runs the modal form that edits the DVD reader options of one task. The object name
 * ties the parts together: an option's widget bears that option's key, and loading, storing and
 * the volume scan find it by that name. The constructor builds the form first, then copies the
 * task's options into it. From then on the widgets alone hold the edits, a scanned volume
 * included, until OK merges them into the task's properties; Cancel leaves those properties as
 * they were.
 */
#include "handler/oxmdvdsettingdialog.h"

#include "commandline/oxmdvdsetting.h"
#include "framework/oxwidgethelper.h"
#include "handler/formnames.h"
#include "handler/oxmconverttaskhandler.h"
#include "itemdata/oxmtaskitemdata.h"
#include "items/oxmtaskitem.h"
#include "items/writelog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// Both the starting size and the least value of the maximum size; setupUi raises the maximum where
// the texts need more.
constexpr QSize FormSize{430, 290};
constexpr int FormMargin = 6;
constexpr int ColumnSpacing = 4;

// The literal context must match the one in the translation files; a text with no translation
// there comes back as the English source.
QString trForm(const char *text)
{
    return QCoreApplication::translate("oxmdvdsettingdialog", text);
}

// The items stand in the order of the values the engine takes for the option.
constexpr const char *DeinterlaceItems[] = {"None", "Odd Field", "Even Field", "Interpolate"};
// What is stored is the row number, not the text: "No Downsampling" is 2. Inserting or reordering
// rows would change the meaning of values already stored in tasks.
constexpr const char *DownsamplingItems[] = {"48 KHz to 44.1 KHz (Normal Quality)", "48 KHz to 44.1 KHz (High Quality)",
                                             "No Downsampling", "44.1 KHz (No Conversion)", "48 KHz (No Conversion)"};

// Refills a combo and keeps its row, so a change of language does not alter the choice. On the
// first fill the row is -1, and restoring it leaves the combo with nothing selected until
// loadOptions picks a row.
template <std::size_t N>
void setItems(QComboBox *combo, const char *const (&items)[N])
{
    const int current = combo->currentIndex();
    combo->clear();
    for (const char *item : items)
        combo->addItem(trForm(item));
    combo->setCurrentIndex(current);
}

} // namespace

void Ui_oxmdvdsettingdialog::setupUi(QDialog *dialog)
{
    dialog->setObjectName("oxmdvdsettingdialog");
    dialog->resize(FormSize);
    dialog->setMaximumSize(FormSize);
    gridLayout_3 = Form::named(new QGridLayout(dialog), "gridLayout_3");
    // Only the top and bottom margins are replaced; left and right stay as the style gives them.
    QMargins margins = gridLayout_3->contentsMargins();
    gridLayout_3->setContentsMargins(margins.left(), FormMargin, margins.right(), FormMargin);
    gridLayout_4 = Form::named(new QGridLayout(), "gridLayout_4");
    gridLayout_5 = Form::named(new QGridLayout(), "gridLayout_5");

    // Picture options, in the box of the stored name "groupBox_audio".
    groupBox_audio = Form::named(new QGroupBox(dialog), "groupBox_audio");
    gridLayout = Form::named(new QGridLayout(groupBox_audio), "gridLayout");
    gridLayout->setHorizontalSpacing(ColumnSpacing);
    gridLayout->setColumnStretch(1, 2);
    gridLayout->setColumnStretch(2, 2);
    // The key serves as the object name here and for the other option widgets. Renaming one cuts
    // it off from loading and storing without any error.
    detect_24hz = Form::named(new QCheckBox(groupBox_audio), DvdKey::Detect24Hz);
    gridLayout->addWidget(detect_24hz, 0, 0, 1, 2);
    force_24hz = Form::named(new QCheckBox(groupBox_audio), DvdKey::Force24Hz);
    gridLayout->addWidget(force_24hz, 1, 0, 1, 2);
    av_synch = Form::named(new QCheckBox(groupBox_audio), DvdKey::AvSynch);
    gridLayout->addWidget(av_synch, 2, 0, 1, 2);
    label = Form::named(new QLabel(groupBox_audio), "label");
    gridLayout->addWidget(label, 3, 0);
    deinterlace_ifo = Form::named(new QComboBox(groupBox_audio), DvdKey::DeinterlaceIfo);
    gridLayout->addWidget(deinterlace_ifo, 3, 1);
    gridLayout->addItem(new QSpacerItem(122, 17, QSizePolicy::Expanding, QSizePolicy::Minimum), 3, 2);
    gridLayout_5->addWidget(groupBox_audio, 0, 0);
    gridLayout_4->addLayout(gridLayout_5, 0, 0);

    // Sound options, in the box of the stored name "groupBox_video".
    verticalLayout_3 = Form::named(new QVBoxLayout(), "verticalLayout_3");
    groupBox_video = Form::named(new QGroupBox(dialog), "groupBox_video");
    gridLayout_2 = Form::named(new QGridLayout(groupBox_video), "gridLayout_2");
    gridLayout_2->setHorizontalSpacing(ColumnSpacing);
    gridLayout_2->setColumnStretch(1, 2);
    gridLayout_2->setColumnStretch(2, 1);
    label_2 = Form::named(new QLabel(groupBox_video), "label_2");
    gridLayout_2->addWidget(label_2, 0, 0);
    downsampling = Form::named(new QComboBox(groupBox_video), DvdKey::Downsampling);
    gridLayout_2->addWidget(downsampling, 0, 1);
    label_3 = Form::named(new QLabel(groupBox_video), "label_3");
    gridLayout_2->addWidget(label_3, 1, 0);
    volume = Form::named(new QDoubleSpinBox(groupBox_video), DvdKey::Volume);
    volume->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The box clamps to this range and rounds to two decimals, so a loaded 120 shows as 100 and
    // 3.456 as 3.46, and OK stores the value as shown.
    volume->setRange(0.0, 100.0);
    volume->setDecimals(2);
    volume->setValue(3.0);
    gridLayout_2->addWidget(volume, 1, 1);
    pushButton_normalize = Form::named(new QPushButton(groupBox_video), "pushButton_normalize");
    gridLayout_2->addWidget(pushButton_normalize, 1, 2);
    dolby = Form::named(new QCheckBox(groupBox_video), DvdKey::Dolby);
    gridLayout_2->addWidget(dolby, 2, 0, 1, 2);
    verticalLayout_3->addWidget(groupBox_video);
    gridLayout_4->addLayout(verticalLayout_3, 1, 0);

    buttonBox = Form::named(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog), "buttonBox");
    buttonBox->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    gridLayout_4->addWidget(buttonBox, 2, 0);
    gridLayout_3->addLayout(gridLayout_4, 0, 0);

    // The texts must be in place before the size hint below is taken, since the hint is measured
    // from them.
    retranslateUi(dialog);
    // The fixed size was drawn for narrower fonts. Where the texts need more room the limit grows to them, so that the
    // window system is never asked for a maximum below the minimum and nothing is cut.
    dialog->ensurePolished();
    // Each dimension takes the larger value: a hint of 470 by 280 gives a maximum of 470 by 290.
    dialog->setMaximumSize(FormSize.expandedTo(dialog->minimumSizeHint()));
}

// Can run again on a filled form, because the combos keep their rows. It empties the window title,
// so the title has to be set after it, as the constructor does.
void Ui_oxmdvdsettingdialog::retranslateUi(QDialog *dialog)
{
    dialog->setWindowTitle(QString());
    groupBox_audio->setTitle(trForm("Video"));
    detect_24hz->setText(trForm("Detect progressive 24 Hz"));
    force_24hz->setText(trForm("Force progressive 24 Hz"));
    av_synch->setText(trForm("Audio/Video Synchronization"));
    label->setText(trForm("Deinterlace Filter:"));
    setItems(deinterlace_ifo, DeinterlaceItems);
    groupBox_video->setTitle(trForm("Audio"));
    label_2->setText(trForm("Downsampling:"));
    setItems(downsampling, DownsamplingItems);
    label_3->setText(trForm("Volume:"));
    pushButton_normalize->setText(trForm("Normalize..."));
    dolby->setText(trForm("Dolby Surround"));
}

// A null item is accepted: the title then ends after the dash, and the widgets keep the values
// from setupUi.
OxmDVDSettingDialog::OxmDVDSettingDialog(OxmTaskItem *item, QWidget *parent)
    : OxDialog(parent, Qt::MSWindowsFixedSizeDialogHint), m_item(item)
{
    ui.setupUi(this);
    const QString title = tr("DVD Settings") + u'-' + (item ? item->itemData()->displayName() : QString());
    setWindowTitle(title);
    if (helper())
        helper()->setAllWindowTitle(title);

    // Has to follow setupUi, because loadOptions looks for widgets that must already exist.
    if (item) {
        OxmDVDSetting setting;
        setting.fromMap(item->itemData()->props());
        loadOptions(setting);
    }
    connect(ui.pushButton_normalize, &QPushButton::clicked, this, &OxmDVDSettingDialog::slotNomalize);
    connect(ui.buttonBox, &QDialogButtonBox::accepted, this, &OxmDVDSettingDialog::accept);
    connect(ui.buttonBox, &QDialogButtonBox::rejected, this, &OxmDVDSettingDialog::reject);
    // Each delegate is a child of its combo and so is deleted with it.
    ui.deinterlace_ifo->setItemDelegate(new QStyledItemDelegate(ui.deinterlace_ifo));
    ui.downsampling->setItemDelegate(new QStyledItemDelegate(ui.downsampling));
}

OxmDVDSettingDialog::~OxmDVDSettingDialog() = default;

// The scan hangs from the host's widget, not from this dialog.
void OxmDVDSettingDialog::slotNomalize()
{
    QString volume;
    // When no scan was saved, the volume shown stays as it was.
    if (!OxmConvertTaskHandler::dvdNormalize(m_item, volume, parentWidget()))
        return;
    if (auto *box = findChild<QDoubleSpinBox *>(DvdKey::Volume))
        box->setValue(volume.toDouble());
    else
        OXM_LOG_POINT();
}

void OxmDVDSettingDialog::accept()
{
    // Without an item there is nowhere to store the options: that is logged, and the dialog still
    // closes as accepted.
    if (m_item) {
        OxmTaskItemData *data = m_item->itemData();
        OxmDVDSetting setting;
        // Starts from the task's present options, so one that has no widget here goes back with
        // the value it was read with.
        setting.fromMap(data->props());
        storeOptions(setting);
        PropertyMap props = data->props();
        // Merges into a copy of the whole property map: the option keys are overwritten, and the
        // task's other properties survive setProps.
        props.insert(setting.m_params);
        data->setProps(props);
    } else {
        OXM_LOG_POINT();
    }
    OxDialog::accept();
}

// The widget's type decides how the value is read: a check box takes 1 as checked and 0 as
// unchecked, and a combo takes a row, so 3 selects "Interpolate" in the deinterlace list. A key
// that matches no widget is skipped.
void OxmDVDSettingDialog::loadOptions(const OxmDVDSetting &setting)
{
    for (auto it = setting.m_params.cbegin(); it != setting.m_params.cend(); ++it) {
        if (auto *check = findChild<QCheckBox *>(it.key()))
            check->setChecked(it.value().toBool());
        else if (auto *combo = findChild<QComboBox *>(it.key()))
            combo->setCurrentIndex(it.value().toInt());
        else if (auto *edit = findChild<QLineEdit *>(it.key()))
            edit->setText(it.value().toString());
        else if (auto *spin = findChild<QDoubleSpinBox *>(it.key()))
            spin->setValue(it.value().toDouble());
    }
}

// Check boxes are stored as the ints 1 and 0, which the engine's option lists expect.
void OxmDVDSettingDialog::storeOptions(OxmDVDSetting &setting) const
{
    // Walks the keys already in the setting and replaces values in place, adding none: a widget
    // whose key is absent from the map is not stored. The order of type checks mirrors
    // loadOptions, so that each option is written from the same widget that showed it.
    for (auto it = setting.m_params.begin(); it != setting.m_params.end(); ++it) {
        if (const auto *check = findChild<QCheckBox *>(it.key()))
            it.value() = check->isChecked() ? 1 : 0;
        else if (const auto *combo = findChild<QComboBox *>(it.key()))
            it.value() = combo->currentIndex();
        else if (const auto *edit = findChild<QLineEdit *>(it.key()))
            it.value() = edit->text();
        else if (const auto *spin = findChild<QDoubleSpinBox *>(it.key()))
            it.value() = spin->value();
    }
}
