#pragma once
// The mouse-cursor shapes of the control over its text: what lies under the pointer (the line,
// the item and its last element, the box hit) chooses a shape number of the control's cursor
// table, and a shape number names the cursor that the platform shows.

#include <cstdint>

namespace vlk {

namespace cursor_shape {
inline constexpr int32_t kUnchanged = 0;
inline constexpr int32_t kText = 1;
inline constexpr int32_t kRange = 2;
inline constexpr int32_t kBoxKind4Text = 3;
inline constexpr int32_t kKeisenLine = 5;
inline constexpr int32_t kFlaggedItem = 6;
inline constexpr int32_t kInputField = 8;
inline constexpr int32_t kObjectLine16 = 15;
inline constexpr int32_t kSecondText = 31;
inline constexpr int32_t kSecondKeisenLine = 32;
inline constexpr int32_t kSecondBoxKind4Text = 33;
inline constexpr int32_t kBoxKind9Text = 35;
inline constexpr int32_t kInputFieldFlagged = 36;
// Shapes of the editing controller's modes: each is the control's cursor resource of its number.
inline constexpr int32_t kPickUp = 101;       // an object or frame that may be picked up
inline constexpr int32_t kPointSelect = 107;  // choosing a point for a frame
inline constexpr int32_t kRuledDraw = 122;    // the ruled-line tool draws
inline constexpr int32_t kRuledErase = 123;   // the ruled-line tool erases
}  // namespace cursor_shape

// What lies under the pointer in a text.
struct CShapeProbe {
    int32_t objectLineKind = -1;      // the kind of an object line; -1 for a line of text
    bool flagged400 = false;          // the item carries flag 0x400
    int32_t lastElementKind = -1;     // the in-text item kind of the item's last element; -1 none
    bool elementFlag1000000 = false;  // that element's flag 0x1000000
    bool fieldResultsShown = false;   // the control shows field results, or the document's option
    bool keisenLine = false;          // a line of a ruled-line table
    int32_t hitKind = 0;              // the kind of the box hit (4 and 9 have shapes of their own)
    bool secondShapes = false;        // the tile's display switch (word 3 of its view settings)
};

// The shape for an element: an object line of kind 16, a flagged item, the last element's kind
// (7 → 7, 21 → 9, 9 → 10, 5 → 11, 11 and 13 → 12, 10 → 13, 14 and 15 → 14, 65 and 66 → 38,
// 25 → 39, 34 → 40, 63 and 64 → 41, 72 → 42; input fields 49-53, and 54 unless field results are
// shown, → 8 or 36 with flag 0x1000000), then by line and box: ruled-line line 5 / 32, box kind
// 4 3 / 33, box kind 9 35, else 1 / 31.
int32_t ShapeForElement(const CShapeProbe& probe);

// The cursor resource of a shape: the standard I-beam for text (1, 31), the standard arrow for a
// range (2), the control's resource of the same number for the controller's shapes (101, 107,
// 122, 123), a resource of the control for the others; 0 for shape 0.
uint32_t CursorResourceOfShape(int32_t shape);
// Shows the cursor of a shape (nothing for shape 0); false when the platform has no such cursor.
bool ShowCursorShape(int32_t shape);

}  // namespace vlk
