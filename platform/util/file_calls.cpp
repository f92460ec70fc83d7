/*
 * Each wrapper first asks the calling thread's fault plan whether to fail, then makes its system
 * call and turns the outcome into 0 or an errno. InjectedError advances the plan's count, while
 * FileRemove only looks at it through Crashed. Retries and partial transfers happen inside one
 * wrapper call, so they count once however many system calls they take. ScopedFileFault installs
 * the plan and clears it again.
 */
#include "platform/util/file_calls.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <limits>

namespace plat {

namespace {

// Whether size bytes from offset lie within the offsets a file can have.
bool FitsInFile(uint64_t offset, size_t size) {
    constexpr auto kLargest = static_cast<uint64_t>(std::numeric_limits<off_t>::max());
    // Testing size first keeps the subtraction from wrapping, and subtracting avoids an offset +
    // size that could overflow.
    return size <= kLargest && offset <= kLargest - size;
}

struct FaultPlan {
    bool active = false;
    uint64_t calls = 0;
    uint64_t nth = 0;
    int error = 0;
    FileFaultKind kind = FileFaultKind::Once;
};

thread_local FaultPlan tFaultPlan;

bool Crashed() {
    const FaultPlan& plan = tFaultPlan;
    // With nth 3, the third counted call raises calls to 3, and from then on this holds for
    // removals too.
    return plan.active && plan.kind == FileFaultKind::Crash && plan.calls >= plan.nth;
}

// Counts one call; the injected errno when it is to fail, else 0.
int InjectedError() {
    FaultPlan& plan = tFaultPlan;
    if (!plan.active) return 0;
    ++plan.calls;
    // The count is raised before the comparison, so the first call is number 1. Equality alone
    // serves Once; Crashed extends the failure to later calls.
    return plan.calls == plan.nth || Crashed() ? plan.error : 0;
}

}  // namespace

int FileOpen(const char* path, int flags, unsigned mode, int* fd) {
    *fd = -1;
    if (const int error = InjectedError()) return error;
    *fd = ::open(path, flags, static_cast<mode_t>(mode));
    return *fd >= 0 ? 0 : errno;
}

int FileRead(int fd, std::span<uint8_t> buffer, size_t* got) {
    *got = 0;
    if (const int error = InjectedError()) return error;
    for (;;) {
        const ssize_t count = ::read(fd, buffer.data(), buffer.size());
        if (count >= 0) {
            *got = static_cast<size_t>(count);
            return 0;
        }
        if (errno != EINTR) return errno;
    }
}

int FileReadAt(int fd, uint64_t offset, std::span<uint8_t> buffer, size_t* got) {
    *got = 0;
    if (const int error = InjectedError()) return error;
    // Checked before the cast to the signed off_t, which could otherwise turn a large offset
    // negative.
    if (!FitsInFile(offset, buffer.size())) return EINVAL;
    while (*got < buffer.size()) {
        const ssize_t count = ::pread(fd, buffer.data() + *got, buffer.size() - *got, static_cast<off_t>(offset + *got));
        if (count < 0) {
            if (errno == EINTR) continue;
            // *got still holds the bytes read before the failure.
            return errno;
        }
        if (count == 0) break;
        *got += static_cast<size_t>(count);
    }
    return 0;
}

int FileWrite(int fd, std::span<const uint8_t> bytes) {
    if (const int error = InjectedError()) return error;
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        bytes = bytes.subspan(static_cast<size_t>(written));
    }
    return 0;
}

int FileWriteAt(int fd, uint64_t offset, std::span<const uint8_t> bytes) {
    if (const int error = InjectedError()) return error;
    if (!FitsInFile(offset, bytes.size())) return EFBIG;
    while (!bytes.empty()) {
        const ssize_t written = ::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset));
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        bytes = bytes.subspan(static_cast<size_t>(written));
        // Offset and span advance together: after 4 of 10 bytes, the next pwrite puts the
        // remaining 6 at offset + 4.
        offset += static_cast<uint64_t>(written);
    }
    return 0;
}

int FileResize(int fd, uint64_t size) {
    if (const int error = InjectedError()) return error;
    if (!FitsInFile(size, 0)) return EFBIG;
    while (::ftruncate(fd, static_cast<off_t>(size)) != 0) {
        if (errno != EINTR) return errno;
    }
    return 0;
}

int FileSync(int fd) {
    if (const int error = InjectedError()) return error;
    return ::fsync(fd) == 0 ? 0 : errno;
}

int FileClose(int fd) {
    const int injected = InjectedError();
    // Runs even when a fault is injected, so the descriptor is not leaked. EINTR is not retried,
    // as the descriptor number may already be released and reused by another thread.
    const int result = ::close(fd) == 0 ? 0 : errno;
    return injected ? injected : result;
}

int FileRename(const char* from, const char* to) {
    if (const int error = InjectedError()) return error;
    return ::rename(from, to) == 0 ? 0 : errno;
}

int FileRemove(const char* path) {
    if (Crashed()) return tFaultPlan.error;
    return ::unlink(path) == 0 ? 0 : errno;
}

ScopedFileFault::ScopedFileFault(uint64_t nth, int error, FileFaultKind kind) {
    // A thread has one plan: this replaces any earlier one and restarts the count at 0.
    tFaultPlan = FaultPlan{true, 0, nth, error, kind};
}

ScopedFileFault::~ScopedFileFault() { tFaultPlan = FaultPlan{}; }

// Reads the calling thread's plan, so ask on the thread that created the object.
bool ScopedFileFault::Hit() const { return tFaultPlan.calls >= tFaultPlan.nth; }

}  // namespace plat
