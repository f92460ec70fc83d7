// The page root of a page with its text columns and column separators, and the flow of the
// main text into them.

#include "control/areas/text_area_context.h"
#include "control/layout/pages/column_boxes.h"
#include "control/layout/pages/layout_manager.h"
#include "control/layout/pages/line_flow_run.h"
#include "control/layout/pages/page_box_geometry.h"

namespace vlk {

namespace {

constexpr CALayoutKey kPageRootKey{layout_kind::kPageRoot, 0, 0, 0, 0};

}  // namespace

CALayoutObject* CALayoutManager::PreparePageRoot(int32_t page) {
    CALayoutPage* record = GetPage(page);
    CTextAreaContext* context = GetPageStyle(page);
    if (record == nullptr || context == nullptr) return nullptr;
    CALayoutRect body;
    if (!GetBodyRect(page, context, body)) return nullptr;
    CALayoutObject* root = GetPageRoot(page);
    if (root == nullptr) {
        std::unique_ptr<CALayoutObject> made = CreateObject(layout_kind::kPageRoot);
        if (made == nullptr) return nullptr;
        record->MainList.push_back(std::move(made));
        root = record->MainList.back().get();
        root->SetOwner(&record->MainList, std::prev(record->MainList.end()), nullptr);
    }
    root->SetAreaKey(CAAreaKey{});
    root->SetKey(kPageRootKey, 0, 0, 0);
    root->SetRect(body);
    root->SetFlowBox(0);
    nextLine_ = record->FirstLine;
    return root;
}

int CALayoutManager::SetUpPageRoot(int32_t page) {
    CALayoutObject* root = PreparePageRoot(page);
    // The ruled-line boxes of the page would be refreshed after the columns.
    return root != nullptr ? BuildColumns(page, *root) : 0;
}

int CALayoutManager::SetUpPageRootInFlow(int32_t page) {
    // Frame boxes of the page would be parked here while the summary view is on.
    CALayoutObject* root = PreparePageRoot(page);
    return root != nullptr ? BuildColumnsInFlow(page, *root) : 0;
}

int CALayoutManager::BuildColumns(int32_t page, CALayoutObject& root) {
    if (MakeColumns(root, GetPageStyleNumber(page)) == 0) return 0;
    // The main text flows in until it reaches a later page or ends.
    CAAreaLayout* main = mainArea_;
    for (int32_t e = PageRecordFirstLine(page); main != nullptr && e >= 0;) {
        const CALayoutBoxOnPage at = FindLatestBoxOfLine(main, e);
        if (at.Box == nullptr || page < at.Page) break;
        int32_t next = e;
        const int result = FlowStep(*main, e, CALineFlowRun::kToPageEnd, next);
        if (result == 1 || next <= e) break;
        e = next;
    }
    return 1;
}

int CALayoutManager::BuildColumnsInFlow(int32_t /*page*/, CALayoutObject& root) {
    return MakeColumns(root, currentStyle_);
}

int CALayoutManager::MakeColumns(CALayoutObject& root, int32_t style) {
    CTextAreaContext* context = GetStyleContext(style);
    if (context == nullptr) return 0;
    const int32_t k = columnIndex_;
    if (context->SetColumnGapCount(k) == 0) return 0;
    const bool vertical = context->IsVertical() != 0;
    const CALayoutRect size = root.GetSize();
    const CAColumnSizes columns = ColumnSizes(vertical ? size.Height() : size.Width(), context->GetColumnGap(), k);

    // The old columns go; what was attached to them waits among the parked objects.
    if (root.HasChildren() != 0) {
        CALayoutObjectList& children = root.GetChildren();
        while (!children.empty()) {
            ForgetCursorsIn(*children.front());
            std::unique_ptr<CALayoutObject> child = children.front()->Detach();
            if (child == nullptr) break;
            ParkContents(*child);
        }
    }

    CAAreaLayout* main = mainArea_;
    const bool firstEver = main == nullptr;
    if (firstEver) {
        main = GetOrCreateMainArea();
        if (main == nullptr) return 0;
        nextLine_ = 0;
    }
    const CAColumnSet set{root, vertical, k, 0, false, columns};
    const CAColumnSource source{CAAreaKey{CAAreaKey::kMain, 0, style, 0}, style, main};
    CALayoutObject* previous = nullptr;
    for (int32_t i = 0; i <= k; ++i) {
        CALayoutObject* column = AddColumnOfSet(*this, set, i, previous, source);
        if (column == nullptr) return 0;
        // The first column takes the page's first line; the flow gives the others theirs.
        if (i == 0) {
            column->SetFirstLine(nextLine_);
            column->SetLastLine(nextLine_);
        }
        previous = column;
    }
    return 1;
}

}  // namespace vlk
