/*
 * Answers the member calls that menu code makes on host menubars and menu files, using objects in
 * memory that note what they were asked. A member takes its arguments from the argument list and
 * puts its answer in the result value, and the tests then read the public fields. The set holds
 * its menubars by reference and each menubar points back to the set, which is how Delete takes it
 * out. A menu file serves as its own element collection. Its two failure flags make Save or
 * GetArea raise the same project error.
 */
#include "tests/library/menus/menubar_set_fixture.h"

#include <algorithm>

#include "common/runtime/macro_error.h"
#include "common/runtime/macro_error_report.h"
#include "common/runtime/value_convert.h"
#include "library/frame/macro_text_value.h"

namespace klib::test {

// The menu list has to exist before the body runs, because TopMenus reaches through it. The list's
// parent is then set to this menubar, so that a walk up from a menu ends here.
CFakeMenubar::CFakeMenubar() : menus(kelto::AdoptDispatch(new CFakeMenus)) { TopMenus().parent = &DispatchPart(); }
void CFakeMenubar::GetBuiltIn(CMacroArgs&, CMacroValue& result) { result.SetBool(false); }

void CFakeMenubar::GetName(CMacroArgs&, CMacroValue& result) { SetTextValue(result, name); }
// The result takes a reference of its own next to the one that the menubar keeps.
void CFakeMenubar::GetMenus(CMacroArgs&, CMacroValue& result) { result.SetObject(menus.Get(), kelto::macro_ref::kAddRef); }
void CFakeMenubar::ReadFrom(CMacroArgs& args, CMacroValue&) {
    // The argument may be a reference to a variable, so it is followed to the value itself before
    // it is turned into text.
    readFrom = kelto::runtime::ConvertToText(kelto::Dereferenced(*args.GetItem(0)));
}
void CFakeMenubar::WriteTo(CMacroArgs& args, CMacroValue&) {
    writtenTo = kelto::runtime::ConvertToText(kelto::Dereferenced(*args.GetItem(0)));
}
void CFakeMenubar::Activate(CMacroArgs&, CMacroValue&) {}
// Needs owner, which AddBar sets. The name is noted first, because the erase drops the
// collection's reference, which may be the last one, and this object must not be touched after
// that.
void CFakeMenubar::Delete(CMacroArgs&, CMacroValue&) {
    owner->deleted.push_back(name);
    auto& bars = owner->bars;
    bars.erase(std::remove_if(bars.begin(), bars.end(), [&](const auto& bar) { return bar.Get() == &DispatchPart(); }),
               bars.end());
}

// Goes from the dispatch part back to the object behind it. This holds as long as menus contains a
// CFakeMenus, as the constructor sets it.
CFakeMenus& CFakeMenubar::TopMenus() const { return *dynamic_cast<CFakeMenus*>(menus->GetOuterObject()); }

// The new submenu has a menu list without items, which is the state in which a load fills it. A
// test that wants a filled one adds items itself.
CFakeMenuItem& CFakeMenubar::AddDemandSubmenu() {
    CFakeMenuItem& item = TopMenus().Add(2, u"");
    item.demandLoad = true;
    item.menus = kelto::AdoptDispatch(new CFakeMenus);
    return item;
}

// The collection takes over the reference from new, so the returned reference is good until the
// menubar is deleted. Names are not checked for duplicates, and Find returns the first match.
CFakeMenubar& CFakeMenubarSet::AddBar(std::u16string name) {
    auto* bar = new CFakeMenubar;
    bar->name = std::move(name);
    bar->owner = this;
    bars.push_back(kelto::AdoptDispatch(bar));
    return *bar;
}

CFakeMenubar* CFakeMenubarSet::Find(const std::u16string& name) const {
    for (const auto& held : bars) {
        auto* bar = dynamic_cast<CFakeMenubar*>(held->GetOuterObject());
        // The comparison is exact, so the half-width and full-width forms of a name are different
        // menubars here. This lets the tests see which form the code used.
        if (bar->name == name) return bar;
    }
    return nullptr;
}

void CFakeMenubarSet::IsExisted(CMacroArgs& args, CMacroValue& result) {
    result.SetBool(Find(kelto::runtime::ConvertToText(*args.GetItem(0))) ? -1 : 0);
}

void CFakeMenubarSet::Item(CMacroArgs& args, CMacroValue& result) {
    CFakeMenubar* bar = Find(kelto::runtime::ConvertToText(*args.GetItem(0)));
    // An unknown name raises an error instead of giving an empty result, and the next line relies
    // on this call not returning. IsExisted answers the same question without an error.
    if (!bar) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    result.SetObject(&bar->DispatchPart(), kelto::macro_ref::kAddRef);
}

// Takes the name and the kind, and goes through AddBar so that owner is set and Delete works.
void CFakeMenubarSet::Add(CMacroArgs& args, CMacroValue& result) {
    CFakeMenubar& bar = AddBar(kelto::runtime::ConvertToText(*args.GetItem(0)));
    bar.kind = kelto::runtime::ConvertToLong(*args.GetItem(1));
    result.SetObject(&bar.DispatchPart(), kelto::macro_ref::kAddRef);
}

void CFakeMenuElement::GetName(CMacroArgs&, CMacroValue& result) { SetTextValue(result, name); }
void CFakeMenuElement::PutType(CMacroArgs& args, CMacroValue&) { type = kelto::runtime::ConvertToLong(*args.GetItem(0)); }
void CFakeMenuElement::PutSubType(CMacroArgs& args, CMacroValue&) {
    subType = kelto::runtime::ConvertToLong(*args.GetItem(0));
}
void CFakeMenuElement::PutLocationType(CMacroArgs& args, CMacroValue&) {
    locationType = kelto::runtime::ConvertToLong(*args.GetItem(0));
}
void CFakeMenuElement::PutLocation(CMacroArgs& args, CMacroValue&) {
    location = kelto::runtime::ConvertToText(*args.GetItem(0));
}

// Counts from 0 for the tests, while Item counts from 1 for macros: Element(0) is Item(1). An
// index past the end throws std::out_of_range.
CFakeMenuElement& CFakeMenuFile::Element(size_t index) const {
    return *dynamic_cast<CFakeMenuElement*>(elements.at(index)->GetOuterObject());
}

// Returns the file itself, so Count, Item, Add and Remove called on its elements arrive at the
// members below.
void CFakeMenuFile::GetElements(CMacroArgs&, CMacroValue& result) {
    result.SetObject(&DispatchPart(), kelto::macro_ref::kAddRef);
}
namespace {

// Raises the project error 121/351 that both failure flags stand for. It does not return.
[[noreturn]] void RaiseWriteProtected() {
    kelto::MacroErrorReport report;
    report.category = 121;
    report.message = u"project error";
    // The literal is too large for a signed 32-bit number, so the cast keeps its bits and makes it
    // negative.
    report.status = static_cast<int32_t>(0x80020009);
    report.number = 351;
    kelto::RaiseDescribedMacroError(report);
}

}  // namespace

// Only the name is kept; nothing is written to disk.
void CFakeMenuFile::SaveAs(CMacroArgs& args, CMacroValue&) { savedAs = kelto::runtime::ConvertToText(*args.GetItem(0)); }
void CFakeMenuFile::GetCaption(CMacroArgs&, CMacroValue& result) { result.Copy(caption); }
// The argument is followed to its value first, so that caption does not end up holding a reference
// to the caller's variable.
void CFakeMenuFile::PutCaption(CMacroArgs& args, CMacroValue&) { caption.Copy(kelto::Dereferenced(*args.GetItem(0))); }
void CFakeMenuFile::PutMajorVersion(CMacroArgs& args, CMacroValue&) { major = kelto::runtime::ConvertToLong(*args.GetItem(0)); }
void CFakeMenuFile::PutMinorVersion(CMacroArgs& args, CMacroValue&) { minor = kelto::runtime::ConvertToLong(*args.GetItem(0)); }
void CFakeMenuFile::PutRevision(CMacroArgs& args, CMacroValue&) { revision = kelto::runtime::ConvertToLong(*args.GetItem(0)); }
void CFakeMenuFile::Save(CMacroArgs&, CMacroValue&) {
    // Raising comes before counting, so saves counts only the saves that succeeded.
    if (saveFails) RaiseWriteProtected();
    ++saves;
}
void CFakeMenuFile::Close(CMacroArgs&, CMacroValue&) { ++closes; }

// Returns a text in place of an area object, so asking for "X" gives "area X". A menubar told to
// write there keeps that text, which shows where it was sent. A failing call leaves no entry in
// areasWritten.
void CFakeMenuFile::GetArea(CMacroArgs& args, CMacroValue& result) {
    if (areaFails) RaiseWriteProtected();
    const std::u16string name = kelto::runtime::ConvertToText(*args.GetItem(0));
    areasWritten.push_back(name);
    SetTextValue(result, u"area " + name);
}
void CFakeMenuFile::DeleteArea(CMacroArgs& args, CMacroValue&) {
    areasDeleted.push_back(kelto::runtime::ConvertToText(*args.GetItem(0)));
}
void CFakeMenuFile::GetCount(CMacroArgs&, CMacroValue& result) { result.SetLong(static_cast<int32_t>(elements.size())); }
void CFakeMenuFile::Item(CMacroArgs& args, CMacroValue& result) {
    const int32_t index = kelto::runtime::ConvertToLong(*args.GetItem(0));
    // Accepts 1 up to the number of elements, so with three elements 0 and 4 both raise an error.
    // The test for less than 1 comes first, so a negative index is never turned into a huge
    // unsigned one.
    if (index < 1 || static_cast<size_t>(index) > elements.size()) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    result.SetObject(elements[static_cast<size_t>(index - 1)].Get(), kelto::macro_ref::kAddRef);
}
// Adds at the end even when the name is already there, so a caller that wants to replace an
// element has to remove the old one first.
void CFakeMenuFile::Add(CMacroArgs& args, CMacroValue& result) {
    auto* element = new CFakeMenuElement;
    element->name = kelto::runtime::ConvertToText(*args.GetItem(0));
    elements.push_back(kelto::AdoptDispatch(element));
    result.SetObject(&element->DispatchPart(), kelto::macro_ref::kAddRef);
}
// Removes every element of that name, and does nothing when there is none. The area of the same
// name is left alone, since DeleteArea is a call of its own.
void CFakeMenuFile::Remove(CMacroArgs& args, CMacroValue&) {
    const std::u16string name = kelto::runtime::ConvertToText(*args.GetItem(0));
    elements.erase(std::remove_if(elements.begin(), elements.end(),
                                  [&](const auto& held) {
                                      return dynamic_cast<CFakeMenuElement*>(held->GetOuterObject())->name == name;
                                  }),
                   elements.end());
}

}  // namespace klib::test
