#include "effectform.h"

#include "effects/effectdefaults.h"
#include "effects/effectkeys.h"
#include "effects/oxeffectmodel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// What the form edits: values a person can type. Crop geometry, subtitle and audio entries and transitions have
// editors of their own elsewhere.
constexpr QLatin1StringView PictureCategories[] = {EffectCategory::Color, EffectCategory::Watermark};
constexpr QLatin1StringView SoundCategories[] = {
    EffectCategory::AudioFadeInOut, EffectCategory::AudioNormalize, EffectCategory::AudioBandpass,
    EffectCategory::AudioChorus,    EffectCategory::AudioFlanger,   EffectCategory::AudioEcho,
    EffectCategory::AudioSpeed,
};

// "audio_fade_in" shows as "Fade in": the category already says what it belongs to.
QString labelOf(const QString &key)
{
    QString text = key.section(u'_', 1).replace(u'_', u' ');
    if (text.isEmpty())
        text = key;
    text[0] = text[0].toUpper();
    return text;
}

bool hasRange(const EffectItemDefaultVal &row)
{
    return row.minimum != row.maximum;
}

QWidget *editorFor(const EffectItemDefaultVal &row, const QVariant &value, QWidget *parent)
{
    if (!row.options.empty()) {
        auto *box = new QComboBox(parent);
        for (const char *option : row.options)
            box->addItem(QString::fromLatin1(option), QString::fromLatin1(option));
        box->setCurrentIndex(qMax(0, box->findData(value.toString())));
        return box;
    }
    switch (row.defaultValue.typeId()) {
    case QMetaType::Bool: {
        auto *box = new QCheckBox(parent);
        box->setChecked(value.toBool());
        return box;
    }
    case QMetaType::Int:
    case QMetaType::LongLong: {
        auto *box = new QSpinBox(parent);
        box->setRange(hasRange(row) ? row.minimum.toInt() : -1'000'000,
                      hasRange(row) ? row.maximum.toInt() : 1'000'000);
        box->setValue(value.toInt());
        return box;
    }
    case QMetaType::Double: {
        auto *box = new QDoubleSpinBox(parent);
        box->setDecimals(2);
        box->setRange(hasRange(row) ? row.minimum.toDouble() : -1e6, hasRange(row) ? row.maximum.toDouble() : 1e6);
        box->setValue(value.toDouble());
        return box;
    }
    default:
        return new QLineEdit(value.toString(), parent);
    }
}

QVariant valueOf(const QWidget *editor, const QVariant &kind)
{
    if (const auto *box = qobject_cast<const QComboBox *>(editor))
        return box->currentData();
    if (const auto *box = qobject_cast<const QCheckBox *>(editor))
        return box->isChecked();
    if (const auto *box = qobject_cast<const QSpinBox *>(editor))
        return box->value();
    if (const auto *box = qobject_cast<const QDoubleSpinBox *>(editor))
        return box->value();
    QVariant text = qobject_cast<const QLineEdit *>(editor)->text();
    // A colour or a font travels in its own type; the text converts back where Qt can.
    if (kind.isValid() && text.canConvert(kind.metaType()) && kind.typeId() != QMetaType::QString)
        text.convert(kind.metaType());
    return text;
}

} // namespace

EffectForm::EffectForm(const OxEffectModel *current, bool hasVideo, QWidget *parent)
    : QDialog(parent), m_current(current), m_categories(new QComboBox(this)), m_form(new QFormLayout)
{
    setWindowTitle(tr("Effects"));
    if (hasVideo) {
        for (const QLatin1StringView category : PictureCategories)
            m_categories->addItem(tr(category.data()), QString(category));
    }
    for (const QLatin1StringView category : SoundCategories)
        m_categories->addItem(tr(category.data()), QString(category));
    connect(m_categories, &QComboBox::currentIndexChanged, this, &EffectForm::rebuild);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *top = new QFormLayout;
    top->addRow(tr("&Effect:"), m_categories);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(m_form);
    layout->addStretch();
    layout->addWidget(buttons);
    rebuild();
}

void EffectForm::setCategory(const QString &category)
{
    m_categories->setCurrentIndex(m_categories->findData(category));
}

void EffectForm::rebuild()
{
    while (m_form->rowCount() > 0)
        m_form->removeRow(0);
    m_editors.clear();
    m_defaults.clear();
    const QString category = m_categories->currentData().toString();
    for (const EffectItemDefaultVal &row : effectDefaults(category)) {
        const QString key = row.key;
        QVariant value = m_current ? m_current->data(key, category) : QVariant();
        if (!value.isValid())
            value = row.defaultValue;
        QWidget *editor = editorFor(row, value, this);
        m_editors.insert(key, editor);
        m_defaults.insert(key, row.defaultValue);
        m_form->addRow(labelOf(key), editor);
    }
}

void EffectForm::setValue(const QString &key, const QVariant &value)
{
    QWidget *target = m_editors.value(key);
    if (auto *box = qobject_cast<QComboBox *>(target))
        box->setCurrentIndex(qMax(0, box->findData(value.toString())));
    else if (auto *box = qobject_cast<QCheckBox *>(target))
        box->setChecked(value.toBool());
    else if (auto *box = qobject_cast<QSpinBox *>(target))
        box->setValue(value.toInt());
    else if (auto *box = qobject_cast<QDoubleSpinBox *>(target))
        box->setValue(value.toDouble());
    else if (auto *line = qobject_cast<QLineEdit *>(target))
        line->setText(value.toString());
}

EffectEdit EffectForm::edit() const
{
    EffectEdit result;
    result.category = m_categories->currentData().toString();
    for (auto it = m_editors.cbegin(); it != m_editors.cend(); ++it)
        result.values.insert(it.key(), valueOf(it.value(), m_defaults.value(it.key())));
    return result;
}
