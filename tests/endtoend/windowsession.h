#pragma once

#include "hostsession.h"
#include "mainwindow.h"

#include "conversion/convertcontroller.h"
#include "framework/oxfiledialog.h"
#include "framework/oxmessagebox.h"
#include "framework/oxpopwidget.h"
#include "handler/inputrows.h"
#include "handler/oxmconverttaskhandler.h"
#include "items/oxmtaskitemmodel.h"
#include "items/oxmtaskitemproxymodel.h"
#include "support/sandbox.h"
#include "view/oxmtaskitemview.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// The window over a session of its own, as the program makes them: one conversion at a time into the output folder,
// and the model watched by a tester. Made in initTestCase, closed in cleanupTestCase.
struct WindowSession
{
    std::unique_ptr<HostSession> session;
    std::unique_ptr<QAbstractItemModelTester> modelTester;
    std::unique_ptr<MainWindow> window;

    void open(const QString &outputFolder, QSize size)
    {
        HostSession::setUpApplication();
        qApp->setQuitOnLastWindowClosed(false);
        HostOptions options;
        options.outputFolder = outputFolder;
        options.jobs = 1;
        session = std::make_unique<HostSession>(options);
        modelTester = std::make_unique<QAbstractItemModelTester>(
            session->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        window = std::make_unique<MainWindow>(*session);
        window->resize(size);
        window->show();
    }

    void close()
    {
        OxFileDialog::setAnswerHook({});
        OxMessageBox::setAnswerHook({});
        window.reset();
        modelTester.reset();
        session.reset();
        closeNotices();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // As a person selects: the view reports the settled selection, which refills the panel.
    void selectTasks(const QList<OxmTaskItem *> &tasks) const
    {
        OxmTaskItemView *view = session->view();
        QSignalSpy settled(view, &OxmTaskItemView::selectionItemChanged);
        QItemSelection selection;
        for (const OxmTaskItem *task : tasks) {
            const QModelIndex row = session->handler()->proxyModel()->mapFromSource(session->model()->indexOf(task));
            selection.select(row, row);
        }
        view->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QVERIFY(settled.wait());
        // The window refills the panel from a zero timer: the next pass of the loop.
        QCoreApplication::processEvents();
    }

    // The rows of an input panel's combo that stand for tracks, in order.
    static QList<int> trackRows(const QComboBox *combo)
    {
        QList<int> rows;
        for (int row = 0; row < combo->count(); ++row) {
            const QString key = combo->itemData(row, Qt::UserRole).toString();
            if (!key.isEmpty() && key != InputRow::None && key != InputRow::Auto && !InputRow::isFixedRow(key))
                rows.append(row);
        }
        return rows;
    }

    // Between tests: the runs have ended and the list is empty. False when a run outlasts the time given.
    static bool emptyList(OxmTaskItemModel *model, int runTimeoutMs)
    {
        if (!QTest::qWaitFor([] { return !ConvertController::instance()->hasWorkingItem(); }, runTimeoutMs))
            return false;
        if (model->rowCount() > 0)
            model->removeRows(0, model->rowCount());
        return true;
    }

    // The notices of finished conversions close themselves a few seconds later; one that slides in takes the focus.
    static void closeNotices()
    {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (auto *notice = qobject_cast<OxPopWidget *>(top))
                notice->close();
        }
    }
};
