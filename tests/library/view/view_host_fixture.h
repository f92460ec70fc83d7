#pragma once
// The window's objects the view commands reach, on the scripted objects
// (tests/library/macros/scripted_host.h): "Window", "Panes" with `paneCount` panes ("pane1" ...,
// the current one "Pane" is pane `current`), "Cursor", "Ranges", the current pane's setup
// objects ("draft", "image", "print") and the image setup's "grid", and the procedures the
// commands call by name ("ISRECORDING" answers `recording`; "XVLTLPOINTQQ" answers the next of
// `pointAnswers`, 0 when none is left, and makes pane `pointedPanes[i]` current for answer i).

#include <concepts>
#include <cstdint>
#include <string>
#include <vector>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "library/frame/typed_arg_frame.h"
#include "platform/com/unknown.h"
#include "tests/library/macros/scripted_host.h"

namespace klib::test {

class ViewHost {
public:
    explicit ViewHost(int32_t paneCount = 1);
    ~ViewHost();

    CScriptedPart& Object(const std::string& label);
    void SetLong(const std::string& label, const char16_t* member, int32_t value);
    void MakeCurrent(int32_t pane);

    // The procedure calls logged (no "." in them), and those with `prefix`.
    std::vector<std::string> ProcedureCalls() const;
    std::vector<std::string> Recorded() const { return LoggedWith("RECORDMACRO"); }

    bool recording = false;
    std::vector<int32_t> pointAnswers;
    std::vector<int32_t> pointedPanes;

private:
    std::vector<plat::ComPtr<kelto::CDispatchPart>> objects_;
    std::vector<plat::ComPtr<kelto::CDispatchPart>> panes_;
    plat::ComPtr<kelto::CDispatchPart> procedures_;
    size_t nextPoint_ = 0;
};

// A dialog-data array whose element 3 holds `values` from item 1 (0 entries are set as 0).
void MakeDialogData(kelto::CMacroValue& data, const std::vector<std::pair<int32_t, int32_t>>& items);

using ProcedureFunction = void (*)(kelto::CMacroArgs&, kelto::CMacroValue&);

// Runs a procedure with a frame of the specs.
template <std::same_as<kelto::CMacroArgSpec>... Specs>
void RunProcedure(ProcedureFunction procedure, const Specs&... specs) {
    const kelto::CMacroArgSpec* list[] = {&specs..., nullptr};
    TypedArgFrame frame(ArgSpecList(list, sizeof...(Specs)));
    kelto::CMacroValue result;
    procedure(frame.Get(), result);
}

}  // namespace klib::test
