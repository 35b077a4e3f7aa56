/*
 * Stores an entry's values, check state and children, and keeps the check state out of the value
 * map whichever way it is set. Children are held by shared pointer, yet copying an entry clones
 * the whole tree below it.
 */
#include "effects/oxeffectitemdata.h"

#include "effects/effectkeys.h"

#include <algorithm>

OxEffectItemData::OxEffectItemData(const Values &values)
{
    setValues(values);
}

// Copying the pointers instead would let a write to the copy's children change the original's.
OxEffectItemData::OxEffectItemData(const OxEffectItemData &other)
    : m_values(other.m_values), m_checkState(other.m_checkState)
{
    m_children.reserve(other.m_children.size());
    for (const Child &child : other.m_children)
        m_children.push_back(std::make_shared<OxEffectItemData>(*child));
}

OxEffectItemData &OxEffectItemData::operator=(const OxEffectItemData &other)
{
    if (this != &other)
        *this = OxEffectItemData(other);
    return *this;
}

OxEffectItemData::~OxEffectItemData() = default;

QVariant OxEffectItemData::data(const QString &key) const
{
    if (key == EffectKey::CheckState)
        return isChecked();
    return m_values.value(key);
}

void OxEffectItemData::setData(const QString &key, const QVariant &value)
{
    if (key == EffectKey::CheckState)
        m_checkState = value.toBool() ? Qt::Checked : Qt::Unchecked;
    else
        m_values.insert(key, value);
}

void OxEffectItemData::setValues(const Values &values)
{
    m_values = values;
    if (const auto state = m_values.find(EffectKey::CheckState); state != m_values.end()) {
        m_checkState = state->toBool() ? Qt::Checked : Qt::Unchecked;
        m_values.erase(state);
    }
}

OxEffectItemData *OxEffectItemData::child(int index)
{
    return index >= 0 && index < childCount() ? m_children[size_t(index)].get() : nullptr;
}

const OxEffectItemData *OxEffectItemData::child(int index) const
{
    return index >= 0 && index < childCount() ? m_children[size_t(index)].get() : nullptr;
}

OxEffectItemData *OxEffectItemData::appendChild(const OxEffectItemData &entry)
{
    // The pointer survives later appends, since growing the vector moves only the shared pointers.
    return m_children.emplace_back(std::make_shared<OxEffectItemData>(entry)).get();
}

void OxEffectItemData::removeChildrenIf(bool (*drop)(const OxEffectItemData &))
{
    // A dropped entry lives on while a selection view still shares it.
    std::erase_if(m_children, [drop](const Child &child) { return drop(*child); });
}
