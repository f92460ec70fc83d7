#pragma once
// The fixed-metrics faces and an empty registry, for as long as a test lives: they keep the
// documents independent of the machine. The faces stay installed for the rest of the run.

#include "control/styles/font_default_records.h"
#include "platform/registry/registry.h"
#include "platform/text/font_fixed_service.h"
#include "platform/text/font_service.h"

namespace vlk::document_test {

class FixedDocumentEnvironment {
public:
    FixedDocumentEnvironment() : previousRegistry_(plat::InstallRegistry(&registry_)) {
        static plat::FixedFontService service;
        static const bool installed = [] {
            plat::InstallFontService(&service);
            LoadDefaultFontDescriptions();
            return true;
        }();
        static_cast<void>(installed);
    }
    ~FixedDocumentEnvironment() { plat::InstallRegistry(previousRegistry_); }
    FixedDocumentEnvironment(const FixedDocumentEnvironment&) = delete;
    FixedDocumentEnvironment& operator=(const FixedDocumentEnvironment&) = delete;

private:
    plat::Registry registry_;
    plat::Registry* previousRegistry_;
};

}  // namespace vlk::document_test
