#pragma once

#include "itemdata/oxmtaskitemdata.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"

#include <QAbstractItemModelTester>
#include <QMap>
#include <QVariant>

#include <memory>

// A task model that a tester watches, with short ways to grow a tree of tasks and fill their stores.
class TaskTree
{
public:
    TaskTree()
        : m_model(std::make_unique<OxmTaskItemModel>()),
          m_tester(std::make_unique<QAbstractItemModelTester>(m_model.get(),
                                                              QAbstractItemModelTester::FailureReportingMode::QtTest))
    {
        m_model->initColumns(false, {});
    }

    OxmTaskItemModel &model() { return *m_model; }

    // A new last child of the parent (the top level for null).
    OxmTaskItem *add(ItemDefines::ITEM_TYPE kind, OxmTaskItem *parent = nullptr,
                     const QMap<QString, QVariant> &props = {})
    {
        OxmTaskItem *item = m_model->appendItem(kind, parent ? m_model->indexOf(parent) : QModelIndex());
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

private:
    std::unique_ptr<OxmTaskItemModel> m_model;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};
