/*
 * Reports free memory and the share of file descriptors still free, measured anew on each call
 * unless fixed figures have been set. A figure that cannot be measured is given as plentiful:
 * UINT64_MAX bytes or 100 percent.
 */
#include "platform/util/system_figures.h"

#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <system_error>

namespace plat {
namespace {

struct FixedFigures {
    std::atomic<bool> set{false};
    std::atomic<uint64_t> freeMemoryBytes{UINT64_MAX};
    std::atomic<uint32_t> freeResourcePercent{100};
};

FixedFigures& Fixed() {
    static FixedFigures fixed;
    return fixed;
}

uint64_t MeasuredFreeMemory() {
    const long pages = sysconf(_SC_AVPHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages < 0 || pageSize <= 0) return UINT64_MAX;
    return static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize);
}

uint32_t MeasuredFreeResources() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur == 0) return 100;
    std::error_code error;
    uint64_t open = 0;
    // The listing has one entry for each open descriptor, including the one the iteration itself
    // uses.
    for (std::filesystem::directory_iterator it("/proc/self/fd", error), end; !error && it != end; it.increment(error)) {
        ++open;
    }
    if (error) return 100;
    // The limit can be lowered below the number already open; returning here keeps the unsigned
    // subtraction from wrapping.
    if (open >= limit.rlim_cur) return 0;
    // With a limit of 1024 and 256 open, 768 * 100 / 1024 gives 75.
    return static_cast<uint32_t>((limit.rlim_cur - open) * 100 / limit.rlim_cur);
}

}  // namespace

uint64_t FreeMemoryBytes() {
    const FixedFigures& fixed = Fixed();
    return fixed.set.load() ? fixed.freeMemoryBytes.load() : MeasuredFreeMemory();
}

uint32_t FreeResourcePercent() {
    const FixedFigures& fixed = Fixed();
    return fixed.set.load() ? fixed.freeResourcePercent.load() : MeasuredFreeResources();
}

void SetFixedSystemFigures(std::optional<SystemFigures> figures) {
    FixedFigures& fixed = Fixed();
    fixed.set.store(false);
    if (!figures) return;
    fixed.freeMemoryBytes.store(figures->freeMemoryBytes);
    fixed.freeResourcePercent.store(figures->freeResourcePercent);
    // The flag is raised last, so a reader that sees it raised by this call finds the figures
    // already stored.
    fixed.set.store(true);
}

}  // namespace plat
