/*
 * Fakes the host objects and named procedures that the school screen code drives, so that a test
 * can prepare answers, run the code and compare the calls it made. Each member is a thin wrapper:
 * Log writes the call to the start-up host's log, Answer copies a prepared value and AnswerPart
 * hands out a prepared child part. Parts form a tree in which a parent owns its children, and all
 * of them write to the one shared log, so the order of calls across different objects can be
 * checked. The start-up host must exist before a part or procedure logs anything.
 */
#include "tests/library/startup/school_part_fixture.h"

#include "common/runtime/macro_error.h"
#include "common/runtime/value_convert.h"
#include "library/frame/macro_text_value.h"
#include "tests/library/startup/startup_host_fixture.h"

namespace klib::test {
namespace {

// For procedures called by name: they belong to no part, so the line has no label in front and
// cannot be silenced by a quiet flag.
void LogProcedure(const char16_t* name, kelto::CMacroArgs& args) { StartupHost()->log.push_back(CallText(name, args, false)); }

}  // namespace

void CSchoolPart::Log(const char16_t* member, kelto::CMacroArgs& args, bool put) {
    if (!quiet) StartupHost()->log.push_back(label + u"." + CallText(member, args, put));
}

// A member without a prepared value leaves the result as it came in and raises nothing, so a test
// need only set the values it cares about.
void CSchoolPart::Answer(const std::u16string& member, kelto::CMacroValue& result) {
    const auto found = values.find(member);
    if (found != values.end()) result.Copy(found->second);
}

void CSchoolPart::AnswerPart(const std::u16string& member, kelto::CMacroValue& result) {
    const auto found = parts.find(member);
    // Must not return, since the next line dereferences the iterator that was not found.
    if (found == parts.end()) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    // The result takes a reference of its own, separate from the one in held, so releasing the
    // result does not destroy the part.
    result.SetObject(&found->second->DispatchPart(), kelto::macro_ref::kAddRef);
}

// The parts map holds a bare pointer and held keeps the part alive. Adding the same member again,
// or erasing it from parts, changes only the answer; the earlier part lives as long as its parent,
// so references to it stay valid.
CSchoolPart& CSchoolPart::AddPart(const std::u16string& member, std::u16string partLabel) {
    auto* part = new CSchoolPart(std::move(partLabel));
    held.push_back(kelto::AdoptDispatch(part));
    parts[member] = part;
    return *part;
}

void CSchoolPart::Item(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    // Logged before the lookup, so a request for a missing item still shows in the log although it
    // ends in an error.
    Log(u"ITEM", args, false);
    AnswerPart(u"ITEM:" + TextOf(kelto::Dereferenced(*args.GetItem(0))), result);
}
void CSchoolPart::GetCount(kelto::CMacroArgs&, kelto::CMacroValue& result) { Answer(u"COUNT", result); }
void CSchoolPart::GetScreenType(kelto::CMacroArgs&, kelto::CMacroValue& result) { Answer(u"SCREENTYPE", result); }
void CSchoolPart::IsExisted(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    Log(u"ISEXISTED", args, false);
    // Macro true is -1. The key is built as in Item, so a name reported here as existing can also
    // be fetched there.
    result.SetBool(parts.contains(u"ITEM:" + TextOf(kelto::Dereferenced(*args.GetItem(0)))) ? -1 : 0);
}
void CSchoolPart::Activate(kelto::CMacroArgs& args, kelto::CMacroValue&) { Log(u"ACTIVATE", args, false); }
void CSchoolPart::GetActive(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (parts.contains(u"ACTIVE")) {
        AnswerPart(u"ACTIVE", result);
    } else {
        // No active object is an ordinary state, answered with a null object instead of the error
        // that AnswerPart would raise.
        result.SetObject(nullptr, 0);
    }
}
void CSchoolPart::Add(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    Log(u"ADD", args, false);
    AnswerPart(u"ADD", result);
}
void CSchoolPart::ReadFrom(kelto::CMacroArgs& args, kelto::CMacroValue&) { Log(u"READFROM", args, false); }
// The label serves as the object's name too, so a test that checks names must choose the label to
// match.
void CSchoolPart::GetName(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetTextValue(result, label); }
void CSchoolPart::PutCanClose(kelto::CMacroArgs& args, kelto::CMacroValue&) { Log(u"CANCLOSE", args, true); }
void CSchoolPart::GetXvlInit(kelto::CMacroArgs&, kelto::CMacroValue& result) { Answer(u"XVLINIT", result); }
void CSchoolPart::PutXvlInit(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    Log(u"XVLINIT", args, true);
    // The put value is kept, so the next get answers it. Code that sets this flag once and tests
    // it later depends on that.
    values[u"XVLINIT"].Copy(kelto::Dereferenced(*args.GetPutValue()));
}
void CSchoolPart::GetPath(kelto::CMacroArgs&, kelto::CMacroValue& result) { Answer(u"PATH", result); }
void CSchoolPart::PutDisapproveEditing(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    Log(u"DISAPPROVEEDITING", args, true);
}
void CSchoolPart::CreateObject(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    Log(u"CREATEOBJECT", args, false);
    AnswerPart(u"CREATEOBJECT", result);
}
void CSchoolPart::OpenStaticIcon(kelto::CMacroArgs& args, kelto::CMacroValue&) { Log(u"OPENSTATICICON", args, false); }
void CSchoolPart::PutCurrentColor(kelto::CMacroArgs& args, kelto::CMacroValue&) { Log(u"CURRENTCOLOR", args, true); }
void CSchoolPart::PutCurrentSize(kelto::CMacroArgs& args, kelto::CMacroValue&) { Log(u"CURRENTSIZE", args, true); }
void CSchoolPart::GetSystemCurrent(kelto::CMacroArgs&, kelto::CMacroValue& result) { AnswerPart(u"SYSTEMCURRENT", result); }
void CSchoolPart::LoadLibrary(kelto::CMacroArgs& args, kelto::CMacroValue&) { Log(u"LOADLIBRARY", args, false); }
void CSchoolPart::UnLoadLibrary(kelto::CMacroArgs& args, kelto::CMacroValue&) { Log(u"UNLOADLIBRARY", args, false); }
void CSchoolPart::GetElements(kelto::CMacroArgs&, kelto::CMacroValue& result) { AnswerPart(u"ELEMENTS", result); }
void CSchoolPart::Get(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    Log(u"GET", args, false);
    // The text carries the label, so a later READFROM line shows whose data was passed on: the
    // part "element" gives "element data".
    SetTextValue(result, label + u" data");
}
void CSchoolPart::Free(kelto::CMacroArgs& args, kelto::CMacroValue&) { Log(u"FREE", args, false); }
void CSchoolPart::ImeGetProperty(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const int32_t n = kelto::Dereferenced(*args.GetItem(0)).ToLong();
    // The property number becomes part of the key, so 2 looks up "IME2". The digits are plain
    // ASCII, so widening them one by one to char16_t is enough.
    const std::string digits = std::to_string(n);
    Answer(u"IME" + std::u16string(digits.begin(), digits.end()), result);
}
void CSchoolPart::SetSchoolDictionary(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    Log(u"XVLSETSCLDICNAME", args, false);
}
void CSchoolPart::RomanKanjiOn(kelto::CMacroArgs& args, kelto::CMacroValue&) { Log(u"XVLROMANKANJION", args, false); }
void CSchoolPart::KanaKanjiOn(kelto::CMacroArgs& args, kelto::CMacroValue&) { Log(u"XVLKANAKANJION", args, false); }
void CSchoolPart::EigoSujiOn(kelto::CMacroArgs& args, kelto::CMacroValue&) { Log(u"XVLEIGOSUJION", args, false); }
void CSchoolPart::GetImeKanjiMode(kelto::CMacroArgs&, kelto::CMacroValue& result) { Answer(u"KANJIMODE", result); }
void CSchoolPart::GetImeWordMode(kelto::CMacroArgs&, kelto::CMacroValue& result) { Answer(u"WORDMODE", result); }
void CSchoolPart::GetImeDicMode(kelto::CMacroArgs&, kelto::CMacroValue& result) { Answer(u"DICMODE", result); }

void CSchoolPart::GetEnabled(kelto::CMacroArgs&, kelto::CMacroValue& result) { Answer(u"ENABLED", result); }
void CSchoolPart::PutEnabled(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    Log(u"ENABLED", args, true);
    // Kept as well as logged, so code that compares the current state before changing it sees the
    // last put.
    values[u"ENABLED"].Copy(kelto::Dereferenced(*args.GetPutValue()));
}
void CSchoolPart::GetParent(kelto::CMacroArgs&, kelto::CMacroValue& result) { AnswerPart(u"PARENT", result); }
void CSchoolPart::IsSchoolDictionary(kelto::CMacroArgs&, kelto::CMacroValue& result) { Answer(u"SCHOOLDICTIONARY", result); }

void SchoolSetToolboxDisplay(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    LogProcedure(u"SETTOOLBOXDISPLAY", args);
    result.SetBool(0);
}
void SchoolMenubarLoadSubmenu(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    // The first argument is an object, so a fixed <bar> stands in its place in the log and only
    // the second is converted to text.
    StartupHost()->log.push_back(u"MENUBARLOADSUBMENU(<bar>, " +
                                 kelto::runtime::ConvertToText(kelto::Dereferenced(*args.GetItem(1))) + u")");
    result.SetBool(-1);
}
void SchoolToImageScreen(kelto::CMacroArgs& args, kelto::CMacroValue&) { LogProcedure(u"TOIMAGESCREEN", args); }

}  // namespace klib::test
