/*
 * Reads the arguments once from left to right against a table that tells how much each option
 * takes, then checks that exactly one job and a device were named. The first mistake ends the
 * parsing. Its reason is written to error without a test, so the caller must pass a valid pointer.
 */
#include "oxmdevice/devicecommand.h"

namespace Device {
namespace {

// What follows an option's name: nothing, exactly one argument, or all up to the next known
// option, which may be none.
enum class Takes { Nothing, Value, List };

struct Option
{
    QLatin1StringView name;
    Takes takes;
};

// "-port" and "-toitunes" belong to services that players mounted as folders do not need.
constexpr Option options[] = {
    {QLatin1StringView("-getspace"), Takes::Nothing}, {QLatin1StringView("-importfiles"), Takes::Nothing},
    {QLatin1StringView("-dev"), Takes::Value},        {QLatin1StringView("-devinfo"), Takes::Value},
    {QLatin1StringView("-inifile"), Takes::Value},    {QLatin1StringView("-dest"), Takes::Value},
    {QLatin1StringView("-port"), Takes::Value},       {QLatin1StringView("-toitunes"), Takes::Value},
    {QLatin1StringView("-src"), Takes::List},         {QLatin1StringView("-cover"), Takes::List},
};

// Null for an unknown name, which parseCommand uses both to reject an argument and to tell where a
// list ends.
const Option *optionNamed(const QString &name)
{
    for (const Option &option : options) {
        if (option.name == name)
            return &option;
    }
    return nullptr;
}

} // namespace

std::optional<Command> parseCommand(const QStringList &arguments, QString *error)
{
    Command command;
    bool space = false;
    bool import = false;
    for (qsizetype at = 0; at < arguments.size(); ++at) {
        const QString &name = arguments[at];
        const Option *option = optionNamed(name);
        if (!option) {
            *error = QStringLiteral("Unknown argument %1").arg(name);
            return std::nullopt;
        }
        switch (option->takes) {
        // Only two options take nothing, so whatever is not "-getspace" counts as "-importfiles";
        // a third would need its own branch.
        case Takes::Nothing:
            (name == u"-getspace" ? space : import) = true;
            break;
        case Takes::Value:
            // The next argument is the value even when it looks like an option.
            if (++at == arguments.size()) {
                *error = QStringLiteral("%1 needs a value").arg(name);
                return std::nullopt;
            }
            // The last of several devices wins. Values of options not named here are stepped over
            // and dropped.
            if (name == u"-dev" || name == u"-devinfo")
                command.address = arguments[at];
            else if (name == u"-inifile")
                command.settings = arguments[at];
            else if (name == u"-dest")
                command.dest = arguments[at];
            break;
        case Takes::List: {
            QStringList &list = name == u"-src" ? command.sources : command.covers;
            // With "-src a b -dest c" this stops on b, and the outer loop moves on to "-dest". A
            // repeated option adds to its list.
            while (at + 1 < arguments.size() && !optionNamed(arguments[at + 1]))
                list << arguments[++at];
            break;
        }
        }
    }
    // Equal when both were given or neither.
    if (space == import) {
        *error = QStringLiteral("Give either -getspace or -importfiles");
        return std::nullopt;
    }
    if (command.address.isEmpty()) {
        *error = QStringLiteral("No device given");
        return std::nullopt;
    }
    command.job = space ? Command::Job::Space : Command::Job::Import;
    return command;
}

} // namespace Device
