/*
 * A fixed table of the drawing modes and the lookups over it: by row, by remembered name, and from
 * an edit mode and shape value back to a name. Row 0, the straight line, is the answer for an
 * unknown index or name, so callers get a usable row without checking.
 */
#include "library/drawing/drawing_modes.h"

#include <iterator>

namespace klib {
namespace {

// Callers hold row positions, so the order matters; rows need not follow the button numbers, as
// 419 comes before 418.
constexpr DrawingMode kModes[] = {
    {u"直線", 403, kNoButton, 1, nullptr, 0},
    {u"長方形(角あり)", 405, 404, 2, u"RoundCorners", 0},
    {u"長方形(角丸め)", 406, 404, 2, u"RoundCorners", 1},
    {u"円(正円)", 410, 409, 3, u"CircleShape", 1},
    {u"円(1/2円)", 411, 409, 3, u"CircleShape", 2},
    {u"円(1/4円)", 412, 409, 3, u"CircleShape", 3},
    {u"楕円(正楕円)", 417, 416, 4, u"EllipseShape", 1},
    {u"楕円(左右1/2楕円)", 419, 416, 4, u"EllipseShape", 3},
    {u"楕円(上下1/2楕円)", 418, 416, 4, u"EllipseShape", 2},
    {u"楕円(1/4楕円)", 420, 416, 4, u"EllipseShape", 4},
    {u"図形指定(ﾎﾞｯｸｽ掛)", 434, 433, kSelectionEditMode, u"SelectMethod", 2},
    {u"図形指定(ﾎﾞｯｸｽ囲)", 435, 433, kSelectionEditMode, u"SelectMethod", 1},
    {u"作図軌跡", 425, kNoButton, 6, nullptr, 0},
    {u"連続直線", 426, kNoButton, 5, nullptr, 0},
};

}  // namespace

const DrawingMode& DrawingModeAt(int32_t index) {
    return index >= 0 && index < static_cast<int32_t>(std::size(kModes)) ? kModes[index] : kModes[0];
}

int32_t FigureModeIndex(std::u16string_view name) {
    for (int32_t i = 0; i < static_cast<int32_t>(std::size(kModes)); ++i) {
        if (kModes[i].name == name) return i;
    }
    return 0;
}

// The rectangle in row 1 gives its group's 404, while the straight line, having no group, gives
// its own 403.
int32_t RestoreButtonOf(const DrawingMode& mode) { return mode.groupButton != kNoButton ? mode.groupButton : mode.button; }

std::u16string_view ShapeModeName(int32_t editMode, int32_t value) {
    switch (editMode) {
    case 2: return value == 0 ? u"長方形(角あり)" : u"長方形(角丸め)";
    case 3: return value == 2 ? u"円(1/2円)" : value == 3 ? u"円(1/4円)" : u"円(正円)";
    case 4:
        switch (value) {
        case 2: return u"楕円(上下1/2楕円)";
        case 3: return u"楕円(左右1/2楕円)";
        case 4: return u"楕円(1/4楕円)";
        default: return u"楕円(正楕円)";
        }
    // Edit modes other than 2, 3 and 4 end here, not just the selection mode.
    default: return value == 1 ? u"図形指定(ﾎﾞｯｸｽ囲)" : u"図形指定(ﾎﾞｯｸｽ掛)";
    }
}

}  // namespace klib
