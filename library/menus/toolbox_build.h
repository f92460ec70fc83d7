#pragma once
// Building the toolbox's toolbars from an open toolbox file: from their definitions (every
// visible toolbar reads its own at once) or from saved button images (read later), the toolbar
// entries made from the file's saved toolbar list, and the toolbar macros read from the system
// project.

#include <cstdint>
#include <string>
#include <string_view>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_value.h"

namespace klib {

// More toolbars than any toolbox holds: a file claiming more is not taken, so that a damaged or
// hostile file cannot have the host build toolbars without end.
inline constexpr int32_t kMaxToolBarElements = 1024;

// The edition's names of the toolbars that a start treats apart.
inline constexpr char16_t kStandardToolBar[] = u"標準";
inline constexpr char16_t kFormatToolBar[] = u"書式１";
std::u16string DrawingToolBarName(int32_t edition);
// Button widths on a screen at least 800 pixels wide, which the icon sizes follow.
inline constexpr int32_t kStandardButtonWide = 51;
inline constexpr int32_t kButtonWide = 27;
std::u16string RuledLineToolBarName(int32_t edition);
// The stored edition's drawing or ruled-line toolbar, which is kept even while hidden.
bool IsDrawingOrRuledLine(std::u16string_view name);
// 1 for the standard and format toolbars, 2 for the others.
int32_t MouseEventModeFor(std::u16string_view name);
// The host's ToolBars.DemandAdd: (name, id, 1) in the home edition; (name, id, 0, 2) for the
// drawing and ruled-line toolbars with drawingForm; else (name, id). Host failures raise.
plat::ComPtr<kelto::CDispatchPart> DemandAddHostToolBar(std::u16string_view name, int32_t id, bool drawingForm);
// Hands the element's stored object (its Get) to the target's ReadFrom; host failures raise.
void ReadStoredInto(kelto::CDispatchPart& target, kelto::CDispatchPart& element);

// The entry for a toolbar of that name from the saved list: "id" (the list's key, -1 when no
// element has the name), "Name", "Visible" (a long when stored as one) and "Fixed".
void MakeToolBarEntryFromSaved(const kelto::CMacroValue& savedList, std::u16string_view name,
                               kelto::CMacroValue& entry);

// Both take the project's caption as the start read it; a file of more than 1,024 elements, or
// whose saved "ToolBars" list holds more, raises the invalid-call error.
// resolutionChanged: the screen's width differs from the saved resolution, which the standard
// toolbar then takes.
void BuildToolBars(kelto::CDispatchPart& project, const kelto::CMacroValue& caption, int32_t screenWidth,
                   bool resolutionChanged);
void BuildToolBarsFromImages(kelto::CDispatchPart& project, const kelto::CMacroValue& caption);

// The Macros of ToolBars read the stored object of the system project's element "ToolBars".
void ReadToolBarMacros();

}  // namespace klib
