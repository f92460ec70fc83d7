/*
 * Answers the macro calls of the file-find dialogs with one object that returns itself wherever a
 * collection, a project or a dialog is asked for, so a chain of member calls keeps landing on the
 * same host. Calls that act append a line to the shared log, while plain reads leave none. The log
 * and the saved places are function-local statics that outlive any host object, so a test that
 * needs them empty has to clear them itself.
 */
#include "tests/library/file/find_tool_fixture.h"

#include "common/runtime/macro_array.h"
#include "library/frame/macro_text_value.h"

namespace klib::test {
namespace {

// The empty value is tested before the conversion, so an argument left out is not logged as a
// number. The digits and the minus sign are ASCII, so widening them char by char gives the right
// text.
std::u16string Number(const CMacroValue& value) {
    const CMacroValue& resolved = kelto::Dereferenced(value);
    if (resolved.GetType() == kelto::macro_type::kEmpty) return u"-";
    const std::string digits = std::to_string(resolved.ToLong());
    return std::u16string(digits.begin(), digits.end());
}

std::u16string Text(CMacroArgs& args, uint32_t index) { return TextOf(kelto::Dereferenced(*args.GetItem(index))); }

}  // namespace

std::vector<std::u16string>& FindLog() {
    static std::vector<std::u16string> log;
    return log;
}

std::map<std::u16string, std::array<int32_t, 4>>& FindPlaces() {
    static std::map<std::u16string, std::array<int32_t, 4>> places;
    return places;
}

void CFakeFindHost::Item(CMacroArgs&, CMacroValue& result) { result.SetObject(&DispatchPart(), kelto::macro_ref::kAddRef); }
void CFakeFindHost::GetCount(CMacroArgs&, CMacroValue& result) { result.SetLong(projectOpen ? 1 : 0); }
void CFakeFindHost::GetName(CMacroArgs&, CMacroValue& result) { SetTextValue(result, u"VLFFIND"); }

void CFakeFindHost::Open(CMacroArgs& args, CMacroValue& result) {
    FindLog().push_back(u"open " + Text(args, 0) + u" " + Number(*args.GetItem(1)));
    // From here GetCount answers 1, until Close brings it back to 0.
    projectOpen = true;
    result.SetObject(&DispatchPart(), kelto::macro_ref::kAddRef);
}

void CFakeFindHost::GetElements(CMacroArgs&, CMacroValue& result) {
    result.SetObject(&DispatchPart(), kelto::macro_ref::kAddRef);
}
void CFakeFindHost::Get(CMacroArgs&, CMacroValue& result) { result.SetObject(&DispatchPart(), kelto::macro_ref::kAddRef); }
void CFakeFindHost::GetSystemCurrent(CMacroArgs&, CMacroValue& result) {
    result.SetObject(&DispatchPart(), kelto::macro_ref::kAddRef);
}

void CFakeFindHost::LoadLibrary(CMacroArgs& args, CMacroValue& result) {
    FindLog().push_back(u"library " + Text(args, 0));
    result.SetBool(-1);
}

void CFakeFindHost::Close(CMacroArgs&, CMacroValue&) {
    FindLog().push_back(u"close");
    projectOpen = false;
}

void CFakeFindHost::Add(CMacroArgs& args, CMacroValue& result) {
    // Arguments 4 and 5 are not logged; the style is the seventh argument, at index 6.
    FindLog().push_back(u"dialog " + Text(args, 0) + u" " + Text(args, 1) + u" " + Number(*args.GetItem(2)) + u" " +
                        Number(*args.GetItem(3)) + u" " + Number(*args.GetItem(6)));
    result.SetObject(&DispatchPart(), kelto::macro_ref::kAddRef);
}

void CFakeFindHost::VlRegGetString(CMacroArgs&, CMacroValue&) {}
void CFakeFindHost::GetPath(CMacroArgs&, CMacroValue& result) { SetTextValue(result, u"/opt/kelto/"); }

void SetHelpFile(CMacroArgs& args, CMacroValue&) {
    FindLog().push_back(u"help " + Text(args, 0) + u" " + Number(*args.GetItem(1)));
}
void RestoreHelpFile(CMacroArgs& args, CMacroValue&) { FindLog().push_back(u"restore " + Text(args, 0)); }
void BeginOperation(CMacroArgs&, CMacroValue&) { FindLog().push_back(u"begin"); }
void EndOperation(CMacroArgs&, CMacroValue&) { FindLog().push_back(u"end"); }

void GetRegDialogPos(CMacroArgs&, CMacroValue& result) {
    result.MakeArray();
    for (const auto& [name, place] : FindPlaces()) {
        // Each saved name keys an inner array counted from 1, so place[0] is found at key 1 and
        // place[3] at key 4. Without saved places the result is still an array, with no entries.
        CMacroValue& entry = result.GetArray()->Slot(kelto::MacroArray::Key{name});
        entry.MakeArray();
        for (int32_t k = 0; k < 4; ++k) entry.GetArray()->Slot(kelto::MacroArray::Key{k + 1}).SetLong(place[k]);
    }
}

void ScreenWidth(CMacroArgs&, CMacroValue& result) { result.SetLong(1024); }
void ScreenHeight(CMacroArgs&, CMacroValue& result) { result.SetLong(768); }

}  // namespace klib::test
