#pragma once
// What a chart keeps beside its data and look, in a stream "ChartElements": the line and fill
// of its elements and series (element_look.h), the source names of its series and categories
// and the series' and points' value formats. Little-endian: the mark "KCEL", version 2 (16
// bits), the five element looks, the series count (32 bits, equal to the model's), then per
// series its look, the source of its name (a text: a 32-bit count of UTF-16 units, then the
// units), for every value kind a 32-bit count and that many texts, and its value format
// followed by a 32-bit count of point formats and those (a format: its text and a byte 0 or 1,
// linked to the cells); last the categories' sources (a count and texts). Version 1 has no value
// formats and loads with none. A look is the
// border's colour and line style (32 bits each) and weight (a 64-bit double), the interior's
// four numbers, the pattern's four and the gradation's six (32 bits each), and the transition
// colours (a 32-bit count, then position and colour, 32 bits each), then the picture's table (a
// text) and number (32 bits).
//
// Read as untrusted: counts are checked against the model's bounds and the bytes left, a weight
// against the drawable range, a flag against 0 and 1; bytes left over are refused.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/chart/chart_model.h"
#include "platform/storage/storage.h"
#include "platform/util/byte_order.h"

namespace plat::chart {

inline constexpr char16_t kElementsStreamName[] = u"ChartElements";

// May throw std::bad_alloc.
std::vector<uint8_t> EncodeElements(const ChartModel& model);
// The looks and sources of the bytes into `model` (whose series are already read); false, with
// `model` unchanged, for bytes that are no sound record of it.
[[nodiscard]] bool DecodeElements(std::span<const uint8_t> bytes, ChartModel& model);

// The fewest bytes one look takes.
inline constexpr size_t kElementLookLeastBytes = 4 + 4 + 8 + 14 * 4 + 4 + 4 + 4;
// One look's bytes, as above (the saved chart formats keep looks the same way).
void AppendElementLook(ByteAppender<ByteOrder::kLittle>& out, const ElementLook& look);
[[nodiscard]] bool ReadElementLook(ByteReader<ByteOrder::kLittle>& in, ElementLook& look);

[[nodiscard]] HRESULT SaveElements(IStorage& storage, const ChartModel& model);
// A storage without the stream leaves the model as it is and answers S_FALSE (a chart kept
// before its elements' looks were); damaged bytes answer STG_E_DOCFILECORRUPT, model unchanged.
[[nodiscard]] HRESULT LoadElements(IStorage& storage, ChartModel& model);

}  // namespace plat::chart
