#pragma once
// The host and control objects the field procedures reach, on the scripted objects
// (tests/library/macros/scripted_host.h): "Window", "Document" (with "CurrentCharacter",
// "Cursor", "PageSetup"), "Ranges" with `rangeCount` ranges ("range1" ...), "Cursor", "Edit", the
// application's "WorkPlace", and the procedures called by name. The dialog data lives in the
// fixture ("GetDialogData" / "SetDialogData", values merged by key); "OpenDialog" logs the name
// and plays the next of `dialogs` (the answer, and the execution mode the dialog sets, -1 for
// none); "XVLTLPOINTQQ" answers the next of `pointAnswers` (0 when none is left) and then puts the
// field of kind `pointedKinds[i]` at the cursor; "PluralRange?" answers the next of
// `rangeAnswers` (0 when none is left).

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

struct PlayedDialog {
    int32_t answer = 0;
    int32_t modeSet = -1;
};

class FieldHost {
public:
    explicit FieldHost(int32_t rangeCount = 1);
    ~FieldHost();
    FieldHost(const FieldHost&) = delete;
    FieldHost& operator=(const FieldHost&) = delete;

    CScriptedPart& Object(const std::string& label);
    void SetLong(const std::string& label, const char16_t* member, int32_t value);
    void SetText(const std::string& label, const char16_t* member, std::u16string value);
    // `out` holds the object of that label.
    void ObjectValue(const std::string& label, kelto::CMacroValue& out);
    // The field at the cursor: kind 1-6 gives that kind's object ("character" ... "docinfo"),
    // 0 a field without a kind object, -1 no field.
    void PutFieldAtCursor(int32_t kind);

    // Saved dialog data: the values of a dialog from 1 (longs; a text as given).
    void SaveValues(const std::u16string& dialog, const std::vector<int32_t>& values);
    void SaveText(const std::u16string& dialog, int32_t k, const std::u16string& text);
    // Value k of a dialog's saved values as the log writes it ("" when unset).
    std::string SavedValue(const std::u16string& dialog, int32_t k) const;
    int32_t SavedCount(const std::u16string& dialog) const;

    std::vector<std::string> Recorded() const { return LoggedWith("RECORDMACRO"); }
    std::vector<std::string> Dialogs() const { return LoggedWith("OPENDIALOG"); }

    bool recording = false;
    int32_t advanced = 0;
    int32_t checkRange = 0;
    std::vector<PlayedDialog> dialogs;
    std::vector<int32_t> pointAnswers;
    std::vector<int32_t> pointedKinds;
    std::vector<int32_t> rangeAnswers;

private:
    std::map<std::string, plat::ComPtr<kelto::CDispatchPart>> objects_;
    std::vector<plat::ComPtr<kelto::CDispatchPart>> ranges_;
    std::map<std::u16string, std::map<int32_t, std::unique_ptr<kelto::CMacroValue>>> saved_;
    size_t nextDialog_ = 0, nextPoint_ = 0, nextRange_ = 0;
};

using ProcedureFunction = void (*)(kelto::CMacroArgs&, kelto::CMacroValue&);

// Runs a procedure with a frame of the specs; its result into `result` when given.
template <std::same_as<kelto::CMacroArgSpec>... Specs>
void RunProcedureInto(kelto::CMacroValue* result, ProcedureFunction procedure, const Specs&... specs) {
    const kelto::CMacroArgSpec* list[] = {&specs..., nullptr};
    TypedArgFrame frame(ArgSpecList(list, sizeof...(Specs)));
    kelto::CMacroValue scratch;
    procedure(frame.Get(), result ? *result : scratch);
}

template <std::same_as<kelto::CMacroArgSpec>... Specs>
void RunProcedure(ProcedureFunction procedure, const Specs&... specs) {
    RunProcedureInto(nullptr, procedure, specs...);
}

}  // namespace klib::test
