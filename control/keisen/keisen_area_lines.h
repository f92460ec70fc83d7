#pragma once
// What the transfer of ruled-line objects asks of the page layout for a rectangular range: the
// laid-out line that holds a text position. The document sets it on the transfer companion;
// without it a rectangular range holds no objects.

#include <cstdint>

#include "control/keisen/keisen_edit_site.h"

namespace vlk {

class IKeisenAreaLines {
public:
    // The line that holds `position` in the area of `area` (kind 2 the main area, kind 3 the
    // second area, any other kind the area of the layout object that the key names); -1 when
    // there is no such area or line.
    virtual int32_t FindLineOfPosition(const KeisenLayoutKey& area, int32_t position) = 0;

protected:
    ~IKeisenAreaLines() = default;
};

}  // namespace vlk
