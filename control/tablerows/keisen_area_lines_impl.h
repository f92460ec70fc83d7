#pragma once
// The laid-out lines of a text area for the transfer of ruled-line objects, answered by the
// page layout of one control (reached through its edit root).

#include <cstdint>

#include "control/keisen/keisen_area_lines.h"

namespace vlk {

class CAAreaLayout;
class CVireonControl;

class CKeisenAreaLinesImpl final : public IKeisenAreaLines {
public:
    explicit CKeisenAreaLinesImpl(CVireonControl& control) : control_(control) {}

    int32_t FindLineOfPosition(const KeisenLayoutKey& area, int32_t position) override;

private:
    CVireonControl& control_;
    // Where the last search ended: the objects of a copy come in text order, so each search
    // starts near the one before instead of at the area's first line.
    const CAAreaLayout* lastArea_ = nullptr;
    int32_t lastLine_ = -1;
};

}  // namespace vlk
