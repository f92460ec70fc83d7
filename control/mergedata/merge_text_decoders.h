#pragma once
// The decoders of merge data: each turns a window of a source's text into UTF-16 field values,
// field separators given through the source's MergeFieldSplitter.
//
//   FilterDocumentUnits  the UTF-16 text of documents of versions 7 and 8
//   DecodeLegacyText     the code page 932 text of documents of versions 4 to 6 (and of field
//                        names of merge tables), with the items of that format
//   DecodeCommaText      comma-separated or plain text of text files, address books and
//                        calculation tables
//   CountCommaFields     the fields per line of comma-separated text
//
// All are resumable: each takes the window of input there is and room for `out.size()` values,
// stops before an element that does not lie whole in the window and when fewer than three places
// of output are left, and reports what it consumed and produced. The caller moves what was not
// consumed to the front of its window, refills it and calls again. The state structures carry
// what lies between two calls. Every byte is untrusted: a decoder reads only inside its window,
// writes only inside `out`, allocates nothing, and each step consumes at least one unit.
//
// Results: 1, or kElementPastWindow when the first step of a call cannot be taken: its element
// reaches past the end of the window, or its values need more room than the whole output has.
// The caller fills its window as far as the data goes before each call, so such an element can
// never be consumed (it is longer than the window, or the data ends inside it), and the read
// ends there with that failure rather than calling again without progress.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "control/mergedata/merge_field_splitter.h"

namespace vlk {

inline constexpr int32_t kElementPastWindow = -2;

// ---- Text of documents of versions 7 and 8. ----
struct DocumentFilterState {
    bool hidden = false;  // inside a parameter item's hidden text
};

// Line, paragraph, page and column breaks give separators (also in hidden text); in-text items
// and end marks are skipped whole (an item that reaches past the window is left for the next);
// other control units and 0xFFFF are dropped, tabs kept. An item or mark whose length is
// shorter than its own four-unit head is taken as four units long.
int32_t FilterDocumentUnits(std::span<char16_t> out, size_t& produced, std::span<const char16_t> in,
                            size_t& consumed, DocumentFilterState& state, MergeFieldSplitter& splitter);

// ---- Code page 932 text of documents of versions 4 to 6. ----
enum class LegacyTextMode : uint8_t {
    kVersion4 = 4,
    kVersion5 = 5,
    kVersion6 = 6,
};

inline constexpr size_t kMaxRunNesting = 3;
inline constexpr size_t kMaxMergeSeparatorBytes = 3;

// One open formatted run: its content length in bytes and its width in characters, with what
// has been consumed and produced of them.
struct LegacyRunLevel {
    uint16_t contentLength = 0;
    uint16_t consumed = 0;
    uint8_t width = 0;
    uint8_t produced = 0;
};

enum class HalfWidthState : uint8_t {
    kOff = 0,
    kArmed = 1,   // an attribute code asked for it: the next character is converted
    kActive = 2,  // converting the character of this step
};

struct LegacyDecoderState {
    uint16_t depth = 0;  // open runs, at most kMaxRunNesting
    std::array<LegacyRunLevel, kMaxRunNesting> levels{};
    bool skipNextFe = false;  // a merge-field item asked to skip the next 0xFE pair
    HalfWidthState halfWidth = HalfWidthState::kOff;
    // The merge table's in-field line separator (0-3 bytes); bytes that match it give a line
    // feed (0x000A) within the field.
    uint8_t separatorLength = 0;
    std::array<uint8_t, kMaxMergeSeparatorBytes + 1> separator{};
};

// Control bytes introduce the items of that format (attribute codes, formatted runs with their
// own width, nested at most kMaxRunNesting deep, merge-field items, FD codes, control pairs);
// 0xFE pairs outside a run separate fields. An item whose stored length is shorter than its own
// head is taken as long as its head.
int32_t DecodeLegacyText(std::span<char16_t> out, size_t& produced, std::span<const uint8_t> in, size_t& consumed,
                         LegacyTextMode mode, LegacyDecoderState& state, MergeFieldSplitter& splitter);

// ---- Comma-separated and plain text. ----
// The quote state between calls: none, inside a quoted field (the quote byte), or inside an
// unquoted field.
namespace comma_quote {
inline constexpr uint8_t kNone = 0;
inline constexpr uint8_t kApostrophe = 0x27;
inline constexpr uint8_t kDoubleQuote = 0x22;
inline constexpr uint8_t kUnquoted = 0x2C;
}  // namespace comma_quote

struct CommaDecodeState {
    uint8_t quote = comma_quote::kNone;
    // Commas and quotes separate fields (comma mode, or an address book source); otherwise only
    // line ends and form feeds do.
    bool commaFields = false;
};

// A line end completes the record: in comma fields with a known record length by as many
// separators as the record still lacks (those that do not fit in the output are given by the
// next call), otherwise by one.
int32_t DecodeCommaText(std::span<char16_t> out, size_t& produced, std::span<const uint8_t> in, size_t& consumed,
                        CommaDecodeState& state, MergeFieldSplitter& splitter);

// The fields of the current line, the most fields of any line ended so far and the quote state.
struct CommaFieldCount {
    uint32_t fieldsInLine = 0;
    uint32_t largest = 0;
    uint8_t quote = comma_quote::kNone;
    bool lineOpen = false;  // the current line has a character or a separator
};

// Counts the fields of the lines in the window: each separator adds one to the current line,
// each line end one more, and the largest count of an ended line is kept. The last byte of a
// window is left for the next, unless it is the window's only byte. Result 1.
int32_t CountCommaFields(std::span<const uint8_t> in, size_t& consumed, CommaFieldCount& count);
// At the end of the data: counts a last line that has no line end of its own.
void EndCommaFieldCount(CommaFieldCount& count);

}  // namespace vlk
