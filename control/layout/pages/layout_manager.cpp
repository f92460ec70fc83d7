/*
 * Keeps the paper and page records of one document's layout and answers numbering and style
 * questions from them. Records are held by index and grow on demand once CreateRecordArrays has
 * run; the plain getters never create any. Page-to-paper questions go through the pageNumbers_
 * sums, while paper-to-page reads the paper's own record. Style questions turn a page into its
 * style number, then switch one shared text context to that style.
 */
#include "control/layout/pages/layout_manager.h"

#include <new>

#include "control/areas/text_area_context.h"
#include "control/core/shell/vireon_control.h"
#include "control/layout/pages/page_geometry.h"
#include "control/textstore/text_document.h"
#include "platform/base/exceptions.h"

namespace vlk {

namespace {

template <class Record>
Record* RecordOfIndex(const std::vector<std::unique_ptr<Record>>& records, int32_t n) {
    if (n < 0 || static_cast<size_t>(n) >= records.size()) return nullptr;
    return records[static_cast<size_t>(n)].get();
}

// Fills every index up to n, so the vector has no null gaps: with 2 records and n = 4 it adds
// three. Records live on the heap, so pointers handed out earlier survive the growth. When memory
// runs out, the records already added stay.
template <class Record>
Record* GrowRecordsTo(std::vector<std::unique_ptr<Record>>& records, int32_t n) {
    if (n < 0) return nullptr;
    try {
        while (records.size() <= static_cast<size_t>(n)) records.push_back(std::make_unique<Record>());
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return records[static_cast<size_t>(n)].get();
}

}  // namespace

void CALayoutManager::ContextDeleter::operator()(CTextAreaContext* context) const {
    if (context != nullptr) context->Release();
}

CALayoutManager::CALayoutManager(CVireonControl& owner) : owner_(owner), narrowedDisplay_(owner) {
    if (ITextDocument* document = GetTextDocument()) {
        void* out = nullptr;
        // A result of 0 means no table was made; frameTable_ then stays null.
        if (document->CreateAreaObject(area_object_type::kFrameTable, out, nullptr) != 0) {
            frameTable_ = static_cast<CDocFrameTable*>(out);
        }
    }
}

// The pages and their objects go before the area layouts that the boxes name.
CALayoutManager::~CALayoutManager() {
    // Cleared by hand because members are destroyed in reverse order of declaration, which would
    // delete areaLayouts_ before pages_.
    parkedObjects_.clear();
    pages_.clear();
    papers_.clear();
    areaLayouts_.clear();
}

ITextDocument* CALayoutManager::GetTextDocument() const {
    IDocumentModel* model = owner_.GetDocumentModel();
    return model != nullptr ? model->GetTextDocument() : nullptr;
}

// ---- records ----

int CALayoutManager::CreateRecordArrays() {
    // Allocates nothing: the flag only lets GetOrAddPaper and GetOrAddPage start growing the
    // vectors.
    hasRecords_ = true;
    return 1;
}

CALayoutPaper* CALayoutManager::GetPaper(int32_t n) const { return RecordOfIndex(papers_, n); }

CALayoutPage* CALayoutManager::GetPage(int32_t n) const { return RecordOfIndex(pages_, n); }

CALayoutPaper* CALayoutManager::GetOrAddPaper(int32_t n) { return hasRecords_ ? GrowRecordsTo(papers_, n) : nullptr; }

CALayoutPage* CALayoutManager::GetOrAddPage(int32_t n) { return hasRecords_ ? GrowRecordsTo(pages_, n) : nullptr; }

int CALayoutManager::IsPageUnset(int32_t page) const {
    const CALayoutPage* record = GetPage(page);
    // A missing record also gives 0, so 0 does not prove that the page is set up.
    return record != nullptr && !record->IsSetUp() ? 1 : 0;
}

// ---- page numbering ----

int32_t CALayoutManager::PageToPaper(int32_t page) const {
    if (!hasRecords_) return 0;
    if (page < 0) return page;
    return pageNumbers_.PaperOfPage(papers_, paperCount_, page);
}

int32_t CALayoutManager::PaperToPage(int32_t paper) const {
    const CALayoutPaper* record = GetPaper(paper);
    if (record == nullptr) return paper;
    if (paper < paperCount_) return record->FirstPage;
    const int32_t beyond = paper - paperCount_;
    // With paperCount_ 3, paper 5 and a record whose FirstPage is 10, beyond is 2: the answer is
    // 14 for a split paper, otherwise 12.
    return record->FirstPage + (record->PageCount > 1 ? 2 * beyond : beyond);
}

int32_t CALayoutManager::GetPaperPageCount(int32_t paper) const {
    const CALayoutPaper* record = GetPaper(paper);
    return record != nullptr ? record->PageCount : 1;
}

int CALayoutManager::PaperStartsAfterBreak(int32_t paper) const {
    const CALayoutPaper* record = GetPaper(paper);
    return record != nullptr && record->BreakState == 1 ? 1 : 0;
}

int32_t CALayoutManager::GetPageStyleNumber(int32_t page) const {
    const CALayoutPage* record = GetPage(page);
    // Without a record the answer is style 0, which GetStyleContext takes as the document's page
    // layout.
    return record != nullptr ? record->Style : 0;
}

int32_t CALayoutManager::CountPagesBeforeBreaks(int32_t page) const {
    return static_cast<int32_t>(page - pageNumbers_.BreakPagesBefore(papers_, PageToPaper(page)));
}

// ---- page-layout styles ----

CTextAreaContext* CALayoutManager::GetStyleContext(int32_t style) {
    if (styleContext_ == nullptr) {
        ITextDocument* document = GetTextDocument();
        if (document == nullptr) return nullptr;
        const AreaDescriptor body{AreaDescriptor::kBody, 0, 0, 0};
        void* out = nullptr;
        if (document->CreateAreaObject(area_object_type::kAreaContext, out, &body) == 0 || out == nullptr) return nullptr;
        CAreaObject* object = static_cast<CAreaObject*>(out);
        auto* context = dynamic_cast<CTextAreaContext*>(object);
        if (context == nullptr) {
            // The object is not yet owned by styleContext_, so it must be released here or it
            // would leak.
            object->Release();
            return nullptr;
        }
        styleContext_.reset(context);
    }
    // Every call returns this same context, so a later call changes the style under any pointer a
    // caller still holds. The reset keeps state from the previous use out of the new answer.
    styleContext_->ResetState();
    static_cast<void>(styleContext_->SetPageStyle(style));  // always 1
    return styleContext_.get();
}

CTextAreaContext* CALayoutManager::GetPageStyle(int32_t page) { return GetStyleContext(GetPageStyleNumber(page)); }

}  // namespace vlk
