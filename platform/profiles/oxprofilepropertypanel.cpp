/*
 * Builds a form with one editor per property of a profile and keeps three things in step: the
 * private copy m_profile, the list m_properties made from it, and the widgets. A new profile or a
 * retranslation goes through rebuild, which makes properties and editors anew. A user's edit
 * arrives in edited, which types the value, stores it in the property and the copy, then emits
 * propertyValueChanged. showValue carries a property's value to its widget with signals blocked,
 * so filling the form does not count as an edit.
 */
#include "profiles/oxprofilepropertypanel.h"

#include "profiles/oxprofilemanager.h"
#include "profiles/oxprofileproperty.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSpinBox>

namespace {

// Dynamic property that holds the name of the OxProperty an editor shows. It also tells editors
// from the row labels, which are direct children of the panel too.
constexpr char PropertyName[] = "oxPropertyName";

// The spin range of whole-number parameters: volumes up to four times 256, display times up to an hour.
constexpr int MaxNumber = 3'600'000;

} // namespace

OxProfilePropertyPanel::OxProfilePropertyPanel(OxProfileManager *manager, QWidget *parent)
    : QWidget(parent), m_manager(manager), m_form(new QFormLayout(this))
{
    qRegisterMetaType<OxProperty *>();
    m_form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
}

OxProfilePropertyPanel::~OxProfilePropertyPanel() = default;

// The pointer belongs to m_properties and is valid until the next rebuild. Inside this class the
// method hides QObject::property; calls through a QWidget pointer still reach the dynamic
// properties.
OxProperty *OxProfilePropertyPanel::property(const QString &name) const
{
    for (const auto &property : m_properties) {
        if (property->propertyName() == name)
            return property.get();
    }
    return nullptr;
}

void OxProfilePropertyPanel::putProfileData(const QList<OxmProfileData *> &profiles)
{
    m_profile = profiles.isEmpty() || !profiles.first() ? OxmProfileData() : *profiles.first();
    rebuild();
}

// Data of another template is left as it is: while the panel shows url A, data with url B returns
// at once, but data with an empty url is filled.
void OxProfilePropertyPanel::getProfileData(OxmProfileData &data, bool forSave)
{
    Q_UNUSED(forSave)
    if (m_profile.isEmpty() || (!data.m_url.isEmpty() && data.m_url != m_profile.m_url))
        return;
    // What the data must keep is set aside first, because assigning m_profile below overwrites the
    // whole object.
    QMap<QString, QVariant> own;
    for (auto it = data.m_params.cbegin(); it != data.m_params.cend(); ++it) {
        if (Param::isTaskOwn(it.key()))
            own.insert(it.key(), it.value());
    }
    const OxmExtAuProfileData tracks = data.m_extAu;
    const QString group = data.m_group.isEmpty() ? m_profile.m_group : data.m_group;
    const QString mediaType = data.m_mediaType;
    data = m_profile;
    data.m_group = group;
    data.m_mediaType = mediaType;
    data.m_extAu = tracks;
    // The shown profile's task values go before the data's are put back; otherwise a tag that just
    // the shown task has would end up in this one.
    for (auto it = data.m_params.begin(); it != data.m_params.end();)
        it = Param::isTaskOwn(it.key()) ? data.m_params.erase(it) : std::next(it);
    data.m_params.insert(own);
}

void OxProfilePropertyPanel::slotFileRenamed(const QString &name)
{
    if (OxProperty *fileName = property(Param::FileName)) {
        fileName->setValue(name);
        OxProfilePropertyManager::apply(*fileName, m_profile);
        showValue(fileName);
    }
}

void OxProfilePropertyPanel::setReadOnly(bool readOnly)
{
    // Remembered for editorFor, so that rows built later start in the same state.
    m_readOnly = readOnly;
    for (QWidget *editor : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (editor->property(PropertyName).isValid())
            editor->setEnabled(!readOnly);
    }
}

void OxProfilePropertyPanel::retranslate()
{
    // The edits survive, since the properties are made again from m_profile, which already holds
    // them.
    rebuild();
}

void OxProfilePropertyPanel::rebuild()
{
    // The rows go first: the lambdas connected to their editors hold raw pointers to the
    // properties that the assignment below frees.
    while (m_form->rowCount() > 0)
        m_form->removeRow(0);
    m_properties = OxProfilePropertyManager::properties(m_profile, m_manager);
    for (const auto &property : m_properties) {
        QWidget *editor = editorFor(property.get());
        m_form->addRow(property->label(), editor);
        // A layout shows what it takes into a visible widget only on a later turn of the event loop: until then the
        // new rows would be missing from the panel and from any picture of it.
        m_form->labelForField(editor)->show();
        editor->show();
    }
}

QWidget *OxProfilePropertyPanel::editorFor(OxProperty *property)
{
    QWidget *editor = nullptr;
    switch (property->editor()) {
    case OxProperty::Editor::Check: {
        auto *check = new QCheckBox(this);
        connect(check, &QCheckBox::toggled, this, [=, this](bool on) { edited(property, on); });
        editor = check;
        break;
    }
    case OxProperty::Editor::Number: {
        auto *spin = new QSpinBox(this);
        spin->setRange(-1, MaxNumber);
        // Announce the number once it is typed, not each digit on the way (a rate of 4 on the way to 44100).
        spin->setKeyboardTracking(false);
        connect(spin, &QSpinBox::valueChanged, this, [=, this](int value) { edited(property, value); });
        editor = spin;
        break;
    }
    case OxProperty::Editor::Choice: {
        auto *combo = new QComboBox(this);
        for (int i = 0; i < property->choices().size(); ++i)
            combo->addItem(property->choiceTexts().at(i), property->choices().at(i));
        // A template may set a value that its base does not offer.
        if (const QString value = property->value().toString(); combo->findData(value) < 0)
            combo->addItem(value, value);
        // The activated signal comes from the user's choice, not from setCurrentIndex.
        connect(combo, &QComboBox::activated, this, [=, this](int index) { edited(property, combo->itemData(index)); });
        editor = combo;
        break;
    }
    case OxProperty::Editor::Text: {
        auto *line = new QLineEdit(this);
        // This signal also comes when the field loses focus without a change; edited then finds
        // the value equal and stops.
        connect(line, &QLineEdit::editingFinished, this, [=, this] { edited(property, line->text()); });
        editor = line;
        break;
    }
    }
    // The name must be set before showValue runs, because that finds the editor by it.
    editor->setProperty(PropertyName, property->propertyName());
    editor->setEnabled(!m_readOnly);
    showValue(property);
    return editor;
}

void OxProfilePropertyPanel::showValue(OxProperty *property)
{
    const QString name = property->propertyName();
    for (QWidget *editor : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (editor->property(PropertyName).toString() != name)
            continue;
        // Without the blocker, setChecked and setValue would lead back into edited as if the user
        // had made the change.
        const QSignalBlocker blocker(editor);
        const QVariant &value = property->value();
        if (auto *check = qobject_cast<QCheckBox *>(editor))
            check->setChecked(value.toBool());
        else if (auto *spin = qobject_cast<QSpinBox *>(editor))
            spin->setValue(value.toInt());
        else if (auto *combo = qobject_cast<QComboBox *>(editor))
            combo->setCurrentIndex(combo->findData(value.toString()));
        else if (auto *line = qobject_cast<QLineEdit *>(editor))
            line->setText(value.toString());
    }
}

void OxProfilePropertyPanel::edited(OxProperty *property, const QVariant &value)
{
    if (m_readOnly) {
        showValue(property);
        return;
    }
    // Numbers and choices pass through text to get the type their key asks for: "44100" for "ar"
    // becomes the integer 44100 from a combo box and a spin box alike.
    const QVariant typed = property->editor() == OxProperty::Editor::Check
                               ? value
                               : Ox::profileParamValue(property->key(), value.toString());
    if (typed == property->value())
        return;
    property->setValue(typed);
    // The copy is updated before the signal, so a receiver that reads profile() sees the edit. The
    // property is read again after the signal, so a directly connected slot must not cause a
    // rebuild.
    OxProfilePropertyManager::apply(*property, m_profile);
    emit propertyValueChanged(property);

    if (property->extAuTrack() >= 0)
        return;
    // A quality level brings its bit rate with it, and a typed rate names its level (Custom for a rate of none);
    // the other row and its readers follow.
    const QString &key = property->key();
    const bool isLevel = key == Param::VideoQuality || key == Param::AudioQuality;
    const bool isRate = key == Param::VideoBitrate || key == Param::AudioBitrate;
    // The rate is read from m_profile after apply has written the level there. The explicit this->
    // is needed because the parameter named property hides the method.
    if (isLevel) {
        follow(this->property(key == Param::VideoQuality ? QString(Param::VideoBitrate) : QString(Param::AudioBitrate)),
               m_profile.param(key == Param::VideoQuality ? Param::VideoBitrate : Param::AudioBitrate));
    } else if (isRate) {
        const QString levelKey =
            key == Param::VideoBitrate ? QString(Param::VideoQuality) : QString(Param::AudioQuality);
        OxProperty *level = this->property(levelKey);
        if (level) {
            // The level is written into the profile here, since follow changes just the property
            // and its row.
            const int index = m_profile.getQualityDataIndex(levelKey, typed.toString());
            m_profile.setParam(levelKey, index);
            follow(level, m_profile.param(levelKey));
        }
    }
}

// Bypasses edited, so a level that moves the rate does not make the rate look up its level in
// turn.
void OxProfilePropertyPanel::follow(OxProperty *other, const QVariant &value)
{
    if (!other || other->value() == value)
        return;
    other->setValue(value);
    showValue(other);
    emit propertyValueChanged(other);
}
