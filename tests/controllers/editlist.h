#pragma once

#include "controllers/editcontroller.h"
#include "controllers/profilecontroller.h"
#include "conversion/convertcontroller.h"
#include "items/oxmtaskitemproxymodel.h"
#include "items/taskfixture.h"
#include "profiles/oxprofilemanager.h"
#include "support/sandbox.h"
#include "view/oxmtaskitemview.h"

#include <QHeaderView>
#include <QItemSelectionModel>

#include <memory>

// Whether the list shows its tasks through the sorting proxy, as the handler makes it when asked, or directly.
enum class Shown { ThroughProxy, Directly };
Q_DECLARE_METATYPE(Shown)

// The data column "shown" of a test that runs with and without the proxy.
inline void addShownRows()
{
    QTest::addColumn<Shown>("shown");
    QTest::newRow("through the proxy") << Shown::ThroughProxy;
    QTest::newRow("directly") << Shown::Directly;
}

// A task list as the handler builds it for editing: the watched task model, the sorting proxy over it (watched too)
// unless the list shows the model directly, the view on top, bound to the scheduler, and the edit controller as the
// view's child. The profile controller is made on first use. New tasks get the mp4 profile and a folder target.
struct EditList
{
    explicit EditList(Shown shown = Shown::ThroughProxy) : view(nullptr, false)
    {
        if (shown == Shown::ThroughProxy) {
            proxyTester = bindSortingProxy(proxy, tree.model, view);
            view.setModel(&proxy);
        } else {
            view.setModel(&tree.model);
        }
        view.resize(800, 400);
        OxProfileManager *manager = OxProfileManager::instance(nullptr, false);
        tree.model.setProfileManager(manager);
        const QString url = manager->templateUrl(QStringLiteral("mp4"), QString());
        tree.model.setCurrentProfile(url, manager->templateCatalogName(url));
        tree.model.setTargetUrl(Test::makeFolder());
        ConvertController::instance()->init(&tree.model, &view);
        edit = new EditController(&tree.model, &view);
    }

    bool throughProxy() const { return view.model() == &proxy; }

    ProfileController &profiles()
    {
        if (!profileController)
            profileController = new ProfileController(&tree.model, &view);
        return *profileController;
    }

    // A named task of the kind, the last child of the parent (the top level for null).
    OxmTaskItem *add(const QString &name, OxmTaskItem *parent = nullptr,
                     ItemDefines::ITEM_TYPE kind = ItemDefines::Video)
    {
        return tree.WatchedModel::add(kind, name, parent);
    }
    OxmTaskItem *top(int row) const { return tree.model.rootItem()->child(row); }

    // Sorts as a click on the column's header does; nothing without the proxy.
    void sortBy(QLatin1StringView key, Qt::SortOrder order)
    {
        view.header()->setSortIndicator(tree.column(key), order);
        if (throughProxy())
            proxy.sort(tree.column(key), order);
    }

    QModelIndex shownIndex(const OxmTaskItem *item) const
    {
        const QModelIndex index = tree.model.indexOf(item);
        return throughProxy() ? proxy.mapFromSource(index) : index;
    }
    // The names of the parent's children as the view shows them.
    QStringList shownNames(const OxmTaskItem *parent = nullptr) const
    {
        const QAbstractItemModel *shown = view.model();
        const QModelIndex under = parent ? shownIndex(parent) : QModelIndex();
        QStringList names;
        for (int row = 0; row < shown->rowCount(under); ++row)
            names.append(tree.model.getItem(shown->index(row, 0, under))->itemData()->name());
        return names;
    }

    // Selects the tasks' whole rows, one range each in the order given; the first becomes current.
    void select(const QList<OxmTaskItem *> &tasks)
    {
        QItemSelectionModel *selection = view.selectionModel();
        selection->clear();
        for (const OxmTaskItem *task : tasks) {
            const QModelIndex row = shownIndex(task);
            selection->select(row, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
        if (!tasks.isEmpty())
            selection->setCurrentIndex(shownIndex(tasks.first()), QItemSelectionModel::NoUpdate);
    }
    // The tasks of the selected rows, in the selection model's order.
    QList<const OxmTaskItem *> selectedTasks() const
    {
        QList<const OxmTaskItem *> tasks;
        for (const QModelIndex &row : view.selectionModel()->selectedRows())
            tasks.append(tree.model.getItem(row));
        return tasks;
    }

    static QString nameOf(const OxmTaskItem *item) { return item->itemData()->name(); }
    static QStringList names(const OxmTaskItem *parent) { return WatchedModel::names(parent); }

    TaskTree tree;
    OxmTaskItemProxyModel proxy{nullptr};
    std::unique_ptr<QAbstractItemModelTester> proxyTester;
    OxmTaskItemView view;
    EditController *edit = nullptr;
    ProfileController *profileController = nullptr;
};
