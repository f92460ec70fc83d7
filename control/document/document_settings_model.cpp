/*
 * Carries single settings between a settings stream and the document model, its control, the edit
 * root and the panes. Values that a load only stores in members reach the document in one pass
 * through ApplyKept, which has to be called once the reading has succeeded. Pane records, the
 * page-index file name and the merge source skip that stage and act on their targets at once. The
 * model's table getters take 0 to look a table up, where null means there is none, and 1 to make
 * it, where null is answered as a failure.
 */
#include "control/document/document_settings_model.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "control/core/shell/control_document_site.h"
#include "control/core/shell/control_panes_interface.h"
#include "control/core/shell/engine_result_codes.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/links/page_index_manager.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/links/merge_item_list.h"
#include "control/records/record_streams.h"
#include "control/search/abstract_level_table.h"
#include "platform/util/path_name.h"

namespace vlk {

namespace {

namespace result = engine_result;

// The body sizes of the three pane settings records.
uint32_t PaneRecordSize(uint16_t tag) {
    switch (tag) {
        case 0x3051:
            return 8;
        case 0x3056:
            return 26;
        default:
            return 16;
    }
}

}  // namespace

// An empty string stands for a missing control, a missing site and an empty path alike.
std::u16string CDocumentSettingsModel::DocumentPath() const {
    const CVireonControl* control = model_.GetControl();
    const IControlDocumentSite* site = control != nullptr ? control->GetDocumentSite() : nullptr;
    return site != nullptr ? site->DocumentPath() : std::u16string();
}

// On false both outputs are left as the caller set them.
bool CDocumentSettingsModel::GetCaretWords(uint16_t& paragraph, uint16_t& line) {
    const CVireonControl* control = model_.GetControl();
    CEditPublic* root = control != nullptr ? FindEditRoot(*control) : nullptr;
    if (root == nullptr) return false;
    root->GetCaret().GetPositionWords(paragraph, line);
    return true;
}

uint32_t CDocumentSettingsModel::StateFlags() const {
    const CVireonControl* control = model_.GetControl();
    return control != nullptr ? control->GetDocumentStateFlags() : 0;
}

int32_t CDocumentSettingsModel::ReadPaneRecord(uint16_t tag, plat::IStream* stream, uint32_t bodyLength,
                                              bool format4or9) {
    CVireonControl* control = model_.GetControl();
    IControlPanes* panes = control != nullptr ? control->GetPanes() : nullptr;
    // Returns before the stream is touched, so the caller cannot rely on its position having moved
    // past the body.
    if (panes == nullptr) return result::kOk;
    // The record's own words; what a longer body carries beyond them is not read.
    std::vector<uint8_t> body(std::min(bodyLength, PaneRecordSize(tag)));
    // A short body is passed on at its own length: for tag 0x3056, a bodyLength of 30 reads 26
    // bytes and one of 5 reads 5.
    if (const int32_t code = ReadRecordBytes(stream, body); code != result::kOk) return code;
    return panes->ReadCompactViewRecord(tag, body, format4or9);
}

int32_t CDocumentSettingsModel::WritePaneRecord(uint16_t tag, plat::IStream* stream, uint32_t* length,
                                               bool format4or9) {
    CVireonControl* control = model_.GetControl();
    IControlPanes* panes = control != nullptr ? control->GetPanes() : nullptr;
    std::vector<uint8_t> body;
    const int32_t code = panes != nullptr ? panes->WriteCompactViewRecord(tag, format4or9, body) : result::kElementAbsent;
    // Panes that answer kElementAbsent are treated like missing panes; assign also discards
    // anything they had put into the body.
    if (code == result::kElementAbsent) body.assign(PaneRecordSize(tag), 0);
    else if (code != result::kOk) return code;
    *length = static_cast<uint32_t>(body.size());
    // The length is already set here, so it is filled in even when the write fails; the early
    // return above leaves it alone.
    return WriteRecordBytes(stream, body);
}

// Only copies the levels, a second call replacing the first; a table that cannot be made shows up
// in ApplyKept.
int32_t CDocumentSettingsModel::ApplySelectListLevels(const SelectListLevels& levels) {
    levels_ = levels;
    return result::kOk;
}

// A load gets the private store, never null; a save gets the control's own, or null without a
// control.
CSideDataStore* CDocumentSettingsModel::SideData() {
    if (!saving_) return &sideData_;
    CVireonControl* control = model_.GetControl();
    return control != nullptr ? &control->SideData() : nullptr;
}

std::u16string CDocumentSettingsModel::PageIndexFileName() const {
    const CPageIndexManager* links = model_.GetPageIndexLinks(0);
    return links != nullptr ? links->FileName() : std::u16string();
}

int32_t CDocumentSettingsModel::SetPageIndexFileName(std::u16string_view name) {
    CPageIndexManager* links = model_.GetPageIndexLinks(1);
    if (links == nullptr) return result::kNoMemory;
    links->SetFileName(name);
    return result::kOk;
}

std::optional<int32_t> CDocumentSettingsModel::MergeRecordForSave() {
    const CMergeItemList* list = model_.GetMergeItems(0);
    if (list == nullptr) return std::nullopt;
    return list->GetCurrentNumber();
}

bool CDocumentSettingsModel::SetMergeSource(std::u16string_view path, bool type4) {
    // The merge items are made for the data file; one they cannot read is refused.
    CMergeItemList* list = model_.GetMergeItems(1);
    // SetSource reports success as nonzero. The list made above stays with the model even when the
    // source is refused.
    return list != nullptr && list->SetSource(path, {}, type4 ? 4 : 0, 0) != 0;
}

// The number is not checked here; ApplyKept passes it to the merge list.
bool CDocumentSettingsModel::SetMergeRecord(int32_t number) {
    mergeRecord_ = number;
    return true;
}

// The first failure returns at once, and the steps before it stay applied.
int32_t CDocumentSettingsModel::ApplyKept() {
    CVireonControl* control = model_.GetControl();
    if (caret_ && control != nullptr) {
        // Without an edit root the kept caret is dropped silently.
        if (CEditPublic* root = FindEditRoot(*control)) root->GetCaret().SetPendingPosition(caret_->first, caret_->second);
    }
    if (levels_) {
        CAbstractLevelTable* table = model_.GetAbstractLevels(1);
        if (table == nullptr) return result::kNoMemory;
        // Levels count from 1, so names[0] goes to level 1 and names[2] to level 3.
        for (size_t i = 0; i < levels_->names.size(); ++i) {
            // A name that cannot be converted leaves its level empty.
            static_cast<void>(table->StoreByteLevelString(levels_->names[i], static_cast<int32_t>(i) + 1));
        }
        // Runs after the loop so that it also acts on the names just stored. Negative values are
        // raised to 0 before the cast below, where -1 would otherwise become 65535.
        table->DropLevelsAbove(std::max<int16_t>(levels_->first, 0));
        table->SetCurrentLevel(static_cast<uint16_t>(std::max<int16_t>(levels_->second, 0)));
    }
    if (control != nullptr) {
        CSideDataStore& store = control->SideData();
        for (const int32_t id : {CSideDataStore::kSideNotes, CSideDataStore::kCellData}) {
            const std::optional<std::span<const uint8_t>> blob = sideData_.View(id);
            // An id the load brought nothing for leaves the control's data under that id
            // unchanged.
            if (!blob) continue;
            if (!store.CreateOrClear(id)) return result::kNoMemory;
            const bool appended = store.Append(*blob);
            // Closed before the result is tested, so that a failed append does not leave the store
            // open.
            store.Close();
            if (!appended) return result::kNoMemory;
        }
    }
    if (mergeRecord_) {
        CMergeItemList* list = model_.GetMergeItems(1);
        if (list == nullptr) return result::kNoMemory;
        // Acts on the list as SetMergeSource left it, so the source has to be set before this
        // pass.
        list->JumpToRecord(*mergeRecord_);
    }
    return result::kOk;
}

}  // namespace vlk
