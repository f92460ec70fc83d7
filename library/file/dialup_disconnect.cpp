/*
 * Walks the list of dial-up connections reported by the document utility and opens a dialog for
 * the entries in turn. A connection's handle and name reach the dialog indirectly: they are stored
 * as its dialog data, and the dialog is then opened by name. The dialog's outcome is not looked at
 * here.
 */
#include "library/file/dialup_disconnect.h"

#include <cstdint>

#include "common/runtime/macro_array.h"
#include "library/file/document_management.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/procedure_call.h"
#include "library/startup/dialog_data.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using kelto::MacroArray;

constexpr char16_t kCutDialog[] = u"HtURLcut";

// Null stands for "no array" as well as "no such key". The entry is returned as found, possibly
// still a reference.
const CMacroValue* KeyedEntry(const CMacroValue& entry, const char16_t* key) {
    const CMacroValue& resolved = kelto::Dereferenced(entry);
    if (resolved.GetType() != kelto::macro_type::kArray || !resolved.GetArray()) return nullptr;
    return resolved.GetArray()->Find(MacroArray::Key{std::u16string(key)});
}

void OfferCut(const CMacroValue& connection) {
    CMacroValue data;
    data.MakeArray();
    MacroArray& slots = *data.GetArray();
    SetTextValue(slots.Slot(MacroArray::Key{1}), kCutDialog);
    // The nested array carries the handle in slot 1, the entry name in slot 2 and a flag,
    // initially false, in slot 3.
    CMacroValue& run = slots.Slot(MacroArray::Key{3});
    run.MakeArray();
    const CMacroValue* handle = KeyedEntry(connection, u"Handle");
    run.GetArray()->Slot(MacroArray::Key{1}).SetLong(handle ? kelto::Dereferenced(*handle).ToLong() : 0);
    const CMacroValue* name = KeyedEntry(connection, u"EntryName");
    SetTextValue(run.GetArray()->Slot(MacroArray::Key{2}), name ? TextOf(*name) : std::u16string());
    run.GetArray()->Slot(MacroArray::Key{3}).SetBool(false);
    // Has to precede OpenDialog, which is given only the name. The next connection is stored under
    // that same name.
    SaveDialogData(data, DialogKeys::kProfile);
    CallProcedure(u"OpenDialog", nullptr, CMacroArgSpec().SetWide(kCutDialog));
}

}  // namespace

void KillDialupConnections() {
    const plat::ComPtr<kelto::CDispatchPart> utility = GetDocumentUtility();
    CMacroValue list;
    RequireMember(CallMethodByName(*utility, u"GetDialupConnectList", &list));
    const CMacroValue& connections = kelto::Dereferenced(list);
    if (connections.GetType() != kelto::macro_type::kArray || !connections.GetArray()) return;
    for (int32_t k = 1;; ++k) {
        const CMacroValue* connection = ArrayElement(connections, k);
        // Numbering starts at 1 and the first missing number ends the walk, so entries behind a
        // gap would not be offered.
        if (!connection) break;
        OfferCut(*connection);
    }
}

void KillDialupConnectProcedure(kelto::CMacroArgs&, CMacroValue& result) {
    KillDialupConnections();
    result.SetLong(0);
}

}  // namespace klib
