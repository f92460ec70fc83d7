/*
 * Keeps the help ids of nested commands in a fixed array, with depth as the index of the top
 * entry. The first push writes entry 1, so entry 0 stays the bottom and nested ids use entries 1
 * to 9. Pushes and pops have to pair up, and both are skipped during the deactivation hold, while
 * reading and clearing are not.
 */
#include "library/commands/help_ids.h"

#include <array>

#include "library/commands/window_activation.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"

namespace klib {
namespace {

constexpr int32_t kHelpIdLevels = 10;

struct HelpIdStack {
    std::array<int32_t, kHelpIdLevels> entries{};
    int32_t depth = 0;
    int32_t last = 0;
    int32_t stopClearFlag = 0;
};
HelpIdStack g_helpIds;

}  // namespace

void SetHelpId(int32_t id) {
    if (DeactivationHold()) return;
    ++g_helpIds.depth;
    g_helpIds.last = id;
    // The tenth push raises depth to 10, is reported and falls back to 9, so its id replaces the
    // ninth one.
    if (g_helpIds.depth >= kHelpIdLevels) {
        CallProcedure(u"DebugMsgBox", nullptr, kelto::CMacroArgSpec().SetWide(u"HelpIDが異常その３　LIB_MHLP.MTX, SetHelpID"));
        g_helpIds.depth = kHelpIdLevels - 1;
    }
    g_helpIds.entries[g_helpIds.depth] = id;
}

void ResetHelpId() {
    if (DeactivationHold()) return;
    // Emptied before stepping down; at depth 0 only the bottom entry is cleared, so a surplus pop
    // cannot drive the index below 0.
    g_helpIds.entries[g_helpIds.depth] = 0;
    if (g_helpIds.depth > 0) --g_helpIds.depth;
}

int32_t GetHelpId(std::u16string_view which) {
    // The last id survives pops: after pushing 100 and 200 and popping once, "NEW" gives 100 and
    // any other word 200.
    return which == u"NEW" ? g_helpIds.entries[g_helpIds.depth] : g_helpIds.last;
}

void ClearHelpId() {
    g_helpIds.depth = 0;
    g_helpIds.entries[0] = 0;
}

void StopClearHelpId(int32_t flag) { g_helpIds.stopClearFlag = flag; }
int32_t StopClearHelpIdFlag() { return g_helpIds.stopClearFlag; }

void ClearHelpIdStack() { g_helpIds = HelpIdStack{}; }

void SetHelpIdProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    SetHelpId(kelto::Dereferenced(*args.GetItem(0)).ToLong());
}
void ResetHelpIdProcedure(kelto::CMacroArgs&, kelto::CMacroValue&) { ResetHelpId(); }
void GetHelpIdProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    result.SetLong(GetHelpId(TextOf(kelto::Dereferenced(*args.GetItem(0)))));
}

void ClearHelpIdProcedure(kelto::CMacroArgs&, kelto::CMacroValue&) { ClearHelpId(); }
void StopClearHelpIdProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    StopClearHelpId(kelto::Dereferenced(*args.GetItem(0)).ToLong());
}

}  // namespace klib
