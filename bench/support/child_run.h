#pragma once
// A measurement run in a child process of its own, so that its peak resident memory is its own
// (it starts with what the parent held at the fork): the child runs the measurement and hands
// its figures, a trivially copyable record, back through a pipe.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <type_traits>

namespace bench_support {

// The largest resident set of this process so far, in KiB.
inline long PeakResidentKiB() {
    rusage usage{};
    return getrusage(RUSAGE_SELF, &usage) == 0 ? usage.ru_maxrss : 0;
}

// What measure() returned in the child; nullopt when no child could be made or it handed back
// nothing whole.
template <class Measure>
auto RunInChild(Measure measure) -> std::optional<decltype(measure())> {
    using Figures = decltype(measure());
    static_assert(std::is_trivially_copyable_v<Figures>);
    int pipe[2];
    if (::pipe(pipe) != 0) return std::nullopt;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        const Figures measured = measure();
        const ssize_t written = ::write(pipe[1], &measured, sizeof measured);
        ::_exit(written == static_cast<ssize_t>(sizeof measured) ? 0 : 1);
    }
    ::close(pipe[1]);
    Figures figures{};
    const ssize_t read = child > 0 ? ::read(pipe[0], &figures, sizeof figures) : -1;
    ::close(pipe[0]);
    int status = 0;
    if (child > 0) ::waitpid(child, &status, 0);
    if (read != static_cast<ssize_t>(sizeof figures)) return std::nullopt;
    return figures;
}

}  // namespace bench_support
