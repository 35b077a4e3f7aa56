#pragma once

#include "controllers/loadcontroller.h"
#include "conversion/convertcontroller.h"
#include "framework/oxmessagebox.h"
#include "items/oxmtaskitemproxymodel.h"
#include "items/taskfixture.h"
#include "profiles/oxprofilemanager.h"
#include "support/sandbox.h"
#include "view/oxmtaskitemview.h"

#include <QCheckBox>
#include <QItemSelectionModel>
#include <QSignalSpy>

#include <functional>
#include <memory>

// A task list as the handler builds it, with its import controller: the watched task model, the sorting proxy over
// it, the view on top and the controller as the view's child. New tasks get the mp4 profile and a folder target,
// as the host gives them before any import.
struct ImportList
{
    ImportList() : view(nullptr, false)
    {
        proxyTester = bindSortingProxy(proxy, tree.model, view);
        view.setModel(&proxy);
        OxProfileManager *manager = OxProfileManager::instance(nullptr, false);
        tree.model.setProfileManager(manager);
        setProfile(QStringLiteral("mp4"));
        tree.model.setTargetUrl(Test::makeFolder());
        ConvertController::instance()->init(&tree.model, &view);
        controller = new LoadController(&view, &tree.model, &view);
    }

    void setProfile(const QString &name)
    {
        OxProfileManager *manager = OxProfileManager::instance(nullptr, false);
        const QString url = manager->templateUrl(name, QString());
        tree.model.setCurrentProfile(url, manager->templateCatalogName(url));
    }

    // Runs one import through the controller until its end has been handled; false when it did not end in time.
    bool import(const std::function<void(LoadController &)> &start)
    {
        QSignalSpy finished(controller, &LoadController::loadingFinished);
        start(*controller);
        return finished.wait(120'000) || finished.size() == 1;
    }

    OxmTaskItem *top(int row) const { return tree.model.rootItem()->child(row); }
    int rows() const { return tree.model.rowCount(); }

    // The tasks of the selected rows, as the controllers read them.
    QSet<const OxmTaskItem *> selectedTasks() const
    {
        QSet<const OxmTaskItem *> tasks;
        for (const QModelIndex &row : view.selectionModel()->selectedRows())
            tasks.insert(tree.model.getItem(row));
        return tasks;
    }
    const OxmTaskItem *currentTask() const
    {
        const QModelIndex current = view.selectionModel()->currentIndex();
        return current.isValid() ? tree.model.getItem(current) : nullptr;
    }

    static int status(const OxmTaskItem *item) { return item->status(Oxm::StatusStatusRole).toInt(); }
    static int result(const OxmTaskItem *item) { return item->status(Oxm::StatusResultRole).toInt(); }

    TaskTree tree;
    OxmTaskItemProxyModel proxy{nullptr};
    std::unique_ptr<QAbstractItemModelTester> proxyTester;
    OxmTaskItemView view;
    LoadController *controller = nullptr;
};

// Answers every message box with the button given, and notes the boxes' texts; a check box in the box gets the
// state given first.
struct BoxAnswers
{
    explicit BoxAnswers(QDialogButtonBox::StandardButton answer, std::optional<bool> remember = {})
    {
        OxMessageBox::setAnswerHook([this, answer, remember](const OxMessageBox &box) {
            texts.append(box.text());
            if (auto *check = box.findChild<QCheckBox *>(); check && remember)
                check->setChecked(*remember);
            return answer;
        });
    }
    ~BoxAnswers() { OxMessageBox::setAnswerHook({}); }

    QStringList texts;
};
