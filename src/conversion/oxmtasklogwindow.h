#pragma once

#include "framework/oxwidget.h"

#include <QPointer>
#include <QString>

class QDialogButtonBox;
class QTextBrowser;
class TaskLogger;

// The tool window that shows the log of the task that is current in the task list, and follows it while the engine
// writes. It keeps following while hidden; a log that goes with its task leaves the last text on screen.
class OxmTaskLogWindow : public OxWidget
{
    Q_OBJECT

public:
    explicit OxmTaskLogWindow(QWidget *parent = nullptr);
    ~OxmTaskLogWindow() override;

    TaskLogger *currentLogger() const;

public slots:
    // Shows another task's log; null (a task without a log) leaves the text as it is.
    void currentLoggerChanged(TaskLogger *theLogger);
    void retranslate() override;

signals:
    void windowClosed();

protected:
    bool event(QEvent *e) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

protected slots:
    void on_logTextReady();

private:
    QString joinedLog() const;

    QTextBrowser *m_browser;
    QDialogButtonBox *m_buttons;
    QString m_logText;
    QPointer<TaskLogger> m_logger;
};
