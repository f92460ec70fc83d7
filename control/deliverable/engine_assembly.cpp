#include "control/deliverable/engine_assembly.h"

#include <new>

#include "control/automation/exchange/document_exchange.h"
#include "control/automation/kelto/kelto_object.h"
#include "control/frames/client_document.h"
#include "control/panes/ime/ime_helper.h"
#include "control/panes/tiles/control_panes.h"
#include "control/panes/tiles/control_window.h"
#include "control/panes/tiles/pane_manager.h"
#include "control/shell/document/document_engine.h"
#include "platform/base/exceptions.h"
#include "platform/convlib/conversion_library.h"

namespace vlk {

namespace {

class CDeliverableEngineAssembly final : public IEngineAssembly {
public:
    CVireonControl::DocumentModelFactory ModelFactory() override { return &MakeDocumentModel; }

    // The automation document and panes objects join the control when it is assembled whole.
    void BuildDocumentObjects(CVireonControl&) override {}

    bool BuildViewParts(CVireonControl& control) override {
        // The layout is made with the model; the edit root object lays the body out to line 0.
        if (GetEditRoot(control) == nullptr) return false;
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
};

}  // namespace

IEngineAssembly& DeliverableEngineAssembly() {
    static CDeliverableEngineAssembly assembly;
    return assembly;
}

}  // namespace vlk
