/*
 * Writes each logged call as one line of text, the name followed by its arguments, and answers
 * lookups and insertions with the object itself, so that a whole chain of calls ends up in a
 * single log. The set of missing names decides whether a lookup succeeds, and an insertion takes
 * its name out of that set.
 */
#include "tests/host/objects/status_slots_fixture.h"

#include "common/runtime/macro_error.h"
#include "host/objects/host_value.h"
#include "platform/util/utf16_string.h"

namespace khost::test {

void CStatusSlotsFixture::GetSelf(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetObject(&DispatchPart(), kelto::macro_ref::kAddRef);
}

void CStatusSlotsFixture::Item(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    // Logged before the check, so a lookup that raises the error still appears in the log.
    Logged("Item", args);
    if (missing.count(ArgumentText(args, 0)) != 0) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    GetSelf(args, result);
}

void CStatusSlotsFixture::InsertAfter(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    Logged("InsertAfter", args);
    // Arguments count from 0, so this is the second one, the new slot's name; a later Item of that
    // name then succeeds.
    missing.erase(ArgumentText(args, 1));
    GetSelf(args, result);
}

void CStatusSlotsFixture::Logged(const char* name, kelto::CMacroArgs& args) {
    std::string line = name;
    for (uint32_t k = 0; k < args.GetCount(); ++k) line += " " + plat::Utf16ToUtf8(ArgumentText(args, k));
    log.push_back(line);
}

}  // namespace khost::test
