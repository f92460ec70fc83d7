#pragma once
// The procedures the format commands call by name: the status bar's slots, the dialog data and
// the message box. Every call is written to a log, and "GetDialogData" answers the values a
// test put in.

#include <optional>
#include <string>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib::test {

class CStatusSlotsFixture : public kelto::CAutomationObject<CStatusSlotsFixture> {
public:
    static const kelto::MemberTableDesc kMembers;
};

// The calls so far: "data NAME", "show SLOT VALUE COLOUR", "caption SLOT TEXT", "hide SLOT",
// "message TEXT".
std::vector<std::u16string>& StatusSlotLog();
// The saved values that "GetDialogData" answers at element 2 (element 1 is the name asked for): element k + 1 is values[k] (a
// number, a text, or absent).
using SavedValue = std::optional<std::u16string>;
void SetSavedValues(const std::vector<SavedValue>& values);
// Or a keyed array as element 2 (copied; null goes back to the values above).
void SetSavedArray(const kelto::CMacroValue* values);
// Element 3, the further saved values, in the same form as SetSavedValues (none when empty).
void SetSavedFurther(const std::vector<SavedValue>& values);

void GetDialogDataFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void DisplayMode2Fake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void DisplayCaptionFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void HideModeFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void MessageBoxFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib::test
