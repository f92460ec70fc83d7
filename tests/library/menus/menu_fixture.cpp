/*
 * Implements the fake menu objects whose members the menu code calls by name. Each method reads
 * its arguments from the argument list and answers through the result value, while plain public
 * fields hold the state that tests set up and inspect. Menus own their items through counted
 * references, whereas the links back to an owner or a parent are bare pointers. Invalid lookups
 * raise macro errors, and several methods count their calls so that a test can tell how often they
 * ran. The procedures at the end share one state object for the whole process.
 */
#include "tests/library/menus/menu_fixture.h"

#include "common/macro_string.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "common/runtime/macro_error_report.h"
#include "common/runtime/value_convert.h"
#include "library/frame/macro_text_value.h"

namespace klib::test {
namespace {

// The argument is converted to text, so a value of another type is accepted as well. The argument
// at this index must exist.
std::u16string Text(const CMacroArgs& args, uint32_t index) {
    kelto::CMacroString text;
    args.GetItem(index)->ToString(text);
    return std::u16string(text.View());
}

}  // namespace

void CFakeMenuItem::GetType(CMacroArgs&, CMacroValue& result) { result.SetLong(type); }
void CFakeMenuItem::GetCommandType(CMacroArgs&, CMacroValue& result) { result.SetLong(commandType); }
void CFakeMenuItem::GetCommand(CMacroArgs&, CMacroValue& result) { SetTextValue(result, command); }
void CFakeMenuItem::GetName(CMacroArgs&, CMacroValue& result) { SetTextValue(result, name); }
void CFakeMenuItem::PutName(CMacroArgs& args, CMacroValue&) { name = Text(args, 0); }
void CFakeMenuItem::GetMdiMenu(CMacroArgs&, CMacroValue& result) { result.SetBool(mdiMenu); }
void CFakeMenuItem::GetTag(CMacroArgs&, CMacroValue& result) { SetTextValue(result, tag); }
void CFakeMenuItem::PutTag(CMacroArgs& args, CMacroValue&) { tag = Text(args, 0); }
void CFakeMenuItem::PutCommandType(CMacroArgs& args, CMacroValue&) {
    commandType = kelto::runtime::ConvertToLong(*args.GetItem(0));
}
void CFakeMenuItem::PutCommand(CMacroArgs& args, CMacroValue&) { command = Text(args, 0); }
void CFakeMenuItem::GetMacros(CMacroArgs&, CMacroValue& result) {
    result.SetObject(&DispatchPart(), kelto::macro_ref::kAddRef);
}
// The item finds itself by comparing dispatch pointers, so equal names do not matter. It needs an
// owner, which CFakeMenus::Add sets.
void CFakeMenuItem::DeleteSelf(CMacroArgs&, CMacroValue&) {
    auto& held = owner->items;
    for (auto it = held.begin(); it != held.end(); ++it) {
        if (it->Get() == &DispatchPart()) {
            // Erasing may drop the last reference to this item, so the method returns at once and
            // touches no member afterwards.
            held.erase(it);
            return;
        }
    }
}
// Without an owner, or with an owner that has no parent, the result is left as it came in.
void CFakeMenuItem::GetParent(CMacroArgs&, CMacroValue& result) {
    if (owner && owner->parent) result.SetObject(owner->parent, kelto::macro_ref::kAddRef);
}
void CFakeMenuItem::ClearMacros(CMacroArgs&, CMacroValue&) { macros = u"cleared"; }
// Appends where ClearMacros overwrites, so the text keeps the order of the calls: a clear and then
// one image X give "cleared+X", and a second read without a clear would add another "+X".
void CFakeMenuItem::ReadMacrosFrom(CMacroArgs& args, CMacroValue&) {
    macros += u"+" + kelto::runtime::ConvertToText(kelto::Dereferenced(*args.GetItem(0)));
}
void CFakeMenuItem::GetCaption(CMacroArgs&, CMacroValue& result) { SetTextValue(result, caption); }
void CFakeMenuItem::PutCaption(CMacroArgs& args, CMacroValue&) { caption = Text(args, 0); }
void CFakeMenuItem::GetMessage(CMacroArgs&, CMacroValue& result) { SetTextValue(result, message); }
void CFakeMenuItem::PutMessage(CMacroArgs& args, CMacroValue&) { message = Text(args, 0); }
void CFakeMenuItem::GetChecked(CMacroArgs&, CMacroValue& result) { result.SetLong(checked); }
void CFakeMenuItem::PutChecked(CMacroArgs& args, CMacroValue&) { checked = args.GetItem(0)->ToLong(); }
void CFakeMenuItem::GetEnabled(CMacroArgs&, CMacroValue& result) { result.SetBool(enabled); }
void CFakeMenuItem::PutEnabled(CMacroArgs& args, CMacroValue&) {
    enabled = args.GetItem(0)->ToBool();
    // Counts every write, even one that sets the value already held, so that a test can notice
    // needless updates.
    ++enabledWrites;
}
void CFakeMenuItem::GetBreak(CMacroArgs&, CMacroValue& result) { result.SetBool(columnBreak); }
void CFakeMenuItem::GetMenus(CMacroArgs&, CMacroValue& result) {
    result.SetObject(menus.Get(), kelto::macro_ref::kAddRef);
}
void CFakeMenuItem::GetHelpContextId(CMacroArgs&, CMacroValue& result) { result.SetLong(helpContextId); }
void CFakeMenuItem::PutHelpContextId(CMacroArgs& args, CMacroValue&) { helpContextId = args.GetItem(0)->ToLong(); }

// Automation represents true as -1, so the flag is passed in that form.
void CFakeMenuItem::GetDemandLoad(CMacroArgs&, CMacroValue& result) { result.SetBool(demandLoad ? -1 : 0); }
// The item must already have a menus object. Each call appends another item, so loading twice
// shows both in the counter and in the submenu.
void CFakeMenuItem::LoadSubmenu(CMacroArgs& args, CMacroValue&) {
    ++submenuLoads;
    auto& items = *dynamic_cast<CFakeMenus*>(menus->GetOuterObject());
    items.Add(1, kelto::runtime::ConvertToText(kelto::Dereferenced(*args.GetItem(0))));
}

// Counts from 0, unlike Item and Delete, which take positions from 1. An index past the end
// throws, and the entry must be a CFakeMenuItem.
CFakeMenuItem& CFakeMenus::At(size_t index) const {
    return *dynamic_cast<CFakeMenuItem*>(items.at(index)->GetOuterObject());
}

CFakeMenuItem& CFakeMenus::Add(int32_t type, std::u16string command) {
    auto* item = new CFakeMenuItem;
    item->type = type;
    item->command = std::move(command);
    item->owner = this;
    // The collection takes over the reference that came with new. It stores pointers, so the
    // returned item stays in place when the vector grows.
    items.push_back(kelto::AdoptDispatch(item));
    return *item;
}

void CFakeMenus::GetParent(CMacroArgs&, CMacroValue& result) {
    if (parent) result.SetObject(parent, kelto::macro_ref::kAddRef);
}

// Text selects the first item with that name, and any other value is taken as a position counted
// from 1. With two items, 1 and 2 are valid, while 0, 3 and an unknown name raise an invalid call.
void CFakeMenus::Item(CMacroArgs& args, CMacroValue& result) {
    const CMacroValue& key = kelto::Dereferenced(*args.GetItem(0));
    if (key.GetType() == kelto::macro_type::kString) {
        const std::u16string wanted = kelto::runtime::ConvertToText(key);
        for (const auto& item : items) {
            if (dynamic_cast<CFakeMenuItem*>(item->GetOuterObject())->name == wanted) {
                result.SetObject(item.Get(), kelto::macro_ref::kAddRef);
                return;
            }
        }
        kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    }
    const int32_t index = kelto::runtime::ConvertToLong(key);
    // The test for values below 1 comes first, so a negative position never reaches the cast,
    // which would turn it into a huge size.
    if (index < 1 || static_cast<size_t>(index) > items.size()) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    result.SetObject(items[static_cast<size_t>(index - 1)].Get(), kelto::macro_ref::kAddRef);
}

void CFakeMenus::GetCount(CMacroArgs&, CMacroValue& result) { result.SetLong(static_cast<int32_t>(items.size())); }

// Uses the same positions from 1 as Item. Later items move up by one, so a caller that deletes
// several by position has to go from the end or count again.
void CFakeMenus::Delete(CMacroArgs& args, CMacroValue&) {
    const int32_t index = args.GetItem(0)->ToLong();
    if (index < 1 || static_cast<size_t>(index) > items.size()) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    items.erase(items.begin() + (index - 1));
}

// The new item keeps the default type 1, and the kind argument is not read.
void CFakeMenus::AddItem(CMacroArgs& args, CMacroValue& result) {
    auto* item = new CFakeMenuItem;
    item->caption = Text(args, 0);
    item->name = Text(args, 1);
    auto part = kelto::AdoptDispatch(item);
    // Only 0 is told apart: any other position, even one in the middle, puts the item at the end.
    if (args.GetItem(2)->ToLong() == 0) {
        items.insert(items.begin(), part);
    } else {
        items.push_back(part);
    }
    result.SetObject(part.Get(), kelto::macro_ref::kAddRef);
}

void CFakeMenus::AddSeparator(CMacroArgs&, CMacroValue&) {
    auto* item = new CFakeMenuItem;
    item->type = 3;
    items.push_back(kelto::AdoptDispatch(item));
}

void CFakeMenus::AddMenuObject(CMacroArgs& args, CMacroValue&) {
    items.push_back(kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(args.GetItem(0)->GetObject())));
    // Grows only here, so its index counts the objects added this way and not the positions in
    // items.
    addedObjectKinds.push_back(args.GetItem(1)->ToLong());
}

// The name has to match exactly; any other one raises an invalid call, as an unknown menubar
// would.
void CFakeMenuBars::Item(CMacroArgs& args, CMacroValue& result) {
    if (Text(args, 0) != name) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    result.SetObject(bar.Get(), kelto::macro_ref::kAddRef);
}

void CFakeObjectDocument::GetFrameSelections(CMacroArgs&, CMacroValue& result) {
    result.SetObject(&DispatchPart(), kelto::macro_ref::kAddRef);
}

void CFakeObjectDocument::GetVerbs(CMacroArgs&, CMacroValue& result) {
    result.MakeArray();
    int32_t index = 0;
    for (const std::u16string& verb : verbs) {
        // The index is raised before it is used, so the keys start at 1: the verbs Edit and Open
        // are stored under 1 and 2. Without verbs the result is an empty array.
        result.GetArray()->Slot(kelto::MacroArray::Key{++index}).SetString(
            kelto::CMacroString::ConstructFromWide(verb.c_str()));
    }
}

// Hands out a copy in a new array, so a caller has to write its changes back through PutCaption. A
// caption that was never set reads as an empty array.
void CFakeProject::GetCaption(CMacroArgs&, CMacroValue& result) {
    result.MakeArray();
    if (caption.GetType() == kelto::macro_type::kArray) result.GetArray()->CopyFrom(*caption.GetArray());
}

void CFakeProject::PutCaption(CMacroArgs& args, CMacroValue&) {
    caption.MakeArray();
    // The assigned value is fetched apart from the indexed arguments. If it is not an array
    // nothing is copied, but the caption is an array all the same.
    const CMacroValue* value = args.GetPutValue();
    if (value->GetType() == kelto::macro_type::kArray) caption.GetArray()->CopyFrom(*value->GetArray());
}

void CFakeProject::PutVersion(CMacroArgs&, CMacroValue&) { ++versionWrites; }

void CFakeProject::Save(CMacroArgs&, CMacroValue&) {
    ++saves;
    // The attempt is counted before this test, so the first saves fail in turn and the later ones
    // succeed. With saveErrors {5, 7}, the first save raises 5, the second 7, and the third
    // returns normally.
    if (saves > static_cast<int32_t>(saveErrors.size())) return;
    kelto::MacroErrorReport report;
    report.message = u"save failed";
    // The constant lies above the range of a signed 32-bit number, so it needs the explicit cast.
    report.status = static_cast<int32_t>(0x800A0046);
    report.number = saveErrors[static_cast<size_t>(saves - 1)];
    kelto::RaiseDescribedMacroError(std::move(report));
}

void CFakeProject::Close(CMacroArgs&, CMacroValue&) { ++closes; }

// Created on first use and kept until the process ends. Nothing here resets it, so counts and the
// project pointer carry over to the next test unless that test sets them again.
MenuProcedureState& MenuProcedures() {
    static MenuProcedureState state;
    return state;
}

// Only counts the call and answers true; no submenu is filled.
void LoadSubmenus(CMacroArgs&, CMacroValue& result) {
    ++MenuProcedures().submenuLoads;
    result.SetBool(1);
}

// The attempt is counted even when no project is set. In that case the result stays untouched,
// which is how a file that does not open appears to the caller.
void OpenMenuFile(CMacroArgs&, CMacroValue& result) {
    ++MenuProcedures().opens;
    if (CFakeProject* project = MenuProcedures().project) {
        result.SetObject(&project->DispatchPart(), kelto::macro_ref::kAddRef);
    }
}

void MenuFileSetting(CMacroArgs&, CMacroValue& result) { SetTextValue(result, u"menu.def"); }

}  // namespace klib::test
