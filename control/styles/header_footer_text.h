#pragma once
// The texts of the page-decoration areas: replacing the text of an area, reading it, and the
// page-number display, which is rebuilt from the page-number template (the text of area 0 of
// the document page layout) after every change of a decoration text.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "control/styles/header_footer_record.h"

namespace vlk {

class CDocTextStores;
class CLayoutStyleSheet;
class CTextFieldAccess;
class CTextStore;

// The store of the page-number template: the store of decoration record 0 of the document
// page layout; null when it names none.
[[nodiscard]] CTextStore* GetPageNumberTemplateStore(const CLayoutStyleSheet& sheet);

// Replaces the text of the record's store with text (nullopt keeps it) and rebuilds the
// page-number display. A text equal to the store's whole text changes nothing, not even the
// display, and gives its length; otherwise the result is the number of units inserted (0 for
// nullopt, an empty text, a missing store or a failed insert). Bits 30 and 31 of the control's
// document state word are left as they were before the call.
[[nodiscard]] int32_t SetDecorationText(CLayoutStyleSheet& sheet, const CHeaderFooterRecord& record,
                                        std::optional<std::u16string_view> text);

// Empties the page-number display store and builds in it, from the template, the page-number
// field of the page at pageIndex from the first, numbered from firstNumber (the document page
// layout's start number when nullopt). False when the display store is missing or the field
// cannot be built.
[[nodiscard]] bool RebuildPageNumberDisplay(CLayoutStyleSheet& sheet, int32_t pageIndex = 0,
                                            std::optional<int32_t> firstNumber = std::nullopt);

// Makes every page-number field of a copy of a decoration area's text (in store, the area's
// page display) show the page at pageIndex from the first, numbered from firstNumber (the
// document page layout's start number when nullopt) through the page-number template; an area
// the record places at a side of the paper writes vertically. The count of page-number fields
// found; -1 when one could not be written.
[[nodiscard]] int32_t ShowPageNumberInFields(CLayoutStyleSheet& sheet, CTextStore& store,
                                             const CHeaderFooterRecord& record, int32_t pageIndex,
                                             std::optional<int32_t> firstNumber);

// Makes the page-number field at pos of a text of the document show the page at pageIndex from
// the first, as FormatPageNumberText gives it in the field's mode; its result is left as it is
// when it already does, or when the page's text has another length (the text's undo journal
// replays by position). False when the template cannot be read or the result cannot be written.
[[nodiscard]] bool ShowPageNumberInField(const CLayoutStyleSheet& sheet, CTextFieldAccess& fields, int32_t pos,
                                         int32_t pageIndex);

// The text of the page at pageIndex from the first through the page-number template, in the
// mode of CPageNumberField::FormatPageNumber, as a page-number field of the text shows it. False
// (out unchanged) when the template cannot be read or memory runs out.
[[nodiscard]] bool FormatPageNumberText(const CLayoutStyleSheet& sheet, int32_t pageIndex, int32_t mode,
                                        std::u16string& out);

// The units of the record's store before its end-of-text unit; -1 when it names no store.
[[nodiscard]] int32_t GetDecorationTextLength(const CDocTextStores& stores, const CHeaderFooterRecord& record);
// Copies the store's units, its end-of-text unit included, into buffer; the number copied, 0
// when the store is missing or buffer holds fewer than GetDecorationTextLength + 1 units.
[[nodiscard]] int32_t GetDecorationText(const CDocTextStores& stores, const CHeaderFooterRecord& record,
                                        std::span<char16_t> buffer);

}  // namespace vlk
