#pragma once
// The font objects (IFont) of a frame style, which live above the frame objects: the style asks
// the installed maker for one, fills it from the frame's text format and fills it again when the
// host asks. Without a maker installed the style has no font objects.

#include <array>
#include <cstdint>
#include <memory>

#include "common/dispatch/automation_object.h"

namespace vlk {

// The scales of a font object are tenths of a per cent.
inline constexpr int32_t kFontScaleTenthsPerPercent = 10;

// What a font object shows.
struct FrameFontValues {
    std::array<int16_t, 4> Ids{-1, -1, -1, -1};  // Japanese, kana, roman, numeric; -1 to -3 special
    int32_t Size = 0;                            // hundredths of a millimetre
    int32_t VerticalRatio = 0;                   // tenths of a per cent
    int32_t HorizontalRatio = 0;
};

// One font object as the style holds it. Dropping the holder drops the style's reference and
// makes the object forget its parent; a host that still holds the object keeps it.
class IFrameFontObject {
public:
    virtual ~IFrameFontObject() = default;
    virtual kelto::CDispatchPart& Dispatch() = 0;
    virtual void Fill(const FrameFontValues& values) = 0;
    // What the object shows now (the host may have changed it).
    virtual FrameFontValues Values() const = 0;
};

class IFrameFontObjects {
public:
    virtual ~IFrameFontObjects() = default;
    // A new font object whose Parent is `parent`, showing the values; null when it cannot be made.
    virtual std::unique_ptr<IFrameFontObject> Make(kelto::CDispatchPart& parent, const FrameFontValues& values) = 0;
};

}  // namespace vlk
