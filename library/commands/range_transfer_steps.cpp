/*
 * Wraps control calls that need a matching clean-up or a fixed argument order, so that commands
 * changing ranges can share them. WaitIndication ties the wait message and cursor to a scope,
 * RunBatched brackets a step with window and range settings, and TransferRanges uses that bracket
 * when there are several ranges. The exceptions caught here are rethrown after the clean-up.
 */
#include "library/commands/range_transfer_steps.h"

#include "common/runtime/macro_array.h"
#include "library/commands/host_calls.h"
#include "library/commands/status_guidance.h"
#include "library/frame/procedure_call.h"
#include "library/startup/service_objects.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

// A default CMacroArgSpec still takes up its position, so the arguments after an omitted one keep
// their places.
CMacroArgSpec LongOrOmitted(std::optional<int32_t> value) {
    return value ? CMacroArgSpec().SetLong(*value) : CMacroArgSpec();
}

CMacroArgSpec BoolOrOmitted(std::optional<bool> value) {
    return value ? CMacroArgSpec().SetBool(*value ? 1 : 0) : CMacroArgSpec();
}

}  // namespace

void GroupUndo(bool open) { CallOnGlobal(u"Document", u"GroupUndoStorage", nullptr, CMacroArgSpec().SetBool(open ? 1 : 0)); }

int32_t AskForTransferRanges(const TransferRangeQuery& query) {
    CMacroValue allowed;
    allowed.MakeArray();
    // The macro array is keyed from 1: units {2, 5} become 1: 2 and 2: 5.
    int32_t key = 1;
    for (const int32_t unit : query.allowedUnits) allowed.GetArray()->Slot(kelto::MacroArray::Key{key++}).SetLong(unit);
    CMacroValue answer;
    CallProcedure(u"PluralRange?", &answer, CMacroArgSpec().SetLong(query.startUnit),
                  CMacroArgSpec().SetArray(allowed.GetArray()), LongOrOmitted(query.startPointMode),
                  LongOrOmitted(query.releaseExisting), LongOrOmitted(query.continuationRule),
                  LongOrOmitted(query.deleteKeyMode), CMacroArgSpec(), BoolOrOmitted(query.forced),
                  BoolOrOmitted(query.noUndo));
    return kelto::Dereferenced(answer).ToLong();
}

WaitIndication::WaitIndication() {
    DisplayWaitGuidance(1);
    try {
        // A constructor that throws gets no destructor call, so the message has to be taken down
        // here.
        cursor_ = CreateWaitCursor();
    } catch (...) {
        HideWaitGuidance();
        throw;
    }
}

WaitIndication::~WaitIndication() {
    cursor_ = nullptr;
    HideWaitGuidance();
}

void RunBatched(int32_t lump, const std::function<void()>& step) {
    const auto putBack = [] {
        PutOnGlobal(u"Ranges", u"Lump", CMacroArgSpec().SetLong(0));
        PutOnGlobal(u"Window", u"AutoRedraw", CMacroArgSpec().SetBool(1));
    };
    PutOnGlobal(u"Window", u"AutoRedraw", CMacroArgSpec().SetBool(0));
    PutOnGlobal(u"Ranges", u"Lump", CMacroArgSpec().SetLong(lump));
    try {
        step();
    } catch (...) {
        putBack();
        throw;
    }
    putBack();
}

int32_t TransferRanges(int32_t kind, int32_t lump) {
    if (kind != kTransferCut && kind != kTransferCopy) return 0;
    const char16_t* method = kind == kTransferCut ? u"Cut" : u"Copy";
    int32_t error = 0;
    // The step returns nothing, so the error code leaves through the captured variable on both
    // paths.
    const auto transfer = [&] { error = LongResultOnGlobal(u"Ranges", method); };
    if (LongOnGlobal(u"Ranges", u"Count") < 2) {
        transfer();
    } else {
        RunBatched(lump, transfer);
    }
    return error;
}

}  // namespace klib
