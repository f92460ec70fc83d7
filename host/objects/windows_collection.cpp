/*
 * Owns the host's windows in order of creation and keeps the global names in step with the active
 * one. Windows come in through Add or New, and those made with a control are activated at once.
 * Activate republishes the window, its document, editing objects and panes under fixed global
 * names, and these names are the sole record of which window is active. Closing, selecting and
 * assigning the current window therefore all go through it.
 */
#include "host/objects/windows_collection.h"

#include <algorithm>
#include <iostream>

#include "common/dispatch/global_objects.h"
#include "common/dispatch/part_list_enumerator.h"
#include "common/runtime/macro_error.h"
#include "host/objects/control_factory.h"
#include "host/objects/host_value.h"
#include "host/objects/scripted_prompts.h"
#include "host/objects/window_object.h"
#include "library/frame/late_bound_call.h"

namespace khost {

void CWindowsCollection::NewEnum(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    kelto::CPartListEnumerator::StoreNew(windows_, result);
}

// Finds a window by caption or by position. A key that matches nothing, or is of another type,
// leaves the result untouched and raises no error.
void CWindowsCollection::Item(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    kelto::CMacroValue key;
    // The key is resolved into a local first, so the type switch sees the value itself and not a
    // reference to it.
    args.GetItemResolved(&key, 0, kelto::macro_tag::kResolveAll);
    kelto::CDispatchPart* found = nullptr;
    switch (key.GetType()) {
        case kelto::macro_type::kString: {
            const std::u16string caption(key.GetStringBuffer()->View());
            for (const auto& window : windows_) {
                // The comparison is exact, and when several windows share a caption the first in
                // the list is taken.
                if (static_cast<CWindowObject*>(window->GetOuterObject())->Caption() == caption) {
                    found = window.Get();
                    break;
                }
            }
            break;
        }
        case kelto::macro_type::kByte:
        case kelto::macro_type::kShort:
        case kelto::macro_type::kLong:
        case kelto::macro_type::kDouble: {
            const int64_t position = key.ToLong();
            // Positions count from 1: with three windows 1 to 3 are accepted, and 3 reads element
            // 2. Zero, negative and larger numbers find nothing.
            if (position >= 1 && position <= static_cast<int64_t>(windows_.size())) found = windows_[position - 1].Get();
            break;
        }
        default:
            break;
    }
    if (found) result.SetObject(found, kelto::macro_ref::kAddRef);
}

void CWindowsCollection::GetCount(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(static_cast<int32_t>(windows_.size()));
}

void CWindowsCollection::Add(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const std::u16string name = ArgumentText(args, 0);
    // The same argument is either a control class, which leads to a window with a control, or the
    // caption of a plain window.
    if (IsControlClass(name)) {
        AddControlWindow(name, result);
        return;
    }
    // A plain window has neither document nor control and is not activated, so the global names go
    // on describing the window that was active before.
    auto* window = new CWindowObject(name, static_cast<int32_t>(windows_.size() + 1));
    windows_.push_back(kelto::AdoptDispatch(window));
    result.SetObject(windows_.back().Get(), kelto::macro_ref::kAddRef);
}

void CWindowsCollection::New(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    if (args.GetCount() == 0) {
        // Without arguments there is no class to make a control from, so the answer is an empty
        // object.
        result.SetObject(nullptr, 0);
        return;
    }
    // The library gives the ProgID second, after an omitted template; a script gives it first.
    const bool progIdSecond = args.GetCount() > 1 &&
                              kelto::Dereferenced(*args.GetItem(1)).GetType() == kelto::macro_type::kString;
    // With two or more arguments, a string in second place is taken as the ProgID even if the
    // first is a string too; otherwise the first argument is used.
    AddControlWindow(ArgumentText(args, progIdSecond ? 1 : 0), result);
}

// Makes the control first and adds a window only once the control has given a document object. A
// failure on the way answers an empty object and leaves the list and the active window as they
// were.
void CWindowsCollection::AddControlWindow(std::u16string_view progId, kelto::CMacroValue& result) {
    const plat::ComPtr<kelto::CDispatchPart> control = MakeControl(progId);
    kelto::CMacroValue documentValue;
    if (!control || !klib::GetPropertyByName(*control, u"Document", documentValue) ||
        !kelto::IsObjectValue(documentValue, 2)) {
        result.SetObject(nullptr, 0);
        return;
    }
    plat::ComPtr<kelto::CDispatchPart> document =
        kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(documentValue.GetObject()));
    const auto index = static_cast<int32_t>(windows_.size() + 1);
    // The document is moved into the window, while the control pointer is copied. The caption
    // starts out empty.
    windows_.push_back(kelto::AdoptDispatch(new CWindowObject(std::u16string(), index, std::move(document), control)));
    // The window has to be in the list before it becomes active, since GetCurrent answers only for
    // windows it finds there.
    Activate(windows_.back());
    result.SetObject(windows_.back().Get(), kelto::macro_ref::kAddRef);
}

// Publishes everything that is reached through the active window by name. A null window is allowed
// and registers null under each of the names, so nothing of a closed window stays reachable
// through them.
void CWindowsCollection::Activate(const plat::ComPtr<kelto::CDispatchPart>& window) {
    static constexpr const char16_t* kEditingObjects[] = {u"Cursor", u"Edit", u"Ranges", u"EditSetup", u"Present",
                                                          u"FrameSelections"};
    kelto::CMacroValue documentValue;
    plat::ComPtr<kelto::CDispatchPart> document;
    // The document is read through the window's own property, so a plain window, which has none,
    // ends with a null document here.
    if (window && klib::GetPropertyByName(*window, u"Document", documentValue) &&
        kelto::IsObjectValue(documentValue, 2)) {
        document = kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(documentValue.GetObject()));
    }
    kelto::RegisterGlobalObject(u"Window", window);
    // The library reaches the active window's editing objects by name, as the document gives them.
    for (const char16_t* name : kEditingObjects) {
        // Both locals are fresh in each round, so an object that the document does not give is
        // registered as null and not as the one from the round before.
        kelto::CMacroValue part;
        plat::ComPtr<kelto::CDispatchPart> object;
        if (document && klib::GetPropertyByName(*document, name, part) && kelto::IsObjectValue(part, 2)) {
            object = kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(part.GetObject()));
        }
        kelto::RegisterGlobalObject(name, std::move(object));
    }
    // The document is moved away only here, after the loop has read the editing objects from it.
    kelto::RegisterGlobalObject(u"Document", std::move(document));
    // The library reaches the active window's panes by name too.
    kelto::CMacroValue panesValue;
    plat::ComPtr<kelto::CDispatchPart> panes;
    // Panes come from the window and not from the document, so they are looked up separately.
    if (window && klib::GetPropertyByName(*window, u"Panes", panesValue) && kelto::IsObjectValue(panesValue, 2)) {
        panes = kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(panesValue.GetObject()));
    }
    kelto::RegisterGlobalObject(u"Panes", std::move(panes));
}

// Removes a window by identity, and answers false, changing nothing, when the list does not hold
// it.
bool CWindowsCollection::CloseWindow(kelto::CDispatchPart& window) {
    const auto found = std::find_if(windows_.begin(), windows_.end(),
                                    [&](const auto& held) { return held.Get() == &window; });
    if (found == windows_.end()) return false;
    // This reference keeps the window alive after the erase, because its address is still compared
    // below and the list may have held the last reference.
    const plat::ComPtr<kelto::CDispatchPart> closing = *found;
    windows_.erase(found);
    const auto active = kelto::LookupGlobalObject(u"Window");
    // Only closing the active window moves the activation, and it goes to the last window in the
    // list: with A, B and C open and A active, closing A activates C. When the list is empty the
    // global names are cleared.
    if (active.Get() == &window) Activate(windows_.empty() ? nullptr : windows_.back());
    return true;
}

void CWindowsCollection::GetCurrent(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const auto active = kelto::LookupGlobalObject(u"Window");
    // The global name can be registered from elsewhere, so the window counts as current only if
    // this collection holds it; otherwise the answer is an empty object.
    const bool ours = active && std::any_of(windows_.begin(), windows_.end(),
                                            [&](const auto& window) { return window.Get() == active.Get(); });
    result.SetObject(ours ? active.Get() : nullptr, ours ? kelto::macro_ref::kAddRef : 0);
}

void CWindowsCollection::PutCurrent(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const plat::ComPtr<kelto::CDispatchPart> window = ObjectArgument(args, 0);
    // A null argument matches no window, so it ends in the same error as a window this collection
    // does not hold.
    const auto found = std::find_if(windows_.begin(), windows_.end(),
                                    [&](const auto& ours) { return window && ours.Get() == window.Get(); });
    if (found == windows_.end()) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    Activate(*found);
}

void CWindowsCollection::QuerySelect(kelto::CMacroArgs&, kelto::CMacroValue&) {
    // The answer comes from the scripted prompts, with 0 as the fallback, which picks no window.
    const int32_t pick = TakeDialogAnswer(u"QuerySelect", 0);
    std::cout << "dialog QuerySelect -> " << pick << '\n';
    // The pick counts from 1, so 2 activates element 1. A pick outside the list keeps the active
    // window and raises no error, unlike PutCurrent.
    if (pick >= 1 && static_cast<size_t>(pick) <= windows_.size()) Activate(windows_[static_cast<size_t>(pick) - 1]);
}

}  // namespace khost
