#include "library/startup/stationary_icon_events.h"

#include "common/runtime/macro_array.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

// The program started again with its one option, passed as an argument of its own: no command
// text reaches a shell, and nothing of the event's parameters goes into it.
void StartExistingProgram() {
    kelto::CMacroValue words;
    words.MakeArray();
    SetTextValue(words.GetArray()->Slot(kelto::MacroArray::Key{1}), u"/Exist");
    CallProcedure(u"StartProgram", nullptr, kelto::CMacroArgSpec().SetWide(u"Kelto.exe"),
                  kelto::CMacroArgSpec().SetValueRef(&words));
}

StationaryMenuShower& HeldStationaryMenuShower() {
    static StationaryMenuShower shower = nullptr;
    return shower;
}

}  // namespace

void SetStationaryMenuShower(StationaryMenuShower shower) { HeldStationaryMenuShower() = shower; }

void OnStationaryIconMessage(int32_t message, int32_t x, int32_t y) {
    switch (message) {
        case icon_message::kLeftButtonDown:
            if (!HeldStationaryMenuShower()) RaiseNotBuilt();
            HeldStationaryMenuShower()(x, y);
            return;
        case icon_message::kLeftButtonDoubleClick:
            StartExistingProgram();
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
