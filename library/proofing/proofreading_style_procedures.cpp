/*
 * Reads, changes, adds, deletes, snapshots and restores the proofreading styles. Registry reads
 * are stored in the shared cache under "PelmoStyle", "Styles" and "Style", and changes are mostly
 * merged over those elements before they are written. A style has to be in the list before its
 * items can be read or stored, so the list is always updated first. Keep fills the snapshot, and
 * Undo rebuilds the whole key from it.
 */
#include "library/proofing/proofreading_style_procedures.h"

#include <string>

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/menus/toolbox_calls.h"
#include "library/proofing/proofing_registry.h"
#include "library/proofing/proofreading_style_cache.h"
#include "library/proofing/proofreading_style_defaults.h"
#include "library/proofing/proofreading_style_keys.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using kelto::MacroArray;

std::u16string NameArgument(const kelto::CMacroArgs& args) { return TextOf(kelto::Dereferenced(*args.GetItem(0))); }

// Element `slot` of a list as text; an absent element is the empty string.
std::u16string SlotText(const CMacroValue& list, int32_t slot) {
    if (list.GetType() != kelto::macro_type::kArray) return {};
    const CMacroValue* element = list.GetArray()->Find(MacroArray::Key{slot});
    return element ? TextOf(*element) : std::u16string();
}

// The cached list, read when not loaded yet.
const CMacroValue& CachedList() {
    const CMacroValue* list = PelmoStyleCacheElement(u"Styles");
    if (list && list->GetType() == kelto::macro_type::kArray) return *list;
    CMacroValue read;
    // This call stores the list in the cache, and as an array, before it returns, so the lookup
    // below finds it.
    ReadPelmoStyleList(read);
    return *PelmoStyleCacheElement(u"Styles");
}

// The first slot of the cached list holding the name, 0 when none does.
int32_t ListedSlot(std::u16string_view name) {
    const CMacroValue& list = CachedList();
    for (int32_t slot = 1; slot <= kPelmoStyleSlots; ++slot) {
        if (SlotText(list, slot) == name) return slot;
    }
    return 0;
}

// The cached element merged with `change`, stored back into the cache and written to the key.
// A merge without the key's form (a value of a kind the key cannot hold) raises the type
// mismatch, and nothing changes.
void MergeCachedAndWrite(std::u16string_view element, const CMacroValue& change, std::u16string_view key,
                         ProofingKeyForm form) {
    CMacroValue merged;
    // An element not cached yet leaves the merge to start from an empty array.
    if (const CMacroValue* cached = PelmoStyleCacheElement(element)) merged.Copy(*cached);
    MergeProofingArray(merged, change);
    // The check comes before the write and the cache update, so a refused change leaves both as
    // they were.
    if (!HasProofingKeyForm(form, merged)) kelto::RaiseMacroError(kelto::MacroErrorCode::kTypeMismatch);
    WriteProofingKey(key, merged);
    StorePelmoStyleCacheElement(element, merged);
}

// Replaces the element as a whole, without the merge and the form check of MergeCachedAndWrite;
// Undo needs this to put blank sets in place of what was there.
void WriteAndCache(std::u16string_view element, const CMacroValue& values, std::u16string_view key) {
    WriteProofingKey(key, values);
    StorePelmoStyleCacheElement(element, values);
}

void DeleteRegistryKey(const std::u16string& key) {
    const auto registry = GetGlobalObject(u"Registry");
    // A missing "Registry" object and a failed call raise the same error, so callers do not go on
    // as if the key were gone.
    if (!registry || !CallMethodByName(*registry, u"VLRegDelKey", nullptr, CMacroArgSpec().SetWide(key.c_str()))) {
        kelto::RaiseMacroError(kelto::MacroErrorCode::kMemberNotFound);
    }
}

// Adds the name at the first free slot; `zeroed` reads the new style's key through the repair
// that gives all-zero check items, instead of completing it from the defaults.
int32_t AddStyle(std::u16string_view name, bool zeroed) {
    // Returns 0 when added, -1 when listed already, -2 when all seven slots are taken, or
    // kPelmoStyleNameRefused. An empty name skips the test for storable names but is never added:
    // it equals the first free slot and gives -1, or -2 in a full list.
    if (!name.empty() && !IsStorablePelmoStyleName(name)) return kPelmoStyleNameRefused;
    const CMacroValue& list = CachedList();
    for (int32_t slot = 1; slot <= kPelmoStyleSlots; ++slot) {
        const std::u16string listed = SlotText(list, slot);
        if (listed == name) return -1;
        // The search for a duplicate ends at the first free slot, so it relies on the names lying
        // without gaps, as deletion leaves them.
        if (!listed.empty()) continue;
        CMacroValue change;
        change.MakeArray();
        SetTextValue(change.GetArray()->Slot(MacroArray::Key{slot}), name);
        // The change holds one slot, and the merge keeps the others: with four names listed, the
        // new one goes into slot 5. This has to come before the items are read, because
        // ReadPelmoStyleData returns at once for an unlisted name.
        MergeCachedAndWrite(u"Styles", change, kPelmoStyleListKey, ProofingKeyForm::kStyleList);
        CMacroValue items;
        if (zeroed) {
            // The repair runs only if the key lacks usable check items; items already stored under
            // this name are taken as they are.
            ReadProofingKey(PelmoStyleItemsKey(name), kRepairPelmoZeroStyleKey, ProofingKeyForm::kCheckItems, items);
            StorePelmoStyleCacheElement(u"Style", items);
        } else {
            ReadPelmoStyleData(name, items);
        }
        return 0;
    }
    return -2;
}

// The names of a list up to its first free slot.
template <class Visit>
void ForEachNamed(const CMacroValue& list, Visit visit) {
    for (int32_t slot = 1; slot <= kPelmoStyleSlots; ++slot) {
        const std::u16string name = SlotText(list, slot);
        // Stops at the first free slot, unlike ReadPelmoStyleList, which skips free slots and goes
        // on.
        if (name.empty()) return;
        visit(name);
    }
}

}  // namespace

std::u16string CurrentPelmoStyle() {
    CMacroValue state;
    // Reads the key even when the state is cached, so the cache is refreshed by each call.
    ReadProofingKey(kPelmoStyleStateKey, kRepairPelmoStyleKey, ProofingKeyForm::kStyleState, state);
    // Stored before the list is read: ReadPelmoStyleList calls back here while "PelmoStyle" is
    // absent, and the two would otherwise call each other without end.
    StorePelmoStyleCacheElement(u"PelmoStyle", state);
    if (!PelmoStyleCacheElement(u"Styles")) {
        CMacroValue list;
        ReadPelmoStyleList(list);
    }
    const CMacroValue* style = state.GetArray()->Find(NameKey(u"Style"));
    return style ? TextOf(*style) : std::u16string();
}

void ReadPelmoStyleList(CMacroValue& list) {
    ReadProofingKey(kPelmoStyleListKey, kRepairPelmoStyleKey, ProofingKeyForm::kStyleList, list);
    // Stored before the loop, since ReadPelmoStyleData looks each name up in the cached list and
    // would otherwise start this read again.
    StorePelmoStyleCacheElement(u"Styles", list);
    if (!PelmoStyleCacheElement(u"PelmoStyle")) CurrentPelmoStyle();
    for (int32_t slot = 1; slot <= kPelmoStyleSlots; ++slot) {
        const std::u16string name = SlotText(list, slot);
        if (name.empty()) continue;
        CMacroValue items;
        // The items are dropped here; the call is made for its effect of completing the style's
        // key. Afterwards "Style" in the cache holds the items of the last named style.
        ReadPelmoStyleData(name, items);
    }
}

void ReadPelmoStyleData(std::u16string_view name, CMacroValue& items) {
    items.Clear();
    // An unlisted name leaves the items an empty value, not an array, and touches no key.
    if (ListedSlot(name) == 0) return;
    const std::u16string key = PelmoStyleItemsKey(name);
    ReadProofingKey(key, kRepairPelmoStyleKey, ProofingKeyForm::kCheckItems, items);
    // All styles share this one element, so it holds the items of whichever style was read or
    // stored last.
    StorePelmoStyleCacheElement(u"Style", items);
    CMacroValue defaults;
    BuildPelmoStyleDefaults(IsBuiltInPelmoStyle(name) ? name : u"Default", defaults);
    // Missing items are added to a copy that goes to the key alone; the caller and the cache keep
    // the items as they were read.
    CMacroValue completed;
    completed.Copy(items);
    bool added = false;
    for (const PelmoCheckItem& item : PelmoCheckItems()) {
        const MacroArray::Key itemKey = NameKey(item.name);
        if (completed.GetArray()->Find(itemKey)) continue;
        // The find cannot fail: for a built-in name or "Default" the build sets every check item.
        completed.GetArray()->Slot(itemKey).SetLong(defaults.GetArray()->Find(itemKey)->ToLong());
        added = true;
    }
    if (added) WriteProofingKey(key, completed);
}

int32_t StorePelmoStyleData(std::u16string_view name, const CMacroValue& items) {
    // Tested before the list, so a value that is not an array raises the error even for an
    // unlisted name.
    if (items.GetType() != kelto::macro_type::kArray) kelto::RaiseMacroError(kelto::MacroErrorCode::kTypeMismatch);
    if (ListedSlot(name) == 0) return -1;
    MergeCachedAndWrite(u"Style", items, PelmoStyleItemsKey(name), ProofingKeyForm::kCheckItems);
    return 0;
}

void GetPelmoStyleProcedure(kelto::CMacroArgs&, CMacroValue& result) { SetTextValue(result, CurrentPelmoStyle()); }

void SetPelmoStyleProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    const std::u16string name = NameArgument(args);
    if (ListedSlot(name) == 0) return result.SetLong(-1);
    CMacroValue change;
    change.MakeArray();
    SetTextValue(change.GetArray()->Slot(NameKey(u"Style")), name);
    // The merge needs the stored state as its base; starting from nothing, it would lose the marks
    // of the built-in styles.
    if (!PelmoStyleCacheElement(u"PelmoStyle")) CurrentPelmoStyle();
    MergeCachedAndWrite(u"PelmoStyle", change, kPelmoStyleStateKey, ProofingKeyForm::kStyleState);
    result.SetLong(0);
}

void GetPelmoStylesProcedure(kelto::CMacroArgs&, CMacroValue& result) { ReadPelmoStyleList(result); }

void SetPelmoStylesProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    result.SetLong(AddStyle(NameArgument(args), false));
}

void AddPelmoStylesProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    result.SetLong(AddStyle(NameArgument(args), true));
}

void GetPelmoStyleDataProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    ReadPelmoStyleData(NameArgument(args), result);
}

void SetPelmoStyleDataProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    result.SetLong(StorePelmoStyleData(NameArgument(args), kelto::Dereferenced(*args.GetItem(1))));
}

void PelmoStylesDelProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    const std::u16string name = NameArgument(args);
    // Refreshes the cached state from the registry; the list is read afresh just below, so the
    // deletion works on what is stored now and not on an older cache.
    CurrentPelmoStyle();
    CMacroValue list;
    ReadPelmoStyleList(list);
    // With slot 2 free there is at most one style, and the last one may not be deleted.
    if (SlotText(list, 2).empty()) return result.SetLong(-3);
    bool found = false;
    for (int32_t slot = 1; slot <= kPelmoStyleSlots; ++slot) {
        const std::u16string listed = SlotText(list, slot);
        // Names after the match move down one slot. Deleting B from A, B, C, D puts C in slot 2
        // and D in slot 3, and the free slot 5 empties slot 4. The move comes before the
        // comparison, so it begins with the slot after the match, and each slot is read before it
        // is overwritten.
        if (found) SetTextValue(list.GetArray()->Slot(MacroArray::Key{slot - 1}), listed);
        if (listed == name) found = true;
    }
    if (!found) return result.SetLong(-2);
    // The loop writes slots up to 6 at most, so the last one is freed here; a full list would
    // otherwise show its last name twice.
    SetTextValue(list.GetArray()->Slot(MacroArray::Key{kPelmoStyleSlots}), u"");
    // The keys go before the list is written: if a deletion raises an error, the style is still
    // listed.
    DeleteRegistryKey(PelmoStyleItemsKey(name));
    DeleteRegistryKey(PelmoStyleFolderKey(name));
    MergeCachedAndWrite(u"Styles", list, kPelmoStyleListKey, ProofingKeyForm::kStyleList);
    result.SetLong(0);
}

void PelmoStyleKeepProcedure(kelto::CMacroArgs&, CMacroValue&) {
    CMacroValue& backup = PelmoStyleBackup();
    // The former snapshot is dropped first, so styles deleted since then do not linger in it.
    backup.Clear();
    backup.MakeArray();
    CMacroValue state;
    ReadProofingKey(kPelmoStyleStateKey, kRepairPelmoStyleKey, ProofingKeyForm::kStyleState, state);
    StorePelmoStyleCacheElement(u"PelmoStyle", state);
    backup.GetArray()->Slot(NameKey(u"PelmoStyle")).Copy(state);
    CMacroValue list;
    ReadPelmoStyleList(list);
    backup.GetArray()->Slot(NameKey(u"Styles")).Copy(list);
    // The styles' items lie in an element of their own, so that no style name meets the
    // snapshot's other elements.
    CMacroValue styles;
    styles.MakeArray();
    ForEachNamed(list, [&](const std::u16string& name) {
        CMacroValue items;
        // Reads the items from the style's key, since the cache holds those of one style at a
        // time.
        ReadPelmoStyleData(name, items);
        styles.GetArray()->Slot(NameKey(name)).Copy(items);
    });
    backup.GetArray()->Slot(NameKey(u"Items")).Copy(styles);
}

void PelmoStyleUndoProcedure(kelto::CMacroArgs&, CMacroValue&) {
    CMacroValue snapshot;
    // Works on a copy, so the pointers below stay valid through the calls that follow and the
    // snapshot can be restored again.
    snapshot.Copy(PelmoStyleBackup());
    const CMacroValue* state = snapshot.GetArray()->Find(NameKey(u"PelmoStyle"));
    // Without a snapshot nothing is deleted or changed.
    if (!state) return;
    DeleteRegistryKey(std::u16string(kPelmoStyleStateKey));
    // Cleared with the key; stale elements would otherwise be merged into what is written next.
    PelmoStyleCache().Clear();
    CMacroValue blank;
    BuildPelmoStyleDefaults(u"Blank_Style", blank);
    // The blank state and list are put in place before any style is added. With no cached list,
    // AddStyle would read the deleted key, and its repair would bring back the four built-in
    // names.
    WriteAndCache(u"PelmoStyle", blank, kPelmoStyleStateKey);
    BuildPelmoStyleDefaults(u"Blank_Styles", blank);
    WriteAndCache(u"Styles", blank, kPelmoStyleListKey);
    CMacroValue list;
    if (const CMacroValue* kept = snapshot.GetArray()->Find(NameKey(u"Styles"))) list.Copy(*kept);
    // Adding in list order gives each name its former slot again and creates its key of check
    // items, which the last loop then fills.
    ForEachNamed(list, [](const std::u16string& name) { AddStyle(name, false); });
    // Comes after the styles are added: with the blank state still cached, no built-in style is
    // marked, so their keys are rebuilt from their own columns.
    WriteAndCache(u"PelmoStyle", *state, kPelmoStyleStateKey);
    const CMacroValue* styles = snapshot.GetArray()->Find(NameKey(u"Items"));
    ForEachNamed(list, [&](const std::u16string& name) {
        const CMacroValue* items = styles ? styles->GetArray()->Find(NameKey(name)) : nullptr;
        CMacroValue given;
        // StorePelmoStyleData raises a type mismatch for anything but an array, so a style without
        // kept items is given an empty one.
        if (items && items->GetType() == kelto::macro_type::kArray) {
            given.Copy(*items);
        } else {
            given.MakeArray();
        }
        StorePelmoStyleData(name, given);
    });
}

}  // namespace klib
