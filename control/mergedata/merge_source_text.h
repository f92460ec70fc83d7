#pragma once
// Reading the text of an opened merge-data source into field values: the 8-bit text of
// documents of versions 4 to 6, the "DocumentText" segments of versions 7 and 8, and the bytes
// of comma-separated sources, each in windows through its decoder (merge_text_decoders.h); and
// counting the fields per line of comma-separated bytes.

#include <cstdint>
#include <functional>
#include <span>

#include "control/mergedata/merge_source.h"
#include "control/mergedata/merge_text_decoders.h"

namespace vlk {

// The window of every read, in bytes (and half as many UTF-16 units).
inline constexpr size_t kMergeReadWindow = 512;

// Takes the values of a read as they come; false when they cannot be kept.
using MergeValueSink = std::function<bool(std::span<const char16_t>)>;

// What the decoders carry between windows.
struct MergeReadState {
    MergeFieldSplitter splitter;
    LegacyDecoderState legacy;
    CommaDecodeState comma;
    DocumentFilterState document;
};

// 8-bit text of the old format (a version 4-6 document's text, or field names) in the decoder
// mode given: 1; -7 when the sink refuses values; -2 when a read fails, or when an element is
// longer than the window or the text ends inside one (the values before it are given).
[[nodiscard]] int32_t ReadLegacyText(IMergeByteElement& text, LegacyTextMode mode, MergeReadState& state,
                                     const MergeValueSink& sink);

// The bytes of a comma-separated source (the quote state carried from window to window): 1, -7
// or -2 as ReadLegacyText.
[[nodiscard]] int32_t ReadCommaSourceText(IMergeByteElement& bytes, MergeReadState& state, const MergeValueSink& sink);

// The "DocumentText" segment stream of a version 7-8 source: -2 when it is not a segment stream
// or holds an element that its text ends inside or that is longer than the window (as
// ReadLegacyText); else 1 (a segment that cannot be read, or of an unknown form, ends the
// reading; the values given so far stay given); -7 when the sink refuses values.
[[nodiscard]] int32_t ReadDocumentTextSegments(plat::IStream* documentText, MergeReadState& state,
                                               const MergeValueSink& sink);

// The largest number of fields of any line of comma-separated bytes: 1, or -2 when a read fails
// (largest 0).
[[nodiscard]] int32_t CountCommaSourceFields(IMergeByteElement& bytes, uint32_t& largest);

}  // namespace vlk
