#pragma once
// A control with its document engine over the fixed metrics (fixed fonts, measuring and document
// environment): the ground both the editing tests and the pane tests stand on. `Create` makes
// the engine; `SetBodyText` replaces the body text and lays the whole document out.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "control/core/shell/headless_undo_site.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/editing/edit_public.h"
#include "control/layout/pages/layout_manager.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_store.h"
#include "platform/text/font_fixed_service.h"
#include "platform/text/font_service.h"
#include "platform/text/measuring_fixed_service.h"
#include "platform/text/measuring_service.h"
#include "tests/control/document/fixed_document_environment.h"

namespace vlk::testing {

class FixedEngine {
public:
    // Makes the control's document engine; 1 on success (CreateEngine's result).
    [[nodiscard]] int32_t Create() { return CreateEngine(control_, site_); }

    // The body's text store; null without a document.
    CTextStore* Body() const {
        CDocumentModel* model = GetDocumentModel(control_);
        return model != nullptr ? model->FindTextStore(AreaDescriptor{AreaDescriptor::kBody, 0, 0, 0}) : nullptr;
    }

    // Replaces the body text, lays the whole document out and brings the edit root object's
    // view state up to date (when it exists). Failures are reported as test failures.
    void SetBodyText(const std::u16string& text) {
        CTextStore* body = Body();
        ASSERT_NE(body, nullptr);
        const int32_t old = body->GetCount() - 1;
        if (old > 0) {
            ASSERT_EQ(body->DeleteChars(0, old), old);
        }
        ASSERT_EQ(body->InsertChars(0, static_cast<int32_t>(text.size()), text.data()),
                  static_cast<int32_t>(text.size()));
        CALayoutManager* layout = GetLayoutManager(control_);
        ASSERT_NE(layout, nullptr);
        ASSERT_EQ(layout->ResetLayout(0), 1);
        ASSERT_EQ(layout->LayoutAll(), 1);
        if (CEditPublic* root = GetEditRoot(control_)) root->SyncViewState();
    }

    CVireonControl& Control() { return control_; }

private:
    document_test::FixedDocumentEnvironment environment_;
    plat::FixedFontService fonts_;
    plat::FixedMeasuringService measuring_{fonts_};
    plat::ScopedFontService fontScope_{fonts_};
    plat::ScopedMeasuringService measuringScope_{measuring_};
    CVireonControl control_;
    HeadlessUndoSite site_{control_};
};

}  // namespace vlk::testing
