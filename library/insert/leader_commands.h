#pragma once
// Leaders: inserted at pointed places with the settings of the leader dialog, changed through the
// same dialog on a pointed leader (only what changed is put), or deleted.

#include <cstdint>

#include "common/macro_args.h"
#include "common/macro_value.h"
#include "library/format/selected_range_walk.h"

namespace klib {

// The leader dialog's settings in the control's terms.
struct LeaderSettings {
    int32_t kind = 0;
    int32_t colour = 0;
    int32_t position = 0;
};

// A leader dialog's values 1 to 3: the kind (turned into the control's kind), the colour and the
// position.
LeaderSettings LeaderSettingsOfDialog(const kelto::CMacroValue& data);
// The kind, the colour as text unless the kind is 0, the position unless the kind is 0 or 200, from
// element `first` of the recorded statement on.
void RecordLeaderSettings(RecordElements& record, int32_t first, const LeaderSettings& settings);

// INSERTLEADER(command name, repeat), CHANGELEADER(command name, unused), CANCELLEADER(command
// name, unused).
void InsertLeaderProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ChangeLeaderProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void CancelLeaderProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
