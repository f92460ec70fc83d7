#pragma once
// A control with its engine and its window-side objects but no window: the pane manager's
// default packet carries view settings, the layout manager and the edit root object, so the
// document view state and the pane-state operations have panes to read and apply to.

#include <gtest/gtest.h>

#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/view/panes/vire_view_packet.h"
#include "control/window/tiles/control_panes.h"
#include "control/window/tiles/doc_view_state.h"
#include "control/window/tiles/pane_manager.h"
#include "tests/control/core/shell/fake_undo_control_site.h"

namespace vlk::test {

struct ViewStateDocument {
    explicit ViewStateDocument(const CViewSettings& settings = CViewSettings{}) {
        EXPECT_EQ(CreateEngine(control, site), 1);
        panes = EnsureControlPanes(control);
        CVireViewPacket packet;
        packet.SetViewSettings(settings);
        packet.SetLayoutManager(GetLayoutManager(control));
        packet.SetEditRoot(GetEditRoot(control));
        Manager().SetDefaultPacket(packet);
    }

    CPaneManager& Manager() { return panes->GetPaneManager(); }
    CDocViewState& ViewState() { return panes->GetDocViewState(); }
    CViewSettings& Defaults() { return *Manager().GetDefaultViewSettings(); }

    FakeUndoControlSite site;
    CVireonControl control;
    CControlPanes* panes = nullptr;
};

}  // namespace vlk::test
