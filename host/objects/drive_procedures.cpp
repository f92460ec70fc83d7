/*
 * Lets scripts change the platform's drive table, one drive at a time or back to its starting
 * state.
 */
#include "host/objects/drive_procedures.h"

#include <string>

#include "host/objects/host_value.h"
#include "platform/win/logical_drives.h"

namespace khost {

void SetHostDrive(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const std::u16string name = ArgumentText(args, 0);
    const bool drive = name.size() == 1 || (name.size() == 2 && name[1] == u':');
    // Only length and colon are tested here: "E" and "E:" go on, "E:/" and an empty name leave the
    // table alone, so name[0] exists below.
    if (!drive) return;
    plat::win::SetDriveKind(plat::win::DriveIndexOf(name[0]), kelto::Dereferenced(*args.GetItem(1)).ToLong());
}

void ResetHostDrives(kelto::CMacroArgs&, kelto::CMacroValue&) { plat::win::ResetDrives(); }

}  // namespace khost
