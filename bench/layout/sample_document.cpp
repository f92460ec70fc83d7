/*
 * Builds a document in two steps, construction and then SetUp, and hands it out only when both
 * succeed. Body and SetUp share one lookup of the body store, which gives null when the control
 * has no document model.
 */
#include "bench/layout/sample_document.h"

#include <cstdint>
#include <map>

#include "bench/support/sample_text.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/textstore/area_descriptor.h"
#include "control/textstore/text_store.h"

namespace bench_support {

std::unique_ptr<SampleDocument> SampleDocument::Create(std::u16string_view text) {
    auto document = std::unique_ptr<SampleDocument>(new SampleDocument);
    return document->SetUp(text) ? std::move(document) : nullptr;
}

// A failure is kept as well: the null stored for a page count is found by the next call and
// returned without another attempt.
SampleDocument* SampleDocument::Generated(int32_t pages) {
    static std::map<int32_t, std::unique_ptr<SampleDocument>> documents;
    const auto found = documents.find(pages);
    if (found != documents.end()) return found->second.get();
    const std::u16string& text = GeneratedSampleText(pages);
    return documents.emplace(pages, text.empty() ? nullptr : Create(text)).first->second.get();
}

namespace {

vlk::CTextStore* FindBody(vlk::CVireonControl& control) {
    vlk::CDocumentModel* model = vlk::GetDocumentModel(control);
    return model != nullptr ? model->FindTextStore(vlk::AreaDescriptor{vlk::AreaDescriptor::kBody, 0, 0, 0}) : nullptr;
}

}  // namespace

vlk::CALayoutManager& SampleDocument::Manager() { return *vlk::GetLayoutManager(control_); }

vlk::CTextStore& SampleDocument::Body() { return *FindBody(control_); }

// The engine comes first because both lookups go through it. Text must go in whole: an insert
// reporting fewer than n characters fails the set-up, while n == 0 succeeds without an insert.
bool SampleDocument::SetUp(std::u16string_view text) {
    if (vlk::CreateEngine(control_, site_) != 1) return false;
    vlk::CTextStore* body = FindBody(control_);
    if (vlk::GetLayoutManager(control_) == nullptr || body == nullptr) return false;
    const auto n = static_cast<int32_t>(text.size());
    return n == 0 || body->InsertChars(0, n, text.data()) == n;
}

}  // namespace bench_support
