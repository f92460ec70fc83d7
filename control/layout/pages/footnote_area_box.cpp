// The footnote area box of page 0: never drawn, it shows the footnote text after the last
// placed footnote, so that those lines are laid out too and the draft view's footnote pane
// finds a box for them. It goes, with the parts that continue it (footnote_area_lines.cpp),
// when a footnote is placed and is set up again after the last one.

#include <limits>

#include "control/layout/line_table.h"
#include "control/layout/pages/layout_manager.h"

namespace vlk {

void CALayoutManager::DeleteFootnoteAreaBoxes() { DeleteFootnoteAreaObjects(true); }

void CALayoutManager::DeleteFootnoteAreaParts() { DeleteFootnoteAreaObjects(false); }

void CALayoutManager::DeleteFootnoteAreaObjects(bool withFirst) {
    CALayoutPage* record = GetPage(0);
    if (record == nullptr) return;
    for (auto node = record->MainList.begin(); node != record->MainList.end();) {
        CALayoutObject* object = node->get();
        ++node;
        if (object == nullptr || object->Kind() != layout_kind::kFootnoteArea) continue;
        if (withFirst || object->GetKey() != kFootnoteAreaBoxKey) DeleteLayoutObject(*object);
    }
}

CALayoutObject* CALayoutManager::SetUpFootnoteArea(int32_t line) {
    CAAreaLayout* area = GetFootnoteArea();
    if (area == nullptr || GetPage(0) == nullptr || line < 0) return nullptr;
    CALayoutObject* box = FindObjectInMainList(0, kFootnoteAreaBoxKey);
    // A box that starts at the line shows those lines already.
    if (box != nullptr && box->GetFirstLine() == line && box->GetAreaLayout() == area) return box;
    if (box == nullptr) {
        std::unique_ptr<CALayoutObject> made = CreateObject(layout_kind::kFootnoteArea);
        if (made == nullptr) return nullptr;
        made->SetKey(kFootnoteAreaBoxKey, 0, 0, 0);
        made->SetAreaKey(CAAreaKey{CAAreaKey::kFootnote, 0, 0, 0});
        made->SetFrameRoot(1);
        made->SetFlowBox(1);
        box = AddToPage(std::move(made), 0);
        if (box == nullptr) return nullptr;
    }
    // Parts that continued the box show lines it no longer ends before.
    DeleteFootnoteAreaParts();
    box->SetAnchorLine(-1);
    box->SetAnchorValue(-1);
    CALayoutRect body;
    if (!GetBodyRect(0, GetPageStyle(0), body)) body = {};
    body.Offset(-kOutOfSight, 0);
    box->SetRect(body);
    box->SetAreaLayout(area);
    box->SetFirstLine(line);
    box->SetLastLine(line);
    const CAFootnoteFill fill = FillFootnoteBox(*box, 0, line, std::numeric_limits<int64_t>::max());
    box->SetLastLine(fill.Last < line ? line : fill.Last);
    return box;
}

}  // namespace vlk
