#pragma once
// The zoom of a view as a macro statement records it: the zoom code of the view's zoom kind
// ("ZoomSpecial", 0 when "Zoom" applies) and the zoom recorded with it (at most 800 percent).

#include <cstdint>

namespace klib {

inline constexpr int32_t kZoomCodePercentage = 100;
inline constexpr int32_t kMaxRecordedZoom = 800;

struct RecordedZoom {
    int32_t code;
    int32_t zoom;
};

// For screen type 1 (draft) the draft view's kinds, for any other the print-image and print
// views'; a kind without a code of its own records code 100 and the zoom.
RecordedZoom RecordedZoomOf(int32_t screenType, int32_t zoomSpecial, int32_t zoom);
// The zoom statement of a screen type: 260 draft, 261 print image, 262 print; 0 for any other.
int32_t ZoomStatementOf(int32_t screenType);

}  // namespace klib
