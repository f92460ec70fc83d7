/*
 * Keeps bytes for the codec and copies them out again, using a keyed store for tails and a list
 * for whole sections. The retaining functions create the container through the owner's pointer
 * when it is first needed, while the writing ones accept null as nothing kept. Lengths are
 * reported in 16 bits, so sizes are limited before the casts.
 */
#include "control/styles/retained_sections.h"

#include "control/core/shell/engine_result_codes.h"

#include <algorithm>
#include <limits>
#include <new>

namespace vlk {

namespace {

constexpr size_t kMaxSectionBytes = std::numeric_limits<uint16_t>::max();

// Creates the owner's container on first use; false, leaving it null, when memory runs out.
template <class Container>
[[nodiscard]] bool CreateOnFirstUse(std::unique_ptr<Container>& place) {
    if (place) {
        return true;
    }
    try {
        place = std::make_unique<Container>();
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// The part of destination whose length a 16-bit count can report.
std::span<uint8_t> SixteenBitCountable(std::span<uint8_t> destination) {
    // With the destination shortened, longer content fails as not fitting instead of having its
    // length cut by the caller's cast.
    return destination.first(std::min(destination.size(), kMaxSectionBytes));
}

}  // namespace

bool RetainTail(std::span<const uint8_t> tail, std::unique_ptr<CKeyedBlobStore>& store,
                uint16_t tag, uint16_t& outLength) {
    // The size is tested first, so a tail that is too long does not create a store.
    if (tail.size() > kMaxSectionBytes || !CreateOnFirstUse(store)) {
        return false;
    }
    uint32_t length = 0;
    if (store->Set(tag, tail, length) != engine_result::kOk) {
        return false;
    }
    outLength = static_cast<uint16_t>(length);
    return true;
}

bool AppendRetained(std::span<uint8_t> destination, const CKeyedBlobStore* store, uint16_t tag,
                    uint16_t& outLength) {
    // Stays 0 for a null store, which then succeeds with nothing written.
    uint32_t length = 0;
    if (store != nullptr &&
        store->Get(tag, SixteenBitCountable(destination), length) !=
            engine_result::kOk) {
        return false;
    }
    outLength = static_cast<uint16_t>(length);
    return true;
}

bool RetainSection(std::span<const uint8_t> payload, std::unique_ptr<CStyleBlobList>& list,
                   uint16_t tag, uint16_t& outConsumed) {
    return CreateOnFirstUse(list) &&
           list->AddSection(tag, payload, outConsumed) == engine_result::kOk;
}

bool WriteRetainedSections(std::span<uint8_t> destination, const CStyleBlobList* list,
                           uint16_t& outLength) {
    size_t total = 0;
    if (list != nullptr &&
        list->WriteAll(SixteenBitCountable(destination), total) !=
            engine_result::kOk) {
        return false;
    }
    outLength = static_cast<uint16_t>(total);
    return true;
}

}  // namespace vlk
