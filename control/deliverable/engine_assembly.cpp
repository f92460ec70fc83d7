#include "control/deliverable/engine_assembly.h"

#include <memory>
#include <new>

#include "control/automation/document/frame_style_fonts.h"
#include "control/automation/document/vireon_document.h"
#include "control/automation/document/vireon_panes.h"
#include "control/automation/edit/edit_controller.h"
#include "control/automation/edit/selection_drop_target.h"
#include "control/automation/exchange/document_exchange.h"
#include "control/automation/kelto/kelto_object.h"
#include "control/commands/control_message_handlers.h"
#include "control/commands/undo_site.h"
#include "control/document/document_engine.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/frames/client_document.h"
#include "control/window/ime/ime_helper.h"
#include "control/window/tiles/control_panes.h"
#include "control/window/tiles/control_window.h"
#include "control/window/tiles/pane_manager.h"
#include "control/window/tiles/pane_view_site.h"
#include "platform/base/exceptions.h"
#include "platform/convlib/conversion_library.h"

namespace vlk {

namespace {

class CDeliverableEngineAssembly final : public IEngineAssembly {
public:
    CVireonControl::DocumentModelFactory ModelFactory() override { return &MakeDocumentModel; }

    // The document object (the control's document site, linked to the control's container) and
    // the panes collection; a build tried again keeps the objects of the first try.
    void BuildDocumentObjects(CVireonControl& control) override {
        if (control.GetDocumentObject() != nullptr) return;
        auto* document = new (std::nothrow) CVireonDocument(control);
        if (document == nullptr) throw plat::CMemoryException();
        plat::ComPtr<kelto::CDispatchPart> documentPart = kelto::AdoptDispatch(document);
        if (document->InitResult() != file_result::kOk) throw plat::CMemoryException();
        document->LinkToControlContainer();
        auto* panes = new (std::nothrow) CVireonPanes(control);
        if (panes == nullptr) throw plat::CMemoryException();
        control.SetAutomationObjects(std::move(documentPart), kelto::AdoptDispatch(panes));
    }

    bool BuildViewParts(CVireonControl& control) override {
        // The layout is made with the model; the edit root object lays the body out to line 0.
        CEditPublic* root = GetEditRoot(control);
        if (root == nullptr) return false;
        if (!InstallEditController(*root) || !InstallFrameStyleFonts(control)) throw plat::CMemoryException();
        if (PrepareControlPanes(control) == nullptr) throw plat::CMemoryException();
        return true;
    }

    void CreateFirstTile(CVireonControl& control, const plat::gfx::Rect& tileRect, bool) override {
        CPaneManager* manager = GetPaneManager(&control);
        if (manager == nullptr || manager->CreateFirstTile(tileRect) == nullptr) throw plat::CMemoryException();
        ApplyDefaultViewSettings(*manager);
    }

    void ConnectInputMethod(CVireonControl& control) override {
        if (CImeHelper* ime = GetImeHelper(&control)) ime->Attach();
    }

    void AnnounceWindow(CVireonControl& control) override {
        plat::TheConversionLibrary().SetOwnerWindow(static_cast<uintptr_t>(control.GetWindow()));
        // Keys waiting for the control's window let typed characters gather into one insertion.
        CEditPublic* root = FindEditRoot(control);
        if (root == nullptr) return;
        root->SetTypingWindow(control.GetWindow());
        // A selection dragged from this control or another drops into its panes.
        static_cast<void>(RegisterSelectionDropTarget(control));
        // The editing engine reaches the panes (points under the mouse, the pane caret, scrolling)
        // through the view site of the control's panes, which a window made in place gets here.
        CControlPanes* panes = GetControlPanes(&control);
        if (panes == nullptr || panes->GetViewSite() != nullptr) return;
        std::unique_ptr<CPaneViewSite> site(new (std::nothrow) CPaneViewSite(control));
        if (site == nullptr) throw plat::CMemoryException();
        root->SetViewSite(site.get());
        panes->SetViewSite(std::move(site));
        // The caret, placed before the panes could be reached, takes its place in them: the
        // active sheet's caret point is where the input method shows a composition. One that
        // cannot be placed yet is placed with the first layout.
        static_cast<void>(root->GetCaret().Reposition());
    }

    std::unique_ptr<CVlClientDoc> CreateClientDoc(CVireonControl& control) override {
        return std::unique_ptr<CVlClientDoc>(new (std::nothrow) CVireClientDoc(&control));
    }

    plat::ComPtr<kelto::CDispatchPart> MakeKeltoAutomation(CVireonControl& control) override {
        return vlk::MakeKeltoAutomation(control);
    }

    std::unique_ptr<IDocumentExchange> MakeDocumentExchange(CVireonControl& control) override {
        return vlk::MakeDocumentExchange(control);
    }

    std::unique_ptr<IControlMessageHandlers> MakeMessageHandlers(CVireonControl& control) override {
        return std::unique_ptr<IControlMessageHandlers>(new (std::nothrow) CControlMessageHandlers(control));
    }

    std::unique_ptr<IUndoControlSite> MakeUndoSite(CVireonControl& control) override {
        return std::unique_ptr<IUndoControlSite>(new (std::nothrow) CUndoSite(control));
    }
};

}  // namespace

IEngineAssembly& DeliverableEngineAssembly() {
    static CDeliverableEngineAssembly assembly;
    return assembly;
}

}  // namespace vlk
