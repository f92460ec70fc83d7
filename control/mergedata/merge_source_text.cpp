#include "control/mergedata/merge_source_text.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "control/core/shell/engine_result_codes.h"
#include "control/textstore/segment_stream.h"
#include "control/textstore/text_segment_format.h"
#include "platform/base/exceptions.h"
#include "platform/util/byte_order.h"

namespace vlk {

namespace {

constexpr uint32_t kPieceListTag = plat::FourCharTag("QLST");
constexpr uint32_t kSegmentVersionTag = plat::FourCharTag("V.01");
constexpr size_t kUnitWindow = kMergeReadWindow / 2;
// Room the decoders keep free, and calls in a row that may close runs without consuming.
constexpr size_t kOutputSpare = 8;
constexpr int kMaxIdleCalls = static_cast<int>(kMaxRunNesting) + 2;
// A segment that holds fewer units than announced: the reading stops there, as for a segment
// that cannot be opened.
constexpr int32_t kSegmentEndedEarly = 0;

// Output room for one window: a step may give as many separators as a record has fields.
std::vector<char16_t> OutputFor(const MergeFieldSplitter& splitter) {
    return std::vector<char16_t>(kMergeReadWindow * 2 + splitter.RecordLength() + kOutputSpare);
}

// Decodes what the window holds: the units consumed, or -7 when the sink refuses values. stuck
// tells that the last call could take no step (an element reaching past what the window holds).
template <class Input, class Decode>
int64_t DecodeWindow(std::span<const Input> window, std::vector<char16_t>& out, const MergeValueSink& sink,
                     const Decode& decode, bool& stuck) {
    size_t position = 0;
    int idle = 0;
    stuck = false;
    while (position < window.size() && idle < kMaxIdleCalls) {
        size_t produced = 0;
        size_t consumed = 0;
        decode(std::span(out), produced, window.subspan(position), consumed);
        if (produced > 0 && !sink(std::span<const char16_t>(out).first(produced))) return engine_result::kNoMemory;
        if (consumed == 0 && produced == 0) {
            stuck = true;
            break;
        }
        idle = consumed == 0 ? idle + 1 : 0;
        position += consumed;
    }
    return static_cast<int64_t>(position);
}

// Reads windows from `read` (offset, bytes, got -> ok), decodes each, moves the rest to the
// front and refills. The read ends after a window that came short, or one whose first element
// does not fit it; an element that the data ends inside, or that is longer than the window, is
// bad data (-2).
template <class Read, class Decode>
int32_t ReadByteWindows(const Read& read, const MergeValueSink& sink, std::vector<char16_t>& out, const Decode& decode) {
    std::array<uint8_t, kMergeReadWindow> window{};
    size_t filled = 0;
    uint64_t offset = 0;
    for (;;) {
        size_t got = 0;
        if (!read(offset, std::span(window).subspan(filled), got)) return engine_result::kBadData;
        offset += got;
        filled += got;
        const bool cameShort = filled < window.size();
        bool stuck = false;
        const int64_t used =
            DecodeWindow<uint8_t>(std::span<const uint8_t>(window).first(filled), out, sink, decode, stuck);
        if (used < 0) return static_cast<int32_t>(used);
        const auto consumed = static_cast<size_t>(used);
        std::memmove(window.data(), window.data() + consumed, filled - consumed);
        filled -= consumed;
        if (cameShort || consumed == 0) return filled > 0 && stuck ? engine_result::kBadData : engine_result::kOk;
    }
}

}  // namespace

int32_t ReadLegacyText(IMergeByteElement& text, LegacyTextMode mode, MergeReadState& state, const MergeValueSink& sink) {
    std::vector<char16_t> out = OutputFor(state.splitter);
    const auto read = [&](uint64_t offset, std::span<uint8_t> bytes, size_t& got) { return text.Read(offset, bytes, got); };
    const auto decode = [&](std::span<char16_t> o, size_t& produced, std::span<const uint8_t> in, size_t& consumed) {
        static_cast<void>(DecodeLegacyText(o, produced, in, consumed, mode, state.legacy, state.splitter));
    };
    return ReadByteWindows(read, sink, out, decode);
}

int32_t ReadCommaSourceText(IMergeByteElement& bytes, MergeReadState& state, const MergeValueSink& sink) {
    std::vector<char16_t> out = OutputFor(state.splitter);
    const auto read = [&](uint64_t offset, std::span<uint8_t> window, size_t& got) {
        return bytes.Read(offset, window, got);
    };
    const auto decode = [&](std::span<char16_t> o, size_t& produced, std::span<const uint8_t> in, size_t& consumed) {
        static_cast<void>(DecodeCommaText(o, produced, in, consumed, state.comma, state.splitter));
    };
    return ReadByteWindows(read, sink, out, decode);
}

namespace {

// Reads n units of the open segment through the document filter: 1; 0 when the segment ends
// early; -2 when an element reaches past the n units or is longer than the window, as for the
// byte readers; -7 when the sink refuses values.
int32_t FilterSegmentUnits(CSegmentStream& segments, uint32_t n, MergeReadState& state, std::vector<char16_t>& out,
                           const MergeValueSink& sink) {
    std::array<char16_t, kUnitWindow> window{};
    size_t filled = 0;
    uint32_t left = n;
    while (left > 0 || filled > 0) {
        const auto want = static_cast<uint32_t>(std::min<size_t>(left, window.size() - filled));
        const uint32_t got = segments.ReadUnits(window.data() + filled, want);
        if (got != want) return kSegmentEndedEarly;
        left -= got;
        filled += got;
        const auto decode = [&](std::span<char16_t> o, size_t& produced, std::span<const char16_t> in, size_t& consumed) {
            static_cast<void>(FilterDocumentUnits(o, produced, in, consumed, state.document, state.splitter));
        };
        bool stuck = false;
        const int64_t used =
            DecodeWindow<char16_t>(std::span<const char16_t>(window).first(filled), out, sink, decode, stuck);
        if (used < 0) return static_cast<int32_t>(used);
        const auto consumed = static_cast<size_t>(used);
        if (consumed == 0) return engine_result::kBadData;
        std::copy(window.begin() + static_cast<std::ptrdiff_t>(consumed),
                  window.begin() + static_cast<std::ptrdiff_t>(filled), window.begin());
        filled -= consumed;
    }
    return engine_result::kOk;
}

struct ListedSegment {
    uint32_t units = 0;
    uint32_t id = 0;
};

// The segments of a "QLST" list, each entry 8 bytes: as many as segment 0 can hold.
bool ReadSegmentList(CSegmentStream& segments, std::vector<ListedSegment>& list) {
    uint32_t count = 0;
    if (segments.ReadU32s(&count, 1) != 1 || count > segments.GetRemainingBytes() / 8) return false;
    list.resize(count);
    for (ListedSegment& entry : list) {
        uint32_t pair[2] = {};
        if (segments.ReadU32s(pair, 2) != 2) return false;
        entry = {pair[0], pair[1]};
    }
    return true;
}

int32_t ReadSegments(CSegmentStream& segments, MergeReadState& state, const MergeValueSink& sink) {
    std::vector<char16_t> out = OutputFor(state.splitter);
    if (!segments.OpenSegment(0) || segments.GetSegmentSize() == 0) return engine_result::kOk;
    uint32_t tags[2] = {};
    if (segments.ReadU32s(tags, 2) != 2 || tags[1] != kSegmentVersionTag) return engine_result::kOk;
    if (tags[0] == kTextSegmentTag) {
        uint32_t n = 0;
        if (segments.ReadU32s(&n, 1) != 1) return engine_result::kOk;
        const int32_t read = FilterSegmentUnits(segments, n, state, out, sink);
        return read == kSegmentEndedEarly ? engine_result::kOk : read;
    }
    if (tags[0] != kPieceListTag) return engine_result::kOk;
    std::vector<ListedSegment> list;
    if (!ReadSegmentList(segments, list)) return engine_result::kOk;
    segments.EndSegment();
    for (const ListedSegment& entry : list) {
        if (!segments.OpenSegment(entry.id)) break;
        const int32_t read = FilterSegmentUnits(segments, entry.units, state, out, sink);
        segments.EndSegment();
        if (read == kSegmentEndedEarly) break;
        if (read != engine_result::kOk) return read;
    }
    return engine_result::kOk;
}

}  // namespace

int32_t ReadDocumentTextSegments(plat::IStream* documentText, MergeReadState& state, const MergeValueSink& sink) {
    CSegmentStream segments;
    if (documentText == nullptr || !segments.Attach(documentText, true, 0)) return engine_result::kBadData;
    int32_t result = engine_result::kOk;
    try {
        result = ReadSegments(segments, state, sink);
    } catch (const plat::CException&) {
        // A segment the stream cannot give ends the reading; what was read stays.
    }
    static_cast<void>(segments.Detach(false));
    return result;
}

int32_t CountCommaSourceFields(IMergeByteElement& bytes, uint32_t& largest) {
    largest = 0;
    CommaFieldCount count;
    std::array<uint8_t, kMergeReadWindow> window{};
    size_t filled = 0;
    uint64_t offset = 0;
    for (;;) {
        size_t got = 0;
        if (!bytes.Read(offset, std::span(window).subspan(filled), got)) return engine_result::kBadData;
        offset += got;
        filled += got;
        size_t consumed = 0;
        static_cast<void>(CountCommaFields(std::span<const uint8_t>(window).first(filled), consumed, count));
        consumed = std::min(consumed, filled);
        std::memmove(window.data(), window.data() + consumed, filled - consumed);
        filled -= consumed;
        if (got == 0 || consumed == 0) break;
    }
    largest = count.largest;
    return engine_result::kOk;
}

}  // namespace vlk
