/*
 * Reads and sets the check states of the entries under a category head; those states are the
 * selection itself. Subtitle queries take the first checked entry and then test its source, while
 * audio queries look for the first checked entry of one source, since several tracks may be
 * checked together. The two select functions rewrite the state of every entry in the category
 * before they emit changed.
 */
#include "effects/effectkeys.h"
#include "effects/oxeffectentry_p.h"
#include "effects/oxeffectmodel.h"

// Which audio tracks and which subtitle a task uses: the checked entries of "Audio" and "Subtitle".

namespace {

using namespace EffectKey;

// Values compare as they are, or as texts: a person's pick arrives as text whatever the entry holds.
bool sameValue(const QVariant &held, const QVariant &sought)
{
    // Two invalid variants compare equal, so without this test an unset key would match an invalid
    // value.
    if (!held.isValid() || !sought.isValid())
        return false;
    if (held == sought)
        return true;
    const QString text = held.toString();
    // An entry holding the number 3 matches the text "3" here. Empty text is refused because
    // values without a text form would all match one another.
    return !text.isEmpty() && text == sought.toString();
}

// The chosen entry of a single-choice category when it comes from that source, or null.
const OxEffectItemData *chosenEntry(const OxEffectItemData *head, EntrySource source)
{
    // The source is tested after the choice is made: if the first checked entry is embedded and a
    // later one is a file, asking for AddedFile gives null.
    const OxEffectItemData *chosen = head ? head->child(firstChecked(head)) : nullptr;
    return chosen && comesFrom(*chosen, source) ? chosen : nullptr;
}

// A stream number as the source reports it: plain ("3") or after a disc's program ("0.3"); -1 for none.
int streamNumber(const QVariant &index)
{
    bool isNumber = false;
    // Takes the part after the last dot: "0.3" and "3" both give 3, while "-1" and an empty text
    // give -1.
    const int stream = index.toString().section(u'.', -1).toInt(&isNumber);
    return isNumber && stream >= 0 ? stream : -1;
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
    // Other categories return the model's own entry, or null when none is checked.
    if (categoryName != EffectCategory::Audio)
        return head->child(firstChecked(head));
    std::vector<OxEffectItemData::Child> chosen;
    std::ranges::copy_if(head->sharedChildren(), std::back_inserter(chosen),
                         [](const auto &entry) { return entry->isChecked(); });
    if (chosen.empty())
        return nullptr;
    // One view is kept per category and refilled by the next successful call, so a pointer from an
    // earlier call may show newer children. Later check changes do not alter the view until then.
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
        // Only the first match is checked; duplicates are unchecked, and without a match the
        // category ends with nothing selected.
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
        // Every match is checked here. The validity test keeps an unset key, whose text is empty,
        // from matching an empty string in the list.
        entry->setCheckState(held.isValid() && values.contains(held.toString()) ? Qt::Checked : Qt::Unchecked);
    }
    emit changed(categoryName);
}

bool OxEffectModel::useEmbededAudio() const
{
    return firstChecked(category(EffectCategory::Audio), EntrySource::Embedded) >= 0;
}

bool OxEffectModel::useCustomAudio() const
{
    return firstChecked(category(EffectCategory::Audio), EntrySource::AddedFile) >= 0;
}

int OxEffectModel::getEmbededAudioID() const
{
    const int position = firstChecked(category(EffectCategory::Audio), EntrySource::Embedded);
    // Counts from 1 over all audio entries, added files included: an embedded track at position 2
    // gives 3.
    return position < 0 ? -1 : position + 1;
}

bool OxEffectModel::geAudioEditCheckState() const
{
    const OxEffectItemData *head = category(EffectCategory::Audio);
    // A missing audio category counts as checked.
    return !head || head->isChecked();
}

bool OxEffectModel::useEmbededSubtitle() const
{
    return getEmbededSutitleID() >= 0;
}

bool OxEffectModel::realUseEmbededSubtitle() const
{
    // Stricter than useEmbededSubtitle: a chosen embedded entry whose index is "-1" passes there
    // but not here.
    return getEmbededSutitleStreamID() >= 0;
}

bool OxEffectModel::useCustomSubtitle() const
{
    return getFileSutitleStreamData() != nullptr;
}

int OxEffectModel::getEmbededSutitleID() const
{
    const OxEffectItemData *head = category(EffectCategory::Subtitle);
    // Gives the position from 0 in the whole category, unlike the audio number, which starts at 1.
    return chosenEntry(head, EntrySource::Embedded) ? firstChecked(head) : -1;
}

int OxEffectModel::getEmbededSutitleStreamID(bool) const
{
    const OxEffectItemData *chosen = chosenEntry(category(EffectCategory::Subtitle), EntrySource::Embedded);
    return chosen ? streamNumber(chosen->data(SubIndex)) : -1;
}

const OxEffectItemData *OxEffectModel::getFileSutitleStreamData() const
{
    return chosenEntry(category(EffectCategory::Subtitle), EntrySource::AddedFile);
}
