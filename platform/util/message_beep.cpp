/*
 * Counts beeps in one atomic; relaxed order is enough because the counter guards no other data.
 */
#include "platform/util/message_beep.h"

#include <atomic>

namespace plat {
namespace {

std::atomic<uint64_t> beeps{0};

}  // namespace

void MessageBeep() { beeps.fetch_add(1, std::memory_order_relaxed); }

uint64_t MessageBeepCount() { return beeps.load(std::memory_order_relaxed); }

}  // namespace plat
