#pragma once
// The member table of CRangeProceduresFixture (selection_host_fixture.h) and the procedures it
// binds.

#include "library/commands/command_state.h"
#include "library/commands/key_table.h"
#include "library/commands/mode_gadgets.h"
#include "library/commands/point_selection.h"
#include "library/commands/range_selection.h"
#include "library/commands/range_units.h"
#include "library/commands/status_guidance.h"
#include "tests/library/commands/selection_host_fixture.h"
