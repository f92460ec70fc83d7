#pragma once
// A control with its document engine over the fixed metrics, its body text set from a string
// and laid out: the control, the layout manager, the body's area layout, the edit root object
// and its layout state.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "control/editing/edit_layout_state.h"
#include "control/editing/edit_public.h"
#include "control/layout/pages/area_layout.h"
#include "control/layout/pages/layout_manager.h"
#include "control/shell/core/headless_undo_site.h"
#include "control/shell/core/vireon_control.h"
#include "control/shell/document/document_engine.h"
#include "control/shell/document/document_model.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_store.h"
#include "platform/text/font_fixed_service.h"
#include "platform/text/font_service.h"
#include "platform/text/measuring_fixed_service.h"
#include "platform/text/measuring_service.h"
#include "tests/control/shell/document/fixed_document_environment.h"

namespace vlk::testing {

class EditEngineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(CreateEngine(control_, site_), 1);
        manager_ = GetLayoutManager(control_);
        ASSERT_NE(manager_, nullptr);
        ASSERT_NE(GetEditRoot(control_), nullptr) << "the edit root object is made on first use";
    }

    // Replaces the body text and lays the whole document out.
    void SetBodyText(const std::u16string& text) {
        CTextStore* body = Body();
        ASSERT_NE(body, nullptr);
        const int32_t old = body->GetCount() - 1;
        if (old > 0) ASSERT_EQ(body->DeleteChars(0, old), old);
        ASSERT_EQ(body->InsertChars(0, static_cast<int32_t>(text.size()), text.data()),
                  static_cast<int32_t>(text.size()));
        ASSERT_EQ(manager_->ResetLayout(0), 1);
        ASSERT_EQ(manager_->LayoutAll(), 1);
        EditRoot().SyncViewState();
    }

    CTextStore* Body() const {
        CDocumentModel* model = GetDocumentModel(control_);
        return model != nullptr ? model->FindTextStore(AreaDescriptor{AreaDescriptor::kBody, 0, 0, 0}) : nullptr;
    }

    CVireonControl& Control() { return control_; }
    CALayoutManager& Manager() { return *manager_; }
    CAAreaLayout* BodyArea() const { return manager_->GetMainArea(); }
    CEditPublic& EditRoot() { return *GetEditRoot(control_); }
    CEditLayoutState& State() { return EditRoot().GetLayoutState(); }

private:
    document_test::FixedDocumentEnvironment environment_;
    plat::FixedFontService fonts_;
    plat::FixedMeasuringService measuring_{fonts_};
    plat::ScopedFontService fontScope_{fonts_};
    plat::ScopedMeasuringService measuringScope_{measuring_};
    CVireonControl control_;
    HeadlessUndoSite site_{control_};
    CALayoutManager* manager_ = nullptr;
};

}  // namespace vlk::testing
