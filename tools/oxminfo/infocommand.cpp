#include "oxminfo/infocommand.h"

namespace Info {
namespace {

// Options the volume scan takes from the DVD reader options; each is followed by a value, which may be "-1" or
// empty. Those it does not use are accepted, so that the caller can pass its options as they stand.
const QStringList scanOptions{"volume",          "downsampling", "detect_24hz", "force_24hz",      "av_synch",
                              "deinterlace_ifo", "demacro",      "save_buffer", "save_buffer_loc", "dolby",
                              "use_aspi",        "angle",        "subtitle",    "audio_track",     "ss"};

} // namespace

std::optional<Command> parseCommand(const QStringList &arguments, QString *error)
{
    Command command;
    for (qsizetype at = 0; at < arguments.size(); ++at) {
        const QString &argument = arguments[at];
        if (argument == u"-noinfo") {
            command.report = false;
            continue;
        }
        const QString name = argument.mid(1);
        const bool takesValue = argument.startsWith(u'-')
                                && (name == u"i" || name == u"image" || name == u"ifo" || scanOptions.contains(name));
        if (!takesValue) {
            *error = QStringLiteral("Unknown argument %1").arg(argument);
            return std::nullopt;
        }
        if (at + 1 == arguments.size()) {
            *error = QStringLiteral("%1 needs a value").arg(argument);
            return std::nullopt;
        }
        const QString &value = arguments[++at];
        if (name == u"i")
            command.input = value;
        else if (name == u"image")
            command.picture = value;
        else if (name == u"ifo")
            command.title = value;
        else
            command.options.insert(name, value);
    }

    if (!command.title.isEmpty())
        command.job = Command::Job::VolumeScan;
    else if (command.input.isEmpty()) {
        *error = QStringLiteral("Nothing to read: give -i with a media file or -ifo with a disc title");
        return std::nullopt;
    } else if (!command.picture.isEmpty())
        command.job = Command::Job::Picture;
    else if (!command.report) {
        *error = QStringLiteral("-noinfo without -image leaves nothing to do");
        return std::nullopt;
    }
    return command;
}

} // namespace Info
