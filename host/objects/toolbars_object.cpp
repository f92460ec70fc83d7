/*
 * Keeps the toolbox's list of toolbars and the ids reserved by removed ones. DemandAdd fills the
 * list, Remove moves a toolbar's id from the list to keptIds_, and RemoveInfo or ResetID frees it.
 * GetEnableIndex looks at both lists to offer an unused id. Objects handed to macros get a
 * reference of their own, so they can outlive their place in the list.
 */
#include "host/objects/toolbars_object.h"

#include <algorithm>
#include <vector>

#include "common/runtime/macro_error.h"
#include "host/objects/host_value.h"
#include "host/objects/stored_macros_object.h"
#include "host/objects/toolbar_object.h"

namespace khost {
namespace {

// The cast is unchecked. It holds because DemandAdd alone adds to toolBars_, and it adds only
// CToolBarObject; anything else put there would break it.
CToolBarObject& ToolBarOf(const plat::ComPtr<kelto::CDispatchPart>& part) {
    return *static_cast<CToolBarObject*>(part->GetOuterObject());
}

}  // namespace

CToolBarsObject::CToolBarsObject() : macros_(kelto::AdoptDispatch(new CStoredMacrosObject)) {}

// Compares names exactly and gives the first match in list order. The pointer is borrowed from the
// list: callers that hand it out add a reference.
kelto::CDispatchPart* CToolBarsObject::Find(std::u16string_view name) const {
    for (const auto& toolBar : toolBars_) {
        if (ToolBarOf(toolBar).Name() == name) return toolBar.Get();
    }
    return nullptr;
}

void CToolBarsObject::Item(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    kelto::CDispatchPart* const found =
        NamedOrNumberedItem(args, toolBars_, [this](std::u16string_view name) { return Find(name); });
    // When nothing is found the result is not touched, and no error is raised here.
    if (found) result.SetObject(found, kelto::macro_ref::kAddRef);
}

void CToolBarsObject::GetCount(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(static_cast<int32_t>(toolBars_.size()));
}

void CToolBarsObject::DemandAdd(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const std::u16string name = ArgumentText(args, 0);
    const int32_t id = args.GetItem(1)->ToLong();
    if (name.empty()) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    // The name decides: an existing toolbar comes back with the id it has, and the id passed in is
    // ignored. A new toolbar's id is not checked against those in use.
    if (kelto::CDispatchPart* existing = Find(name)) {
        result.SetObject(existing, kelto::macro_ref::kAddRef);
        return;
    }
    toolBars_.push_back(kelto::AdoptDispatch(new CToolBarObject(name, id)));
    result.SetObject(toolBars_.back().Get(), kelto::macro_ref::kAddRef);
}

void CToolBarsObject::GetEnableIndex(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // The smallest id from 1 that no toolbar has and none kept: with n in all, at most n + 1.
    std::vector<bool> taken(toolBars_.size() + keptIds_.size() + 2, false);
    // Ids outside the table can be skipped: n ids cannot fill all of 1 to n + 1, so the answer
    // lies inside it.
    const auto take = [&taken](int32_t id) {
        if (id >= 1 && static_cast<size_t>(id) < taken.size()) taken[static_cast<size_t>(id)] = true;
    };
    for (const auto& toolBar : toolBars_) take(ToolBarOf(toolBar).Id());
    for (const int32_t id : keptIds_) take(id);
    // Slot 0 stands for no offered id, so the search starts at 1. With toolbars 1, 2 and 4 and
    // kept id 3, n is 4, the table has slots 0 to 5 and the result is 5. A free slot is certain,
    // so the loop needs no bounds test.
    int32_t id = 1;
    while (taken[static_cast<size_t>(id)]) ++id;
    result.SetLong(id);
}

void CToolBarsObject::GetDemandStatus(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetResultText(result, demandStatus_);
}

void CToolBarsObject::PutDemandStatus(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    demandStatus_ = ArgumentText(args, 0);
}

void CToolBarsObject::GetMacros(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetObject(macros_.Get(), kelto::macro_ref::kAddRef);
}

void CToolBarsObject::UpdateState(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    if (!Find(ArgumentText(args, 0))) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
}

// Toolbars are searched before kept ids, and one call drops one entry. Unlike Remove, taking out a
// toolbar here does not keep its id, so GetEnableIndex can offer it at once.
void CToolBarsObject::RemoveInfo(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const int32_t id = args.GetItem(0)->ToLong();
    const auto found = std::find_if(toolBars_.begin(), toolBars_.end(),
                                    [id](const auto& toolBar) { return ToolBarOf(toolBar).Id() == id; });
    if (found != toolBars_.end()) {
        toolBars_.erase(found);
        return;
    }
    const auto kept = std::find(keptIds_.begin(), keptIds_.end(), id);
    if (kept == keptIds_.end()) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    keptIds_.erase(kept);
}

void CToolBarsObject::Remove(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const int32_t position = args.GetItem(0)->ToLong();
    if (position < 1 || static_cast<size_t>(position) > toolBars_.size()) {
        kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    }
    // Positions count from 1, so position 3 is element 2; the check above has ruled out 0,
    // negatives and anything past the end.
    const auto at = toolBars_.begin() + (position - 1);
    // The id must be read before the erase, which drops the list's reference and makes the
    // iterator invalid.
    keptIds_.push_back(ToolBarOf(*at).Id());
    toolBars_.erase(at);
}

void CToolBarsObject::ResetID(kelto::CMacroArgs&, kelto::CMacroValue&) { keptIds_.clear(); }

}  // namespace khost
