#pragma once
// The host's project of the running edition made the current one while a document operation
// runs: "Projects"(edition name)."TemporaryChangeCurrent", whose answer is held until the
// operation ends. An edition without a project name, or a host without that project, changes
// nothing.

#include <string_view>

#include "common/macro_value.h"

namespace klib {

// The project name of an edition: 1 "KeltoZove", 2 "Kelto", 3 "KeltoGlimt"; empty for others.
std::u16string_view EditionProjectName(int32_t edition);

class CEditionProjectSwitch {
public:
    CEditionProjectSwitch();
    CEditionProjectSwitch(const CEditionProjectSwitch&) = delete;
    CEditionProjectSwitch& operator=(const CEditionProjectSwitch&) = delete;

private:
    kelto::CMacroValue held_;
};

}  // namespace klib
