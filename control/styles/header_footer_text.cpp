/*
 * Reads and replaces the texts of decoration areas and keeps the page-number display in step with
 * its template. The template is the text in the store of area 0, and the display is a separate
 * store named by the page layout. SetDecorationText changes an area's store and then has
 * RebuildPageNumberDisplay empty the display and build it again. The functions that show or format
 * a page number share PageNumberFieldOf, which reads the template and wraps it in a
 * CPageNumberField for the length of one call.
 */
#include "control/styles/header_footer_text.h"

#include <algorithm>
#include <array>
#include <limits>
#include <new>
#include <optional>
#include <string>
#include <utility>

#include "control/core/shell/modified_bits_scope.h"
#include "control/fields/page_number_field.h"
#include "control/styles/decoration_stores.h"
#include "control/styles/layout_style_sheet.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_store.h"

namespace vlk {
namespace {

// Units compared or read at a time.
inline constexpr int32_t kCompareChunk = 256;
// True when the store's text before its end-of-text unit is text, compared whole.
bool StoreTextEquals(CTextStore& store, std::u16string_view text) {
    // GetCount includes the end-of-text unit, hence the minus one. Texts of different length are
    // rejected here, before any units are read.
    if (static_cast<size_t>(store.GetCount() - 1) != text.size()) return false;
    std::array<char16_t, kCompareChunk> chunk;
    const auto total = static_cast<int32_t>(text.size());
    for (int32_t position = 0; position < total;) {
        // A text of 600 units is compared in steps of 256, 256 and 88.
        const int32_t n = std::min(kCompareChunk, total - position);
        if (store.GetChars(position, n, chunk.data()) != n) return false;
        if (!std::equal(chunk.begin(), chunk.begin() + n, text.begin() + position)) return false;
        position += n;
    }
    return true;
}

[[nodiscard]] bool ClearStore(CTextStore& store) {
    const int32_t n = store.GetCount() - 1;
    // A store that is already empty counts as cleared. Otherwise the deletion must report all n
    // units, and the end-of-text unit stays in place.
    return n <= 0 || store.DeleteChars(0, n) == n;
}

// The template text of the store, at most the handler's longest template.
[[nodiscard]] bool ReadTemplate(CTextStore& store, std::u16string& out) {
    const int32_t n = std::min<int32_t>(store.GetCount() - 1, static_cast<int32_t>(CPageNumberField::kMaxTemplateUnits));
    // Sized before the read, since GetChars writes straight into the string's buffer. A longer
    // template is cut at the limit without an error.
    out.assign(static_cast<size_t>(std::max(n, 0)), u'\0');
    return n <= 0 || store.GetChars(0, n, out.data()) == n;
}

// The page-number area writes vertically when it stands at a side of the paper.
bool WritesVertically(const CHeaderFooterRecord& record) {
    return record.Position == CHeaderFooterRecord::kLeft || record.Position == CHeaderFooterRecord::kRight;
}

// The page-number field of the sheet's page-number template, numbering from firstNumber; none
// when the template cannot be read. The field borrows pageTemplate, which must outlive it.
std::optional<CPageNumberField> PageNumberFieldOf(const CLayoutStyleSheet& sheet, std::u16string& pageTemplate,
                                                  int32_t firstNumber, bool verticalWriting) {
    CTextStore* templateStore = GetPageNumberTemplateStore(sheet);
    // A missing template store is no failure: the field is then built over pageTemplate as the
    // caller passed it, which is an empty string in every call here. Only a failed read gives
    // nullopt.
    if (templateStore != nullptr && !ReadTemplate(*templateStore, pageTemplate)) return std::nullopt;
    return std::optional<CPageNumberField>(std::in_place, sheet.GetControl(), pageTemplate, firstNumber,
                                           verticalWriting);
}

}  // namespace

CTextStore* GetPageNumberTemplateStore(const CLayoutStyleSheet& sheet) {
    const CDocTextStores* stores = sheet.GetTextStores();
    if (stores == nullptr) return nullptr;
    return FindDecorationStore(*stores, sheet.DocPageLayout().HeaderFooter[CHeaderFooterRecord::kPageNumberArea].StoreId);
}

bool RebuildPageNumberDisplay(CLayoutStyleSheet& sheet, int32_t pageIndex, std::optional<int32_t> firstNumber) {
    CDocTextStores* stores = sheet.GetTextStores();
    if (stores == nullptr) return false;
    CTextStore* display = FindDecorationStore(*stores, sheet.DocPageLayout().PageNumberStoreId);
    // The display is emptied before the template is read, so any failure after this point leaves
    // it empty instead of showing an outdated number.
    if (display == nullptr || !ClearStore(*display)) return false;
    // Declared before field, so that it is destroyed after the field that borrows it. The other
    // functions that build a field keep the same order.
    std::u16string pageTemplate;
    const CDocPageLayout& layout = sheet.DocPageLayout();
    const std::optional<CPageNumberField> field =
        PageNumberFieldOf(sheet, pageTemplate, firstNumber.value_or(layout.StartPageNumber),
                          WritesVertically(layout.HeaderFooter[CHeaderFooterRecord::kPageNumberArea]));
    return field.has_value() && field->BuildDisplay(pageIndex, *display, stores->GetTextDocument()) == 1;
}

int32_t ShowPageNumberInFields(CLayoutStyleSheet& sheet, CTextStore& store, const CHeaderFooterRecord& record,
                               int32_t pageIndex, std::optional<int32_t> firstNumber) {
    CDocTextStores* stores = sheet.GetTextStores();
    if (stores == nullptr) return -1;
    std::u16string pageTemplate;
    // The writing direction comes from the record passed in, the area whose text is being shown,
    // and not from the page-number area as in RebuildPageNumberDisplay.
    const std::optional<CPageNumberField> field = PageNumberFieldOf(
        sheet, pageTemplate, firstNumber.value_or(sheet.DocPageLayout().StartPageNumber), WritesVertically(record));
    // The -1 also stands for missing text stores and for a template that cannot be read.
    return field.has_value() ? field->ShowPageInFields(pageIndex, store, stores->GetTextDocument()) : -1;
}

int32_t SetDecorationText(CLayoutStyleSheet& sheet, const CHeaderFooterRecord& record,
                          std::optional<std::u16string_view> text) {
    // Must stay the first local, so that its scope spans both the text change and the rebuild of
    // the display.
    const CModifiedBitsScope modifiedBits(sheet.GetControl());
    CDocTextStores* stores = sheet.GetTextStores();
    CTextStore* store = stores != nullptr ? FindDecorationStore(*stores, record.StoreId) : nullptr;
    // Stays 0 when no store is found or text is nullopt, but the display is still rebuilt in those
    // cases, for page index 0 and the layout's start number.
    int32_t result = 0;
    if (text.has_value()) {
        // Store lengths are int32_t, so a text too long for that is refused before the store or
        // the display is touched.
        if (text->size() >= static_cast<size_t>(std::numeric_limits<int32_t>::max())) return 0;
        // An unchanged text returns early and so skips the rebuild as well.
        if (store != nullptr && StoreTextEquals(*store, *text)) return static_cast<int32_t>(text->size());
        // The order of the conditions matters: the store is cleared even for an empty text, which
        // then inserts nothing and gives 0. Nothing is inserted when clearing fails, so old and
        // new text never mix.
        if (store != nullptr && ClearStore(*store) && !text->empty()) {
            result = store->InsertChars(0, static_cast<int32_t>(text->size()), text->data());
        }
    }
    // The display is derived from the template; a failed rebuild leaves it empty, which the
    // result of the text change does not report.
    static_cast<void>(RebuildPageNumberDisplay(sheet));
    return result;
}

bool FormatPageNumberText(const CLayoutStyleSheet& sheet, int32_t pageIndex, int32_t mode, std::u16string& out) {
    std::u16string pageTemplate;
    // Horizontal writing is passed whatever side the page-number area stands at, because the
    // result is meant for running text and not for the area itself.
    const std::optional<CPageNumberField> field =
        PageNumberFieldOf(sheet, pageTemplate, sheet.DocPageLayout().StartPageNumber, false);
    return field.has_value() && field->FormatPageNumber(pageIndex, out, mode);
}

bool ShowPageNumberInField(const CLayoutStyleSheet& sheet, CTextFieldAccess& fields, int32_t pos, int32_t pageIndex) {
    std::u16string pageTemplate;
    // Reading the template and building the field may allocate; running out of memory is reported
    // as false, like the other failures.
    try {
        const std::optional<CPageNumberField> field =
            PageNumberFieldOf(sheet, pageTemplate, sheet.DocPageLayout().StartPageNumber, false);
        // kKept makes the field refrain from replacing a result by one of another length, which
        // would shift the positions after it.
        return field.has_value() && field->ShowPageInField(pageIndex, fields, pos, CPageNumberField::ResultLength::kKept);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

int32_t GetDecorationTextLength(const CDocTextStores& stores, const CHeaderFooterRecord& record) {
    const CTextStore* store = FindDecorationStore(stores, record.StoreId);
    // An existing but empty store gives 0, which callers can tell from the -1 of a missing one.
    return store != nullptr ? store->GetCount() - 1 : -1;
}

int32_t GetDecorationText(const CDocTextStores& stores, const CHeaderFooterRecord& record, std::span<char16_t> buffer) {
    CTextStore* store = FindDecorationStore(stores, record.StoreId);
    if (store == nullptr) return 0;
    const int32_t count = store->GetCount();
    // The copy is all or nothing. A text of 5 units has a count of 6 with its end unit, so a
    // buffer of 5 gets nothing and the result is 0. Testing count first keeps a negative value out
    // of the cast.
    if (count <= 0 || buffer.size() < static_cast<size_t>(count)) return 0;
    return store->GetChars(0, count, buffer.data());
}

}  // namespace vlk
