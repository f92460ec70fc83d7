#pragma once
// A host part of the school-edition tests, labelled by the global it stands for ("Windows",
// "PANES", "MenuBars", the application, a window, an icon table ...). Methods and puts are
// written to the start-up host's log as "label.NAME(arguments)" and "label.NAME=value" (gets are
// not); gets and method results answer `values` by member name (XVLIMEGETPRTY by "IME<n>"), and
// object results `parts` by member name (ITEM by "ITEM:<name>", missing: the invalid-call error).
// A quiet part logs nothing. The school editions' procedures called by name are faked too.

#include <map>
#include <string>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "platform/com/unknown.h"

namespace klib::test {

#define KLIB_SCHOOL_PART_MEMBER(Name) void Name(kelto::CMacroArgs& args, kelto::CMacroValue& result);

class CSchoolPart : public kelto::CAutomationObject<CSchoolPart> {
public:
    static const kelto::MemberTableDesc kMembers;

    explicit CSchoolPart(std::u16string partLabel) : label(std::move(partLabel)) {}

    KLIB_SCHOOL_PART_MEMBER(Item)
    KLIB_SCHOOL_PART_MEMBER(GetCount)
    KLIB_SCHOOL_PART_MEMBER(GetScreenType)
    KLIB_SCHOOL_PART_MEMBER(IsExisted)
    KLIB_SCHOOL_PART_MEMBER(Activate)
    KLIB_SCHOOL_PART_MEMBER(GetActive)
    KLIB_SCHOOL_PART_MEMBER(Add)
    KLIB_SCHOOL_PART_MEMBER(ReadFrom)
    KLIB_SCHOOL_PART_MEMBER(GetName)
    KLIB_SCHOOL_PART_MEMBER(PutCanClose)
    KLIB_SCHOOL_PART_MEMBER(GetXvlInit)
    KLIB_SCHOOL_PART_MEMBER(PutXvlInit)
    KLIB_SCHOOL_PART_MEMBER(GetPath)
    KLIB_SCHOOL_PART_MEMBER(PutDisapproveEditing)
    KLIB_SCHOOL_PART_MEMBER(CreateObject)
    KLIB_SCHOOL_PART_MEMBER(OpenStaticIcon)
    KLIB_SCHOOL_PART_MEMBER(PutCurrentColor)
    KLIB_SCHOOL_PART_MEMBER(PutCurrentSize)
    KLIB_SCHOOL_PART_MEMBER(GetSystemCurrent)
    KLIB_SCHOOL_PART_MEMBER(LoadLibrary)
    KLIB_SCHOOL_PART_MEMBER(UnLoadLibrary)
    KLIB_SCHOOL_PART_MEMBER(GetElements)
    KLIB_SCHOOL_PART_MEMBER(Get)
    KLIB_SCHOOL_PART_MEMBER(Free)
    KLIB_SCHOOL_PART_MEMBER(ImeGetProperty)
    KLIB_SCHOOL_PART_MEMBER(SetSchoolDictionary)
    KLIB_SCHOOL_PART_MEMBER(RomanKanjiOn)
    KLIB_SCHOOL_PART_MEMBER(KanaKanjiOn)
    KLIB_SCHOOL_PART_MEMBER(EigoSujiOn)
    KLIB_SCHOOL_PART_MEMBER(GetImeKanjiMode)
    KLIB_SCHOOL_PART_MEMBER(GetImeWordMode)
    KLIB_SCHOOL_PART_MEMBER(GetImeDicMode)
    KLIB_SCHOOL_PART_MEMBER(GetEnabled)
    KLIB_SCHOOL_PART_MEMBER(PutEnabled)
    KLIB_SCHOOL_PART_MEMBER(GetParent)
    KLIB_SCHOOL_PART_MEMBER(IsSchoolDictionary)

    // A new part owned by this one, answered for `member`.
    CSchoolPart& AddPart(const std::u16string& member, std::u16string partLabel);

    std::u16string label;
    bool quiet = false;
    std::map<std::u16string, kelto::CMacroValue> values;
    std::map<std::u16string, CSchoolPart*> parts;  // owned through `held`
    std::vector<plat::ComPtr<kelto::CDispatchPart>> held;

private:
    void Log(const char16_t* member, kelto::CMacroArgs& args, bool put);
    void Answer(const std::u16string& member, kelto::CMacroValue& result);
    void AnswerPart(const std::u16string& member, kelto::CMacroValue& result);
};

#undef KLIB_SCHOOL_PART_MEMBER

// The procedures that the school screen calls by name, each logged as a call:
// SETTOOLBOXDISPLAY(name, show), MENUBARLOADSUBMENU(bar, source), TOIMAGESCREEN().
void SchoolSetToolboxDisplay(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SchoolMenubarLoadSubmenu(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SchoolToImageScreen(kelto::CMacroArgs& args, kelto::CMacroValue& result);
class CSchoolProceduresFixture : public kelto::CAutomationObject<CSchoolProceduresFixture> {
public:
    static const kelto::MemberTableDesc kMembers;
};

}  // namespace klib::test
