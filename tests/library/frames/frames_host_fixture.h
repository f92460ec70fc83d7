#pragma once
// The document window's objects the frame commands reach, on the scripted objects
// (tests/library/macros/scripted_host.h): "Document" with its "FrameSetup" ("setup"),
// "FrameSelections" ("selections"), "Present" ("present") and "OLEObjects" ("oles"), "Panes"
// whose current page ("page") has the image setup ("image"), "Window", "WorkPlace" and
// "KeltoStatus"; and the procedures called by name. "GETDIALOGDATA" gives the data set in
// `dialogs` for a dialog name, "OPENDIALOG" answers `dialogAnswer`, a read of WorkPlace.Revolve
// the next of `revolveAnswers` (0 when none is left), "ISRECORDING" `recording`, "GETMYPROCESS" `edition`; each
// "RECORDMACRO" is kept in `records` as "code:[k=v,...]", numbers written with %.10g.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_value.h"
#include "platform/com/unknown.h"
#include "tests/library/macros/scripted_host.h"

namespace klib::test {

class FramesWindowHost {
public:
    FramesWindowHost();
    ~FramesWindowHost();
    FramesWindowHost(const FramesWindowHost&) = delete;
    FramesWindowHost& operator=(const FramesWindowHost&) = delete;

    CScriptedPart& Object(const std::string& label);
    void SetLong(const std::string& label, const char16_t* member, int32_t value);
    CScriptedPart& AddObject(const std::string& label);
    // The default member ("Item") of the selections answers these objects, and "Count" their number.
    void Select(const std::vector<std::string>& labels);
    // A member of `owner` answers the object `label`.
    void AnswerWith(const std::string& owner, const char16_t* member, const std::string& label);
    // The dialog's data: element 2 the kept values, element 3 the further ones.
    void SetDialog(const std::u16string& name, const std::vector<double>& kept, const std::vector<double>& further);

    bool recording = true;
    int32_t edition = 1;
    int32_t dialogAnswer = 0;
    std::vector<int32_t> revolveAnswers;
    std::vector<std::string> records;
    std::map<std::u16string, kelto::CMacroValue> dialogs;

private:
    std::vector<plat::ComPtr<kelto::CDispatchPart>> objects_;
    plat::ComPtr<kelto::CDispatchPart> procedures_;
    size_t nextRevolve_ = 0;
};

// A number array {1: values[0], ...} as a macro value.
void MakeNumberArray(kelto::CMacroValue& array, const std::vector<double>& values);

}  // namespace klib::test
