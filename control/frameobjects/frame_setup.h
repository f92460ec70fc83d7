#pragma once
// The frame setup: the settings with which the next frame is made. It holds the anchor type
// that the checks of a frame's making and pasting at the caret ask for.

#include <cstdint>

namespace vlk {

class CFrameSetup {
public:
    // The anchor type of the next frame: 0 character, 1 paragraph (the initial one), 2 page.
    int16_t GetAnchorType() const { return anchorType_; }
    void SetAnchorType(int16_t type) { anchorType_ = type; }

private:
    int16_t anchorType_ = 1;
};

}  // namespace vlk
