#pragma once

#include "framework/oxpref.h"
#include "items/columnmanager.h"
#include "items/oxmtaskitemproxymodel.h"
#include "items/taskfixture.h"
#include "view/headerlayout.h"
#include "view/oxmtaskitemview.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QTest>

#include <memory>

// A task list as the handler builds it, with the header menu's groups, shown on screen at a given size with a few
// tasks in it, so that its header and columns are laid out as a person sees them. Each list starts from the
// default header layout.
struct HeaderedList
{
    explicit HeaderedList(QSize size = {800, 300}, bool startPanel = false) : view(nullptr, startPanel)
    {
        OxPref::remove(OxmTaskItemView::headerStateKey());
        ColumnManager::instance(&tree.model)->initColumnGroups();
        proxyTester = bindSortingProxy(proxy, tree.model, view);
        view.setModel(&proxy);
        view.resize(size);
    }

    // Adds the tasks and shows the view.
    bool show(const QStringList &names = {QStringLiteral("Holiday.mkv"), QStringLiteral("Interview.mov")})
    {
        for (const QString &name : names)
            tree.WatchedModel::add(ItemDefines::Video, name);
        view.show();
        return QTest::qWaitForWindowExposed(&view);
    }

    QHeaderView *header() const { return view.header(); }
    int column(const QString &key) const { return columns()->keyColumn(key); }
    int width(const QString &key) const { return header()->sectionSize(column(key)); }
    ColumnManager *columns() const { return ColumnManager::instance(&tree.model); }

    QString title(int section) const
    {
        return tree.model.headerData(section, Qt::Horizontal, Qt::DisplayRole).toString();
    }

    // The title's text, and what the style draws beside it.
    int titleWidth(const QString &key) const
    {
        const int flags = tree.model.headerData(column(key), Qt::Horizontal, Qt::TextAlignmentRole).toInt();
        const int text = header()->fontMetrics().size(flags, title(column(key))).width();
        return text + HeaderLayout::styleRoom(header(), title(column(key)), text);
    }

    int hintWidth(const QString &key) const
    {
        return tree.model.headerData(column(key), Qt::Horizontal, Qt::SizeHintRole).toSize().width();
    }

    // The sum of the visible sections, which is what the columns take of the viewport.
    int shownWidth() const
    {
        int sum = 0;
        for (int section = 0; section < header()->count(); ++section)
            sum += header()->isSectionHidden(section) ? 0 : header()->sectionSize(section);
        return sum;
    }

    // The titles of the header's sections in on-screen order, untitled ones as "" and hidden ones in brackets.
    QStringList screenOrder() const
    {
        QStringList order;
        for (int visual = 0; visual < header()->count(); ++visual) {
            const int logical = header()->logicalIndex(visual);
            const QString name = title(logical);
            order.append(header()->isSectionHidden(logical) ? u'[' + name + u']' : name);
        }
        return order;
    }

    TaskTree tree;
    OxmTaskItemProxyModel proxy{nullptr};
    std::unique_ptr<QAbstractItemModelTester> proxyTester;
    OxmTaskItemView view;
};
