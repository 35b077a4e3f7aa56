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

enum ExitCode : int {
    UsageError = 2,
};

struct ModeName
{
    const char *name;
    HostOptions::Mode mode;
};
constexpr ModeName ModeNames[] = {
    {"video", HostOptions::Mode::Video},
    {"dvd", HostOptions::Mode::Dvd},
    {"bluray", HostOptions::Mode::BluRay},
};

QString absolute(const QString &path)
{
    return QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

void complain(const QString &text)
{
    std::fputs(qPrintable(text + u'\n'), stderr);
}

// Reads the command line into the options; an exit code when the program should end at once.
std::optional<int> readCommandLine(const QStringList &arguments, HostOptions &options)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QCoreApplication::translate("main", "Converts video, audio, DVD, Blu-ray and CUE-sheet sources."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption profile(QStringLiteral("profile"),
                                     QCoreApplication::translate("main", "The output profile, such as mp4 or mp3."),
                                     QStringLiteral("NAME"), options.profile);
    const QCommandLineOption output(QStringLiteral("output"),
                                    QCoreApplication::translate("main", "The folder that receives the outputs."),
                                    QStringLiteral("DIR"));
    const QCommandLineOption jobs(QStringLiteral("jobs"),
                                  QCoreApplication::translate("main", "How many conversions run at once."),
                                  QStringLiteral("N"));
    const QCommandLineOption mode(QStringLiteral("mode"),
                                  QCoreApplication::translate("main", "The product: video, dvd or bluray."),
                                  QStringLiteral("MODE"), QStringLiteral("video"));
    const QCommandLineOption run(
        QStringLiteral("run"),
        QCoreApplication::translate("main", "Convert the paths without a window, then exit: 0 when all are done."));
    const QCommandLineOption join(
        QStringLiteral("join"),
        QCoreApplication::translate("main", "Join the imported files into one output; the files stay unchecked."));
    parser.addOptions({profile, output, jobs, mode, run, join});
    parser.addPositionalArgument(QStringLiteral("PATH"),
                                 QCoreApplication::translate("main", "Files, folders, disc images or CUE sheets."),
                                 QStringLiteral("[PATH...]"));

    if (!parser.parse(arguments)) {
        complain(parser.errorText());
        return UsageError;
    }
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(0);
    if (parser.isSet(QStringLiteral("version")))
        parser.showVersion();

    options.batch = parser.isSet(run);
    options.join = parser.isSet(join);
    options.profile = parser.value(profile);
    if (HostSession::profileUrl(options.profile).isEmpty()) {
        complain(QCoreApplication::translate("main", "Unknown profile \"%1\". Known profiles: %2")
                     .arg(options.profile, HostSession::knownProfileNames().join(QStringLiteral(", "))));
        return UsageError;
    }
    if (parser.isSet(output))
        options.outputFolder = absolute(parser.value(output));
    if (parser.isSet(jobs)) {
        bool isNumber = false;
        options.jobs = parser.value(jobs).toInt(&isNumber);
        if (!isNumber || options.jobs < 1) {
            complain(QCoreApplication::translate("main", "--jobs takes a number of at least 1."));
            return UsageError;
        }
    }
    const QString modeName = parser.value(mode);
    const auto known = std::find_if(std::begin(ModeNames), std::end(ModeNames),
                                    [&](const ModeName &entry) { return modeName == QLatin1StringView(entry.name); });
    if (known == std::end(ModeNames)) {
        complain(QCoreApplication::translate("main", "--mode is video, dvd or bluray."));
        return UsageError;
    }
    options.mode = known->mode;
    for (const QString &path : parser.positionalArguments())
        options.paths.append(absolute(path));
    if (options.batch && options.paths.isEmpty()) {
        complain(QCoreApplication::translate("main", "--run needs at least one path."));
        return UsageError;
    }
    return std::nullopt;
}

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
    std::optional<BatchEnvironment> batchEnvironment;
    if (BatchEnvironment::isRequested(argc, argv))
        batchEnvironment.emplace();
    else if (printsOnly(argc, argv))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    HostSession::setUpApplication();

    HostOptions options;
    if (const std::optional<int> code = readCommandLine(QApplication::arguments(), options))
        return *code;

    HostSession session(options);
    if (!options.batch)
        return showWindow(session, options);
    BatchRun run(session, options.paths);
    return run.exec();
}
