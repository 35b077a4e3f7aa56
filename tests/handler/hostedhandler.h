#pragma once

#include "handler/oxmconverttaskhandler.h"
#include "itemdata/oxmtaskitemdata.h"
#include "items/oxmglobal.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "items/oxmtaskitemproxymodel.h"
#include "view/oxmtaskitemview.h"

#include <QAbstractItemModelTester>
#include <QItemSelectionModel>

#include <memory>

// A handler with what the host owns beside it, deleted in the host's order: handler, view, proxy, model.
struct HostedHandler
{
    explicit HostedHandler(bool withView, bool useProxy = true)
        : view(withView ? new OxmTaskItemView(nullptr, false) : nullptr),
          handler(std::make_unique<OxmConvertTaskHandler>(view, useProxy, true, QStringList()))
    {
        modelTester = std::make_unique<QAbstractItemModelTester>(
            handler->sourceModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    }
    ~HostedHandler()
    {
        OxmTaskItemModel *model = handler->sourceModel();
        OxmTaskItemProxyModel *proxy = handler->proxyModel();
        handler.reset();
        delete view;
        modelTester.reset();
        delete proxy;
        delete model;
    }

    OxmTaskItemModel *model() const { return handler->sourceModel(); }
    // A new top-level task of that kind and name.
    OxmTaskItem *addTask(const QString &name, ItemDefines::ITEM_TYPE kind = ItemDefines::Video)
    {
        OxmTaskItem *task = model()->appendItem(kind, QModelIndex());
        task->itemData()->setName(name);
        return task;
    }
    // The task's row as the view shows it.
    QModelIndex shownIndex(const OxmTaskItem *task) const
    {
        const QModelIndex row = model()->indexOf(task);
        return handler->proxyModel() ? handler->proxyModel()->mapFromSource(row) : row;
    }
    // Selects the tasks' rows, one after another, in place of the selection.
    void select(const QList<OxmTaskItem *> &tasks)
    {
        QItemSelectionModel *selection = view->selectionModel();
        selection->clearSelection();
        for (const OxmTaskItem *task : tasks)
            selection->select(shownIndex(task), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    OxmTaskItemView *view;
    std::unique_ptr<OxmConvertTaskHandler> handler;
    std::unique_ptr<QAbstractItemModelTester> modelTester;
};
