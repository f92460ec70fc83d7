#pragma once
// The page decorations of a new document as the user last set them: the common settings, the
// character format and, for each of the eight odd- and even-page areas, its placement and
// text, kept under the page-decoration key of the registry.
//
// One decoration is kept as two binary values: "HFInfo", 14 little-endian bytes {32-bit byte
// length of the text, 32-bit margin, 32-bit extra value, 8-bit visible, 8-bit alignment}, and
// "HFText", the text as UTF-16 units (absent when the text is empty).

#include <cstdint>
#include <string_view>

#include "control/styles/doc_page_layout.h"

namespace vlk {

class CDecorationText;
struct CDecoCharFormat;
class CDocTextStores;
class CFontTable;
class CTextStore;

// The page-decoration key (current-user root).
inline constexpr std::u16string_view kPageDecorationKey = u"\\Keltohome\\1.0\\USER\\System\\Document\\PageDeco";
// The most units a kept decoration text may hold.
inline constexpr int32_t kMaxDecorationTextUnits = 0x8000;

// Reads the decoration kept under path into the record and inserts its text at the start of
// the store. 1 when "HFInfo" is absent (nothing changes) or everything was read and inserted;
// 0 when the text is damaged (a length that is odd, too long or not the size of "HFText", an
// end-of-text unit inside) or cannot be inserted. A negative margin or extra value keeps the
// record's; an alignment other than 0, 1 or 2 is kept as 255 (unknown).
[[nodiscard]] int32_t LoadDecorationFromRegistry(std::u16string_view path, CHeaderFooterRecord& record,
                                                 CTextStore& store);

// Writes the decoration under path: "HFText", the parts as CDecorationText::Apply writes them
// with the format (left out when empty), and "HFInfo" with the record's margin, extra value and
// visible flag and the text's alignment. 1 on success; 0 when the scratch store cannot be made,
// the text is longer than kMaxDecorationTextUnits or a write fails.
[[nodiscard]] int32_t SaveDecorationToRegistry(std::u16string_view path, CDecorationText& text,
                                               const CHeaderFooterRecord& record, const CDecoCharFormat& format,
                                               CDocTextStores& stores);

// Fills decoration records 1..8 of the layout and their stores from the registry. When
// "CommonInfo" is absent nothing changes, done stays false and the result is 1. Otherwise
// marginUnit gets its unit byte; the result is 1 with done set when all eight areas were
// loaded, 0 when one fails (a missing store, whose StoreId becomes -1, or a damaged
// decoration; the areas before it keep what they got). The caller suspends the journal.
[[nodiscard]] int32_t LoadDefaultPageDecorations(CDocTextStores& stores, CFontTable& fonts, CDocPageLayout& layout,
                                                 uint8_t& marginUnit, bool& done);

}  // namespace vlk
