#pragma once
// A search dialog for the search procedures: "Dialogs" answers one object per name (a name in
// `closed` raises, as a dialog that is not open), and each object's "Controls" is itself, so
// Dialogs(dialog).Controls(control) is the object of the name `control`. Each object keeps a
// list, a text with its caret, an enabled state and the dialog's saved one; the calls that change
// them are logged in one shared log as "name: CALL args". As a procedure library it answers
// "GetErrorDialogOpened" and "DialogsAdd", and as "Window" the function mode.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "platform/com/unknown.h"

namespace klib::test {

class CSearchDialogFixture : public kelto::CAutomationObject<CSearchDialogFixture> {
public:
    static const kelto::MemberTableDesc kMembers;

    struct World {
        std::map<std::u16string, plat::ComPtr<kelto::CDispatchPart>> objects;
        std::map<std::u16string, CSearchDialogFixture*> byName;
        std::set<std::u16string> closed;
        std::vector<std::u16string> log;
        bool errorDialogOpen = false;
        int32_t functionMode = 1;
        // A sub-dialog's "DoModal": its answer, and the text it leaves in the parent's TextBack.
        bool modalAnswer = true;
        std::u16string modalText;
        // As "Cursor", "Panes" and "Document": the text kind, screen and modes.
        int32_t textKind = 1, screenType = 1, rankDisplay = 0, selectListCount = 0;
        bool pickout = false, correctionMode = false, fieldMode = false;
    };

    CSearchDialogFixture(World& world, std::u16string name) : world_(&world), name_(std::move(name)) {}

    // The object of a name, made on first use and kept by `world` (which outlives the calls).
    static CSearchDialogFixture& Named(World& world, const std::u16string& name);

    void Item(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetSelf(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void RemoveAll(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void AddTail(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCaretPosition(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void SetCaretPosition(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetUnicodeText(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void SetUnicodeText(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void SetFocus(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutSelLength(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetEnabled(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutEnabled(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetPEnabled(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutPEnabled(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutDirection(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetErrorDialogOpened(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetFunctionMode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetSelStart(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetSelLengthOfDialog(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetSelText(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetTextBack(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutTextBack(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutParentDialogName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutText(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void DoModal(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void DialogsAdd(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetTextKind(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetScreenType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetPickout(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetRankDisplay(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetSelectListCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCorrectionMode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetFieldMode(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    std::vector<std::u16string> list;
    std::u16string text;
    int32_t caret = 0;
    bool enabled = true;
    bool savedEnabled = false;
    int32_t selStart = 0;
    int32_t selLength = 0;
    std::u16string selText;
    std::u16string textBack;
    std::u16string parentName;

private:
    void Log(std::u16string line) { world_->log.push_back(name_ + u": " + line); }

    World* world_;
    std::u16string name_;
};

}  // namespace klib::test
