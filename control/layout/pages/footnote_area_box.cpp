// The footnote area box of page 0: never drawn, it shows the footnote text after the last
// placed footnote, so that those lines are laid out too and the draft view's footnote pane
// finds a box for them. It is made again after the last footnote is placed and goes before
// every placement.

#include <limits>

#include "control/layout/line_table.h"
#include "control/layout/pages/layout_manager.h"

namespace vlk {

namespace {

constexpr CALayoutKey kFootnoteAreaBoxKey{layout_kind::kFootnoteArea, -1, 0, 0, 0};

}  // namespace

void CALayoutManager::DeleteFootnoteAreaBoxes() {
    CALayoutPage* record = GetPage(0);
    if (record == nullptr) return;
    for (auto node = record->MainList.begin(); node != record->MainList.end();) {
        CALayoutObject* object = node->get();
        ++node;
        if (object != nullptr && object->Kind() == layout_kind::kFootnoteArea) DeleteLayoutObject(*object);
    }
}

CALayoutObject* CALayoutManager::SetUpFootnoteArea(int32_t line) {
    CAAreaLayout* area = GetFootnoteArea();
    if (area == nullptr || GetPage(0) == nullptr || line < 0) return nullptr;
    CALayoutObject* box = FindObjectInMainList(0, kFootnoteAreaBoxKey);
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
    box->SetFirstLine(line);
    box->SetLastLine(fill.Last < line ? line : fill.Last);
    return box;
}

}  // namespace vlk
