#pragma once
// The status display of a pending decoration: while a decoration command waits for its range,
// the status bar's slots "LINE", "PATTERN", "FUNC2_COL" and "FUNC2_1" to "FUNC2_3" show the
// settings that its dialog saved (a line or pattern sample, a colour field, short captions).
// One display and one hide per group of decorations; every display hides its group first, so
// showing twice leaves what showing once does. The saved values come from "GetDialogData"; the
// slots are shown and hidden through "DisplayMode2", "xvlTLDisplayMode" and "HideMode". Errors of
// these pass to the calling command.

#include <string_view>

namespace klib {

// Line decorations (enclosing, strike-through, upper line, underline): the line sample in the
// saved colour, or the colour alone for kind 0. `dataName` names the dialog data; the reopen
// procedure is the command's and not used here.
void DisplayMode_Line(std::u16string_view dataName, std::u16string_view reopenProcedure);
// Shading: a pattern sample (kinds 101 to 107) or a percentage (10 to 100), in the saved colour.
void DisplayMode_Pattern();
// Colour decorations (shadow, colour, reverse, outline): the colour field.
void DisplayMode_Color(std::u16string_view dataName, std::u16string_view reopenProcedure);
// Rotation: the angle in the saved colour.
void DisplayMode_RotateAngle();
// Aside dots: the dot mark.
void DisplayMode_AsideDot();

void HideMode_Line();
void HideMode_Pattern();
void HideMode_Color();
void HideMode_RotateAngle();
void HideMode_AsideDot();

}  // namespace klib
