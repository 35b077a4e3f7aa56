#pragma once

#include "items/oxmtaskitemproxymodel.h"
#include "items/taskfixture.h"
#include "view/oxmtaskitemview.h"

#include <QAbstractItemModelTester>
#include <QDropEvent>

#include <memory>

// Waits until a widget shown by a fixture's constructor is on screen; a failure is reported by the next check.
#define QVERIFY_EXPOSED(widget) (void)QTest::qWaitForWindowExposed(&(widget))

// The task list view, with drags that count as its own or as coming from outside, as a test chooses.
class DragView : public OxmTaskItemView
{
public:
    using OxmTaskItemView::OxmTaskItemView;
    using OxmTaskItemView::startDrag;

    bool ownDrags = true;

protected:
    bool isInternalDrag(const QDropEvent *) const override { return ownDrags; }
};

// A task list as the handler builds it: the task model, the sorting proxy over it, and the view on one of them.
struct ShownList
{
    enum Shows { ThroughProxy, TaskModel };

    explicit ShownList(Shows shows = ThroughProxy) : view(nullptr, false)
    {
        proxyTester = bindSortingProxy(proxy, tree.model, view);
        view.resize(700, 400);
        view.setModel(shows == ThroughProxy ? static_cast<QAbstractItemModel *>(&proxy) : &tree.model);
    }

    OxmTaskItem *add(const QString &name, OxmTaskItem *parent = nullptr,
                     ItemDefines::ITEM_TYPE kind = ItemDefines::Video)
    {
        return tree.WatchedModel::add(kind, name, parent);
    }

    // The task of that name anywhere in the tree.
    OxmTaskItem *task(const QString &name) const
    {
        return tree.model.rootItem()->findDescendant(
            [&](const OxmTaskItem *item) { return item->itemData()->name() == name; });
    }

    QModelIndex shown(const OxmTaskItem *item, int column = 0) const
    {
        const QModelIndex index = tree.model.indexOf(item, column);
        return view.model() == &proxy ? proxy.mapFromSource(index) : index;
    }

    QString nameAt(const QModelIndex &index) const { return tree.model.getItem(index)->itemData()->name(); }

    // The names of the parent's children (the top level for null) as the view shows them.
    QStringList shownNames(const OxmTaskItem *parent = nullptr) const
    {
        const QModelIndex under = parent ? shown(parent) : QModelIndex();
        QStringList names;
        for (int row = 0; row < view.model()->rowCount(under); ++row)
            names.append(nameAt(view.model()->index(row, 0, under)));
        return names;
    }

    // The selected rows' names, top to bottom.
    QStringList selectedNames() const
    {
        QStringList names;
        for (const QModelIndex &row : view.getSortSelectionIndexList())
            names.append(nameAt(row));
        return names;
    }

    void select(const QStringList &names)
    {
        view.selectionModel()->clearSelection();
        for (const QString &name : names)
            view.selectionModel()->select(shown(task(name)), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    int column(QLatin1StringView key) const { return tree.column(key); }

    TaskTree tree;
    OxmTaskItemProxyModel proxy{nullptr};
    std::unique_ptr<QAbstractItemModelTester> proxyTester;
    DragView view;
};
