#pragma once
// The places the user last gave the host's dialogs, by dialog name: a procedure library bound
// by name. This host shows no dialogs, so the places are only those scripts set.

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace khost {

class CDialogPositions : public kelto::CAutomationObject<CDialogPositions> {
public:
    static const kelto::MemberTableDesc kMembers;
};

// GETREGDIALOGPOS(): { dialog name: {1: x, 2: y, 3: width, 4: height} }, empty without places.
void GetRegDialogPos(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// SETREGDIALOGPOS(name, x, y, width, height): the dialog's place.
void SetRegDialogPos(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace khost
