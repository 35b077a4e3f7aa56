#pragma once

#include <QMap>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

class OxEffectModel;

// One entry of an effect model: values by key, a check state and, for the head of a category, the category's
// entries as children. A plain value: copying an entry copies its children.
class OxEffectItemData
{
public:
    using Values = QMap<QString, QVariant>;

    OxEffectItemData() = default;
    // A true "_checkstate" among the values becomes the check state; it is not kept as a value.
    explicit OxEffectItemData(const Values &values);
    OxEffectItemData(const OxEffectItemData &other);
    OxEffectItemData &operator=(const OxEffectItemData &other);
    OxEffectItemData(OxEffectItemData &&) noexcept = default;
    OxEffectItemData &operator=(OxEffectItemData &&) noexcept = default;
    ~OxEffectItemData();

    // --- Values
    // Invalid when the key is unset. "_checkstate" answers whether the entry is checked.
    QVariant data(const QString &key) const;
    // "_checkstate" sets the check state.
    void setData(const QString &key, const QVariant &value);
    const Values &values() const { return m_values; }
    // Replaces every value; "_checkstate" among them sets the check state, otherwise it stays.
    void setValues(const Values &values);

    // --- Check state
    Qt::CheckState checkState() const { return m_checkState; }
    void setCheckState(Qt::CheckState state) { m_checkState = state; }
    bool isChecked() const { return m_checkState == Qt::Checked; }

    // --- Children
    int childCount() const { return int(m_children.size()); }
    // Null outside 0 to childCount() - 1.
    OxEffectItemData *child(int index);
    const OxEffectItemData *child(int index) const;
    OxEffectItemData *appendChild(const OxEffectItemData &entry);

private:
    friend class OxEffectModel;

    // Children are shared only with the selection views their model hands out (OxEffectModel::getSelectItem), so
    // that writes through a view reach the model's own entries.
    using Child = std::shared_ptr<OxEffectItemData>;
    void setSharedChildren(std::vector<Child> children) { m_children = std::move(children); }
    const std::vector<Child> &sharedChildren() const { return m_children; }
    void removeChildrenIf(bool (*drop)(const OxEffectItemData &));

    Values m_values;
    Qt::CheckState m_checkState = Qt::Unchecked;
    std::vector<Child> m_children;
};
