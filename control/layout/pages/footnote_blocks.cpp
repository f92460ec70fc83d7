// The footnote block of a page: its footnote boxes and separator stacked at the foot of the
// body (at its left edge in vertical writing), and the page root shortened by the block. The
// line flow collects the boxes whose references stand before a line, drops those whose
// references moved away and gives the rest of the body back to the page root.

#include <algorithm>
#include <iterator>

#include "control/layout/line_table.h"
#include "control/layout/pages/layout_manager.h"

namespace vlk {

namespace {

// Works out a page's footnote strip in three steps: the boxes and separator are gathered from the
// page's MainList into a list, stacked from the foot edge inwards, and the page root is cut by the
// extent they take. RestackFootnotesAt does this for a given line and only marks the boxes outside
// its range. RestackFootnotesAtEnd deletes the marked boxes before it gathers and stacks again, so
// the needs-placement mark carries the decision from one call to the other. The cut starts from
// the full body each time, so repeated restacking does not add up.
constexpr int32_t kAllLines = 0x7FFFFFFF;

// The extent of a rectangle across the lines: its height, its width in vertical writing.

}  // namespace

// Finds the block as what the page root leaves free of the body, without looking at the boxes.
// `out` is written only when 1 is returned.
int CALayoutManager::GetFootnoteBlockRect(int32_t page, CALayoutRect& out) {
    const CAFootnoteSettings settings = ReadFootnoteSettings();
    if (!settings.Exists || GetFirstFootnote() == kNoFootnote) return 0;
    const CTextAreaContext* context = GetPageStyle(page);
    CALayoutRect rect;
    if (context == nullptr || !GetBodyRect(page, context, rect)) return 0;
    const CALayoutPage* record = GetPage(page);
    // A page that is not set up skips this cut, so its whole body counts as the block.
    if (record != nullptr && record->IsSetUp()) {
        const CALayoutObject* root = GetPageRoot(page);
        if (root == nullptr) return 0;
        const CALayoutRect cut = root->GetAbsoluteRect();
        if (IsPageVertical(page) != 0) {
            rect.Right = cut.Left;
        } else {
            rect.Top = cut.Bottom;
        }
    }
    // A root that still fills the body leaves a strip of no extent: there is no block.
    if (rect.Height() == 0 || rect.Width() == 0) return 0;
    out = rect;
    return 1;
}

// Returns the number of footnote boxes put in the list, the separator not counted. With a
// `collectSwitch` other than 1 the footnotes are passed over and any separator is deleted.
int32_t CALayoutManager::CollectFootnoteBoxes(CAFootnoteBlock& list, CALayoutObjectList& pageList, int32_t limit,
                                              int32_t collectSwitch, int32_t dropOthers) {
    // F: the first line of the page that holds line `limit` (its first column's).
    int32_t first = 0;
    // A limit past the main text's lines has no page: every box from line 0 on counts.
    CALayoutObject* holder = mainArea_ != nullptr && limit < mainArea_->Table().LineCount()
                                 ? FindLatestBoxOfLine(mainArea_, limit).Box
                                 : nullptr;
    if (holder != nullptr) {
        const CALayoutObject* head = holder->GetChainHead();
        first = std::max((head != nullptr ? head : holder)->GetFirstLine(), 0);
    }
    int32_t counted = 0;
    CALayoutObject* separator = nullptr;
    for (auto node = pageList.begin(); node != pageList.end();) {
        CALayoutObject& object = **node;
        ++node;  // the object may go
        if (object.Kind() == layout_kind::kFootnote) {
            if (collectSwitch != 1) continue;
            const int32_t anchor = object.GetAnchorLine();
            if (first <= anchor && anchor < limit) {
                // Pushing to the front reverses the page's order, so the last box on the page
                // heads the list and is the one StackBoxes puts at the foot.
                list.push_front(&object);
                ++counted;
            } else if (dropOthers == 1) {
                // The chain is cut and its continuation pages dropped while the box still exists
                // to name them.
                if (object.GetNext() != nullptr && IsPageUnset(GetPageOfObject(&object) + 1) != 0) {
                    (void)DropPagesAfterFootnote(&object, GetPageOfObject(&object));
                }
                DeleteLayoutObject(object);
            } else {
                // The box stays on the page, marked; DropFootnotesFrom later deletes it if its
                // anchor lies before the line given there.
                object.SetNeedsPlacement(1);
            }
        } else if (object.Kind() == layout_kind::kFootnoteSeparator) {
            if (collectSwitch == 1) {
                separator = &object;
            } else {
                DeleteLayoutObject(object);
            }
        }
    }
    if (separator != nullptr) {
        // Only a collection over all lines proves that the page has no footnotes. With a nearer
        // limit and nothing counted, the separator stays on the page but out of the list.
        if (counted == 0 && limit == kAllLines) {
            DeleteLayoutObject(*separator);
        } else if (counted > 0) {
            // Last in the list, the separator is stacked on the text side of the boxes.
            list.push_back(separator);
        }
    }
    return counted;
}

// Boxes anchored before `line` go only if marked. Later ones stay while the main text is
// incomplete, otherwise only below the greater of `line` and the last laid-out line: with 10 and
// 14, anchor 12 stays and 20 goes.
void CALayoutManager::DropFootnotesFrom(CALayoutObjectList& pageList, int32_t line) {
    int32_t laidOut = -1;
    if (IsMainTextComplete() != 0 && mainArea_->Table().LastLaidOutLine >= 0) {
        laidOut = mainArea_->Table().LastLaidOutLine;
    }
    for (auto node = pageList.begin(); node != pageList.end();) {
        CALayoutObject& object = **node;
        ++node;
        if (object.Kind() == layout_kind::kFootnoteSeparator) {
            object.SetNeedsPlacement(0);
            continue;
        }
        if (object.Kind() != layout_kind::kFootnote) continue;
        const int32_t anchor = object.GetAnchorLine();
        if (anchor < line) {
            if (object.NeedsPlacement() == 1) DeleteLayoutObject(object);
        } else if (laidOut == -1 || anchor < std::max(line, laidOut)) {
            object.SetNeedsPlacement(0);
        } else {
            DeleteLayoutObject(object);
        }
    }
}

// Moves the boxes without changing their extents and returns the sum. From the head with edge
// 1000, extents 30, 20 and 5 give 970 to 1000, 950 to 970 and 945 to 950, and the result is 55.
int32_t CALayoutManager::StackBoxes(const CAFootnoteBlock& list, int32_t page, int32_t fromHead, int32_t edge) {
    if (list.empty()) return 0;
    const CALayoutObject* end = fromHead == 1 ? list.front() : list.back();
    const bool vertical = end->GetParent() != nullptr ? end->GetParent()->IsVerticalWriting() != 0
                                                      : IsPageVertical(page) != 0;
    int64_t at = edge;
    // An edge of -1 keeps the end box at its outer edge and stacks the others against it.
    if (edge == -1) {
        const CALayoutRect rect = end->GetAbsoluteRect();
        at = fromHead == 1 ? (vertical ? rect.Left : rect.Bottom) : (vertical ? rect.Right : rect.Top);
    }
    int64_t total = 0;
    const auto place = [&](CALayoutObject& object) {
        CALayoutRect rect = object.GetRect();
        const int32_t e = std::max(rect.Extent(vertical), 0);
        // The running edge is 64-bit and clamped to half the int32 range, which leaves room to add
        // or take an extent of up to 2^30.
        const auto edgeAt = static_cast<int32_t>(std::clamp<int64_t>(at, INT32_MIN / 2, INT32_MAX / 2));
        if (!vertical && fromHead == 1) {
            rect.Bottom = edgeAt;
            rect.Top = edgeAt - e;
            at = rect.Top;
        } else if (!vertical) {
            rect.Top = edgeAt;
            rect.Bottom = edgeAt + e;
            at = rect.Bottom;
        } else if (fromHead == 1) {
            rect.Left = edgeAt;
            rect.Right = edgeAt + e;
            at = rect.Right;
        } else {
            rect.Right = edgeAt;
            rect.Left = edgeAt - e;
            at = rect.Left;
        }
        object.SetRect(rect);
        total += e;
    };
    if (fromHead == 1) {
        for (CALayoutObject* object : list) place(*object);
    } else {
        for (auto it = list.rbegin(); it != list.rend(); ++it) place(**it);
    }
    return static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX));
}

// An extent of 0 gives the root the whole body back.
void CALayoutManager::ShortenBody(int32_t page, int32_t extent) {
    CALayoutObject* root = GetPageRoot(page);
    const CTextAreaContext* context = GetPageStyle(page);
    CALayoutRect body;
    if (root == nullptr || context == nullptr || !GetBodyRect(page, context, body)) return;
    const bool vertical = IsPageVertical(page) != 0;
    // A block larger than the body cuts it to nothing but never inverts it: a body from 100 to 900
    // ends at 845 for extent 55, and at 100 for extent 2000.
    const int32_t cut = std::clamp(extent, 0, std::max(body.Extent(vertical), 0));
    if (vertical) {
        body.Left += cut;
    } else {
        body.Bottom -= cut;
    }
    root->SetRootRect(body);
    // Columns clipped by a shorter root reach its foot again when it grows.
    if (root->HasChildren() == 0) return;
    for (const std::unique_ptr<CALayoutObject>& child : root->GetChildren()) {
        CALayoutRect rect = child->GetRect();
        if (vertical) {
            rect.Left = 0;
        } else {
            // Child rectangles are relative to the root, so the foot is the shortened height: 745
            // for a root from 100 to 845.
            rect.Bottom = body.Height();
        }
        child->SetRect(rect);
    }
}

int CALayoutManager::RestackFootnotesAt(int32_t page, int32_t line) {
    CALayoutPage* record = GetPage(page);
    if (record == nullptr) return 0;
    const CAFootnoteSettings settings = ReadFootnoteSettings();
    CAFootnoteBlock list;
    (void)CollectFootnoteBoxes(list, record->MainList, line, settings.Continuation, 0);
    const CTextAreaContext* context = GetPageStyle(page);
    CALayoutRect body;
    if (context == nullptr || !GetBodyRect(page, context, body)) return 0;
    const bool vertical = IsPageVertical(page) != 0;
    // An empty list stacks to 0, and ShortenBody then restores the full body.
    const int32_t extent = StackBoxes(list, page, 1, vertical ? body.Left : body.Bottom);
    ShortenBody(page, extent);
    // The pages after it that are not set up are stale, unless a footnote that stays on the
    // page goes on there.
    const bool continued = std::any_of(list.begin(), list.end(), [](const CALayoutObject* object) {
        return object->Kind() == layout_kind::kFootnote && object->GetNext() != nullptr;
    });
    if (!continued && IsPageUnset(page + 1) != 0 && (settings.Position != 1 || settings.Continuation == 0)) {
        return DropStalePagesAfter(page);
    }
    return 0;
}

int CALayoutManager::RestackFootnotesAtEnd(int32_t page, int32_t line) {
    CALayoutPage* record = GetPage(page);
    if (record == nullptr) return 0;
    // This must come before the collection, which would otherwise take in the marked boxes too.
    DropFootnotesFrom(record->MainList, line);
    CAFootnoteBlock list;
    const int32_t counted = CollectFootnoteBoxes(list, record->MainList, kAllLines, 1, 1);
    const CALayoutBoxOnPage at = mainArea_ != nullptr ? FindLatestBoxOfLine(mainArea_, line) : CALayoutBoxOnPage{};
    if (at.Box != nullptr && at.Page != page && counted == 0 && !list.empty()) {
        DeleteLayoutObject(*list.front());
        list.pop_front();
    }
    const CTextAreaContext* context = GetPageStyle(page);
    CALayoutRect body;
    if (context == nullptr || !GetBodyRect(page, context, body)) return 0;
    const int32_t extent = StackBoxes(list, page, 1, IsPageVertical(page) != 0 ? body.Left : body.Bottom);
    ShortenBody(page, extent);
    return counted > 0 ? 1 : 0;
}

// A separator standing alone counts as a block too.
int CALayoutManager::HasFootnoteBlock(int32_t page) const {
    const CALayoutPage* record = GetPage(page);
    if (record == nullptr) return 0;
    for (const std::unique_ptr<CALayoutObject>& object : record->MainList) {
        if (object->Kind() == layout_kind::kFootnote || object->Kind() == layout_kind::kFootnoteSeparator) return 1;
    }
    return 0;
}

// The caller's reference is dead afterwards, so loops over a page list must step their iterator
// before calling this.
void CALayoutManager::DeleteLayoutObject(CALayoutObject& object) {
    ForgetCursorsIn(object);
    // Detached, the object is deleted as the pointer goes.
    (void)object.Detach();
}

}  // namespace vlk
