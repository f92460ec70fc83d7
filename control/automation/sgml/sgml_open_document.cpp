// The SGML callback object's slots on the document as a whole (see sgml_open.h): the format
// code the library sets on the file object's converter, the replacement of the document by one
// the library holds in memory, the refresh of the panes, and the tag list the library loads.

#include <new>
#include <optional>
#include <span>
#include <vector>

#include "control/automation/sgml/sgml_body.h"
#include "control/automation/sgml/sgml_control.h"
#include "control/automation/sgml/sgml_document_site.h"
#include "control/automation/sgml/sgml_open.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/editing/edit_public.h"
#include "control/fileio/doc_file.h"
#include "control/fileio/file_results.h"
#include "control/layout/pages/layout_manager.h"
#include "control/window/tiles/pane_state_keeper.h"
#include "platform/base/exceptions.h"
#include "platform/util/global_memory.h"

namespace vlk {

namespace {

// The conversion kinds the library may start: the native format and SGML.
constexpr int32_t kNativeConversion = 1;
constexpr int32_t kSgmlConversion = 2;

// Numbers from this one up sort first in a tag list of kind 1.
constexpr int32_t kLeadingTagNumber = 1000;
// Keys of the tag list are 16-bit: items past the last key are not asked for.
constexpr int32_t kTagListKeys = 0x10000;

CDocFile* SgmlFileObject(const CSgmlBody& body) {
    return body.Document() != nullptr ? body.Document()->GetSgmlFileObject() : nullptr;
}

// The bytes of a live global block, copied out; none for a handle that is not one or a block
// that cannot be locked.
std::optional<std::vector<uint8_t>> SgmlBlockBytes(plat::GlobalHandle block) {
    const size_t size = plat::GlobalSize(block);
    const auto* bytes = size > 0 ? static_cast<const uint8_t*>(plat::GlobalLock(block)) : nullptr;
    if (bytes == nullptr) return std::nullopt;
    std::optional<std::vector<uint8_t>> copy;
    try {
        copy.emplace(bytes, bytes + size);
    } catch (const std::bad_alloc&) {
        copy.reset();
    }
    static_cast<void>(plat::GlobalUnlock(block));
    return copy;
}

}  // namespace

void CSGMLOpen::SetConversionValue(int32_t value) {
    CSgmlBody body(*this);
    CDocFile* file = SgmlFileObject(body);
    if (file != nullptr && file->Converter() != nullptr) file->Converter()->SetCurrentCode(value);
}

int32_t CSGMLOpen::RunConversion(int32_t, int32_t, int32_t kind) {
    if (kind != kNativeConversion && kind != kSgmlConversion) return file_result::kGeneralFailure;
    // The file object converts whole files; it has no conversion the library drives in steps.
    return kNotBuilt;
}

int32_t CSGMLOpen::GetConversionStatus() { return kNotBuilt; }
int32_t CSGMLOpen::EndConversion() { return kNotBuilt; }

int32_t CSGMLOpen::LoadFromGlobalMemory(plat::GlobalHandle block) {
    CSgmlBody body(*this);
    CDocFile* file = SgmlFileObject(body);
    if (file == nullptr || body.Control() == nullptr) return kRefused;
    std::optional<std::vector<uint8_t>> bytes = SgmlBlockBytes(block);
    if (!bytes) return kRefused;
    CVireonControl& control = *body.Control();
    bool loaded = false;
    try {
        if (CUndoJournal* journal = control.GetUndoJournal()) journal->Clear();
        CPaneStateKeeper keeper(control);
        {
            const CUndoSuspension suspension(control.GetUndoJournal());
            loaded = file->LoadNativeMemory(*bytes);
        }
        bytes.reset();
        if (loaded) {
            if (CALayoutManager* layout = GetLayoutManager(control)) static_cast<void>(layout->ResetLayout(0));
            keeper.ResetPanes();
        }
    } catch (const plat::CMemoryException&) {
        return kRefused;
    } catch (const std::bad_alloc&) {
        return kRefused;
    }
    if (!loaded) return kRefused;
    // The new document's view, laid out from the caret's paragraph.
    CSgmlBody after(*this);
    if (after.Edit() != nullptr) {
        after.Edit()->SyncViewState();
        after.Edit()->RedrawView(0);
    }
    Relayout(0);
    return kDone;
}

int32_t CSGMLOpen::RefreshPanes() {
    CSgmlBody body(*this);
    if (body.Control() == nullptr) return kNotDone;
    CPaneStateKeeper keeper(*body.Control());
    keeper.ResetPanes();
    return kDone;
}

int32_t CSGMLOpen::LoadTagList() {
    plat::ISGMLLibrary* library = owner_ != nullptr ? owner_->GetLibrary() : nullptr;
    if (library == nullptr) return kNotDone;
    std::map<uint16_t, int32_t>& list = owner_->TagList();
    list.clear();
    int16_t kind = 0;
    const int32_t count = library->GetTagListInfo(&kind);
    if (count == 0) return kDone;
    if (count < 0) return kRefused;
    const int32_t items = count < kTagListKeys ? count : kTagListKeys;
    try {
        if (kind == 1) {
            // Items numbered from 1000 first, then the others, each in the library's order.
            int32_t key = 0;
            for (const bool leading : {true, false}) {
                for (int32_t i = 0; i < items; ++i) {
                    if (key >= kTagListKeys) break;
                    if ((library->GetTagListNumber(i) >= kLeadingTagNumber) != leading) continue;
                    list[static_cast<uint16_t>(key++)] = library->GetTagListItem(i);
                }
            }
            SetSGMLMode(1);
        } else if (kind == 2) {
            for (int32_t i = 0; i < items; ++i) {
                int32_t first = 0;
                int32_t second = 0;
                const int32_t item = library->GetTagListItem(i);
                list[static_cast<uint16_t>(i)] = library->ConvertTagListItem(item, &first, &second);
            }
        }
    } catch (const std::bad_alloc&) {
        list.clear();
        return kNotDone;
    }
    return kDone;
}

int32_t CSGMLOpen::GetTagListEntry(int32_t key) {
    if (owner_ == nullptr || key < 0 || key >= kTagListKeys) return -1;
    const std::map<uint16_t, int32_t>& list = owner_->TagList();
    const auto entry = list.find(static_cast<uint16_t>(key));
    return entry != list.end() ? entry->second : -1;
}

}  // namespace vlk
