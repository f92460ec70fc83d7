#pragma once
// A drawing object on the scripted objects (tests/library/macros/scripted_host.h), held with
// SETVLDRAW: "drawing" with its "range" of selected figures (`Count` from `selected`), the
// attribute objects "arrow", "border", "interior", "pattern", "gradation", "editsetup", the
// selection's "rangeborder", and a transition-colour collection kept in `transitions`. The
// selection's SetArrowStyle, SetBorder and SetInterior note in `applied` what the attribute
// object held at the call. Around it: the toolbox's eighteen drawing buttons ("button403" ...,
// whose puts the log keeps), "Window" (`LastError`), "Registry", and the procedures the
// drawing code runs by name ("FIGURESTARTCHECK2" answers `startAllowed`, "GETDIALOGDATA" and
// "ARRAYSRCOR" over the library's dialog-data store).

#include <concepts>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "library/frame/typed_arg_frame.h"
#include "platform/com/unknown.h"
#include "tests/library/macros/scripted_host.h"

namespace klib::test {

class DrawingHost {
public:
    DrawingHost();
    ~DrawingHost();

    CScriptedPart& Object(const std::string& label);
    void SetLong(const std::string& label, const char16_t* member, int32_t value);
    void SetDouble(const std::string& label, const char16_t* member, double value);
    // The value last put to the member (empty when none).
    const kelto::CMacroValue& Stored(const std::string& label, const char16_t* member);
    double StoredDouble(const std::string& label, const char16_t* member);
    int32_t StoredLong(const std::string& label, const char16_t* member);
    // The log lines of button puts, in order ("button416.VALUE=1").
    std::vector<std::string> ButtonPuts() const;
    std::vector<std::string> ProcedureCalls() const;

    bool startAllowed = true;
    int32_t selected = 0;
    std::vector<std::pair<int32_t, int32_t>> transitions;  // position, colour
    std::vector<std::string> applied;

private:
    plat::ComPtr<kelto::CDispatchPart> Make(const std::string& label);

    std::vector<plat::ComPtr<kelto::CDispatchPart>> objects_;
    plat::ComPtr<kelto::CDispatchPart> procedures_;
    kelto::CMacroValue registry_;
};

using ProcedureFunction = void (*)(kelto::CMacroArgs&, kelto::CMacroValue&);

// Runs a procedure with a frame of the specs; its result into `result`.
template <std::same_as<kelto::CMacroArgSpec>... Specs>
void RunInto(kelto::CMacroValue& result, ProcedureFunction procedure, const Specs&... specs) {
    const kelto::CMacroArgSpec* list[] = {&specs..., nullptr};
    TypedArgFrame frame(ArgSpecList(list, sizeof...(Specs)));
    result.Clear();
    procedure(frame.Get(), result);
}

template <std::same_as<kelto::CMacroArgSpec>... Specs>
void Call(ProcedureFunction procedure, const Specs&... specs) {
    kelto::CMacroValue result;
    RunInto(result, procedure, specs...);
}

// A spec passing the value by reference.
inline kelto::CMacroArgSpec Ref(kelto::CMacroValue& value) { return kelto::CMacroArgSpec().SetValueRef(&value); }
inline kelto::CMacroArgSpec Long(int32_t value) { return kelto::CMacroArgSpec().SetLong(value); }
inline kelto::CMacroArgSpec Double(double value) { return kelto::CMacroArgSpec().SetDouble(value); }
inline kelto::CMacroArgSpec Text(const char16_t* text) { return kelto::CMacroArgSpec().SetWide(text); }

// A keyed record of longs and doubles, and a 17-element figure attribute array.
void MakeKeyedRecord(kelto::CMacroValue& record, const std::vector<std::pair<const char16_t*, double>>& items);
void MakeFigureArray(kelto::CMacroValue& array, const std::vector<double>& elements);
// A transition-colour table: row 1 positions, row 2 colours.
void MakeTransitionTable(kelto::CMacroValue& table, const std::vector<std::pair<int32_t, int32_t>>& columns);

}  // namespace klib::test
