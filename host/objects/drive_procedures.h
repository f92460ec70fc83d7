#pragma once
// The procedures through which scripts set the machine's drive table (platform/win's
// logical_drives.h): a procedure library bound by name.

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace khost {

class CDriveProcedures : public kelto::CAutomationObject<CDriveProcedures> {
public:
    static const kelto::MemberTableDesc kMembers;
};

// SETHOSTDRIVE(drive, kind): the drive ("E:" or "E") gets the kind (1 removable, 3 fixed ...);
// kind 0 removes it. A name that is no drive letter changes nothing.
void SetHostDrive(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// RESETHOSTDRIVES(): back to the one fixed disk "C:".
void ResetHostDrives(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace khost
