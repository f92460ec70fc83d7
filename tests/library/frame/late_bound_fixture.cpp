/*
 * Implements the handlers that the late-bound call and named procedure tests reach by name. A
 * member handler first passes its literal name, with "=" added for the put forms, to Record, which
 * replaces the trace of the previous call. It then reads its arguments from the frame by position
 * and writes any answer into the result. The tests read the trace and the caption, parent and
 * cells fields directly, so a put can be checked without going through its getter.
 */
#include "tests/library/frame/late_bound_fixture.h"

#include "common/macro_string.h"
#include "common/runtime/macro_error.h"
#include "common/runtime/value_stack.h"

namespace klib::test {

void SumProcedure(CMacroArgs& args, CMacroValue& result) {
    result.SetLong(args.GetItem(0)->ToLong() + args.GetItem(1)->ToLong());
}

void CLateBoundFixture::Record(const char* member, CMacroArgs& args) {
    lastMember = member;
    lastTypes.clear();
    for (uint32_t i = 0; i < args.GetCount(); ++i) lastTypes.push_back(args.GetItem(i)->GetType());
}

void CLateBoundFixture::GetCaption(CMacroArgs& args, CMacroValue& result) {
    Record("CAPTION", args);
    const kelto::CMacroString text = kelto::CMacroString::ConstructFromWide(caption.c_str());
    result.SetString(text);
}

void CLateBoundFixture::PutCaption(CMacroArgs& args, CMacroValue&) {
    Record("CAPTION=", args);
    kelto::CMacroString text;
    args.GetItem(0)->ToString(text);
    caption = text.View();
}

void CLateBoundFixture::ShowFunctionKey(CMacroArgs& args, CMacroValue&) { Record("SHOWFUNCTIONKEY", args); }

void CLateBoundFixture::Fail(CMacroArgs& args, CMacroValue&) {
    Record("FAIL", args);
    // Raised after recording, so a test can still see that the member was reached and with which
    // argument types.
    kelto::RaiseMacroError(kelto::MacroErrorCode::kOverflow);
}

void CLateBoundFixture::Item(CMacroArgs& args, CMacroValue& result) {
    Record("ITEM", args);
    kelto::CMacroString text;
    args.GetItem(0)->ToString(text);
    const std::u16string answer = u"item " + std::u16string(text.View());
    const kelto::CMacroString holder = kelto::CMacroString::ConstructFromWide(answer.c_str());
    result.SetString(holder);
}

void CLateBoundFixture::GetParent(CMacroArgs& args, CMacroValue& result) {
    Record("PARENT", args);
    // The result takes a reference of its own, so it stays valid if the parent is replaced later.
    result.SetObject(parent.Get(), kelto::macro_ref::kAddRef);
}

void CLateBoundFixture::PutParent(CMacroArgs& args, CMacroValue&) {
    Record("PARENT=", args);
    parent = kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(args.GetItem(0)->GetObject()));
}

void CLateBoundFixture::GetCell(CMacroArgs& args, CMacroValue& result) {
    Record("CELL", args);
    // The mask keeps the index inside the four cells: 2 stays 2, 5 becomes 1 and -1 becomes 3.
    // PutCell uses the same mask, so both reach the same cell.
    result.SetLong(cells[args.GetItem(0)->ToLong() & 3]);
}

void CLateBoundFixture::PutCell(CMacroArgs& args, CMacroValue&) {
    Record("CELL=", args);
    cells[args.GetItem(0)->ToLong() & 3] = args.GetItem(1)->ToLong();
}

void CLateBoundFixture::GetLongName(CMacroArgs& args, CMacroValue& result) {
    Record("LONG_NAME", args);
    result.SetLong(63);
}

void CLateBoundFixture::LeaveOnStack(CMacroArgs& args, CMacroValue&) {
    Record("LEAVEONSTACK", args);
    const uint32_t base = kelto::ReserveValueStack(2);
    const kelto::CMacroString text = kelto::CMacroString::ConstructFromWide(u"left behind");
    // Slot base is left as reserved and base + 1 gets the string, so the caller has a value with
    // storage to release when it pops them.
    kelto::runtime::TheValueStack().Slot(base + 1).SetString(text);
}

}  // namespace klib::test
