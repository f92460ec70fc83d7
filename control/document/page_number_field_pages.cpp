// Page-number fields of the main text by page: the pages the pagination reports are written into
// the fields' results, or shown in their place, once its pass ends.
#include "control/document/page_number_field_pages.h"

#include <array>
#include <new>
#include <utility>

#include "control/core/shell/modified_bits_scope.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_model.h"
#include "control/fields/page_number_field.h"
#include "control/layout/pages/layout_manager.h"
#include "control/styles/header_footer_text.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_store.h"

namespace vlk {

void CPageNumberFieldPages::FieldPlaced(int32_t page, int32_t position) {
    try {
        placed_[position] = page;
    } catch (const std::bad_alloc&) {
        // The field keeps the page it shows until its line is placed again.
    }
}

int32_t CPageNumberFieldPages::MainTextLength() const {
    CDocTextStores* stores = model_.GetTextStores();
    CTextStore* body = nullptr;
    return stores != nullptr && stores->FindStore(CDocTextStores::kBodyStoreId, body) ? body->GetCount() : -1;
}

bool CPageNumberFieldPages::DisplayTextOf(int32_t field, std::u16string_view& text) const {
    if (displays_.empty() || MainTextLength() != displaysLength_) return false;
    const auto found = displays_.find(field);
    if (found == displays_.end()) return false;
    text = found->second;
    return true;
}

bool CPageNumberFieldPages::ShowPage(CTextFieldAccess& fields, int32_t position, int32_t page) {
    const CLayoutStyleSheet& sheet = *model_.GetStyleSheet();
    std::array<char16_t, CPageNumberField::kDataUnits> data{};
    const int32_t units = fields.GetFieldData(position, data.data(), static_cast<int32_t>(data.size()));
    const int32_t mode = units == static_cast<int32_t>(data.size()) ? data[CPageNumberField::kModeUnit]
                                                                     : CPageNumberField::kTemplateMode;
    std::u16string number;
    const int32_t resultLength = fields.GetParamTextLength(position, CPageNumberField::kResultParamKey);
    if (resultLength <= 0 || !FormatPageNumberText(sheet, page, mode, number) || number.empty()) return false;
    if (static_cast<int32_t>(number.size()) == resultLength) {
        // A result that cannot be written keeps the page it shows.
        static_cast<void>(ShowPageNumberInField(sheet, fields, position, page));
        return displays_.erase(position) != 0;
    }
    const auto [entry, added] = displays_.try_emplace(position, number);
    if (!added && entry->second == number) return false;
    entry->second = std::move(number);
    return true;
}

void CPageNumberFieldPages::PagesLaidOut(CALayoutManager& manager) {
    if (placed_.empty()) return;
    // Writing a result may lay lines out again: what that reports waits for the next pass.
    const std::map<int32_t, int32_t> placed = std::exchange(placed_, {});
    CDocTextStores* stores = model_.GetTextStores();
    CTextStore* body = nullptr;
    if (stores == nullptr || model_.GetStyleSheet() == nullptr ||
        !stores->FindStore(CDocTextStores::kBodyStoreId, body)) {
        return;
    }
    // The positions of the numbers shown are those of the text they were made for.
    if (body->GetCount() != displaysLength_) {
        displays_.clear();
        displaysLength_ = body->GetCount();
    }
    CVireonControl* control = model_.GetControl();
    const CModifiedBitsScope modifiedBits(control);
    const CUndoSuspension notJournaled(control != nullptr ? control->GetUndoJournal() : nullptr);
    CTextFieldAccess fields(body, &model_);
    CAAreaLayout* mainArea = manager.GetMainArea();
    try {
        for (const auto& [position, page] : placed) {
            // Only a field whose result is computed shows its page.
            uint32_t flags = 0;
            if (!fields.IsFieldAt(position) || fields.GetFieldKind(position) != CPageNumberField::kFieldKind ||
                fields.GetFieldFlags(position, flags) == 0 || (flags & CTextFieldAccess::kComputedResult) == 0) {
                continue;
            }
            if (ShowPage(fields, position, page) && mainArea != nullptr) {
                static_cast<void>(manager.FlagLinesOfRange(*mainArea, position, position));
            }
        }
    } catch (const std::bad_alloc&) {
        // The fields not reached keep what they show until their lines are placed again.
    }
}

}  // namespace vlk
