#pragma once

#include "hostsession.h"
#include "mainwindow.h"

#include "framework/oxfiledialog.h"
#include "framework/oxmessagebox.h"
#include "framework/oxpopwidget.h"
#include "items/oxmtaskitemmodel.h"
#include "support/sandbox.h"

#include <QAbstractItemModelTester>
#include <QApplication>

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

    // The notices of finished conversions close themselves a few seconds later; one that slides in takes the focus.
    static void closeNotices()
    {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (auto *notice = qobject_cast<OxPopWidget *>(top))
                notice->close();
        }
    }
};
