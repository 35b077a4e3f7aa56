#include "effects/effectkeys.h"
#include "effects/oxeffectmodel.h"

// Which audio tracks and which subtitle a task uses: the checked entries of "Audio" and "Subtitle".

namespace {

using namespace EffectKey;

// Values compare as they are, or as texts: a person's pick arrives as text whatever the entry holds.
bool sameValue(const QVariant &held, const QVariant &sought)
{
    if (!held.isValid() || !sought.isValid())
        return false;
    if (held == sought)
        return true;
    const QString text = held.toString();
    return !text.isEmpty() && text == sought.toString();
}

enum class Source { Embedded, AddedFile };

bool comesFrom(const OxEffectItemData &entry, Source source)
{
    const bool addedFile = entry.data(AudioIsFile).toBool() || entry.data(SubFromFile).toBool();
    return addedFile == (source == Source::AddedFile);
}

// Position of the first checked entry of that source, or -1.
int firstChecked(const OxEffectItemData *head, Source source)
{
    for (int i = 0; head && i < head->childCount(); ++i) {
        if (head->child(i)->isChecked() && comesFrom(*head->child(i), source))
            return i;
    }
    return -1;
}

// The first checked entry of that source, or null.
const OxEffectItemData *firstCheckedEntry(const OxEffectItemData *head, Source source)
{
    return head ? head->child(firstChecked(head, source)) : nullptr;
}

} // namespace

bool OxEffectModel::haveSameItem(const QString &categoryName, const QString &key, const QVariant &value) const
{
    const OxEffectItemData *head = category(categoryName);
    for (int i = 0; head && i < head->childCount(); ++i) {
        if (sameValue(head->child(i)->data(key), value))
            return true;
    }
    return false;
}

OxEffectItemData *OxEffectModel::getSelectItem(const QString &categoryName)
{
    OxEffectItemData *head = category(categoryName);
    if (!head)
        return nullptr;
    if (categoryName != EffectCategory::Audio) {
        for (int i = 0; i < head->childCount(); ++i) {
            if (head->child(i)->isChecked())
                return head->child(i);
        }
        return nullptr;
    }
    std::vector<OxEffectItemData::Child> chosen;
    std::ranges::copy_if(head->sharedChildren(), std::back_inserter(chosen),
                         [](const auto &entry) { return entry->isChecked(); });
    if (chosen.empty())
        return nullptr;
    OxEffectItemData &view = m_selections[categoryName];
    view.setSharedChildren(std::move(chosen));
    return &view;
}

void OxEffectModel::selectItemByKey(const QString &categoryName, const QString &key, const QVariant &value)
{
    OxEffectItemData *head = category(categoryName);
    if (!head)
        return;
    bool found = false;
    for (int i = 0; i < head->childCount(); ++i) {
        OxEffectItemData *entry = head->child(i);
        const bool chosen = !found && sameValue(entry->data(key), value);
        entry->setCheckState(chosen ? Qt::Checked : Qt::Unchecked);
        found = found || chosen;
    }
    emit changed(categoryName);
}

void OxEffectModel::selectItemByKeyEx(const QString &categoryName, const QString &key, const QStringList &values)
{
    OxEffectItemData *head = category(categoryName);
    if (!head)
        return;
    for (int i = 0; i < head->childCount(); ++i) {
        OxEffectItemData *entry = head->child(i);
        const QVariant held = entry->data(key);
        entry->setCheckState(held.isValid() && values.contains(held.toString()) ? Qt::Checked : Qt::Unchecked);
    }
    emit changed(categoryName);
}

bool OxEffectModel::useEmbededAudio() const
{
    return firstChecked(category(EffectCategory::Audio), Source::Embedded) >= 0;
}

bool OxEffectModel::useCustomAudio() const
{
    return firstChecked(category(EffectCategory::Audio), Source::AddedFile) >= 0;
}

int OxEffectModel::getEmbededAudioID() const
{
    const int position = firstChecked(category(EffectCategory::Audio), Source::Embedded);
    return position < 0 ? -1 : position + 1;
}

bool OxEffectModel::geAudioEditCheckState() const
{
    const OxEffectItemData *head = category(EffectCategory::Audio);
    return !head || head->isChecked();
}

bool OxEffectModel::useEmbededSubtitle() const
{
    return getEmbededSutitleID() >= 0;
}

bool OxEffectModel::realUseEmbededSubtitle() const
{
    const OxEffectItemData *chosen = firstCheckedEntry(category(EffectCategory::Subtitle), Source::Embedded);
    return chosen && chosen->data(SubIndex).toString() != QLatin1StringView("-1");
}

bool OxEffectModel::useCustomSubtitle() const
{
    return getFileSutitleStreamData() != nullptr;
}

int OxEffectModel::getEmbededSutitleID() const
{
    return firstChecked(category(EffectCategory::Subtitle), Source::Embedded);
}

int OxEffectModel::getEmbededSutitleStreamID(bool) const
{
    const OxEffectItemData *chosen = firstCheckedEntry(category(EffectCategory::Subtitle), Source::Embedded);
    if (!chosen)
        return -1;
    bool isNumber = false;
    const int stream = chosen->data(SubIndex).toString().toInt(&isNumber);
    return isNumber && stream >= 0 ? stream : -1;
}

const OxEffectItemData *OxEffectModel::getFileSutitleStreamData() const
{
    return firstCheckedEntry(category(EffectCategory::Subtitle), Source::AddedFile);
}
