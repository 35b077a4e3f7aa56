#pragma once

#include <QFileDialog>
#include <QStringList>

#include <functional>

// The program's open-file and folder dialogs. Tests answer them through a hook, so that none waits on a person.
namespace OxFileDialog {

QString getOpenFileName(QWidget *parent, const QString &caption, const QString &folder, const QString &filter);
QStringList getOpenFileNames(QWidget *parent, const QString &caption, const QString &folder, const QString &filter);
QString getExistingDirectory(QWidget *parent, const QString &caption, const QString &folder);

// What a dialog asks: which of the three, with its caption, folder and filter.
struct Request
{
    enum Kind { OpenFile, OpenFiles, ExistingDirectory };
    Kind kind;
    QString caption;
    QString folder;
    QString filter;
};

// While set, every dialog is answered by the hook instead of the user; an empty list means Cancel.
using AnswerHook = std::function<QStringList(const Request &request)>;
void setAnswerHook(AnswerHook hook);

} // namespace OxFileDialog
