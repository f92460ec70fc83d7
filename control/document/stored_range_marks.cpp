/*
 * Carries the starts of body ranges through stored text in two stages. The callbacks bound to a
 * text pass report range starts and gather position and key pairs, and a later call turns the
 * pairs into table ranges. The callbacks hold this object's address, so it must outlive their use.
 */
#include "control/document/stored_range_marks.h"

#include <limits>

#include "control/core/shell/engine_result_codes.h"
#include "control/document/document_model.h"
#include "control/links/abstract_range_table.h"
#include "control/links/paragraph_scan.h"
#include "control/recordstreams/stored_text_pass.h"
#include "control/textstore/doc_text_stores.h"

namespace vlk {

void CStoredRangeMarks::Bind(StoredTextPass& text) {
    text.abstractRangeAt = [this](int32_t position) {
        const CAbstractRangeTable* table = model_.GetAbstractRangeTable(0);
        return table != nullptr && table->IsRangeStart(position, CAbstractRangeTable::kHiddenBySelectList);
    };
    text.addAbstractRange = [this](int32_t position, int32_t, int32_t key) {
        // Marks store 16-bit keys: 40000 is refused here, where the cast would turn it into
        // -25536.
        if (key < std::numeric_limits<int16_t>::min() || key > std::numeric_limits<int16_t>::max()) return false;
        marks_.push_back(Mark{position, static_cast<int16_t>(key)});
        return true;
    };
}

int32_t CStoredRangeMarks::RegisterBodyRanges() {
    // Taking the marks out first leaves the member empty on every return below, including the
    // failures.
    const std::vector<Mark> marks = std::move(marks_);
    marks_.clear();
    if (marks.empty()) return engine_result::kOk;
    CTextStore* body = nullptr;
    CDocTextStores* stores = model_.GetTextStores();
    if (stores == nullptr || !stores->GetStore(CDocTextStores::kBodyStoreId, body) || body == nullptr)
        return engine_result::kOk;
    CAbstractRangeTable* table = model_.GetAbstractRangeTable(1);
    if (table == nullptr) return engine_result::kNoMemory;
    const int32_t limit = body->GetCount();
    for (const Mark& mark : marks) {
        // A position outside the imported body is skipped without failing the rest.
        if (mark.position < 0 || mark.position >= limit) continue;
        const int32_t end = ParagraphEnd(mark.position, limit, *body, false);
        if (table->AddRange(mark.position, end, mark.key) != 1) return engine_result::kNoMemory;
    }
    return engine_result::kOk;
}

}  // namespace vlk
