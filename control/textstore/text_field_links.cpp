// Fields tied to the document's link tables: the release of a field's link before the field
// goes, the recomputation of a field's result text by the table that owns its link, and the
// writing of a parameter's text in the fonts of its characters.
#include <algorithm>
#include <array>
#include <new>
#include <string_view>
#include <vector>

#include "control/textstore/font_slot.h"
#include "control/textstore/text_document.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_item_codes.h"
#include "control/textstore/text_store.h"
#include "platform/util/word_packing.h"

namespace vlk {

namespace {

// Kinds whose result a table writes: the linked kinds 10-15 and the page-number field 53. The
// page index (17) is told of the update but writes no text.
constexpr uint16_t kPageIndexKind = 17;
constexpr uint16_t kPageNumberKind = 53;
// The kinds whose links form chains in text order.
constexpr uint16_t kNumberingKind = 10;
constexpr uint16_t kFootnoteKind = 14;
bool HasComputedResult(uint16_t kind) { return (kind >= 10 && kind <= 15) || kind == kPageIndexKind || kind == kPageNumberKind; }
// The data units a table reads of a field: the link id, or a name id and an index.
constexpr int32_t kLinkDataUnits = 5;

}  // namespace

bool CTextFieldAccess::HoldsTableLink(uint16_t kind) {
    return (kind >= 10 && kind <= 15) || kind == 17 || kind == 25 || kind == 69;
}

bool CTextFieldAccess::ReleaseFieldLink(int32_t pos) {
    FieldHeader header;
    if (ReadFieldHeader(pos, header) == 0) return false;
    if (!HoldsTableLink(header.kind)) return true;
    IFieldLinkTables* tables = model_ != nullptr ? model_->GetFieldLinkTables() : nullptr;
    if (tables == nullptr) return true;  // no table holds links
    std::array<char16_t, kLinkDataUnits> data{};
    const int32_t n = std::clamp(header.dataLength, 0, kLinkDataUnits);
    if (n > 0 && store_->GetChars(pos + 8, n, data.data()) != n) return false;
    return tables->ReleaseLink(*this, pos, header.kind, data.data(), n);
}

int32_t CTextFieldAccess::UpdateFieldResult(int32_t pos, FieldResultReport& report) {
    report.updated = 0;
    report.change = 0;
    if (!IsFieldAt(pos)) pos = FieldStartFromTrailer(pos - 8);
    FieldHeader header;
    if (pos < 0 || ReadFieldHeader(pos, header) == 0 || (header.flags & kComputedResult) == 0) return 0;
    IFieldLinkTables* tables = model_ != nullptr ? model_->GetFieldLinkTables() : nullptr;
    if (tables == nullptr || !HasComputedResult(header.kind)) return 0;

    std::array<char16_t, 2> link{};
    if (header.dataLength > 0) {
        const int32_t n = std::min(header.dataLength, 2);
        if (store_->GetChars(pos + 8, n, link.data()) != n) return 0;
    }
    const int32_t param = SkipFieldHeader(pos);
    const int32_t paramLength = IsParamItemAt(param) ? GetParamLength(param) : -1;
    if (paramLength < kParamFrameLength) return 0;
    const int32_t textStart = param + kParamItemLength;
    const int32_t oldLength = paramLength - kParamFrameLength;

    // The old text goes to the table with its records. A result text longer than the buffers
    // was not written by a table: such a field is left as it is rather than cut.
    if (oldLength > kMaxResultText) return 0;
    std::vector<char16_t> text(kMaxResultText + 1, 0);
    std::vector<CTextAttrRecord> records(kMaxResultText, CTextAttrRecord::Blank());
    if (oldLength > 0 && store_->GetCharsAndAttrs(textStart, oldLength, text.data(), records.data()) != oldLength) {
        return 0;
    }
    FieldResultBuffer buffer{text.data(), records.data(), kMaxResultText, oldLength};
    int32_t result =
        tables->ComputeResult(*this, pos, header.kind, plat::JoinHalves(link[0], link[1]), param, report.page, buffer);
    if (header.kind == kPageIndexKind) result = 0;
    if (result == 0) return 0;
    if (result < 0) {
        report.updated = 1;
        report.change = result;
        return result;
    }
    // A table that claims more than the buffers hold is refused. The new text goes in before
    // the old one goes, so that a refusal leaves the field whole.
    if (result > kMaxResultText) return 0;
    const int32_t length = result;
    if (store_->InsertCharsWithAttrs(textStart, length, text.data(), records.data()) != length) return 0;
    if (oldLength > 0 && store_->DeleteChars(textStart + length, oldLength) != oldLength) {
        static_cast<void>(store_->DeleteChars(textStart, length));  // rollback of the text just inserted
        return 0;
    }
    report.updated = 1;
    report.change = length - oldLength;
    return report.change;
}

int32_t CTextFieldAccess::RelinkFieldsInRange(int32_t start, int32_t end, int32_t areaWord) {
    IFieldLinkTables* tables = model_ != nullptr ? model_->GetFieldLinkTables() : nullptr;
    if (tables == nullptr || store_ == nullptr) return 0;
    for (int32_t p = std::max(start, 0); FindNextFieldOfClass(p, end, kComputedResult) != 0;) {
        const uint16_t kind = GetFieldKind(p);
        if ((kind == kNumberingKind || kind == kFootnoteKind) && !tables->RelinkField(*this, p, kind, areaWord)) break;
        const int32_t codeEnd = FieldCodeEnd(p);
        p = codeEnd > p ? codeEnd : p + 1;  // a field whose code cannot be measured is stepped into
    }
    return 0;
}

int32_t CTextFieldAccess::SetParamTextWithFonts(int32_t pos, const char16_t* text, FieldResultReport& report,
                                                int32_t key, const CTextAttrRecord* record, const uint16_t* fonts) {
    const int32_t param = FindParam(pos, key);
    const int32_t paramLength = param < 0 ? -1 : GetParamLength(param);
    if (text == nullptr || paramLength < kParamFrameLength) return 0;
    const int32_t textStart = param + kParamItemLength;
    const int32_t oldLength = paramLength - kParamFrameLength;
    const std::u16string_view units(text);
    const auto n = static_cast<int32_t>(units.size());
    std::vector<CTextAttrRecord> records;
    try {
        records.assign(units.size(), record != nullptr ? *record : CTextAttrRecord::Blank());
    } catch (const std::bad_alloc&) {
        return 0;
    }
    if (fonts != nullptr) {
        for (size_t i = 0; i < units.size(); ++i) {
            records[i].Font = fonts[FontSlotOf(units[i])];
            records[i].Flags |= CTextAttrRecord::kNotBlank;
        }
    }
    // The new text goes in before the old one goes, so that a refusal leaves the parameter whole.
    if (n > 0 && store_->InsertCharsWithAttrs(textStart, n, units.data(), records.data()) != n) return 0;
    if (oldLength > 0 && store_->DeleteChars(textStart + n, oldLength) != oldLength) {
        static_cast<void>(store_->DeleteChars(textStart, n));  // rollback of the text just inserted
        return 0;
    }
    report.updated = 1;
    report.change = n - oldLength;
    return 1;
}

}  // namespace vlk
