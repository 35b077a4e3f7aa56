// enc: converts what its argument list describes with FFmpeg, reporting as the conversion component expects.

#include "enc/encparse.h"
#include "enc/encpaths.h"
#include "enc/encplan.h"
#include "enc/encrunner.h"

#include "framework/oxfolders.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTemporaryDir>

#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

int signalPipe[2] = {-1, -1};

void onSignal(int number)
{
    const char byte = char(number);
    (void)!::write(signalPipe[1], &byte, 1);
}

// Ends us when the program that started us ends, or asks us to end; FFmpeg then ends with us.
void watchSignals(Enc::Runner *runner)
{
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    std::signal(SIGPIPE, SIG_IGN);           // a feeder learns from its write that FFmpeg has read enough
    if (::pipe2(signalPipe, O_CLOEXEC) != 0) // FFmpeg inherits none of our descriptors but its feed
        return;
    for (const int number : {SIGTERM, SIGINT, SIGHUP})
        std::signal(number, onSignal);
    auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, runner);
    QObject::connect(notifier, &QSocketNotifier::activated, runner, [runner] {
        char byte = 0;
        (void)!::read(signalPipe[0], &byte, 1);
        runner->abort();
        QCoreApplication::exit(128 + byte);
    });
    if (::getppid() == 1)
        onSignal(SIGTERM); // the starter was gone before we could watch it
}

int failure(const QString &reason)
{
    const QByteArray line = QStringLiteral("enc: %1\n").arg(reason).toUtf8();
    (void)!::write(STDERR_FILENO, line.constData(), size_t(line.size()));
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QString error;
    const auto job = Enc::parse(QCoreApplication::arguments().mid(1), &error);
    if (!job)
        return failure(error);

    Enc::Facts facts;
    facts.indexFolder = Ox::indexPath();
    for (const Enc::Input &part : job->parts()) {
        const auto source = Enc::readSource(part, *job, facts.indexFolder, &error);
        if (!source)
            return failure(error);
        facts.parts.append(*source);
    }
    for (const Enc::Input &further : job->furtherInputs()) {
        if (Enc::sourcePath(further.location, &error).isEmpty())
            return failure(error);
    }
    for (const Enc::ExtraAudio &extra : job->extraAudio) {
        if (!extra.input.isEmpty() && Enc::sourcePath(extra.input, &error).isEmpty())
            return failure(error);
    }
    QTemporaryDir folder(Ox::tempPath() + QStringLiteral("/enc-XXXXXX"));
    if (!folder.isValid())
        return failure(QStringLiteral("cannot make a temporary folder: %1").arg(folder.errorString()));
    facts.temporaryFolder = folder.path();
    facts.renderDevice = QFileInfo::exists(QStringLiteral("/dev/dri/renderD128"));

    const auto plan = Enc::plan(*job, facts, &error);
    if (!plan)
        return failure(error);

    Enc::Runner runner(*job, facts, *plan);
    watchSignals(&runner);
    QObject::connect(&runner, &Enc::Runner::finished, &application, &QCoreApplication::exit);
    runner.start();
    return QCoreApplication::exec();
}
