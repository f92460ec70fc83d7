#pragma once
// The host and control objects that the attribute toggles and removal commands reach, on the
// scripted objects (tests/library/macros/scripted_host.h): "Ranges" with `count` ranges whose
// character styles ("style1", "style2" ...) keep their attributes, the input style ("input")
// under "EditSetup", "Window", "Cursor" with its select-range state, "KeltoStatus" (every id
// enabled unless greyed, its name "name<id>") and the procedures the commands call by name
// ("Procs"). A style's attribute put with Mode 2 and true is removed; read with Mode 100 it is
// its value or empty, with Mode 2 0 when set and 1 when not. "GetDialogData" answers the values
// a test gives for a dialog data name; "Exist_ENPTYRANGE?" answers `emptyRange`; "ISRECORDING"
// answers `recording`.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/dispatch/dispatch_part.h"
#include "platform/com/unknown.h"
#include "tests/library/macros/scripted_host.h"

namespace klib::test {

class ToggleHost {
public:
    explicit ToggleHost(int32_t count);
    ~ToggleHost();

    // Range i's character style (from 1) and the input style.
    CScriptedPart& Style(int32_t i);
    CScriptedPart& Input();
    // An attribute of a style: its value, or nullopt when it is not set.
    std::optional<int32_t> Attribute(CScriptedPart& style, const char16_t* member);
    void SetAttribute(CScriptedPart& style, const char16_t* member, int32_t value);

    // The saved values of a dialog data name ("GetDialogData" element 2), from element 1.
    void SaveDialogValues(const std::u16string& name, const std::vector<int32_t>& values);
    // The log lines of the procedures (no "." in them) and of one object.
    std::vector<std::string> ProcedureCalls() const;

    bool emptyRange = false;
    bool recording = false;
    bool selecting = false;
    std::vector<int32_t> greyed;

private:
    std::vector<plat::ComPtr<kelto::CDispatchPart>> styles_;
    plat::ComPtr<kelto::CDispatchPart> input_;
    std::map<std::u16string, std::vector<int32_t>> saved_;
};

}  // namespace klib::test
