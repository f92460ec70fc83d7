/*
 * Keeps four numbers per dialog name in one map for the whole process, which SetRegDialogPos fills
 * and GetRegDialogPos copies into a nested array.
 */
#include "host/objects/dialog_positions.h"

#include <array>
#include <map>
#include <string>

#include "common/runtime/macro_array.h"
#include "host/objects/host_value.h"

namespace khost {
namespace {

using Place = std::array<int32_t, 4>;

std::map<std::u16string, Place>& Places() {
    // Created on first use and never deleted, so no destructor runs on it at exit.
    static auto* const places = new std::map<std::u16string, Place>;
    return *places;
}

}  // namespace

void GetRegDialogPos(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.Clear();
    result.MakeArray();
    for (const auto& [name, place] : Places()) {
        kelto::CMacroValue& entry = result.GetArray()->Slot(kelto::MacroArray::Key{name});
        entry.MakeArray();
        for (int32_t k = 0; k < 4; ++k) entry.GetArray()->Slot(kelto::MacroArray::Key{k + 1}).SetLong(place[k]);
    }
}

void SetRegDialogPos(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    Place place{};
    // Argument 0 is the name, so arguments 1 to 4 fill places 0 to 3; a repeated name replaces its
    // earlier place.
    for (uint32_t k = 0; k < 4; ++k) place[k] = kelto::Dereferenced(*args.GetItem(k + 1)).ToLong();
    Places()[ArgumentText(args, 0)] = place;
}

}  // namespace khost
