// The children that the process tests follow. Each mode lives at most IdleLimit, so that a failing test leaves
// nothing behind for long.
//
//   idle                  sleeps, ignoring its input
//   family                starts an idle grandchild in its own process group, prints the grandchild's id, idles
//   echo-input            once its input holds "q", writes back every byte it was sent and exits 0
//   launch PROGRAM ARG... runs PROGRAM in an OxConsoleProcess, prints its id and waits to be killed

#include "conversion/oxconsoleprocess.h"

#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include <poll.h>
#include <unistd.h>

namespace {

constexpr auto IdleLimit = std::chrono::seconds(60);
constexpr int MoreInputMs = 300;

int idle()
{
    std::this_thread::sleep_for(IdleLimit);
    return 0;
}

void printLine(const std::string &text)
{
    std::printf("%s\n", text.c_str());
    std::fflush(stdout);
}

int family()
{
    const pid_t grandchild = ::fork();
    if (grandchild < 0)
        return 1;
    if (grandchild == 0)
        ::_exit(idle());
    printLine(std::to_string(grandchild));
    return idle();
}

bool waitForInput(int ms)
{
    pollfd input{STDIN_FILENO, POLLIN, 0};
    return ::poll(&input, 1, ms) > 0;
}

int echoInput()
{
    std::string received;
    char buffer[256];
    while (received.find('q') == std::string::npos || waitForInput(MoreInputMs)) {
        const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (count <= 0)
            break;
        received.append(buffer, size_t(count));
    }
    std::fwrite(received.data(), 1, received.size(), stdout);
    std::fflush(stdout);
    return 0;
}

int launch(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    OxConsoleProcess process;
    for (int index = 2; index < argc; ++index)
        process.addArgument(QString::fromLocal8Bit(argv[index]));
    process.start();
    if (!process.waitForStarted())
        return 1;
    printLine(std::to_string(process.processId()));
    return application.exec();
}

} // namespace

int main(int argc, char *argv[])
{
    const char *mode = argc > 1 ? argv[1] : "";
    if (std::strcmp(mode, "idle") == 0)
        return idle();
    if (std::strcmp(mode, "family") == 0)
        return family();
    if (std::strcmp(mode, "echo-input") == 0)
        return echoInput();
    if (std::strcmp(mode, "launch") == 0 && argc > 2)
        return launch(argc, argv);
    std::fprintf(stderr, "unknown mode\n");
    return 2;
}
