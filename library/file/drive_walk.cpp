/*
 * Keeps one drive state for the whole library and answers the file dialogs from it. Setting the
 * default drive takes a snapshot of the present drives as a bit mask and restarts the walk; the
 * walk and the drive list then read that mask, so a drive connected later is not seen until the
 * default is set again. Drive types are asked through named procedures at each call and are not
 * stored.
 */
#include "library/file/drive_walk.h"

#include <cstdint>
#include <string>

#include "common/runtime/macro_array.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/procedure_call.h"
#include "platform/win/logical_drives.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using kelto::MacroArray;

// Position 26 stands for no drive: a walk passes through it.
constexpr int32_t kNoDrivePosition = plat::win::kDriveLetterCount;
// The 26 letters plus the empty position make 27, the modulus of the walk.
constexpr int32_t kWalkPositions = kNoDrivePosition + 1;
constexpr int32_t kMaskBits = 32;

struct DriveState {
    std::u16string defaultDrive;
    uint32_t mask = 0;
    int32_t walkStart = 0;
    int32_t walkFound = -1;
    bool found = false;
};

DriveState& WalkState() {
    // Allocated once and never deleted, so the state stays usable during shutdown whatever the
    // order of static destructors.
    static DriveState* const state = new DriveState;
    return *state;
}

std::u16string DriveName(int32_t position) {
    return {static_cast<char16_t>(u'A' + position), u':'};
}

// The table position of an exactly written drive name ("C:"); 0 for anything else.
int32_t TablePosition(const std::u16string& drive) {
    for (int32_t position = 0; position < plat::win::kDriveLetterCount; ++position) {
        if (drive == DriveName(position)) return position;
    }
    return 0;
}

bool InSnapshot(int32_t position) {
    // The range test comes first: it turns away the empty position 26 and the mask bits 26 to 31.
    // Before the first snapshot the mask is 0 and no position passes.
    return position < plat::win::kDriveLetterCount && (WalkState().mask & (1u << position)) != 0;
}

bool IsRemovable(const std::u16string& drive) {
    CMacroValue answer;
    CallProcedure(u"FILERISREMOVABLEDISK", &answer, CMacroArgSpec().SetWide(drive.c_str()));
    return kelto::Dereferenced(answer).ToBool();
}

int32_t DriveTypeOf(const std::u16string& drive) {
    CMacroValue answer;
    CallProcedure(u"FILERISREMOVABLEDISK2", &answer, CMacroArgSpec().SetWide(drive.c_str()));
    return kelto::Dereferenced(answer).ToLong();
}

bool IsListedType(int32_t type) { return type == 1 || type == 2 || type == 5; }

}  // namespace

void XvlFilerSetDefaultDriveProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const std::u16string path = TextOf(kelto::Dereferenced(*args.GetItem(0)));
    CMacroValue parts;
    CallProcedure(u"SplitPath", &parts, CMacroArgSpec().SetWide(path.c_str()));
    const CMacroValue* drive = KeyedElement(parts, u"DRIVE");
    DriveState& state = WalkState();
    state.defaultDrive = drive ? TextOf(*drive) : std::u16string();
    // "C:" is position 2, so the walk starts at 3, "D:". "Z:" gives 26, the empty position, from
    // which the walk wraps round to "A:".
    state.walkStart = TablePosition(state.defaultDrive) + 1;
    state.mask = plat::win::GetLogicalDrives();
    state.walkFound = -1;
    // Without this reset the next walk would begin at the drive found earlier and ignore the new
    // start.
    state.found = false;
}

void XvlFilerGetDefaultDriveProcedure(kelto::CMacroArgs&, CMacroValue& result) {
    SetTextValue(result, WalkState().defaultDrive);
}

void XvlFilerNextRemovableDriveProcedure(kelto::CMacroArgs&, CMacroValue& result) {
    DriveState& state = WalkState();
    // A drive found last time is tried first, so repeated calls give the same drive until it stops
    // being removable; the walk then moves on from there.
    int32_t position = state.found ? state.walkFound : state.walkStart;
    // One full round visits each position once. From start 3 it runs 3 to 26, then 0 to 2, so the
    // default drive "C:" itself comes last.
    for (int32_t visited = 0; visited < kWalkPositions; ++visited, position = (position + 1) % kWalkPositions) {
        if (!InSnapshot(position)) continue;
        const std::u16string name = DriveName(position);
        if (IsRemovable(name)) {
            state.found = true;
            state.walkFound = position;
            state.walkStart = position + 1;
            SetTextValue(result, name);
            return;
        }
        state.found = false;
        state.walkFound = -1;
    }
    state.found = false;
    state.walkFound = -1;
    result.Clear();
}

void XvlFilerGetAllConnectDriveProcedure(kelto::CMacroArgs&, CMacroValue& result) {
    CMacroValue rows;
    rows.MakeArray();
    int32_t row = 0;
    for (int32_t position = 0; position < kMaskBits; ++position) {
        if (!InSnapshot(position)) continue;
        const std::u16string name = DriveName(position);
        const int32_t type = DriveTypeOf(name);
        if (!IsListedType(type)) continue;
        // The row number rises only for listed drives, so rows stay gapless: if "A:" is skipped
        // and "C:" listed, "C:" is row 1.
        CMacroValue& entry = rows.GetArray()->Slot(MacroArray::Key{++row});
        entry.MakeArray();
        SetTextValue(entry.GetArray()->Slot(MacroArray::Key{1}), name);
        entry.GetArray()->Slot(MacroArray::Key{2}).SetLong(type);
    }
    result.Clear();
    result.Copy(rows);
}

}  // namespace klib
