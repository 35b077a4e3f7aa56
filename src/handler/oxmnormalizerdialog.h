#pragma once

#include "framework/oxdialog.h"
#include "handler/normalizerform.h"
#include "handler/normalizescan.h"

#include <QProcess>
#include <QStringList>

class OxConsoleProcess;

// The DVD volume scan: runs the media-info tool with the given arguments from its first show, polls its progress
// lines every 100 ms and shows the newest good one. "Save and Close" accepts, "Stop", Escape and the window's close
// button reject; every way out kills a running tool and stops the poll first.
//
// The dialog reports "Scan Finished." only when the tool exited normally with code 0, else "Scan Error!".
// hasMeasurement() tells a saved scan from one that never showed a value, so that a caller does not take the
// starting "0.00" for a volume.
//
// The process is a child of the dialog. Its slots must not run on a half-destroyed dialog: the destructor
// disconnects the process, kills it and waits for it before the members go.
//
// Defined in handler/oxmnormalizerdialog.cpp, with its form.
class OxmNormalizerDialog : public OxDialog
{
    Q_OBJECT

public:
    OxmNormalizerDialog(const QStringList &args, QWidget *parent = nullptr);
    ~OxmNormalizerDialog() override;

    // The optimal volume shown: "0.00" until a progress line was shown.
    QString volume() const;
    bool hasMeasurement() const { return m_hasMeasurement; }
    // Kills a running tool at once and stops the poll.
    void stop();
    const QStringList &arguments() const { return m_args; }

public slots:
    // Escape reaches here without a close event.
    void reject() override;

protected:
    void timerEvent(QTimerEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

protected slots:
    void on_tpStderrReady();
    void on_tpError(QProcess::ProcessError error);
    void on_tpFinished(int exitCode, QProcess::ExitStatus exitStatus);
    void on_stopAndSave();
    void on_quit();

private:
    Ui_normalizerDialog ui;
    OxConsoleProcess *m_process = nullptr;
    QStringList m_args;
    NormalizeScan::LineSplitter m_splitter;
    // Complete lines waiting for the poll, oldest first.
    QStringList m_lines;
    int m_timerId = 0;
    bool m_hasMeasurement = false;
};
