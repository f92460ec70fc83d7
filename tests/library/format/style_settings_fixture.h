#pragma once
// The host's objects behind the style settings in one object: "Ranges" and each range (`Item`
// gives the object itself with that place current), its `CharStyle` and `Paragraph`, "Window",
// "Cursor", "Document", its `StyleFormats` and the style format the collection hands out. Every
// change goes to RecorderLog(): "R put NAME ARGS" (R the current range), "R cancel-char P=V",
// "R cancel-para P=V", "IsExecutable ARGS" (251 answers the current range's entry of
// `takes`, 258 answers `refusal`), "Lump V", "AutoRedraw V", "style NAME", "items P=V ...",
// "Unit K=V ...". With `failPuts` the property puts raise the
// invalid-call error. CStyleProceduresFixture adds the procedures that the recorder fixture lacks:
// "record C k=V ..." with every slot (nested arrays as {..}), "GetDialogData" (element 3's item 2
// is `SetSavedStyleName`'s), "DLGSEPARATEFONT", "last error", "key table N".

#include <string>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "library/format/dialogs/combo_list_helpers.h"  // DLGSEPARATEFONT as the library gives it

namespace klib::test {

class CStyleSettingsFixture : public kelto::CAutomationObject<CStyleSettingsFixture> {
public:
    static const kelto::MemberTableDesc kMembers;

    void GetCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Item(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetSelf(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetAsSelectRange(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void IsExecutable(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutLump(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutAutoRedraw(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutChainedLine(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutCommentLine(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutCloseness(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutProhibitDivide(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutStyleFormatName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutLineLength(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutCharSize(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CancelCharAttribute(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CancelParaAttribute(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void SetStyleItem(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutUnit(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Every one of the 51 style items, and the units {CharSize=`item`}.
    void GetItem(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetUnit(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    int32_t count = 1;
    int32_t current = 0;
    bool selection = false;
    int32_t refusal = 0;
    std::vector<int32_t> takes;  // per range: 251's answer (0 takes the setting)
    int32_t styleAnswer = 0;
    int32_t styleType = 2;
    int32_t item = 0;
    bool failPuts = false;  // the puts of properties raise the invalid-call error

private:
    void LogPut(const char* name, const kelto::CMacroArgs& args);
    void LogGiven(const char* what, const kelto::CMacroArgs& args, bool withRange);
};

class CStyleProceduresFixture : public kelto::CAutomationObject<CStyleProceduresFixture> {
public:
    static const kelto::MemberTableDesc kMembers;
};
void SetSavedStyleName(std::u16string name);
// "record C k=V ..." for statement C and its arguments.
void LogRecord(int32_t command, const kelto::CMacroValue& arguments);
void FullRecordFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SavedStyleDataFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void StyleLastErrorFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void KeyTableFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// The engine's "CreateCursor": a new object standing for the wait cursor.
void WaitCursorFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib::test
