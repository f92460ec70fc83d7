#include "library/startup/stationary_icon_events.h"

#include "library/frame/procedure_call.h"
#include "library/startup/required_calls.h"

namespace klib {

void OnStationaryIconMessage(int32_t message, int32_t, int32_t) {
    switch (message) {
        case icon_message::kLeftButtonDown:
            RaiseNotBuilt();
        case icon_message::kLeftButtonDoubleClick:
            // A fixed command line: nothing of the event's parameters goes into it.
            CallProcedure(u"System", nullptr, kelto::CMacroArgSpec().SetWide(u"Kelto.exe /Exist"));
            return;
        default:
            return;
    }
}

void EventStationaryMessageProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const auto argument = [&](uint32_t index) { return kelto::Dereferenced(*args.GetItem(index)).ToLong(); };
    OnStationaryIconMessage(argument(0), argument(1), argument(2));
}

}  // namespace klib
