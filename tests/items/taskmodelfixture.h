#pragma once

#include "itemdata/oxmtaskitemdata.h"
#include "items/columnmanager.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "items/oxmtaskitemproxymodel.h"

#include <QAbstractItemModelTester>
#include <QTest>
#include <QTreeView>

#include <memory>

// A task model with the full column table, watched by Qt's model tester for as long as it lives.
class WatchedModel
{
public:
    WatchedModel()
    {
        model.initColumns(false, {});
        tester =
            std::make_unique<QAbstractItemModelTester>(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    }

    int column(QLatin1StringView key) const { return ColumnManager::instance(&model)->keyColumn(key); }

    // A new task of the kind at the end of the parent's children, named so that tests can read the order.
    OxmTaskItem *add(ItemDefines::ITEM_TYPE kind, const QString &name, OxmTaskItem *parent = nullptr)
    {
        OxmTaskItem *item = model.appendItem(kind, parent ? model.indexOf(parent) : QModelIndex());
        if (item)
            item->itemData()->setName(name);
        return item;
    }

    // The names of the parent's children in row order.
    static QStringList names(const OxmTaskItem *parent)
    {
        QStringList names;
        for (int row = 0; row < parent->childCount(); ++row)
            names.append(parent->child(row)->itemData()->name());
        return names;
    }

    // Every item of the tree is known to the model at its row.
    bool consistent() const
    {
        bool ok = true;
        model.rootItem()->forEachDescendant([&](OxmTaskItem *item) {
            const QModelIndex index = model.indexOf(item);
            ok = model.contains(item) && index.isValid() && model.getItem(index) == item
                 && item->parent()->child(index.row()) == item && item->childNumber() == index.row();
            return ok;
        });
        return ok;
    }

    OxmTaskItemModel model;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

// Puts the sorting proxy over the model as the handler does: the proxy reads the view's sort and the model maps the
// proxy's indexes back to its own. The tester answered watches the proxy for as long as it lives.
[[nodiscard]] inline std::unique_ptr<QAbstractItemModelTester>
bindSortingProxy(OxmTaskItemProxyModel &proxy, OxmTaskItemModel &model, const QTreeView &view)
{
    proxy.setSourceModel(&model);
    proxy.setView(&view);
    model.setProxyModel(&proxy);
    return std::make_unique<QAbstractItemModelTester>(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
}
