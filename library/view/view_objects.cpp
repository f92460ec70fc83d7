/*
 * Gives the view commands typed access to late-bound objects and turns failures into macro errors.
 * Property writes pass through RequireMember, and objects taken from values pass through
 * ViewObjectOf, so callers can use the result without a null check. The pane and setup lookups
 * build on these helpers and start from the global objects at each call. DialogValues reads a
 * dialog's items in place from the data array it was built on.
 */
#include "library/view/view_objects.h"

#include "common/runtime/macro_error.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_recording.h"

namespace klib {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

ViewObject ViewGlobal(const char16_t* name) { return RequiredGlobal(name); }

ViewObject ViewObjectMember(kelto::CDispatchPart& object, const char16_t* name) {
    CMacroValue value;
    ReadMember(object, name, value);
    return ViewObjectOf(value);
}

ViewObject ViewObjectOf(const CMacroValue& value) {
    ViewObject found = ObjectOf(value);
    if (!found) kelto::RaiseMacroError(kelto::MacroErrorCode::kTypeMismatch);
    return found;
}

int32_t ViewLong(kelto::CDispatchPart& object, const char16_t* name) { return ReadLongMember(object, name); }

void SetViewLong(kelto::CDispatchPart& object, const char16_t* name, int32_t value) {
    RequireMember(PutPropertyByName(object, name, CMacroArgSpec().SetLong(value)));
}

void SetViewBool(kelto::CDispatchPart& object, const char16_t* name, bool value) {
    RequireMember(PutPropertyByName(object, name, CMacroArgSpec().SetBool(value ? 1 : 0)));
}

void SetViewDouble(kelto::CDispatchPart& object, const char16_t* name, double value) {
    RequireMember(PutPropertyByName(object, name, CMacroArgSpec().SetDouble(value)));
}

void SetViewIndexedLong(kelto::CDispatchPart& object, const char16_t* name, int32_t index, int32_t value) {
    RequireMember(PutPropertyByName(object, name, CMacroArgSpec().SetLong(index), CMacroArgSpec().SetLong(value)));
}

void SetWindowRedraw(bool on) { SetViewBool(*ViewGlobal(u"Window"), u"AutoRedraw", on); }

void RecomputeSelection() {
    const ViewObject ranges = ViewGlobal(u"Ranges");
    const ViewObject cursor = ViewGlobal(u"Cursor");
    // With no range marked and no selection in progress there is nothing to recompute, so the
    // redraw switch is not touched either.
    if (ViewLong(*ranges, u"Count") <= 0 && !ReadBoolMember(*cursor, u"AsSelectRange")) return;
    SetWindowRedraw(false);
    CallPlainMethod(*ranges, u"xvlModifyRange");
    SetWindowRedraw(true);
}

ViewObject CurrentPaneObject() {
    // Looked up afresh at each call; a pane kept from earlier may no longer be the current one.
    if (ViewObject pane = GetGlobalObject(u"Pane")) return pane;
    return ViewObjectMember(*ViewGlobal(u"Panes"), u"CurrentPage");
}

ViewObject SetupOfScreenType(int32_t screenType) {
    const char16_t* name = screenType == 1 ? u"DraftSetup" : screenType == 2 ? u"ImageSetup" : u"PrintSetup";
    return ViewObjectMember(*CurrentPaneObject(), name);
}

void RecordWhenRecording(int32_t statement, std::initializer_list<int32_t> arguments) {
    if (IsRecording()) RecordLongs(statement, arguments);
}

// The member is a reference into the dialog data, not a copy, so the data must outlive this object
// and keep its array unchanged. Element 3 is checked here once, which lets the readers below use
// it as an array without testing again.
DialogValues::DialogValues(const CMacroValue& dialogData)
    : values_([&dialogData]() -> const CMacroValue& {
          const CMacroValue* values = ArrayElement(dialogData, 3);
          if (!values || kelto::Dereferenced(*values).GetType() != kelto::macro_type::kArray) {
              kelto::RaiseMacroError(kelto::MacroErrorCode::kTypeMismatch);
          }
          return kelto::Dereferenced(*values);
      }()) {}

int32_t DialogValues::Long(int32_t item) const {
    const CMacroValue* value = ArrayElement(values_, item);
    // A missing item gives 0, so callers cannot tell it from an item that holds 0; Copy leaves an
    // empty value instead.
    return value ? kelto::Dereferenced(*value).ToLong() : 0;
}

double DialogValues::Number(int32_t item) const {
    const CMacroValue* value = ArrayElement(values_, item);
    return value ? kelto::Dereferenced(*value).ToDouble() : 0.0;
}

void DialogValues::Copy(int32_t item, CMacroValue& out) const {
    // Cleared first so that a missing item does not leave the caller's earlier value behind.
    out.Clear();
    if (const CMacroValue* value = ArrayElement(values_, item)) out.Copy(kelto::Dereferenced(*value));
}

}  // namespace klib
