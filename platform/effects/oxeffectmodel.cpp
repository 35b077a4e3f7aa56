/*
 * Stores a task's effects as a map from category name to a head entry whose children are the
 * entries of that category. Reads go through category(), which gives null for a missing name,
 * while writes through ensureCategory() make the head with its default check state. Setters change
 * the map first, then set the edited mark if the change counts as the user's, and emit changed()
 * last, so listeners see the finished state. hasRealEffect() runs a table of rules against the
 * heads that exist. Copying and resetting replace or erase categories, so entry pointers taken
 * earlier must be fetched again.
 */
#include "effects/oxeffectmodel.h"

#include "effects/effectdefaults.h"
#include "effects/effectkeys.h"
#include "effects/oxeffectentry_p.h"

#include <algorithm>

// Construction, copying, categories, entries, values and the effect rules. The choice of tracks is defined in
// oxeffectchoice.cpp, the picture edits in oxeffectpicture.cpp.

namespace {

using namespace EffectKey;

// Values the preview and the command line keep for themselves: writing them is no edit of the user's.
constexpr std::array bookkeepingKeys{AvsInfo, AudioSubFileCount};

bool isBookkeeping(const QString &key)
{
    return std::ranges::find(bookkeepingKeys, key) != bookkeepingKeys.end();
}

// A category's head starts checked, unless its table says otherwise.
Qt::CheckState initialCheckState(const QString &category)
{
    // A category without a row gives an invalid QVariant, which toBool() would read as false, so
    // validity is tested first: no row means checked, a row of false means unchecked.
    const QVariant checked = OxEffectModel::defaultValue(CheckState, category);
    return !checked.isValid() || checked.toBool() ? Qt::Checked : Qt::Unchecked;
}

bool pictureTurned(const OxEffectModel &model, const OxEffectItemData &crop)
{
    // A full turn is no change: 360 and -720 leave remainder 0, while -90 leaves -90 and counts.
    // The head's check state plays no part here, unlike for colour or watermark.
    return crop.data(CropRotationNow).toInt() % 360 != 0 || crop.data(CropRotationNowX).toBool()
           || crop.data(CropRotationNowY).toBool() || model.cropData().applied;
}

bool colourChanged(const OxEffectModel &, const OxEffectItemData &color)
{
    return color.isChecked()
           && std::ranges::any_of(std::array{BcsBrightness, BcsContrast, BcsSaturation},
                                  [&color](QLatin1StringView key) { return color.data(key).toInt() != 0; });
}

bool frameEffectChosen(const OxEffectModel &, const OxEffectItemData &effect)
{
    return effect.isChecked() && firstChecked(&effect) >= 0;
}

bool watermarkDrawn(const OxEffectModel &, const OxEffectItemData &watermark)
{
    // Tests the stored strings only; no image is loaded to answer this.
    return watermark.isChecked()
           && !(watermark.data(WmText).toString().isEmpty() && watermark.data(WmImage).toString().isEmpty());
}

bool audioFileChosen(const OxEffectModel &model, const OxEffectItemData &)
{
    // The answer depends on which entries are checked, so the rule asks the model and ignores the
    // head.
    return model.useCustomAudio();
}

bool subtitleFileChosen(const OxEffectModel &model, const OxEffectItemData &)
{
    return model.useCustomSubtitle();
}

bool audioEffectOn(const OxEffectModel &, const OxEffectItemData &head)
{
    return head.data(AudioEffectFlag).toBool();
}

// What makes a category change the output. Categories without a rule never do.
struct RealEffectRule
{
    QLatin1StringView category;
    // Called only with a head that exists, so a rule needs no null test. The model comes along for
    // rules that depend on the crop or the chosen tracks.
    bool (*holds)(const OxEffectModel &, const OxEffectItemData &head);
};

constexpr std::array realEffectRules{
    RealEffectRule{EffectCategory::Crop, pictureTurned},
    RealEffectRule{EffectCategory::Color, colourChanged},
    RealEffectRule{EffectCategory::Effect, frameEffectChosen},
    RealEffectRule{EffectCategory::Watermark, watermarkDrawn},
    RealEffectRule{EffectCategory::Audio, audioFileChosen},
    RealEffectRule{EffectCategory::Subtitle, subtitleFileChosen},
    RealEffectRule{EffectCategory::AudioFadeInOut, audioEffectOn},
    RealEffectRule{EffectCategory::AudioNormalize, audioEffectOn},
    RealEffectRule{EffectCategory::AudioBandpass, audioEffectOn},
    RealEffectRule{EffectCategory::AudioChorus, audioEffectOn},
    RealEffectRule{EffectCategory::AudioFlanger, audioEffectOn},
    RealEffectRule{EffectCategory::AudioEcho, audioEffectOn},
    RealEffectRule{EffectCategory::AudioSpeed, audioEffectOn},
};

} // namespace

OxEffectModel::OxEffectModel(QObject *parent) : QObject(parent) {}

OxEffectModel::OxEffectModel(const QString &name, const Values &values, QObject *parent) : QObject(parent), m_name(name)
{
    // The default check state is set first; a "_checkstate" among the values then overrides it.
    // The edited mark stays false.
    ensureCategory(name).setValues(values);
}

OxEffectModel::OxEffectModel(const OxEffectModel &other, QObject *parent) : QObject(parent)
{
    copyFrom(other);
}

OxEffectModel::~OxEffectModel() = default;

OxEffectModel &OxEffectModel::operator=(const OxEffectModel &other)
{
    // Without this test a self-assignment would lose the dynamic properties, because copyFrom()
    // removes ours before it reads the other model's.
    if (this != &other) {
        copyFrom(other);
        emit changed({});
    }
    return *this;
}

void OxEffectModel::copyFrom(const OxEffectModel &other)
{
    m_name = other.m_name;
    m_categories = other.m_categories;
    // The views are emptied, not erased, because callers may still hold their addresses; the
    // children they showed belonged to the categories just replaced.
    for (auto &[name, view] : m_selections)
        view.setSharedChildren({});
    m_baseSize = other.m_baseSize;
    m_editByUser = other.m_editByUser;
    m_supportMultiAudio = other.m_supportMultiAudio;
    m_forAudioEffect = other.m_forAudioEffect;
    // The input panel's marks travel with the effects they describe; a mark of our old effects would lie.
    for (const QByteArray &mark : dynamicPropertyNames())
        setProperty(mark.constData(), QVariant());
    // Setting an invalid QVariant deletes a dynamic property, so the old marks are gone by now and
    // the model ends up with exactly the other's.
    for (const QByteArray &mark : other.dynamicPropertyNames())
        setProperty(mark.constData(), other.property(mark.constData()));
}

QVariant OxEffectModel::defaultValue(const QString &key, const QString &category)
{
    const EffectItemDefaultVal *row = findEffectDefault(key, category);
    return row ? row->defaultValue : QVariant();
}

OxEffectItemData *OxEffectModel::category(const QString &name)
{
    const auto found = m_categories.find(name);
    return found == m_categories.end() ? nullptr : &found->second;
}

const OxEffectItemData *OxEffectModel::category(const QString &name) const
{
    const auto found = m_categories.find(name);
    return found == m_categories.end() ? nullptr : &found->second;
}

OxEffectItemData &OxEffectModel::ensureCategory(const QString &name)
{
    // try_emplace() leaves an existing head alone, so the default check state is applied once, at
    // creation, and cannot undo a later uncheck.
    const auto [found, made] = m_categories.try_emplace(name);
    if (made)
        found->second.setCheckState(initialCheckState(name));
    return found->second;
}

OxEffectItemData *OxEffectModel::getDataItem(const QString &categoryName, int index)
{
    OxEffectItemData *head = category(categoryName);
    return head && index >= 0 ? head->child(index) : head;
}

const OxEffectItemData *OxEffectModel::getDataItem(const QString &categoryName, int index) const
{
    const OxEffectItemData *head = category(categoryName);
    return head && index >= 0 ? head->child(index) : head;
}

int OxEffectModel::childCount(const QString &categoryName) const
{
    const OxEffectItemData *head = category(categoryName);
    return head ? head->childCount() : 0;
}

OxEffectItemData *OxEffectModel::addDataItem(const QString &categoryName, const Values &values)
{
    OxEffectItemData *entry = ensureCategory(categoryName).appendChild(OxEffectItemData(values));
    emit changed(categoryName);
    return entry;
}

QVariant OxEffectModel::data(const QString &key, const QString &categoryName, int index) const
{
    const OxEffectItemData *item = getDataItem(categoryName, index);
    return item ? item->data(key) : QVariant();
}

void OxEffectModel::setData(const QString &key, const QVariant &value, const QString &categoryName, int index)
{
    // Only a head is made on demand. A missing entry ends the call with neither edited mark nor
    // signal.
    OxEffectItemData *item = index < 0 ? &ensureCategory(categoryName) : getDataItem(categoryName, index);
    if (!item)
        return;
    item->setData(key, value);
    // Bookkeeping values still emit changed() but leave the mark as it was, so storing the
    // preview's record in an unedited model keeps editByUser() false.
    if (!isBookkeeping(key))
        m_editByUser = true;
    emit changed(categoryName);
}

void OxEffectModel::replaceItemDataProperty(const QString &categoryName, const Values &values)
{
    ensureCategory(categoryName).setValues(values);
    m_editByUser = true;
    emit changed(categoryName);
}

void OxEffectModel::replaceData(const QString &categoryName, int index, const OxEffectItemData *entry)
{
    if (!entry)
        return;
    // Copied before anything changes: the entry may be one of ours, even the head it replaces.
    OxEffectItemData content(*entry);
    // With index 5 in a category of two entries the content lands at position 2, so callers cannot
    // count on the index they passed.
    OxEffectItemData &head = ensureCategory(categoryName);
    // A model that lacks the entry (a task that had no such effect yet) takes it as a new last entry.
    if (OxEffectItemData *target = index < 0 ? &head : head.child(index))
        *target = std::move(content);
    else
        head.appendChild(content);
    m_editByUser = true;
    emit changed(categoryName);
}

bool OxEffectModel::hasRealEffect(bool) const
{
    return std::ranges::any_of(realEffectRules, [this](const RealEffectRule &rule) {
        // A plain lookup: a category the model lacks counts as no effect and is not created by
        // asking.
        const OxEffectItemData *head = category(rule.category);
        return head && rule.holds(*this, *head);
    });
}

void OxEffectModel::resetAllEffect()
{
    // Saved first, because the category that holds it is erased below.
    const QVariant previewRecord = data(AvsInfo, EffectCategory::Effect);
    std::erase_if(m_categories, [](const auto &category) {
        return category.first != EffectCategory::Audio && category.first != EffectCategory::Subtitle;
    });
    for (auto &[name, head] : m_categories) {
        // The two kept heads lose their own values and return to the default check state; their
        // children stay, except for added files.
        head.setValues({});
        head.setCheckState(initialCheckState(name));
        head.removeChildrenIf(isAddedFile);
    }
    // Without a chosen track the next profile would drop the sound.
    if (OxEffectItemData *audio = category(EffectCategory::Audio); audio && firstChecked(audio) < 0) {
        // Has to follow the removal of added files: if the only checked entry was such a file,
        // nothing is checked now and the first remaining track takes over. With no track left
        // there is nothing to check.
        if (OxEffectItemData *first = audio->child(0))
            first->setCheckState(Qt::Checked);
    }
    // Written to the entry directly, so the reset still emits one signal, at its end.
    if (previewRecord.isValid())
        ensureCategory(EffectCategory::Effect).setData(AvsInfo, previewRecord);
    // The name, the base size and the multi-track flag survive the reset.
    m_editByUser = false;
    m_forAudioEffect = false;
    emit changed({});
}
