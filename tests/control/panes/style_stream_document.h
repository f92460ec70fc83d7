#pragma once
// A document for the style stream tests: a control with its engine and its view state.

#include <gtest/gtest.h>

#include <memory>

#include "control/panes/view_state.h"
#include "control/shell/core/vireon_control.h"
#include "control/shell/document/document_engine.h"
#include "control/styles/layout_style_sheet.h"
#include "tests/control/shell/core/fake_undo_control_site.h"

namespace vlk::test {

struct StyleStreamDocument {
    StyleStreamDocument() {
        EXPECT_EQ(CreateEngine(control, site), 1);
        viewState = std::make_unique<CViewState>(control);
    }
    CLayoutStyleSheet& Sheet() { return *GetDocumentModel(control)->GetStyleSheet(); }

    FakeUndoControlSite site;
    CVireonControl control;
    std::unique_ptr<CViewState> viewState;
};

}  // namespace vlk::test
