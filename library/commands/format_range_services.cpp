/*
 * Supplies the range selection to format commands as three function pointers, translating their
 * direct query into the core's RangeQuery and giving them access to the shared selection state.
 */
#include "library/commands/format_range_services.h"

#include "common/macro_value.h"
#include "library/commands/range_selection.h"
#include "library/commands/range_selection_state.h"

namespace klib {
namespace {

int32_t RunDirectRangeQuery(const DirectRangeQuery& direct) {
    RangeQuery query;
    query.startUnit = direct.startUnit;
    query.allowedUnits = direct.allowedUnits;
    query.startPointMode = direct.startType;
    query.releaseExisting = direct.releaseExisting;
    query.continuationRule = direct.continuation;
    // The query holds only a pointer to this value, so it must live until PluralRangeCore has
    // returned.
    kelto::CMacroValue commandType;
    commandType.SetLong(direct.commandCode);
    query.commandType = &commandType;
    query.forced = direct.forced;
    query.noUndo = direct.noUndo;
    query.disableStageName = direct.disableStageName;
    query.outOfDocumentAllowed = direct.outOfDocument;
    query.ruledLineEnabled = direct.ruledLine;
    return PluralRangeCore(query);
}

void StoreCurrentRangeNumber(int32_t number) { SelectionState().currentRangeNumber = number; }

bool ShortcutSelected() { return SelectionState().shortcutSelected != 0; }

}  // namespace

// The hooks are filled by position, so their order here must match the fields of
// RangeCommandHooks.
RangeCommandHooks FormatRangeCommandHooks() { return {&RunDirectRangeQuery, &StoreCurrentRangeNumber, &ShortcutSelected}; }

}  // namespace klib
