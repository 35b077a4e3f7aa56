// oxminfo: reports what a media file holds, writes a picture of it, or measures the sound level of a disc title.
// Everything it says goes to standard error, a line at a time.

#include "oxminfo/infocommand.h"
#include "oxminfo/inforeport.h"

#include "media/location.h"
#include "media/record.h"
#include "media/snapshot.h"
#include "media/volumescan.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

void say(const QByteArray &text)
{
    std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
    std::fflush(stderr);
}

int failure(const QString &reason)
{
    say(QStringLiteral("oxminfo: %1\n").arg(reason).toUtf8());
    return 1;
}

// A reader option's number; "-1" and empty mean the default.
double optionValue(const Info::Command &command, const QString &name, double fallback)
{
    bool ok = false;
    const double value = command.options.value(name).toDouble(&ok);
    return ok && value >= 0 ? value : fallback;
}

QString clockText(qint64 ms)
{
    const qint64 seconds = ms / 1000;
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// "current_time: <hh:mm:ss> f <frame> v <optimal volume> l <volume that lets 1 % of the samples clip>"
QByteArray progressLine(const Media::VolumeLevel &level)
{
    return QStringLiteral("current_time: %1 f %2 v %3 l %4\n")
        .arg(clockText(level.timeMs))
        .arg(level.frames)
        .arg(level.optimal, 0, 'f', 2)
        .arg(level.belowOnePercent, 0, 'f', 2)
        .toUtf8();
}

int scanVolume(const Info::Command &command)
{
    const Media::Location title = Media::Location::parse(command.title);
    Media::VolumeScanOptions options;
    options.startMs = qint64(optionValue(command, QStringLiteral("ss"), 0.0) * 1000.0);
    options.angle = int(optionValue(command, QStringLiteral("angle"), 1.0));
    options.audioTrack = int(optionValue(command, QStringLiteral("audio_track"), 0.0));
    QString error;
    if (!Media::scanVolume(
            title, options, [](const Media::VolumeLevel &level) { say(progressLine(level)); }, &error))
        return failure(error);
    say("scan finished\n");
    return 0;
}

int describe(const Info::Command &command)
{
    if (command.job == Info::Command::Job::Picture) {
        QString error;
        if (!Media::writeSnapshot(command.input, command.picture, &error))
            return failure(error);
    }
    if (!command.report)
        return 0;
    QString error;
    const auto record = Media::probeFile(command.input, &error);
    if (!record)
        return failure(QStringLiteral("%1: %2").arg(command.input, error));
    say(Info::reportOf(*record));
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QString error;
    const auto command = Info::parseCommand(application.arguments().mid(1), &error);
    if (!command)
        return failure(error);
    return command->job == Info::Command::Job::VolumeScan ? scanVolume(*command) : describe(*command);
}
