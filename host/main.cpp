// oxmconvert: the task library in a window, or with --run a conversion of the given paths without a display.

#include "batchrun.h"
#include "hostsession.h"
#include "mainwindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>

#include <cstdio>
#include <cstring>
#include <optional>

namespace {

// Unscoped, so that the value converts directly to the int that readCommandLine returns and main
// passes on as the exit code.
enum ExitCode : int {
    UsageError = 2,
};

struct ModeName
{
    const char *name;
    HostOptions::Mode mode;
};
// The spellings accepted by --mode. The help text and the error message list them separately, so a
// new entry has to be added there too.
constexpr ModeName ModeNames[] = {
    {"video", HostOptions::Mode::Video},
    {"dvd", HostOptions::Mode::Dvd},
    {"bluray", HostOptions::Mode::BluRay},
};

// Resolved against the folder the program was started in, with dots folded away: from /home/u,
// "../a/b.mp4" becomes "/home/a/b.mp4".
QString absolute(const QString &path)
{
    return QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

void complain(const QString &text)
{
    std::fputs(qPrintable(text + u'\n'), stderr);
}

// The options the program understands.
struct Switches
{
    QCommandLineOption profile;
    QCommandLineOption output;
    QCommandLineOption jobs;
    QCommandLineOption mode;
    QCommandLineOption run;
    QCommandLineOption join;
};

// The parser stores copies of these options and finds them by name, so the returned set can be
// used for lookups after parsing. Profile and mode carry defaults, so value() gives a usable name
// even when the switch is absent.
Switches declareSwitches(QCommandLineParser &parser, const QString &defaultProfile)
{
    parser.setApplicationDescription(
        QCoreApplication::translate("main", "Converts video, audio, DVD, Blu-ray and CUE-sheet sources."));
    parser.addHelpOption();
    parser.addVersionOption();
    Switches switches{
        {QStringLiteral("profile"), QCoreApplication::translate("main", "The output profile, such as mp4 or mp3."),
         QStringLiteral("NAME"), defaultProfile},
        {QStringLiteral("output"),
         QCoreApplication::translate("main", "The folder that receives the outputs, or a player's address such as "
                                             "psp:///media/PSP."),
         QStringLiteral("DIR")},
        {QStringLiteral("jobs"), QCoreApplication::translate("main", "How many conversions run at once."),
         QStringLiteral("N")},
        {QStringLiteral("mode"), QCoreApplication::translate("main", "The product: video, dvd or bluray."),
         QStringLiteral("MODE"), QStringLiteral("video")},
        {QStringLiteral("run"),
         QCoreApplication::translate("main", "Convert the paths without a window, then exit: 0 when all are done.")},
        {QStringLiteral("join"),
         QCoreApplication::translate("main", "Join the imported files into one output; the files stay unchecked.")},
    };
    parser.addOptions({switches.profile, switches.output, switches.jobs, switches.mode, switches.run, switches.join});
    parser.addPositionalArgument(QStringLiteral("PATH"),
                                 QCoreApplication::translate("main", "Files, folders, disc images or CUE sheets."),
                                 QStringLiteral("[PATH...]"));
    return switches;
}

// The match is exact and case-sensitive: "dvd" is found, "DVD" gives nothing.
std::optional<HostOptions::Mode> modeNamed(const QString &name)
{
    const auto known = std::find_if(std::begin(ModeNames), std::end(ModeNames),
                                    [&](const ModeName &entry) { return name == QLatin1StringView(entry.name); });
    return known == std::end(ModeNames) ? std::nullopt : std::optional(known->mode);
}

// Reads the command line into the options; an exit code when the program should end at once.
std::optional<int> readCommandLine(const QStringList &arguments, HostOptions &options)
{
    QCommandLineParser parser;
    const Switches switches = declareSwitches(parser, options.profile);
    // parse() only reports errors and leaves help and version to the code below, unlike process(),
    // which would end the program itself with its own exit code.
    if (!parser.parse(arguments)) {
        complain(parser.errorText());
        return UsageError;
    }
    // Answered before the values are checked, so help appears even beside an unknown profile. Both
    // show calls end the process and do not return.
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(0);
    if (parser.isSet(QStringLiteral("version")))
        parser.showVersion();

    options.batch = parser.isSet(switches.run);
    options.join = parser.isSet(switches.join);
    options.profile = parser.value(switches.profile);
    if (HostSession::profileUrl(options.profile).isEmpty()) {
        complain(QCoreApplication::translate("main", "Unknown profile \"%1\". Known profiles: %2")
                     .arg(options.profile, HostSession::knownProfileNames().join(QStringLiteral(", "))));
        return UsageError;
    }
    // Without the switch the folder stays empty, which the session takes as the user's videos
    // folder.
    if (parser.isSet(switches.output))
        options.outputFolder = HostSession::targetFrom(parser.value(switches.output));
    if (parser.isSet(switches.jobs)) {
        bool isNumber = false;
        options.jobs = parser.value(switches.jobs).toInt(&isNumber);
        // Zero is refused because in the options it means that the number is chosen for the
        // machine. Text such as "two" fails the conversion and ends here as well.
        if (!isNumber || options.jobs < 1) {
            complain(QCoreApplication::translate("main", "--jobs takes a number of at least 1."));
            return UsageError;
        }
    }
    const std::optional<HostOptions::Mode> mode = modeNamed(parser.value(switches.mode));
    if (!mode) {
        complain(QCoreApplication::translate("main", "--mode is video, dvd or bluray."));
        return UsageError;
    }
    options.mode = *mode;
    for (const QString &path : parser.positionalArguments())
        options.paths.append(absolute(path));
    // Only a batch run needs paths; without --run the window simply opens with nothing to import.
    if (options.batch && options.paths.isEmpty()) {
        complain(QCoreApplication::translate("main", "--run needs at least one path."));
        return UsageError;
    }
    return std::nullopt;
}

// The window is local, so it is destroyed on return while the session that its destructor still
// uses is alive in main.
int showWindow(HostSession &session, const HostOptions &options)
{
    MainWindow window(session);
    window.show();
    if (!options.paths.isEmpty())
        session.importPaths(options.paths);
    return QApplication::exec();
}

// Help and the version are only printed: they must work where no display is.
bool printsOnly(int argc, char *argv[])
{
    // Reads the raw arguments because no application object exists yet. The scan stops at "--",
    // after which everything is a path, so a file named "-v" given there does not count.
    for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        for (const char *option : {"-h", "--help", "-?", "--help-all", "-v", "--version"}) {
            if (std::strcmp(argv[i], option) == 0)
                return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    // Declared before the application, so it is destroyed after it.
    std::optional<BatchEnvironment> batchEnvironment;
    // Both branches have to come before the application object, whose constructor picks the
    // display platform from the environment; set later, the variable would have no effect.
    if (BatchEnvironment::isRequested(argc, argv))
        batchEnvironment.emplace();
    else if (printsOnly(argc, argv))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    HostSession::setUpApplication();

    HostOptions options;
    // A code here ends the program before any session is made; an empty result means carry on.
    if (const std::optional<int> code = readCommandLine(QApplication::arguments(), options))
        return *code;

    // Made after the application and therefore destroyed before it, as its widgets need a living
    // application.
    HostSession session(options);
    if (!options.batch)
        return showWindow(session, options);
    BatchRun run(session, options.paths);
    return run.exec();
}
