/*
 * Turns macro calls on a simulated dialog into reads and writes of plain C++ fields, so a test
 * sets the fields before running a procedure and checks them, or the shared log, afterwards.
 * Arguments are dereferenced before use and answers go into the caller's result value. Lookups by
 * name end in Named, which creates what it does not find, so a misspelt name gives a fresh object
 * with default fields instead of an error.
 */
#include "tests/library/commands/search_dialog_fixture.h"

#include "common/runtime/macro_error.h"
#include "library/frame/macro_text_value.h"

namespace klib::test {
namespace {

std::u16string TextAt(kelto::CMacroArgs& args, uint32_t k) { return TextOf(kelto::Dereferenced(*args.GetItem(k))); }
int32_t LongAt(kelto::CMacroArgs& args, uint32_t k) { return kelto::Dereferenced(*args.GetItem(k)).ToLong(); }
// The decimal text is plain ASCII, so widening it unit by unit is enough; -5 becomes "-5".
std::u16string Digits(int32_t n) {
    std::u16string out;
    for (const char c : std::to_string(n)) out += static_cast<char16_t>(c);
    return out;
}

}  // namespace

CSearchDialogFixture& CSearchDialogFixture::Named(World& world, const std::u16string& name) {
    auto found = world.byName.find(name);
    if (found == world.byName.end()) {
        auto* object = new CSearchDialogFixture(world, name);
        // The reference in `objects` keeps the object alive, while `byName` holds a bare pointer
        // for typed access. That pointer is good only as long as the object is.
        world.objects[name] = kelto::AdoptDispatch(object);
        found = world.byName.emplace(name, object).first;
    }
    return *found->second;
}

void CSearchDialogFixture::Item(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const std::u16string name = TextAt(args, 0);
    // Checked before the lookup, so a closed name raises without an object being made for it.
    if (world_->closed.contains(name)) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    // The result takes a reference of its own, because the world keeps the one it holds.
    result.SetObject(Named(*world_, name).GetDispatch().Get(), kelto::macro_ref::kAddRef);
}

void CSearchDialogFixture::GetSelf(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetObject(GetDispatch().Get(), kelto::macro_ref::kAddRef);
}

void CSearchDialogFixture::RemoveAll(kelto::CMacroArgs&, kelto::CMacroValue&) { list.clear(); }
void CSearchDialogFixture::AddTail(kelto::CMacroArgs& args, kelto::CMacroValue&) { list.push_back(TextAt(args, 0)); }

// Both arguments are outputs, written through to the caller's variables. The first is a fixed 7,
// so a caller that passed it back to SetCaretPosition would log "CARET 7 3" where the marks test
// expects "CARET 0 3".
void CSearchDialogFixture::GetCaretPosition(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    for (uint32_t k = 0; k < 2; ++k) {
        kelto::CMacroValue& target = kelto::Dereferenced(*args.GetItemAt(k));
        // Drops whatever the caller's variable held before the number goes in.
        target.Clear();
        target.SetLong(k == 0 ? 7 : caret);
    }
}

// Only the second argument is stored, without a check against the text's length; the first appears
// in the log alone.
void CSearchDialogFixture::SetCaretPosition(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    caret = LongAt(args, 1);
    Log(u"CARET " + Digits(LongAt(args, 0)) + u" " + Digits(caret));
}

void CSearchDialogFixture::GetUnicodeText(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetTextValue(result, text); }

// The caret stays where it was, so a procedure that inserts text has to move it with a separate
// call, which the log shows after this one.
void CSearchDialogFixture::SetUnicodeText(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    text = TextAt(args, 0);
    Log(u"TEXT " + text);
}

void CSearchDialogFixture::SetFocus(kelto::CMacroArgs&, kelto::CMacroValue&) { Log(u"FOCUS"); }
void CSearchDialogFixture::PutSelLength(kelto::CMacroArgs& args, kelto::CMacroValue&) { Log(u"SELLENGTH " + Digits(LongAt(args, 0))); }
void CSearchDialogFixture::GetEnabled(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(enabled); }
// Neither this nor PutPEnabled logs, so tests look at the two fields, which change independently
// of each other.
void CSearchDialogFixture::PutEnabled(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    enabled = kelto::Dereferenced(*args.GetItem(0)).ToBool();
}
void CSearchDialogFixture::GetPEnabled(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(savedEnabled); }
void CSearchDialogFixture::PutPEnabled(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    savedEnabled = kelto::Dereferenced(*args.GetItem(0)).ToBool();
}
void CSearchDialogFixture::PutDirection(kelto::CMacroArgs& args, kelto::CMacroValue&) { Log(u"DIRECTION " + Digits(LongAt(args, 0))); }

void CSearchDialogFixture::GetErrorDialogOpened(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetBool(world_->errorDialogOpen);
}
void CSearchDialogFixture::GetFunctionMode(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(world_->functionMode); }

void CSearchDialogFixture::GetSelStart(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(selStart); }
// Answers the field set by the test. PutSelLength only logs, so a length put there does not come
// back here.
void CSearchDialogFixture::GetSelLengthOfDialog(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(selLength); }
void CSearchDialogFixture::GetSelText(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetTextValue(result, selText); }
void CSearchDialogFixture::GetTextBack(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetTextValue(result, textBack); }
void CSearchDialogFixture::PutTextBack(kelto::CMacroArgs& args, kelto::CMacroValue&) { textBack = TextAt(args, 0); }
void CSearchDialogFixture::PutParentDialogName(kelto::CMacroArgs& args, kelto::CMacroValue&) { parentName = TextAt(args, 0); }
// Logged only: `text` keeps its value, and GetUnicodeText does not see what was put here.
void CSearchDialogFixture::PutText(kelto::CMacroArgs& args, kelto::CMacroValue&) { Log(u"EDIT " + TextAt(args, 0)); }

// The parent's name must have been put before this call, as it decides which object receives the
// text. With the parent 検索01 and the modal text XYZ, a confirmed run leaves XYZ in that object's
// `textBack`; a cancelled one leaves the field untouched.
void CSearchDialogFixture::DoModal(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    Log(u"MODAL");
    if (world_->modalAnswer) Named(*world_, parentName).textBack = world_->modalText;
    result.SetBool(world_->modalAnswer);
}

// Unlike Item, this ignores `closed`, and it does not take the name out of that set either.
void CSearchDialogFixture::DialogsAdd(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    result.SetObject(Named(*world_, TextAt(args, 0)).GetDispatch().Get(), kelto::macro_ref::kAddRef);
}

// This and the getters below read the world and not the object, so one object can be registered
// under several global names and answer alike for each.
void CSearchDialogFixture::GetTextKind(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(world_->textKind); }
void CSearchDialogFixture::GetScreenType(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(world_->screenType); }
void CSearchDialogFixture::GetPickout(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(world_->pickout); }
void CSearchDialogFixture::GetRankDisplay(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(world_->rankDisplay); }
void CSearchDialogFixture::GetSelectListCount(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(world_->selectListCount);
}
void CSearchDialogFixture::GetCorrectionMode(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(world_->correctionMode); }
void CSearchDialogFixture::GetFieldMode(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(world_->fieldMode); }

}  // namespace klib::test
