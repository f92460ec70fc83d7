/*
 * Implements the member handlers that the dispatch tests reach through the generated member
 * tables. Each handler passes its member name and argument frame to one shared spy before it does
 * its work, then reads or changes the object's public fields and fills the result. The collection
 * creates key-assignment objects, keeps them in its item list and hands them out with an added
 * reference; its enumerator is built over that same list.
 */
#include "tests/common/dispatch/dispatch_fixtures.h"

#include "common/dispatch/part_list_enumerator.h"
#include "common/macro_string.h"

namespace kelto::test {
namespace {

void Spy(const char* member, CMacroArgs& args) {
    if (FixtureCallSpy()) FixtureCallSpy()(member, args);
}

void SetText(CMacroValue& result, const std::u16string& text) {
    const CMacroString holder = CMacroString::ConstructFromWide(text.c_str());
    result.SetString(holder);
}

}  // namespace

FixtureSpy& FixtureCallSpy() {
    static FixtureSpy spy;
    return spy;
}

void ResetFixtureCalls(CMacroArgs& args, CMacroValue&) {
    // The spy is told before it is dropped, so the RESET call itself is still recorded.
    Spy("RESET", args);
    FixtureCallSpy() = nullptr;
}

void CKeyAssignFixture::GetMode(CMacroArgs& args, CMacroValue& result) {
    Spy("MODE", args);
    result.SetShort(mode);
}

void CKeyAssignFixture::PutMode(CMacroArgs& args, CMacroValue&) {
    Spy("MODE=", args);
    mode = args.GetItem(0)->ToShort();
}

void CKeyAssignFixture::GetKeyCode(CMacroArgs& args, CMacroValue& result) {
    Spy("KEYCODE", args);
    result.SetShort(65);
}

void CKeyAssignFixture::GetName(CMacroArgs& args, CMacroValue& result) {
    Spy("NAME", args);
    SetText(result, caption);
}

void CKeyAssignFixture::PutCaption(CMacroArgs& args, CMacroValue&) {
    Spy("CAPTION=", args);
    CMacroString text;
    args.GetItem(0)->ToString(text);
    caption = text.View();
}

void CKeyAssignFixture::Delete(CMacroArgs& args, CMacroValue& result) {
    Spy("DELETE", args);
    result.SetBool(1);
}

void CCollectionFixture::NewEnum(CMacroArgs& args, CMacroValue& result) {
    Spy("_NEWENUM", args);
    CPartListEnumerator::StoreNew(items, result);
}

void CCollectionFixture::Item(CMacroArgs& args, CMacroValue& result) {
    Spy("ITEM", args);
    const CMacroValue& index = *args.GetItem(0);
    // The empty index is passed on to GetCurrent, which calls the spy again, so a test sees ITEM
    // followed by CURRENT.
    if (index.GetType() == macro_type::kEmpty) return GetCurrent(args, result);
    const int32_t at = index.ToLong();
    // An index outside the list leaves the result untouched: with three items, 2 yields the last
    // one, while 3 or -1 sets nothing.
    if (at >= 0 && static_cast<size_t>(at) < items.size()) result.SetObject(items[at].Get(), macro_ref::kAddRef);
}

void CCollectionFixture::GetCount(CMacroArgs& args, CMacroValue& result) {
    Spy("COUNT", args);
    result.SetLong(static_cast<int32_t>(items.size()));
}

void CCollectionFixture::Add(CMacroArgs& args, CMacroValue& result) {
    Spy("ADD", args);
    auto* item = new CKeyAssignFixture;
    CMacroString text;
    args.GetItem(0)->ToString(text);
    item->caption = text.View();
    // With a single argument the new object keeps its initial mode of 0.
    if (args.GetCount() > 1) item->mode = args.GetItem(1)->ToShort();
    items.push_back(AdoptDispatch(item));
    result.SetObject(items.back().Get(), macro_ref::kAddRef);
}

void CCollectionFixture::GetLabel(CMacroArgs& args, CMacroValue& result) {
    Spy("LABEL", args);
    SetText(result, label);
}

void CCollectionFixture::PutLabel(CMacroArgs& args, CMacroValue&) {
    Spy("LABEL=", args);
    CMacroString text;
    // The new value comes last, after an optional index: it is argument 0 in a frame of one and
    // argument 1 in a frame of two. The frame must hold at least one argument, as the subtraction
    // is unsigned.
    args.GetItem(args.GetCount() - 1u)->ToString(text);
    label = text.View();
}

void CCollectionFixture::GetCurrent(CMacroArgs& args, CMacroValue& result) {
    Spy("CURRENT", args);
    if (!items.empty()) result.SetObject(items.front().Get(), macro_ref::kAddRef);
}

void CCollectionFixture::Total(CMacroArgs& args, CMacroValue& result) {
    Spy("TOTAL", args);
    // Arguments after the second are ignored.
    result.SetDouble(args.GetItem(0)->ToDouble() + args.GetItem(1)->ToLong());
}

}  // namespace kelto::test
