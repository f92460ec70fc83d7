#pragma once
// The fourteen simple-drawing modes: the name a mode is remembered under, its toolbox button,
// the button of its group, the drawing object's edit mode and the shape setting of `EditSetup`.

#include <cstdint>
#include <string_view>

namespace klib {

inline constexpr int32_t kNoButton = 0;
inline constexpr int32_t kSelectionEditMode = 10;

struct DrawingMode {
    std::u16string_view name;
    int32_t button;
    int32_t groupButton;  // kNoButton for the modes without a group
    int32_t editMode;
    const char16_t* shapeSetting;  // null for the line modes
    int32_t shapeValue;
};

// Row `index` (0-13) of the table.
const DrawingMode& DrawingModeAt(int32_t index);
// The first row of that name; 0 (the straight line) for any other name.
int32_t FigureModeIndex(std::u16string_view name);
// The button GetRegData presses for a row: its group's, else its own.
int32_t RestoreButtonOf(const DrawingMode& mode);
// The mode name that a shape setting's value stands for in an edit mode.
std::u16string_view ShapeModeName(int32_t editMode, int32_t value);

}  // namespace klib
