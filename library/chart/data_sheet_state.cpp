/*
 * Builds one state object on first use, hands out its per-group parts by reference, and empties it
 * member by member at release.
 */
#include "library/chart/data_sheet_state.h"

namespace klib {
namespace {

void EmptyStore(SheetDisplayStore& store) {
    store.names.Clear();
    store.singleValues.Clear();
    for (kelto::CMacroValue& value : store.memberValues) value.Clear();
    for (kelto::CMacroValue& value : store.stockValues) value.Clear();
}

}  // namespace

// Never destroyed: the library object empties it when it goes, after static destruction may
// have begun.
DataSheetState& GetDataSheetState() {
    static DataSheetState* const state = new DataSheetState;
    return *state;
}

// Any number other than 1 selects the second entry, so callers must pass 1 or 2.
int32_t& SavedSeriesCount(int32_t group) { return GetDataSheetState().savedSeriesCounts[group == 1 ? 0 : 1]; }

SheetDisplayStore& DisplayStore(int32_t group) { return GetDataSheetState().display[group == 1 ? 0 : 1]; }

// The object itself stays allocated, so a later access finds an empty state and not a dangling
// one.
void ReleaseDataSheetState() {
    DataSheetState& state = GetDataSheetState();
    state.savedSeriesCounts = {};
    state.savedCategoryNames.Clear();
    state.savedCategoryPatterns.Clear();
    state.screenUpdateLock.Reset();
    state.displayCategoryValues.Clear();
    for (SheetDisplayStore& store : state.display) EmptyStore(store);
}

}  // namespace klib
