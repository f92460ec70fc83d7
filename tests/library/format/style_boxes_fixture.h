#pragma once
// The host's objects as the toolbox's boxes and the style commands reach them, in one object:
// "Window", "Ranges" and each of its ranges with their "CharStyle" and "Paragraph", "Cursor",
// "Document" with its "StyleFormats" (each style found by name is the object itself again),
// "CurrentParagraph".Style and "EditSetup".InputStyle, "KeltoStatus" and "MacroEngine" with the
// font lists ("CreateFontInfo" makes a font list that knows one Japanese and one Latin face by
// its mask). Every put and call goes to BoxesLog(): "NAME ARGS" (numbers as written, "-" for an
// omitted argument), a range's style puts with the range's place before them ("2 CharSize 3.5").
// The procedures run by name (Trim, Value, the wait cursor, ForbidChangeDocument, the style
// executions, the toolbox refresh) are in CStyleBoxProceduresFixture and log there too.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib::test {

class CStyleBoxesFixture : public kelto::CAutomationObject<CStyleBoxesFixture> {
public:
    static const kelto::MemberTableDesc kMembers;

    void GetCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Item(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetSelf(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetNameList(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetAsSelectRange(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetWindowHandle(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCharSize(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetFontName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void IsExecutable(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CreateFontInfo(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetFontIndex(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Logged with their arguments.
    void PutCharSize(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutFontName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutStyleFormatName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutLump(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutAutoRedraw(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutNeutralMode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void SetFocus(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Add(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void RestoreSelectRange(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GroupUndoStorage(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Delete(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    int32_t count = 0;
    bool selection = false;
    int32_t refusal = 0;
    // The place of the range last handed out; 0 before any.
    int32_t current = 0;
    // The document's styles in order: name and type.
    std::vector<std::pair<std::u16string, int32_t>> styles;

private:
    void Log(const char16_t* name, const kelto::CMacroArgs& args, bool placed) const;

    int32_t fontMask_ = 0;
    std::u16string lastStyle_;
};

class CStyleBoxProceduresFixture : public kelto::CAutomationObject<CStyleBoxProceduresFixture> {
public:
    static const kelto::MemberTableDesc kMembers;
};

std::vector<std::u16string>& BoxesLog();
// What "ExecuteSetCharParaStyleDetail" answers, one per call (0 when none is left).
void SetDetailAnswers(const std::vector<int32_t>& answers);

void TrimFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ValueFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void CreateCursorFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// Logged as "forbid V", "execute NAME" and "refresh F1,F2..." (the flags set, from 1).
void ForbidChangeFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ExecuteStyleFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void RefreshToolboxFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// Logged as "detail {VALUES}".
void StyleDetailFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib::test
