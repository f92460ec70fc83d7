/*
 * Holds one process-wide list of byte vectors behind a mutex: an offer replaces the list, and a
 * take swaps an empty one in, so two takers cannot get the same parts.
 */
#include "platform/modules/figures/drawing_parts.h"

#include <mutex>
#include <utility>

namespace plat {

namespace {

std::mutex& PartsLock() {
    static std::mutex lock;
    return lock;
}
std::vector<std::vector<uint8_t>>& Pending() {
    static std::vector<std::vector<uint8_t>> parts;
    return parts;
}

}  // namespace

void OfferDrawingParts(std::vector<std::vector<uint8_t>> parts) {
    const std::lock_guard<std::mutex> guard(PartsLock());
    Pending() = std::move(parts);
}

std::vector<std::vector<uint8_t>> TakeDrawingParts() {
    const std::lock_guard<std::mutex> guard(PartsLock());
    return std::exchange(Pending(), {});
}

// Another thread may take the parts right after this answers, so a caller must still handle an
// empty take.
bool HasDrawingParts() {
    const std::lock_guard<std::mutex> guard(PartsLock());
    return !Pending().empty();
}

}  // namespace plat
