#pragma once
// A windowless engine with its body text laid out and an edit root object over it, for the fuzz
// targets that drive the caret. Any failure to build it aborts: the target cannot run without.

#include <cstdlib>
#include <memory>
#include <string_view>

#include "control/core/shell/headless_undo_site.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/editing/edit_public.h"
#include "control/layout/pages/layout_manager.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_store.h"
#include "fuzz/support/fixed_document_environment.h"

namespace fuzz_support {

inline void Check(bool condition) {
    if (!condition) std::abort();
}

class EditEngine {
public:
    // The engine with `text` as its body, laid out, and the edit root object made over it.
    explicit EditEngine(std::u16string_view text) {
        UseFixedDocumentEnvironment();
        Check(vlk::CreateEngine(control_, site_) == 1);
        layout_ = vlk::GetLayoutManager(control_);
        vlk::CDocumentModel* model = vlk::GetDocumentModel(control_);
        Check(layout_ != nullptr && model != nullptr && model->GetTextStores() != nullptr);
        Check(model->GetTextStores()->GetStore(vlk::CDocTextStores::kBodyStoreId, body_) && body_ != nullptr);
        SetText(text);
        edit_ = vlk::CEditPublic::Create(control_, *layout_, *model->GetTextStores());
        Check(edit_ != nullptr);
    }
    ~EditEngine() {
        edit_.reset();
        control_.DestroyEngine();
    }
    EditEngine(const EditEngine&) = delete;
    EditEngine& operator=(const EditEngine&) = delete;

    // Replaces the body with `text` and lays it out again.
    void SetText(std::u16string_view text) {
        const int32_t length = TextLength();
        if (length > 0) Check(body_->DeleteChars(0, length) == length);
        const auto size = static_cast<int32_t>(text.size());
        Check(body_->InsertChars(0, size, text.data()) == size);
        Check(layout_->ResetLayout(0) == 1 && layout_->LayoutAll() == 1);
    }

    vlk::CVireonControl& Control() { return control_; }
    vlk::CEditPublic& Edit() { return *edit_; }
    vlk::CEditCaret& Caret() { return edit_->GetCaret(); }
    vlk::CTextStore& Body() { return *body_; }
    vlk::CALayoutManager& Layout() { return *layout_; }
    // The units before the end-of-text unit.
    int32_t TextLength() const { return body_->GetCount() - 1; }

private:
    vlk::CVireonControl control_;
    vlk::HeadlessUndoSite site_{control_};
    std::unique_ptr<vlk::CEditPublic> edit_;
    vlk::CTextStore* body_ = nullptr;
    vlk::CALayoutManager* layout_ = nullptr;
};

}  // namespace fuzz_support
