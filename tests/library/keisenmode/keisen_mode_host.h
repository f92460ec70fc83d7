#pragma once
// The objects the ruled-line mode commands reach, on the scripted objects
// (tests/library/macros/scripted_host.h): "Window" (its "Document" holds "Edit"), "Cursor",
// "Edit" (whose KeisenMakeExist and KeisenModifyExist answer `makeExists` and `modifyExists`,
// and whose CreateKeisenMake/CreateKeisenModify answer "make" and "modify"), "Ranges" with two
// ranges whose "KeisenCell" is "cell1" and "cell2", "Present" (its cell "source"),
// "KeltoStatus", and the library procedures the commands call by name. "GetDialogData" answers
// the data kept under the dialog's name (`dialogs`), "SetDialogData" keeps it there.

#include <concepts>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "library/frame/typed_arg_frame.h"
#include "platform/com/unknown.h"
#include "tests/library/macros/scripted_host.h"

namespace klib::test {

class KeisenModeHost {
public:
    KeisenModeHost();
    ~KeisenModeHost();

    CScriptedPart& Object(const std::string& label);
    plat::ComPtr<kelto::CDispatchPart> Part(const std::string& label);
    void SetLong(const std::string& label, const char16_t* member, int32_t value);
    // The window's property set to the object of that label ("" clears it).
    void Keep(const char16_t* property, const std::string& label);
    std::string Kept(const char16_t* property);
    // Dialog data {1: name, element: {item: value}} merged into `dialogs`.
    void SetDialogItems(const std::string& name, int32_t element, const std::map<int32_t, int32_t>& items);
    int32_t DialogItem(const std::string& name, int32_t element, int32_t item);
    std::vector<std::string> Recorded() const { return LoggedWith("RECORDMACRO"); }

    bool recording = false;
    bool makeExists = false;
    bool modifyExists = false;
    int32_t dialogAnswer = 0;
    int32_t rangeAnswer = 1;
    int32_t pointAnswer = 1;
    int32_t grayoutAnswer = 1;
    std::map<std::string, kelto::CMacroValue> dialogs;

private:
    std::vector<plat::ComPtr<kelto::CDispatchPart>> objects_;
    plat::ComPtr<kelto::CDispatchPart> procedures_;
};

using ProcedureFunction = void (*)(kelto::CMacroArgs&, kelto::CMacroValue&);

// Runs a procedure with a frame of the specs; its result.
template <std::same_as<kelto::CMacroArgSpec>... Specs>
int32_t RunKeisenProcedure(ProcedureFunction procedure, const Specs&... specs) {
    const kelto::CMacroArgSpec* list[] = {&specs..., nullptr};
    TypedArgFrame frame(ArgSpecList(list, sizeof...(Specs)));
    kelto::CMacroValue result;
    procedure(frame.Get(), result);
    return kelto::Dereferenced(result).ToLong();
}

}  // namespace klib::test
