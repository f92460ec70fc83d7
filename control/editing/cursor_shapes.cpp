/*
 * Chooses the mouse cursor for what the pointer is over and shows it. ShapeForElement turns a
 * probe into a shape number, CursorResourceOfShape turns that number into a resource, and
 * ShowCursorShape loads and sets it. Shape numbers are the link between the steps, so a new one
 * needs a resource as well as a rule that picks it.
 */
#include "control/editing/cursor_shapes.h"

#include <array>
#include <utility>

#include "platform/win/cursors.h"

namespace vlk {

namespace {

constexpr int32_t kObjectLineShapeKind = 16;
constexpr int32_t kFirstInputField = 49;
constexpr int32_t kLastPlainInputField = 53;
constexpr int32_t kDocInfoField = 54;
constexpr int32_t kBoxKind4 = 4;
constexpr int32_t kBoxKind9 = 9;
// The control's cursor resources: this base plus the shape number.
constexpr uint32_t kCursorResourceBase = 0x7100;
constexpr int32_t kLastShape = 42;
// These shapes serve directly as resource numbers, without the base added.
constexpr std::array<int32_t, 4> kControllerShapes = {cursor_shape::kPickUp, cursor_shape::kPointSelect,
                                                      cursor_shape::kRuledDraw, cursor_shape::kRuledErase};

bool IsControllerShape(int32_t shape) {
    for (const int32_t own : kControllerShapes) {
        if (shape == own) return true;
    }
    return false;
}

// In-text item kinds and the shapes they show.
constexpr std::array<std::pair<int32_t, int32_t>, 16> kElementShapes = {{
    {7, 7}, {21, 9}, {9, 10}, {5, 11}, {11, 12}, {13, 12}, {10, 13}, {14, 14},
    {15, 14}, {65, 38}, {66, 38}, {25, 39}, {34, 40}, {63, 41}, {64, 41}, {72, 42},
}};

}  // namespace

// The first matching test wins, so the order is the priority. An element of kind 65 gives shape 38
// even on a keisen line, because the table is searched before that test.
int32_t ShapeForElement(const CShapeProbe& probe) {
    using namespace cursor_shape;
    if (probe.objectLineKind == kObjectLineShapeKind) return kObjectLine16;
    if (probe.flagged400) return kFlaggedItem;
    for (const auto& [kind, shape] : kElementShapes) {
        if (probe.lastElementKind == kind) return shape;
    }
    const int32_t kind = probe.lastElementKind;
    // Kind 54 counts as an input field only while field results are not shown; otherwise it falls
    // through to the line and box tests below.
    if ((kind >= kFirstInputField && kind <= kLastPlainInputField) || (kind == kDocInfoField && !probe.fieldResultsShown)) {
        return probe.elementFlag1000000 ? kInputFieldFlagged : kInputField;
    }
    if (probe.keisenLine) return probe.secondShapes ? kSecondKeisenLine : kKeisenLine;
    if (probe.hitKind == kBoxKind4) return probe.secondShapes ? kSecondBoxKind4Text : kBoxKind4Text;
    if (probe.hitKind == kBoxKind9) return kBoxKind9Text;
    return probe.secondShapes ? kSecondText : kText;
}

uint32_t CursorResourceOfShape(int32_t shape) {
    switch (shape) {
        case cursor_shape::kUnchanged: return 0;
        case cursor_shape::kText:
        case cursor_shape::kSecondText: return plat::win::IDC_IBEAM;
        case cursor_shape::kRange: return plat::win::IDC_ARROW;
        default:
            // Controller shapes are tested before the range check, since they need not lie within
            // 1 to 42. Other shapes in range are added to the base, so 38 becomes 0x7126.
            if (IsControllerShape(shape)) return static_cast<uint32_t>(shape);
            return shape > 0 && shape <= kLastShape ? kCursorResourceBase + static_cast<uint32_t>(shape) : 0;
    }
}

bool ShowCursorShape(int32_t shape) {
    // The control's own cursors join the platform's table on first use.
    static const bool registered = [] {
        for (int32_t n = 1; n <= kLastShape; ++n) plat::win::AddCursorResource(kCursorResourceBase + static_cast<uint32_t>(n));
        for (const int32_t shape : kControllerShapes) plat::win::AddCursorResource(static_cast<uint32_t>(shape));
        return true;
    }();
    static_cast<void>(registered);
    const uint32_t resource = CursorResourceOfShape(shape);
    // Resource 0 stands for both the unchanged shape and an unknown one; the first counts as
    // success with the cursor left alone, the second as failure.
    if (resource == 0) return shape == cursor_shape::kUnchanged;
    const plat::win::CursorHandle cursor = plat::win::LoadCursor(resource);
    if (cursor == 0) return false;
    static_cast<void>(plat::win::SetCursor(cursor));
    return true;
}

}  // namespace vlk
