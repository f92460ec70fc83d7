// The ruled-line cell contents (see keisen_cell_contents_object.h).

#include "control/automation/document/keisen_cell_contents_object.h"

#include <new>

#include "common/dispatch/part_list_enumerator.h"
#include "control/automation/document/keisen_cell_content_object.h"
#include "control/automation/formats/content_formats.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_cursor.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/area_layout.h"

namespace vlk {

using kelto::CMacroArgs;
using kelto::CMacroValue;

namespace {

// Lists the table cells of the text holding the caret and hands them to macros by count, index or
// enumeration. Count, Item and NewEnum each call RebuildIfStale first, which does nothing until
// the marker registered with the document model is stale; then it drops the old items, completes
// the layout and walks its lines. items_ owns the objects while cells_ keeps plain pointers to the
// same ones, so both are filled and emptied together.
constexpr int kListed = 0;
// Only GetCount looks at these codes; Item and NewEnum work with whatever items are present.
constexpr int kNoLayout = 1;
constexpr int kNoMemory = 4;

}  // namespace

CKeisenCellContentsObject::CKeisenCellContentsObject(CVireonControl& control, kelto::CDispatchPart* parent)
    : control_(control), live_(control), parent_(parent) {
    if (CDocumentModel* model = GetDocumentModel(control_)) model->SetKeisenCellContents(&stale_);
}

CKeisenCellContentsObject::~CKeisenCellContentsObject() {
    DropItems();
    CDocumentModel* model = live_.IsLive() ? GetDocumentModel(control_) : nullptr;
    // The model may by now point at another collection's marker, so it is cleared only when it is
    // still this one.
    if (model != nullptr && model->GetKeisenCellContents() == &stale_) model->SetKeisenCellContents(nullptr);
}

void CKeisenCellContentsObject::DropItems() {
    // Detaching comes before items_.clear(), which may release the last reference and leave the
    // pointers in cells_ dangling. Items a macro still holds live on without a parent.
    for (CKeisenCellContent* cell : cells_) cell->DetachCollection();
    cells_.clear();
    items_.clear();
}

void CKeisenCellContentsObject::ReleaseItems() {
    DropItems();
    // With the list emptied, marking it stale makes a later Count or Item list the cells again
    // instead of finding none.
    stale_.MarkStale();
    parent_ = nullptr;
}

int CKeisenCellContentsObject::RebuildIfStale() {
    if (!stale_.IsStale()) return kListed;
    stale_.ClearStale();
    DropItems();
    CEditPublic* root = live_.IsLive() ? GetEditRoot(control_) : nullptr;
    if (root == nullptr) return kNoLayout;
    CParaCursor cursor(root->GetLayoutState());
    const uint16_t textId = root->GetCaret().GetPosition().TextId;
    // The steps depend on each other: the text is selected, its first paragraph sought, then the
    // layout run to the end, so that LineCount below covers the whole text. If one fails, the list
    // stays empty.
    if (cursor.SelectText(textId) == 0 || cursor.SeekPara(0) < 0 || cursor.RelayoutTo(-1) == 0) return kNoLayout;
    CALineTable& table = cursor.GetAreaLayout()->Table();
    // Each item made below gets this counted reference to the collection, a cycle that lasts until
    // DropItems detaches the items.
    const plat::ComPtr<kelto::CDispatchPart> self = GetDispatch();
    try {
        for (int32_t line = 0; line < table.LineCount(); ++line) {
            const CALayoutLine* record = table.GetLine(line);
            if (record == nullptr || !record->Cells) continue;
            for (size_t index = 0; index < record->Cells->Cells.size(); ++index) {
                const CALineCell& cell = *record->Cells->Cells[index];
                // A cell is listed at its first part; cells without columns are left out.
                if (cell.RowLine != line || (cell.LeftColumn == 0 && cell.RightColumn == 0)) continue;
                // index counts every part on the line, including those skipped above, because the
                // item's Refresh uses it to look into the same Cells array.
                auto* made = new (std::nothrow)
                    CKeisenCellContent(control_, self, textId, line, static_cast<int32_t>(index));
                if (made == nullptr) return kNoMemory;
                items_.push_back(kelto::AdoptDispatch(made));
                cells_.push_back(made);
            }
        }
    } catch (const std::bad_alloc&) {
        // Growing either vector may throw; turning that into a code keeps the exception from
        // leaving through a macro call.
        return kNoMemory;
    }
    return kListed;
}

void CKeisenCellContentsObject::GetApplication(CMacroArgs&, CMacroValue& result) { StoreApplicationObject(result); }

void CKeisenCellContentsObject::GetParent(CMacroArgs&, CMacroValue& result) {
    if (parent_ != nullptr) result.SetObject(parent_, kelto::macro_ref::kAddRef);
}

void CKeisenCellContentsObject::GetCount(CMacroArgs&, CMacroValue& result) {
    result.SetLong(RebuildIfStale() == kListed ? static_cast<int32_t>(items_.size()) : 0);
}

void CKeisenCellContentsObject::Item(CMacroArgs& args, CMacroValue& result) {
    static_cast<void>(RebuildIfStale());
    // Index 1 becomes position 0. An index of 0 gives -1, which the sign test rejects before the
    // cast to size_t could make it a huge number.
    const int32_t position = CollectionItemIndex(args) - 1;
    if (position >= 0 && static_cast<size_t>(position) < items_.size()) {
        items_[static_cast<size_t>(position)]->MakeSelfValue(result);
    }
}

void CKeisenCellContentsObject::NewEnum(CMacroArgs&, CMacroValue& result) {
    static_cast<void>(RebuildIfStale());
    kelto::CPartListEnumerator::StoreNew(items_, result);
}

}  // namespace vlk
