// The page root of a page with its text columns and column separators, and the flow of the
// main text into them.

#include "control/areas/text_area_context.h"
#include "control/layout/pages/layout_manager.h"
#include "control/layout/pages/line_flow_run.h"
#include "control/layout/pages/page_box_geometry.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace {

constexpr CALayoutKey kPageRootKey{layout_kind::kPageRoot, 0, 0, 0, 0};

// The stretch from start to start + length along the column direction of a size rectangle.
CALayoutRect ColumnStretch(const CALayoutRect& size, bool vertical, int64_t start, int64_t length) {
    CALayoutRect rect = size;
    const int32_t from = plat::SaturateInt32(start);
    const int32_t to = plat::SaturateInt32(start + length);
    if (vertical) {
        rect.Top = from;
        rect.Bottom = to;
    } else {
        rect.Left = from;
        rect.Right = to;
    }
    return rect;
}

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
    // A column and the gap after it; the gap may be as large as the style allows.
    const int64_t pitch = int64_t{columns.size} + columns.gap;
    CALayoutObject* previous = nullptr;
    for (int32_t i = 0; i <= k; ++i) {
        std::unique_ptr<CALayoutObject> made = CreateObject(layout_kind::kBody);
        if (made == nullptr) return 0;
        CALayoutObject& column = root.AddChild(std::move(made));
        column.SetAreaKey(CAAreaKey{CAAreaKey::kMain, 0, style, 0});
        column.SetKey(CALayoutKey{layout_kind::kBody, 0, 0, 0, 0}, 0, 0, 0);
        column.SetRect(ColumnStretch(size, vertical, pitch * i, columns.size));
        column.SetFlowBox(1);
        column.SetStyle(style);
        column.SetColumnCount(k);
        column.SetColumnIndex(i);
        column.SetPrev(previous);
        column.SetNext(nullptr);
        if (previous != nullptr) previous->SetNext(&column);
        column.SetAreaLayout(main);
        // The first column takes the page's first line; the flow gives the others theirs.
        column.SetFirstLine(i == 0 ? nextLine_ : -1);
        column.SetLastLine(i == 0 ? nextLine_ : -1);
        previous = &column;
        if (i == k) break;
        made = CreateObject(layout_kind::kColumnSeparator);
        if (made == nullptr) return 0;
        CALayoutObject& separator = root.AddChild(std::move(made));
        separator.SetAreaKey(CAAreaKey{});
        separator.SetKey(CALayoutKey{layout_kind::kColumnSeparator, 0, 0, 0, 0}, 0, 0, 0);
        separator.SetRect(ColumnStretch(size, vertical, pitch * i + columns.size, columns.gap));
        separator.SetFlowBox(0);
        separator.SetValue2(vertical ? 0 : 1);
        separator.SetValue1(0);  // the column-rule switch is not offered by the page set-up
        separator.SetColumnCount(k);
        separator.SetColumnIndex(i + 1);
        separator.SetPrev(previous);
        separator.SetNext(nullptr);
        previous->SetNext(&separator);
        previous = &separator;
    }
    return 1;
}

}  // namespace vlk
