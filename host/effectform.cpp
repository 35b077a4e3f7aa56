/*
 * Builds the effect dialog from constant tables: a page per effect category, a field per value,
 * and an editor widget chosen by the field's kind. Only one category's widgets exist at a time.
 * Showing a category first saves the old widgets into m_edited, then deletes them and builds new
 * ones from the stored values. m_started keeps the untouched starting values, and edits() compares
 * the two maps to decide what to hand over. Editor changes turn the effect's switch on, and values
 * that an editor cannot show in full survive because only editors whose reading changed are
 * written back.
 */
#include "effectform.h"

#include "effects/effectdefaults.h"
#include "effects/effectkeys.h"
#include "effects/oxeffectmodel.h"
#include "framework/oxfiledialog.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <span>

namespace {

using namespace EffectKey;

// Switch and Check both become a check box. Switch marks the one that turns the effect itself on,
// and it must be the first field of its page, since shownSwitch() and edits() take the front field
// for it.
enum class Editor { Switch, Check, Number, Choice, Text, Picture, Font, Colour };

// One value the form shows. Bounds here serve keys whose defaults table gives none; a key whose table gives a
// range takes that one. Choices, where given, are stored by their position.
struct Field
{
    // Both the name under which the value is stored and the key of its widget in m_editors.
    QLatin1StringView key;
    // Untranslated source text; tr() is applied when the widget is made, so the table can be
    // constexpr.
    const char *label;
    Editor editor;
    int minimum = 0;
    int maximum = 0;
    const char *suffix = "";
    std::span<const char *const> choices = {};
};

// The position is the stored value, so "Band pass" is kept as 2. Reordering or inserting entries
// would change what already stored numbers mean.
constexpr const char *BandpassTypes[] = {
    QT_TRANSLATE_NOOP("EffectForm", "Low pass"),
    QT_TRANSLATE_NOOP("EffectForm", "High pass"),
    QT_TRANSLATE_NOOP("EffectForm", "Band pass"),
    QT_TRANSLATE_NOOP("EffectForm", "Band stop"),
};

// Only marks the text for translation under the form's context and leaves the literal as it is; a
// constant table cannot call tr().
#define TR(text) QT_TRANSLATE_NOOP("EffectForm", text)

// No bounds are given here, so the number ranges rest wholly on the defaults table; a key without
// a range there would get a box fixed at 0.
constexpr Field ColorFields[] = {
    {CheckState, TR("Adjust the colours"), Editor::Switch},
    {BcsBrightness, TR("Brightness"), Editor::Number},
    {BcsContrast, TR("Contrast"), Editor::Number},
    {BcsSaturation, TR("Saturation"), Editor::Number},
};

// The key factors, "wm_vposfactor" and the like, are bookkeeping of where the mark was placed: not shown, kept.
constexpr Field WatermarkFields[] = {
    {CheckState, TR("Show the watermark"), Editor::Switch},
    {WmText, TR("Text"), Editor::Text},
    {WmImage, TR("Picture"), Editor::Picture},
    {WmHPosition, TR("From the left"), Editor::Number, 0, 0, " px"},
    {WmVPosition, TR("From the top"), Editor::Number, 0, 0, " px"},
    {WmTransparency, TR("Transparency"), Editor::Number, 0, 0, " %"},
    {WmFontName, TR("Font"), Editor::Font},
    {WmFontSize, TR("Font size"), Editor::Number, 0, 0, " px"},
    {WmFontStyle, TR("Font style"), Editor::Choice},
    {WmFontColor, TR("Text colour"), Editor::Colour},
    {WmImageKeepRatio, TR("Keep the picture's proportions"), Editor::Check},
};

constexpr Field FadeFields[] = {
    {AudioEffectFlag, TR("Use this effect"), Editor::Switch},
    {AudioFadeInEnable, TR("Fade in"), Editor::Check},
    {AudioFadeIn, TR("Fade-in length"), Editor::Number, 0, 600, " s"},
    {AudioFadeOutEnable, TR("Fade out"), Editor::Check},
    {AudioFadeOut, TR("Fade-out length"), Editor::Number, 0, 600, " s"},
};

constexpr Field NormalizeFields[] = {
    {AudioEffectFlag, TR("Use this effect"), Editor::Switch},
    {AudioNormalizeMaxLevel, TR("Loudest peak"), Editor::Number, 1, 100, " %"},
};

// The filter is the one choice whose options come from this file and are stored as a number; the
// watermark's font style takes its options from the defaults table and stores their text.
constexpr Field BandpassFields[] = {
    {AudioEffectFlag, TR("Use this effect"), Editor::Switch},
    {AudioBandpassType, TR("Filter"), Editor::Choice, 0, 0, "", BandpassTypes},
    {AudioBandpassFrequency, TR("Frequency"), Editor::Number, 1, 20'000, " Hz"},
    {AudioBandpassSteepness, TR("Steepness"), Editor::Number, 0, 100, " %"},
};

constexpr Field ChorusFields[] = {
    {AudioEffectFlag, TR("Use this effect"), Editor::Switch},
    {AudioChorusGainIn, TR("Input level"), Editor::Number, 0, 100, " %"},
    {AudioChorusGainOut, TR("Output level"), Editor::Number, 0, 100, " %"},
    {AudioChorusDelay, TR("Delay"), Editor::Number, 1, 1'000, " ms"},
    {AudioChorusDecay, TR("Decay"), Editor::Number, 1, 100, " %"},
};

constexpr Field FlangerFields[] = {
    {AudioEffectFlag, TR("Use this effect"), Editor::Switch},
    {AudioFlangerGainIn, TR("Input level"), Editor::Number, 0, 100, " %"},
    {AudioFlangerGainOut, TR("Depth"), Editor::Number, 0, 100, " %"},
    {AudioFlangerDelay, TR("Delay"), Editor::Number, 0, 30, " ms"},
    {AudioFlangerDecay, TR("Feedback"), Editor::Number, -95, 95, " %"},
    {AudioFlangerSpeed, TR("Sweeps in ten seconds"), Editor::Number, 1, 100},
};

// The suffix of the last field lies outside Latin-1, which is why makeEditor reads suffixes as
// UTF-8.
constexpr Field EchoFields[] = {
    {AudioEffectFlag, TR("Use this effect"), Editor::Switch},
    {AudioEchoGainIn, TR("Input level"), Editor::Number, 0, 100, " %"},
    {AudioEchoGainOut, TR("Output level"), Editor::Number, 0, 100, " %"},
    {AudioEchoDelay, TR("Delay"), Editor::Number, 1, 90'000, " ms"},
    {AudioEchoDecay, TR("Echo strength"), Editor::Number, 1, 1'000, " \u2030"},
};

constexpr Field SpeedFields[] = {
    {AudioEffectFlag, TR("Use this effect"), Editor::Switch},
    {AudioSpeedFactor, TR("Speed"), Editor::Number, 0, 0, " %"},
};

// The categories the form offers, in the order of its Effect box.
struct Page
{
    // Must be unique among the pages, because pageOf() returns the first match.
    QLatin1StringView category;
    const char *title;
    bool picture;
    // A view of one of the constant arrays above; it owns nothing and must not be empty, as its
    // front element is read without a check.
    std::span<const Field> fields;
};

// The order here is also the order of the records that edits() returns.
constexpr Page Pages[] = {
    {EffectCategory::Watermark, TR("Watermark"), true, WatermarkFields},
    {EffectCategory::Color, TR("Brightness and Colour"), true, ColorFields},
    {EffectCategory::AudioFadeInOut, TR("Sound: Fade In and Out"), false, FadeFields},
    {EffectCategory::AudioNormalize, TR("Sound: Normalize"), false, NormalizeFields},
    {EffectCategory::AudioBandpass, TR("Sound: Frequency Filter"), false, BandpassFields},
    {EffectCategory::AudioChorus, TR("Sound: Chorus"), false, ChorusFields},
    {EffectCategory::AudioFlanger, TR("Sound: Flanger"), false, FlangerFields},
    {EffectCategory::AudioEcho, TR("Sound: Echo"), false, EchoFields},
    {EffectCategory::AudioSpeed, TR("Sound: Speed"), false, SpeedFields},
};

#undef TR

// Without a known picture a position may still reach across a large frame.
constexpr int UnknownPictureSide = 4096;
// A push button has no value of its own, so the swatch button carries its colour in this dynamic
// property.
constexpr const char *ColourProperty = "colour";
// What an editor read when it was shown: a value it still reads was not edited.
constexpr const char *ShownValueProperty = "shownValue";

// Null for a category that has no page, which is also what an empty Effect box leads to.
// startValues(), makeEditor() and edits() use the result unchecked, so they may only be given
// categories from the table.
const Page *pageOf(QStringView category)
{
    for (const Page &page : Pages) {
        if (page.category == category)
            return &page;
    }
    return nullptr;
}

const Field *fieldOf(const Page &page, QStringView key)
{
    for (const Field &field : page.fields) {
        if (field.key == key)
            return &field;
    }
    return nullptr;
}

// A position's upper bound stands for the source's own side: the width for one from the left, else the height.
int sourceSide(QLatin1StringView key, QSize picture)
{
    // For a 1920 by 1080 picture the left position may reach 1920 and any other key 1080. A
    // default QSize has sides of -1, so both then fall back to 4096.
    const int side = key == WmHPosition ? picture.width() : picture.height();
    return side > 0 ? side : UnknownPictureSide;
}

// The bounds of a number: the defaults table's own where it has them, else the field's.
std::pair<int, int> rangeOf(const Page &page, const Field &field, QSize picture)
{
    const EffectItemDefaultVal *row = findEffectDefault(QString(field.key), QString(page.category));
    // Equal bounds in the table count as no range at all, not as a value fixed at one number.
    if (!row || row->minimum == row->maximum)
        return {field.minimum, field.maximum};
    bool isNumber = false;
    int maximum = row->maximum.toInt(&isNumber);
    // The maximum may be a marker text instead of a number; toInt() then fails and the bound comes
    // from the picture.
    if (!isNumber && row->maximum.toString() == EFFECT_SOURCE_VALUE)
        maximum = sourceSide(field.key, picture);
    return {row->minimum.toInt(), maximum};
}

void paintSwatch(QPushButton *button, const QColor &colour)
{
    QPixmap swatch(16, 16);
    swatch.fill(colour);
    // The outline of a 15 by 15 rectangle covers 16 pixels each way, so the border lies just
    // inside the edge of the swatch.
    QPainter(&swatch).drawRect(0, 0, 15, 15);
    button->setIcon(swatch);
    button->setText(colour.name());
    button->setProperty(ColourProperty, colour);
}

QVariant valueOf(const QWidget *editor)
{
    // QFontComboBox is also a QComboBox, so it has to be tested first. Only the family is
    // returned, in a fresh QFont, because the box shows nothing else of the font.
    if (const auto *box = qobject_cast<const QFontComboBox *>(editor))
        return QFont(box->currentFont().family());
    // The item's data, not its visible text, so stored choices do not depend on the language of
    // the interface.
    if (const auto *box = qobject_cast<const QComboBox *>(editor))
        return box->currentData();
    if (const auto *box = qobject_cast<const QCheckBox *>(editor))
        return box->isChecked();
    if (const auto *box = qobject_cast<const QSpinBox *>(editor))
        return box->value();
    // Trimmed, so blanks added around a text do not count as an edit.
    if (const auto *line = qobject_cast<const QLineEdit *>(editor))
        return line->text().trimmed();
    return editor->property(ColourProperty);
}

} // namespace

// The model is kept as a plain pointer and read again whenever a category is first shown, and in
// edits(), so it must outlive the form.
EffectForm::EffectForm(const OxEffectModel *current, const EffectScope &scope, QWidget *parent)
    : QDialog(parent), m_current(current), m_scope(scope), m_categories(new QComboBox(this)), m_form(new QFormLayout),
      m_toAll(new QCheckBox(tr("Apply to every task in the list"), this))
{
    setWindowTitle(scope.taskCount > 1 ? tr("Effects of %n Tasks", "", scope.taskCount) : tr("Effects"));
    for (const Page &page : Pages) {
        if (scope.hasVideo || !page.picture)
            m_categories->addItem(tr(page.title), QString(page.category));
    }
    // Connected after the box is filled, since adding the first item already changes the current
    // index. The constructor makes the first showCategory() call itself, once the layouts are in
    // place.
    connect(m_categories, &QComboBox::currentIndexChanged, this, &EffectForm::showCategory);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *top = new QFormLayout;
    top->addRow(tr("&Effect:"), m_categories);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(m_form);
    layout->addStretch();
    layout->addWidget(m_toAll);
    layout->addWidget(buttons);
    resize(460, 0);
    showCategory();
}

// Only what the Effect box offers: without video the picture categories are absent, and so edits()
// never returns them.
QStringList EffectForm::categories() const
{
    QStringList names;
    for (int row = 0; row < m_categories->count(); ++row)
        names.append(m_categories->itemData(row).toString());
    return names;
}

void EffectForm::setCategory(const QString &category)
{
    // A category that is not offered gives index -1, which empties the box and leaves the form
    // without editors.
    m_categories->setCurrentIndex(m_categories->findData(category));
}

bool EffectForm::appliesToAll() const
{
    return m_toAll->isChecked();
}

QString EffectForm::labelOf(const QString &key) const
{
    QWidget *editor = m_editors.value(key);
    // A check box carries its own text and its row has no label.
    if (const auto *box = qobject_cast<const QCheckBox *>(editor))
        return box->text();
    QWidget *label = editor ? m_form->labelForField(editor) : nullptr;
    // The picture's line edit is not itself the field of its row; the widget that also holds the
    // Browse button is, so the label is found through the parent.
    if (!label && editor)
        label = m_form->labelForField(editor->parentWidget());
    const auto *text = qobject_cast<const QLabel *>(label);
    return text ? text->text() : QString();
}

// The category's values as the first task holds them, with the defaults of those it has not set: every value is
// handed back, shown or not, since an edit replaces the category's values as a whole.
EffectForm::Values EffectForm::startValues(const QString &category) const
{
    const OxEffectItemData *head = m_current ? m_current->getDataItem(category) : nullptr;
    Values values = head ? head->values() : Values();
    // Defaults only fill gaps and never replace a value the task holds.
    for (const EffectItemDefaultVal &row : effectDefaults(category)) {
        if (!values.contains(row.key))
            values.insert(row.key, row.defaultValue);
    }
    for (const Field &field : pageOf(category)->fields) {
        // The check state comes from the item's own mark, so it is written even over an entry of
        // that name. A task without the item starts with it off.
        if (field.key == CheckState)
            values.insert(CheckState, head && head->isChecked());
        else if (!values.contains(field.key))
            values.insert(field.key, QString());
    }
    return values;
}

void EffectForm::keepShownValues()
{
    // Nothing has been shown before the first category, so there is nothing to save.
    if (m_shown.isEmpty())
        return;
    Values &values = m_edited[m_shown];
    for (auto it = m_editors.cbegin(); it != m_editors.cend(); ++it) {
        // An editor left as it was shown keeps the stored value, which it may show only in part (a font's family).
        const QVariant value = valueOf(it.value());
        if (value != it.value()->property(ShownValueProperty))
            values.insert(it.key(), value);
    }
}

void EffectForm::showCategory()
{
    // Has to come first, because removeRow() below deletes the widgets this reads. Clearing
    // m_editors afterwards drops the pointers to them.
    keepShownValues();
    while (m_form->rowCount() > 0)
        m_form->removeRow(0);
    m_editors.clear();
    m_shown = m_categories->currentData().toString();
    const Page *page = pageOf(m_shown);
    if (!page)
        return;
    // Done on the first visit only. Coming back to a category finds its edited values, while
    // m_started stays the baseline for edits().
    if (!m_started.contains(m_shown)) {
        m_started.insert(m_shown, startValues(m_shown));
        m_edited.insert(m_shown, m_started.value(m_shown));
    }
    const Values &values = m_edited[m_shown];
    for (const Field &field : page->fields) {
        QWidget *editor = makeEditor(field.key, values.value(field.key));
        // Read back from the widget instead of taken from the stored value, as the widget may
        // alter it: a stored 0 in a box that runs from 1 to 1000 shows 1, and that must not pass
        // for an edit.
        editor->setProperty(ShownValueProperty, valueOf(editor));
        m_editors.insert(field.key, editor);
        // A picture file's line sits beside its Browse button.
        QWidget *row = editor->parentWidget() != this ? editor->parentWidget() : editor;
        if (field.editor == Editor::Switch || field.editor == Editor::Check)
            m_form->addRow(QString(), row);
        else
            m_form->addRow(tr(field.label) + u':', row);
    }
    // Connected only after the editors hold their starting values, so building the page does not
    // switch the effect on.
    for (QWidget *editor : std::as_const(m_editors))
        switchOnWhenChanged(editor);
}

// The key must belong to the category in m_shown. Editors are children of the form except the
// picture's line, whose different parent tells showCategory() to add the whole row.
QWidget *EffectForm::makeEditor(const QString &key, const QVariant &value)
{
    const Page &page = *pageOf(m_shown);
    const Field &field = *fieldOf(page, key);
    switch (field.editor) {
    case Editor::Switch:
    case Editor::Check: {
        auto *box = new QCheckBox(tr(field.label), this);
        box->setChecked(value.toBool());
        return box;
    }
    case Editor::Number: {
        auto *box = new QSpinBox(this);
        const auto [minimum, maximum] = rangeOf(page, field, m_scope.pictureSize);
        // The range must be set before the value: a new spin box runs from 0 to 99 and would cut
        // 440 down to 99.
        box->setRange(minimum, maximum);
        box->setSuffix(QString::fromUtf8(field.suffix));
        box->setValue(value.toInt());
        return box;
    }
    case Editor::Choice: {
        auto *box = new QComboBox(this);
        if (!field.choices.empty()) {
            for (std::size_t i = 0; i < field.choices.size(); ++i)
                box->addItem(tr(field.choices[i]), int(i));
            // A stored value that matches no item gives -1, which qMax turns into the first
            // choice.
            box->setCurrentIndex(qMax(0, box->findData(value.toInt())));
        } else if (const EffectItemDefaultVal *row = findEffectDefault(key, QString(page.category))) {
            // The option is translated for display only; the untranslated text is what gets
            // stored.
            for (const char *option : row->options)
                box->addItem(tr(option), QString::fromLatin1(option));
            box->setCurrentIndex(qMax(0, box->findData(value.toString())));
        }
        return box;
    }
    case Editor::Text:
        return new QLineEdit(value.toString(), this);
    case Editor::Picture: {
        auto *row = new QWidget(this);
        auto *line = new QLineEdit(value.toString(), row);
        auto *browse = new QPushButton(tr("&Browse..."), row);
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(line, 1);
        layout->addWidget(browse);
        connect(browse, &QPushButton::clicked, this, [this, line] {
            const QString file =
                OxFileDialog::getOpenFileName(this, tr("Watermark Picture"), QFileInfo(line->text()).path(),
                                              tr("Pictures (*.png *.jpg *.jpeg *.bmp *.gif)"));
            // Cancelling returns an empty name and keeps the old one. Setting a different text
            // emits textChanged, which also turns the effect on.
            if (!file.isEmpty())
                line->setText(file);
        });
        return line;
    }
    case Editor::Font: {
        auto *box = new QFontComboBox(this);
        box->setCurrentFont(value.value<QFont>());
        return box;
    }
    case Editor::Colour: {
        auto *button = new QPushButton(this);
        paintSwatch(button, value.value<QColor>());
        connect(button, &QPushButton::clicked, this, [this, button] {
            const QColor chosen = QColorDialog::getColor(button->property(ColourProperty).value<QColor>(), this);
            // A cancelled colour dialog returns an invalid colour. The button has no signal for a
            // changed value, so the switch is turned on here directly.
            if (chosen.isValid()) {
                paintSwatch(button, chosen);
                switchOnShownEffect();
            }
        });
        return button;
    }
    }
    return nullptr;
}

QCheckBox *EffectForm::shownSwitch() const
{
    const Page *page = pageOf(m_shown);
    // Null when no category is shown; callers must allow for that.
    return page ? qobject_cast<QCheckBox *>(m_editors.value(page->fields.front().key)) : nullptr;
}

// Setting a value of an effect means wanting the effect: its switch turns on.
void EffectForm::switchOnShownEffect()
{
    if (QCheckBox *onOff = shownSwitch())
        onOff->setChecked(true);
}

void EffectForm::switchOnWhenChanged(QWidget *editor)
{
    // If the switch were connected too, turning it off by hand would turn it straight back on.
    if (editor == shownSwitch())
        return;
    // Covers the font box as well, since it derives from QComboBox. Colour buttons match none of
    // these casts and turn the switch on where their colour is set.
    if (auto *box = qobject_cast<QComboBox *>(editor))
        connect(box, &QComboBox::currentIndexChanged, this, &EffectForm::switchOnShownEffect);
    else if (auto *box = qobject_cast<QCheckBox *>(editor))
        connect(box, &QCheckBox::toggled, this, &EffectForm::switchOnShownEffect);
    else if (auto *box = qobject_cast<QSpinBox *>(editor))
        connect(box, &QSpinBox::valueChanged, this, &EffectForm::switchOnShownEffect);
    else if (auto *line = qobject_cast<QLineEdit *>(editor))
        connect(line, &QLineEdit::textChanged, this, &EffectForm::switchOnShownEffect);
}

void EffectForm::setValue(const QString &key, const QVariant &value)
{
    // A key that is not shown gives null, every cast then fails and the call does nothing. For the
    // other editors a changed value turns the effect on through their signals, as if typed.
    QWidget *target = m_editors.value(key);
    if (auto *box = qobject_cast<QFontComboBox *>(target))
        box->setCurrentFont(value.value<QFont>());
    else if (auto *box = qobject_cast<QComboBox *>(target))
        box->setCurrentIndex(qMax(0, box->findData(value)));
    else if (auto *box = qobject_cast<QCheckBox *>(target))
        box->setChecked(value.toBool());
    else if (auto *box = qobject_cast<QSpinBox *>(target))
        box->setValue(value.toInt());
    else if (auto *line = qobject_cast<QLineEdit *>(target))
        line->setText(value.toString());
    else if (auto *button = qobject_cast<QPushButton *>(target)) {
        paintSwatch(button, value.value<QColor>());
        // Runs even if the colour is the one already shown, unlike the other editors, which signal
        // only a real change.
        switchOnShownEffect();
    }
}

QList<EffectEdit> EffectForm::edits()
{
    // Saves the category still on screen, which no change of category has saved yet. If 10 was
    // edited to 20 and collected, a later return to 10 is noticed only because 20 has become the
    // shown value.
    keepShownValues();
    // What is kept now counts as shown, so that a second call hands over the same.
    for (QWidget *editor : std::as_const(m_editors))
        editor->setProperty(ShownValueProperty, valueOf(editor));
    QList<EffectEdit> result;
    for (const QString &category : categories()) {
        const bool shown = m_edited.contains(category);
        // A category never visited has no edited values and cannot have changed, but its starting
        // values are still needed to see whether it is on.
        const Values values = shown ? m_edited.value(category) : startValues(category);
        // Compared with the baseline, so a value moved from 50 to 60 and back before leaving the
        // category yields no record.
        const bool changed = shown && values != m_started.value(category);
        // Given to every task, an effect that is on goes as it stands, whether or not it was touched here.
        const bool spread = appliesToAll() && values.value(pageOf(category)->fields.front().key).toBool();
        // The record holds the category's full set of values, including those the form does not
        // show.
        if (changed || spread)
            result.append({category, values});
    }
    return result;
}
