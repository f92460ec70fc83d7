#pragma once
// A document for the style stream tests: a control with its engine and its window-side objects
// (no window): the default view's settings are what a save writes, and a load's view state is
// shown there once applied.

#include <gtest/gtest.h>

#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/styles/layout_style_sheet.h"
#include "control/view/panes/vire_view_packet.h"
#include "control/window/tiles/control_panes.h"
#include "control/window/tiles/doc_view_state.h"
#include "control/window/tiles/pane_manager.h"
#include "tests/control/core/shell/fake_undo_control_site.h"

namespace vlk::test {

struct StyleStreamDocument {
    StyleStreamDocument() {
        EXPECT_EQ(CreateEngine(control, site), 1);
        panes = EnsureControlPanes(control);
        CVireViewPacket packet;
        packet.SetViewSettings(CViewSettings{});
        panes->GetPaneManager().SetDefaultPacket(packet);
    }
    CLayoutStyleSheet& Sheet() { return *GetDocumentModel(control)->GetStyleSheet(); }
    // The settings a save writes.
    CViewSettings& ViewSettings() { return *panes->GetPaneManager().GetDefaultViewSettings(); }
    // The settings shown once the view state a load read is applied.
    CViewSettings& ShownViewSettings() {
        panes->GetDocViewState().Apply(1);
        return ViewSettings();
    }

    FakeUndoControlSite site;
    CVireonControl control;
    CControlPanes* panes = nullptr;
};

}  // namespace vlk::test
