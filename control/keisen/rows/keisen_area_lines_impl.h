#pragma once
// The laid-out lines of a text area for the transfer of ruled-line objects, answered by the
// page layout of one control (reached through its edit root).

#include <cstdint>

#include "control/keisen/keisen_area_lines.h"

namespace vlk {

class CVireonControl;

class CKeisenAreaLinesImpl final : public IKeisenAreaLines {
public:
    explicit CKeisenAreaLinesImpl(CVireonControl& control) : control_(control) {}

    int32_t FindLineOfPosition(const KeisenLayoutKey& area, int32_t position) override;

private:
    CVireonControl& control_;
};

}  // namespace vlk
