#pragma once

#include <QString>

#include <chrono>
#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Runs a check that might hang or eat all memory in a child process, so a
// fault fails the test instead of stopping the suite: the child gets a
// memory ceiling, and the parent kills it when it has not finished long
// after any sane run (a watchdog, not a measurement).
enum class ChildOutcome { Passed, Failed, Crashed, Hung };

inline QString ToString(ChildOutcome outcome)
{
    switch (outcome) {
    case ChildOutcome::Passed:
        return QStringLiteral("passed");
    case ChildOutcome::Failed:
        return QStringLiteral("check failed");
    case ChildOutcome::Crashed:
        return QStringLiteral("crashed (out of memory?)");
    case ChildOutcome::Hung:
        return QStringLiteral("hung");
    }
    return {};
}

inline ChildOutcome RunInChild(const std::function<bool()>& check)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        const rlimit memory{1024L * 1024 * 1024, 1024L * 1024 * 1024};
        ::setrlimit(RLIMIT_AS, &memory);
        bool passed = false;
        try {
            passed = check();
        } catch (...) {
            ::_exit(3);
        }
        ::_exit(passed ? 0 : 1);
    }
    if (pid < 0)
        return ChildOutcome::Crashed;
    constexpr auto kWatchdog = std::chrono::seconds(60);
    const auto giveUp = std::chrono::steady_clock::now() + kWatchdog;
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > giveUp) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return ChildOutcome::Hung;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return ChildOutcome::Passed;
    return WIFEXITED(status) && WEXITSTATUS(status) == 1 ? ChildOutcome::Failed : ChildOutcome::Crashed;
}
