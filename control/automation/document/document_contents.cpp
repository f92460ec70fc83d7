// The document's contents entries and the table of contents written from them, and its index
// entries.

#include <new>
#include <vector>

#include "control/automation/document/automation_object_of.h"
#include "control/automation/document/vireon_document.h"
#include "control/automation/formats/content_entries.h"
#include "control/automation/formats/index_entries.h"
#include "control/fieldhandlers/contents_table_generator.h"

namespace vlk {

// Made on first use and kept: contentEntriesRef_ owns the object, contentEntries_ is the typed
// pointer for calls into it. A failed allocation stores nothing, so the next call tries again.
CContentEntries* CVireonDocument::ContentEntries() {
    if (contentEntries_ == nullptr) {
        auto* made = new (std::nothrow) CContentEntries(control_);
        if (made == nullptr) return nullptr;
        contentEntriesRef_ = kelto::AdoptDispatch(made);
        contentEntries_ = made;
    }
    return contentEntries_;
}

void CVireonDocument::GetContentEntries(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // kAddRef gives the caller a reference of its own beside the document's; when the object could
    // not be made, result is left as it came.
    if (ContentEntries() != nullptr) result.SetObject(contentEntriesRef_.Get(), kelto::macro_ref::kAddRef);
}

CIndexEntries* CVireonDocument::IndexEntries() {
    if (indexEntries_ == nullptr) {
        auto* made = new (std::nothrow) CIndexEntries(control_);
        if (made == nullptr) return nullptr;
        indexEntriesRef_ = kelto::AdoptDispatch(made);
        indexEntries_ = made;
    }
    return indexEntries_;
}

void CVireonDocument::GetIndexEntries(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (IndexEntries() != nullptr) result.SetObject(indexEntriesRef_.Get(), kelto::macro_ref::kAddRef);
}

std::optional<int32_t> CVireonDocument::InsertTableOfContents(CEditPublic& edit, const kelto::CMacroValue& entries) {
    // Only the document's own entries (no argument, Empty or Nothing) stand between the table's
    // markers.
    const bool own =
        kelto::IsEmptyValue(entries) || (kelto::IsObjectValue(entries, 1) && !kelto::IsObjectValue(entries, 2));
    // A null source, whether from failed allocation or an argument that yields no entries object,
    // ends here before the edit is used.
    CContentEntries* source = own ? ContentEntries() : AutomationObjectOf<CContentEntries>(entries);
    if (source == nullptr) return CTableGenerator::kTableFailure;
    try {
        // The list is built before the generator gets the edit, so running out of memory in
        // Rebuild leaves the text as it was.
        const std::vector<ContentsEntry> list = source->Rebuild();
        CContentsTableGenerator generator(edit);
        int32_t result = 0;
        // The outcome is read from result, which starts at 0; the return value is dropped.
        static_cast<void>(generator.InsertTable(list, source->Formats(), own, result));
        return result;
    } catch (const std::bad_alloc&) {
        return CTableGenerator::kTableFailure;
    }
}

}  // namespace vlk
