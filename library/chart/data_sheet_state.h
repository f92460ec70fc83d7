#pragma once
// The data sheet procedures' module state: the series counts and category column of the last
// saved sheet, the chart's screen-update lock held while a sheet is filled, and the store the
// source-name display keeps a worksheet's contents in. One copy for the library, empty at load,
// released when the library goes.

#include <array>
#include <cstdint>

#include "common/macro_value.h"
#include "platform/com/unknown.h"

namespace klib {

// What the source-name display copied from one group's worksheet.
struct SheetDisplayStore {
    kelto::CMacroValue names;               // element k: series k's name cell
    kelto::CMacroValue singleValues;        // kind 1: element k, series k's value array
    std::array<kelto::CMacroValue, 3> memberValues;  // kinds 2 and 3: X, Y, Z
    std::array<kelto::CMacroValue, 4> stockValues;   // kind 4: open, high, low, close
};

struct DataSheetState {
    std::array<int32_t, 2> savedSeriesCounts{};  // main and sub group, as last saved
    kelto::CMacroValue savedCategoryNames;
    kelto::CMacroValue savedCategoryPatterns;    // element i: the pattern of row i+1
    plat::ComPtr<plat::IUnknown> screenUpdateLock;
    kelto::CMacroValue displayCategoryValues;
    std::array<SheetDisplayStore, 2> display;    // by group number - 1
};

DataSheetState& GetDataSheetState();
// The saved series count of group 1 (main) or 2 (sub).
int32_t& SavedSeriesCount(int32_t group);
// The display store of group 1 or 2.
SheetDisplayStore& DisplayStore(int32_t group);
// Everything released and emptied.
void ReleaseDataSheetState();

}  // namespace klib
