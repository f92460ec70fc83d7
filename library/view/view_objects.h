#pragma once
// What the view commands need of the window's objects: the global objects by name, their
// properties read and written (a missing member raises the member-not-found error), the
// window's redraw switch, the selection recomputed after the view changed, and the values of a
// dialog's data array (element 3, read by item number).

#include <cstdint>
#include <initializer_list>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_value.h"
#include "platform/com/unknown.h"

namespace klib {

using ViewObject = plat::ComPtr<kelto::CDispatchPart>;

ViewObject ViewGlobal(const char16_t* name);
// The object a value holds; a value without one raises the type-mismatch error.
ViewObject ViewObjectOf(const kelto::CMacroValue& value);
ViewObject ViewObjectMember(kelto::CDispatchPart& object, const char16_t* name);
int32_t ViewLong(kelto::CDispatchPart& object, const char16_t* name);
void SetViewLong(kelto::CDispatchPart& object, const char16_t* name, int32_t value);
void SetViewBool(kelto::CDispatchPart& object, const char16_t* name, bool value);
void SetViewDouble(kelto::CDispatchPart& object, const char16_t* name, double value);
// A property with one index argument before the value ("BackColor"(type) = colour).
void SetViewIndexedLong(kelto::CDispatchPart& object, const char16_t* name, int32_t index, int32_t value);

// "AutoRedraw" of the global "Window".
void SetWindowRedraw(bool on);
// With ranges marked or the cursor selecting a range, "xvlModifyRange" of "Ranges" with the
// redraw off around it.
void RecomputeSelection();
// The current pane of the active window: the global "Pane", or, when the host holds none,
// "CurrentPage" of the global "Panes" (the pane changes as the user points at panes).
ViewObject CurrentPaneObject();
// The setup object of a screen type of the current pane: 1 "DraftSetup", 2 "ImageSetup", any
// other "PrintSetup".
ViewObject SetupOfScreenType(int32_t screenType);
// The statement recorded when a macro is recorded: command and its long arguments.
void RecordWhenRecording(int32_t statement, std::initializer_list<int32_t> arguments);

// The values of a dialog's data array: element 3, read by item number. A data value that holds
// no array of values raises the type-mismatch error; a missing item reads as empty (0).
class DialogValues {
public:
    explicit DialogValues(const kelto::CMacroValue& dialogData);
    int32_t Long(int32_t item) const;
    double Number(int32_t item) const;
    // `out` becomes a copy of the item as the dialog gave it (empty when missing).
    void Copy(int32_t item, kelto::CMacroValue& out) const;
    bool IsOne(int32_t item) const { return Long(item) == 1; }
    // True for a non-zero number or the true value.
    bool Flag(int32_t item) const { return Long(item) != 0; }

private:
    const kelto::CMacroValue& values_;
};

}  // namespace klib
