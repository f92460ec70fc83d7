/*
 * One pointer shared by the whole process holds the wait in use; it is swapped without a lock, so
 * a replacement must not run beside a wait.
 */
#include "library/menus/definition_file_wait.h"

#include <chrono>
#include <thread>

namespace klib {
namespace {

void SleepFor(uint32_t milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

DefinitionFileWait currentWait = &SleepFor;

}  // namespace

void WaitBeforeRetry(uint32_t milliseconds) { currentWait(milliseconds); }

DefinitionFileWait SetDefinitionFileWait(DefinitionFileWait wait) {
    const DefinitionFileWait previous = currentWait;
    currentWait = wait != nullptr ? wait : &SleepFor;
    return previous;
}

}  // namespace klib
