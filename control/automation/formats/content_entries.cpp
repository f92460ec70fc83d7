// The contents entries and their entry objects (see content_entries.h).

#include "control/automation/formats/content_entries.h"

#include <new>

#include "common/dispatch/part_list_enumerator.h"
#include "common/macro_string.h"
#include "control/automation/formats/content_formats.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_public.h"

namespace vlk {

using kelto::CMacroArgs;
using kelto::CMacroValue;

// ---- CContentEntry ----

void CContentEntry::GetApplication(CMacroArgs&, CMacroValue& result) { StoreApplicationObject(result); }
void CContentEntry::GetParent(CMacroArgs&, CMacroValue& result) {
    if (parent_.Get() != nullptr) parent_->MakeSelfValue(result);
}
void CContentEntry::GetString(CMacroArgs&, CMacroValue& result) {
    kelto::CMacroString text;
    text.AppendChars(entry_.text.data(), static_cast<uint32_t>(entry_.text.size()));
    result.SetString(text);
}
void CContentEntry::GetPageNumber(CMacroArgs&, CMacroValue& result) { result.SetLong(entry_.page); }
void CContentEntry::GetLevel(CMacroArgs&, CMacroValue& result) { result.SetLong(entry_.level); }

// ---- CContentEntries ----

void CContentEntries::ReleaseItems() {
    entries_.clear();
    // formats_ is a bare pointer to the object formatsPart_ owns, so it is used and nulled before
    // that reference is dropped. The format items hold their collection in turn, and its own
    // ReleaseItems is what breaks that ring.
    if (formats_ != nullptr) formats_->ReleaseItems();
    formats_ = nullptr;
    formatsPart_.Reset();
}

// The old list goes first, so without a live control or a matching edit root both the list and the
// returned values are empty. If memory runs out midway, entries_ is cut short while the returned
// values stay complete.
std::vector<ContentsEntry> CContentEntries::Rebuild() {
    entries_.clear();
    CEditPublic* edit = live_.IsLive() ? dynamic_cast<CEditPublic*>(live_.Get().GetEditRoot()) : nullptr;
    if (edit == nullptr) return {};
    std::vector<ContentsEntry> values = CollectContentsEntries(*edit);
    const plat::ComPtr<kelto::CDispatchPart> self = GetDispatch();
    try {
        for (const ContentsEntry& value : values) {
            auto* entry = new (std::nothrow) CContentEntry(value, self);
            if (entry == nullptr) break;
            // The reference is owned before push_back, so an entry is released if growing the
            // vector throws.
            plat::ComPtr<kelto::CDispatchPart> adopted = kelto::AdoptDispatch(entry);
            entries_.push_back(adopted);
        }
    } catch (const std::bad_alloc&) {
        // The list keeps the entries made so far.
    }
    return values;
}

ContentsLevelFormats CContentEntries::Formats() const {
    // No formats object exists before the first ContentFormats read, after a failed Make or after
    // ReleaseItems.
    return formats_ != nullptr ? formats_->Formats() : ContentsLevelFormats{};
}

kelto::CDispatchPart* CContentEntries::GetItemAt(int32_t position) const {
    if (position < 0 || static_cast<size_t>(position) >= entries_.size()) return nullptr;
    return entries_[static_cast<size_t>(position)].Get();
}

void CContentEntries::GetApplication(CMacroArgs&, CMacroValue& result) { StoreApplicationObject(result); }

void CContentEntries::GetParent(CMacroArgs&, CMacroValue& result) {
    if (kelto::CDispatchPart* document = live_.Get().GetDocumentObject()) document->MakeSelfValue(result);
}

void CContentEntries::GetContentFormats(CMacroArgs&, CMacroValue& result) {
    // Make also fills formats_. When it fails both stay null, so the next read tries again.
    if (formatsPart_.Get() == nullptr) formatsPart_ = CContentFormats::Make(GetDispatch(), formats_);
    if (formatsPart_.Get() != nullptr) result.SetObject(formatsPart_.Get(), kelto::macro_ref::kAddRef);
}

void CContentEntries::GetCount(CMacroArgs&, CMacroValue& result) {
    static_cast<void>(Rebuild());
    result.SetLong(static_cast<int32_t>(entries_.size()));
}

void CContentEntries::Item(CMacroArgs& args, CMacroValue& result) {
    static_cast<void>(Rebuild());
    // Index 1 becomes position 0. An index that CollectionItemIndex refuses comes back as 0,
    // becomes -1 and is turned away by GetItemAt.
    if (kelto::CDispatchPart* entry = GetItemAt(CollectionItemIndex(args) - 1)) entry->MakeSelfValue(result);
}

// Nothing is rebuilt here, so an enumeration before the first Rebuild runs over an empty list.
void CContentEntries::NewEnum(CMacroArgs&, CMacroValue& result) { kelto::CPartListEnumerator::StoreNew(entries_, result); }

}  // namespace vlk
