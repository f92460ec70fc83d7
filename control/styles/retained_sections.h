#pragma once
// What the style-record codec calls to keep data it does not read and to write it back. An
// owner holds its keyed store and its section list through pointers that stay null until
// something is retained.

#include "control/styles/keyed_blob_store.h"
#include "control/styles/style_blob_list.h"

#include <cstdint>
#include <memory>
#include <span>

namespace vlk {

// Keeps tail, the unread rest of the section tag, replacing what was kept for tag before;
// creates the store on first use. False when memory runs out (a store that could not be
// created stays null) or the tail is longer than a section can be.
[[nodiscard]] bool RetainTail(std::span<const uint8_t> tail, std::unique_ptr<CKeyedBlobStore>& store,
                uint16_t tag, uint16_t& outLength);

// Writes the bytes kept for tag at the start of destination and reports their length (0 when
// store is null or holds nothing for tag). False when they do not fit in destination.
[[nodiscard]] bool AppendRetained(std::span<uint8_t> destination, const CKeyedBlobStore* store, uint16_t tag,
                    uint16_t& outLength);

// Keeps the whole section tag with payload; creates the list on first use; outConsumed is
// the payload's length. False on failure (a list that could not be created stays null).
[[nodiscard]] bool RetainSection(std::span<const uint8_t> payload, std::unique_ptr<CStyleBlobList>& list,
                   uint16_t tag, uint16_t& outConsumed);

// Writes every kept section at the start of destination and reports the bytes written (0 when
// list is null). False when they do not fit in destination or in a 16-bit length.
[[nodiscard]] bool WriteRetainedSections(std::span<uint8_t> destination, const CStyleBlobList* list,
                           uint16_t& outLength);

}  // namespace vlk
