/*
 * Edits one subtitle's style in a dialog and reports the result as a map of effect keys. The
 * constructor fills the controls from the entry and then takes a snapshot of what they show.
 * Colour buttons write straight into the dialog's colour members, while the other values stay in
 * their widgets until they are read. Reading the result compares the controls with that snapshot;
 * the entry itself is not written here.
 */
#include "subtitleform.h"

#include "effects/effectdefaults.h"
#include "effects/effectkeys.h"
#include "effects/oxeffectitemdata.h"
#include "effects/oxeffectmodel.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The spin box clamps to these bounds, so a stored size of 80 opens as 72.
constexpr int SmallestSize = 3;
constexpr int LargestSize = 72;

// Lightness runs from 0 to 255; the text turns black above 127 so that the colour's name stays
// readable, as on white (255).
void paintSwatch(QPushButton *button, const QColor &colour)
{
    button->setText(colour.name());
    button->setStyleSheet(
        QStringLiteral("background-color: %1; color: %2")
            .arg(colour.name(), colour.lightness() > 127 ? QStringLiteral("black") : QStringLiteral("white")));
}

} // namespace

SubtitleForm::SubtitleForm(const OxEffectItemData &entry, QWidget *parent)
    : QDialog(parent), m_font(new QFontComboBox(this)), m_size(new QSpinBox(this)), m_style(new QComboBox(this)),
      m_transparency(new QSpinBox(this))
{
    using namespace EffectKey;
    setWindowTitle(tr("Subtitle Style"));
    // A subtitle that was never styled shows the defaults of every subtitle.
    const auto valueOf = [&entry](const QString &key) {
        const QVariant own = entry.data(key);
        return own.isValid() ? own : OxEffectModel::defaultValue(key, EffectCategory::Subtitle);
    };
    m_font->setCurrentFont(valueOf(SubFontName).value<QFont>());
    m_size->setRange(SmallestSize, LargestSize);
    m_size->setValue(valueOf(SubFontSize).toInt());
    // The item's data keeps the untranslated name, so the stored style does not depend on the
    // interface language.
    for (const char *style : EffectOptions::font_style)
        m_style->addItem(tr(style), QString::fromLatin1(style));
    // An unknown style gives -1 from the search and falls back to the first item.
    m_style->setCurrentIndex(qMax(0, m_style->findData(valueOf(SubFontStyle).toString())));
    m_transparency->setRange(0, 100);
    m_transparency->setSuffix(QStringLiteral(" %"));
    m_transparency->setValue(valueOf(SubTransparency).toInt());
    m_fontColour = valueOf(SubFontColor).value<QColor>();
    m_frameColour = valueOf(SubFrameColor).value<QColor>();
    // Must follow the filling of every control: a clamped size or a fallen-back style then belongs
    // to the baseline and does not count as a change.
    m_first = values(true);

    auto *form = new QFormLayout;
    form->addRow(tr("&Font:"), m_font);
    form->addRow(tr("&Size:"), m_size);
    form->addRow(tr("S&tyle:"), m_style);
    form->addRow(tr("&Colour:"), colourButton(m_fontColour));
    form->addRow(tr("&Outline:"), colourButton(m_frameColour));
    form->addRow(tr("&Transparency:"), m_transparency);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

// The click handler keeps the reference, so the colour must live as long as the button: pass a
// member, not a local.
QPushButton *SubtitleForm::colourButton(QColor &colour)
{
    auto *button = new QPushButton(this);
    paintSwatch(button, colour);
    connect(button, &QPushButton::clicked, this, [this, button, &colour] {
        const QColor picked = QColorDialog::getColor(colour, this);
        // Cancelling the colour dialog returns an invalid colour, which leaves the old one in
        // place.
        if (!picked.isValid())
            return;
        colour = picked;
        paintSwatch(button, colour);
    });
    return button;
}

QMap<QString, QVariant> SubtitleForm::values(bool all) const
{
    using namespace EffectKey;
    const QMap<QString, QVariant> shown{
        {SubFontName, m_font->currentFont()},   {SubFontSize, m_size->value()},
        {SubFontStyle, m_style->currentData()}, {SubFontColor, m_fontColour},
        {SubFrameColor, m_frameColour},         {SubTransparency, m_transparency->value()},
    };
    if (all)
        return shown;
    // Only what the person changed becomes the subtitle's own, marked so that it is not refitted or replaced by the
    // disc's colours.
    QMap<QString, QVariant> changed;
    // A value changed and then set back equals the snapshot and is left out.
    for (auto value = shown.cbegin(); value != shown.cend(); ++value) {
        if (value.value() != m_first.value(value.key()))
            changed.insert(value.key(), value.value());
    }
    if (changed.contains(SubFontSize))
        changed.insert(SubFontSizeEditedByUser, true);
    // Both colours go together: changing only the outline also stores the font colour shown.
    if (changed.contains(SubFontColor) || changed.contains(SubFrameColor)) {
        changed.insert(SubFontColor, m_fontColour);
        changed.insert(SubFrameColor, m_frameColour);
        changed.insert(FontStyleUseDefault, false);
    }
    if (changed.contains(SubFontName) || changed.contains(SubFontStyle))
        changed.insert(SubUseCustomStyle, 1);
    return changed;
}
