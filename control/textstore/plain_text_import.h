#pragma once
// Plain text brought into a text store at a position: from a stream (UTF-16 with its
// byte-order mark in either order, else code page 932) or from a memory block (clipboard
// text), with control characters normalised to the codes of the text store (tab 9, paragraph
// end 10, page break 12) and the units inserted with blank records. The CSV forms read code
// page 932 comma-separated values and write each cell followed by a line feed or a tab.
//
// Each entry point returns the number of units inserted. A broken source (a UTF-16 stream
// without its mark, a missing stream or store, a code page 932 stream that ends inside a
// character) raises the class library's archive exception and a failed insertion its memory
// exception; in both cases what was inserted is deleted again first.

#include <cstdint>
#include <span>
#include <string>

#include "platform/storage/storage.h"

namespace vlk {

class CTextStore;
class CUnitSource;

// The end of the source.
inline constexpr char16_t kEndOfUnits = 0xFFFF;

// The next normalised unit: CR, and FF when formFeedAsBreak is set, become 10 (a directly
// following LF is taken with them); other units below 32 except tab and LF are dropped, and so
// is 0xFFFF, which would stand for the end of a text inside the store; kEndOfUnits at the end.
char16_t NextUnit(CUnitSource& source, bool formFeedAsBreak);
// The same unit without consuming it (only dropped units before it are consumed).
char16_t PeekUnit(CUnitSource& source, bool formFeedAsBreak);

[[nodiscard]] int32_t ImportTextStream(plat::IStream* stream, CTextStore* store, int32_t pos, bool formFeedAsBreak);
// An HTML page: its bytes decoded in the code set the page is written in (a byte-order mark, its
// META charset, else UTF-8 when the bytes are valid UTF-8, else code page 932).
[[nodiscard]] int32_t ImportHtmlTextStream(plat::IStream* stream, CTextStore* store, int32_t pos);
[[nodiscard]] int32_t ImportTextMemoryUtf16(std::span<const uint8_t> memory, CTextStore* store, int32_t pos,
                              bool formFeedAsBreak);
[[nodiscard]] int32_t ImportTextMemoryCp932(std::span<const uint8_t> memory, CTextStore* store, int32_t pos,
                              bool formFeedAsBreak);
// Each cell followed by a line feed (Lines) or a tab (Tabs); each row ends with 10, or 12 when
// it ended with a form feed that stays 12.
[[nodiscard]] int32_t ImportCsvLines(plat::IStream* stream, CTextStore* store, int32_t pos, bool formFeedAsBreak);
[[nodiscard]] int32_t ImportCsvTabs(plat::IStream* stream, CTextStore* store, int32_t pos, bool formFeedAsBreak);

// The units the imports above would insert, read into a string instead of a store (for text that
// goes in through the editing engine): the same exceptions, with nothing changed anywhere.
[[nodiscard]] std::u16string ReadTextStreamUnits(plat::IStream* stream, bool formFeedAsBreak);
[[nodiscard]] std::u16string ReadCsvLinesUnits(plat::IStream* stream, bool formFeedAsBreak);
[[nodiscard]] std::u16string ReadCsvTabsUnits(plat::IStream* stream, bool formFeedAsBreak);

}  // namespace vlk
