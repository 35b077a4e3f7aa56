// oxmdevice: tells how much room a player mounted as a folder has, and copies finished files onto it. It answers on
// standard error.

#include "oxmdevice/devicecommand.h"
#include "oxmdevice/devicecopy.h"
#include "oxmdevice/devicefolder.h"

#include "framework/oxplayers.h"

#include <QCoreApplication>
#include <QStorageInfo>

#include <cstdio>

namespace {

void say(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

// Gives the exit code 1, so that callers can report and leave in one statement; importFiles
// ignores it and keeps its own count.
int failure(const QString &reason)
{
    say(QStringLiteral("oxmdevice: %1\n").arg(reason));
    return 1;
}

int answerSpace(const QString &folder)
{
    const QStorageInfo storage(folder);
    if (!storage.isValid() || !storage.isReady())
        return failure(QStringLiteral("Cannot measure %1").arg(folder));
    say(QStringLiteral("totalBytes=\"%1\" freeBytes=\"%2\"\n").arg(storage.bytesTotal()).arg(storage.bytesFree()));
    return 0;
}

// A failed file does not stop the rest. With three sources of which the second fails, two
// "imported:" lines and one error are said and the exit code is 1, so the code alone does not tell
// which files arrived.
int importFiles(const Device::Command &command, const QString &folder)
{
    if (command.sources.isEmpty())
        return failure(QStringLiteral("No files given after -src"));
    int failures = 0;
    for (const QString &source : command.sources) {
        QString error;
        const QString copy = Device::importFile(source, folder, &error);
        if (copy.isEmpty()) {
            failure(error);
            ++failures;
        } else {
            say(QStringLiteral("imported: %1\n").arg(copy));
        }
    }
    return failures == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QString error;
    auto command = Device::parseCommand(application.arguments().mid(1), &error);
    if (!command)
        return failure(error);
    // Must come before deviceFolder, which is handed this path; settings named on the command line
    // take precedence.
    if (command->settings.isEmpty())
        command->settings = Ox::deviceSettingsFile();
    const auto folder = Device::deviceFolder(command->address, command->settings, command->dest, &error);
    if (!folder)
        return failure(error);
    return command->job == Device::Command::Job::Space ? answerSpace(*folder) : importFiles(*command, *folder);
}
