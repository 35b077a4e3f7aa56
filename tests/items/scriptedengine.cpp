// A stand-in for the converter engine that acts out a plan, for the tests of a task's run.
//
// OXM_SCRIPTED_ENGINE names a folder. Each start appends one line to its file "runs" (the working folder, then the
// arguments, separated by tabs) and acts out line n of its file "plan", n counting the earlier starts from 0; the last
// line of the plan stands for every later start. Acts:
//   ok     a progress line and a line of error output, exit code 0
//   fail   a line of error output, exit code 1
//   crash  killed by a signal
//   hang   a progress line, then waits for "q" on its input and exits with 255; exits with 1 after 20 s
//   mute   as hang, without the progress line
//   slow   as ok, a second later
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr unsigned HangLimitSeconds = 20;

std::vector<std::string> readLines(const std::string &path)
{
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

void progressLine()
{
    std::cout << "frame=1 time=1.00 bitrate=100k\n" << std::flush;
}

} // namespace

int main(int argc, char *argv[])
{
    const char *folder = std::getenv("OXM_SCRIPTED_ENGINE");
    if (!folder)
        return 2;
    const std::string runs = std::string(folder) + "/runs";
    const size_t earlier = readLines(runs).size();
    {
        std::ofstream out(runs, std::ios::app);
        char cwd[4096] = {};
        out << (getcwd(cwd, sizeof cwd) ? cwd : "?");
        for (int i = 1; i < argc; ++i)
            out << '\t' << argv[i];
        out << '\n';
    }
    const std::vector<std::string> plan = readLines(std::string(folder) + "/plan");
    const std::string act = plan.empty() ? "ok" : plan[std::min(earlier, plan.size() - 1)];

    if (act == "crash")
        std::raise(SIGKILL);
    if (act == "fail") {
        std::cerr << "Error while encoding\n";
        return 1;
    }
    if (act == "hang" || act == "mute") {
        alarm(HangLimitSeconds);
        if (act == "hang")
            progressLine();
        for (int c = std::getchar(); c != EOF; c = std::getchar()) {
            if (c == 'q')
                return 255;
        }
        return 1;
    }
    progressLine();
    if (act == "slow")
        sleep(1);
    std::cerr << "Stream mapping done\n";
    return 0;
}
