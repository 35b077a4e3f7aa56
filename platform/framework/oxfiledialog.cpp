/*
 * Asks for a file, several files or a folder through QFileDialog, unless a hook is set that can
 * answer instead. Each function describes its question in a Request for the hook and opens the Qt
 * dialog only when no answer comes back.
 */
#include "framework/oxfiledialog.h"

namespace OxFileDialog {
namespace {

AnswerHook &answerHook()
{
    static AnswerHook hook;
    return hook;
}

std::optional<QStringList> hookedAnswer(Request::Kind kind, const QString &caption, const QString &folder,
                                        const QString &filter)
{
    if (const AnswerHook &hook = answerHook())
        return hook(Request{kind, caption, folder, filter});
    return std::nullopt;
}

} // namespace

QString getOpenFileName(QWidget *parent, const QString &caption, const QString &folder, const QString &filter)
{
    // value(0) of an empty list is an empty string, the same as QFileDialog returns on cancel, so
    // a hook can also play a cancelled dialog.
    if (const auto answer = hookedAnswer(Request::OpenFile, caption, folder, filter))
        return answer->value(0);
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

QStringList getOpenFileNames(QWidget *parent, const QString &caption, const QString &folder, const QString &filter)
{
    if (const auto answer = hookedAnswer(Request::OpenFiles, caption, folder, filter))
        return *answer;
    return QFileDialog::getOpenFileNames(parent, caption, folder, filter);
}

QString getExistingDirectory(QWidget *parent, const QString &caption, const QString &folder)
{
    if (const auto answer = hookedAnswer(Request::ExistingDirectory, caption, folder, {}))
        return answer->value(0);
    return QFileDialog::getExistingDirectory(parent, caption, folder);
}

void setAnswerHook(AnswerHook hook)
{
    answerHook() = std::move(hook);
}

} // namespace OxFileDialog
