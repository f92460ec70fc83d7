#pragma once
// The fixed-metrics faces and an empty registry, installed once for a fuzz target that builds
// document engines, so that its runs do not depend on the machine.

#include "control/styles/font_default_records.h"
#include "platform/registry/registry.h"
#include "platform/text/font_fixed_service.h"
#include "platform/text/font_service.h"

namespace fuzz_support {

inline void UseFixedDocumentEnvironment() {
    static plat::FixedFontService service;
    static plat::Registry registry;
    static const bool installed = [] {
        plat::InstallFontService(&service);
        plat::InstallRegistry(&registry);
        vlk::LoadDefaultFontDescriptions();
        return true;
    }();
    static_cast<void>(installed);
}

}  // namespace fuzz_support
