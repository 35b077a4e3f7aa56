#pragma once

#include "taskmodelfixture.h"

#include <QMap>
#include <QVariant>

// A watched task model whose new tasks take their properties as given: a task without a "name" key is named after
// its source, as an imported one is.
class TaskTree : public WatchedModel
{
public:
    // A new last child of the parent (the top level for null).
    OxmTaskItem *add(ItemDefines::ITEM_TYPE kind, OxmTaskItem *parent = nullptr,
                     const QMap<QString, QVariant> &props = {})
    {
        OxmTaskItem *item = model.appendItem(kind, parent ? model.indexOf(parent) : QModelIndex());
        for (auto it = props.cbegin(); it != props.cend(); ++it)
            item->itemData()->setPropValue(it.key(), it.value());
        return item;
    }

    static QMap<QString, QVariant> stream(const char *type, const QMap<QString, QVariant> &values = {})
    {
        QMap<QString, QVariant> record = values;
        record.insert(QStringLiteral("type"), QString::fromLatin1(type));
        return record;
    }
};
