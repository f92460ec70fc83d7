#pragma once
// An engine assembly for tests that builds nothing above the control but the document model of
// the factory it is given and a plain container document; a test overrides the steps it needs.

#include <memory>

#include "control/core/olebase/vl_client_doc.h"
#include "control/core/shell/document_exchange.h"
#include "control/core/shell/engine_assembly.h"

namespace vlk::test {

class StubEngineAssembly : public IEngineAssembly {
public:
    explicit StubEngineAssembly(CVireonControl::DocumentModelFactory factory) : factory_(factory) {}

    CVireonControl::DocumentModelFactory ModelFactory() override { return factory_; }
    void BuildDocumentObjects(CVireonControl&) override {}
    bool BuildViewParts(CVireonControl&) override { return true; }
    void CreateFirstTile(CVireonControl&, const plat::gfx::Rect&, bool) override {}
    void ConnectInputMethod(CVireonControl&) override {}
    void AnnounceWindow(CVireonControl&) override {}
    std::unique_ptr<CVlClientDoc> CreateClientDoc(CVireonControl& control) override {
        return std::make_unique<CVlClientDoc>(&control);
    }
    plat::ComPtr<kelto::CDispatchPart> MakeKeltoAutomation(CVireonControl&) override { return {}; }
    std::unique_ptr<IDocumentExchange> MakeDocumentExchange(CVireonControl&) override { return nullptr; }

private:
    CVireonControl::DocumentModelFactory factory_;
};

}  // namespace vlk::test
