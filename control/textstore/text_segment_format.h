#pragma once
// The "Text" form of a text store's segment: the tag, the version, the element count n (the
// end-of-text unit not counted), n code units (big-endian) and the n records in run form. An
// empty text writes nothing into its segment.

#include <cstdint>

#include "control/textstore/stream_tag.h"

namespace vlk {

inline constexpr uint32_t kTextSegmentTag = plat::FourCharTag("Text");
// Tag, version and count.
inline constexpr uint32_t kTextSegmentHeadBytes = 12;
// Units read from a saved text per chunk.
inline constexpr int32_t kTextUnitChunk = 128;

}  // namespace vlk
