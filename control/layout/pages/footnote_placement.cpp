// Placing a footnote whose reference the line flow met: at the foot of the page that holds the
// reference, in a box stacked above the page's separator with the page root shortened by the
// block, continued on the following pages when it does not fit; or, when the page layout does
// not place footnotes at the page foot, in a box out of sight that only lays its lines out.

#include <algorithm>
#include <iterator>

#include "control/areas/text_area_context.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/layout_manager.h"

namespace vlk {

namespace {

constexpr int32_t kSeparatorSlack = 51;  // a block no taller than the separator and this has none

// Puts the object into the list before `before` (at the end for end()); the object as placed.
CALayoutObject& InsertTop(CALayoutObjectList& list, CALayoutObjectList::iterator before,
                          std::unique_ptr<CALayoutObject> object) {
    const auto node = list.insert(before, std::move(object));
    (*node)->SetOwner(&list, node, nullptr);
    return **node;
}

CALayoutObjectList::iterator NodeOf(CALayoutObjectList& list, const CALayoutObject* object) {
    return std::find_if(list.begin(), list.end(), [&](const auto& held) { return held.get() == object; });
}

}  // namespace

int32_t CALayoutManager::LineAfterPart(const CALayoutObject& part) {
    return part.GetLastLine() >= 0 ? part.GetLastLine() + 1 : std::max(part.GetFirstLine(), 0);
}

CALayoutObject* CALayoutManager::LastPart(CALayoutObject* part) const {
    // A footnote has at most one part a page.
    for (size_t step = 0; part != nullptr && part->GetNext() != nullptr && step <= pages_.size(); ++step) {
        part = part->GetNext();
    }
    return part;
}

CALayoutObject* CALayoutManager::GetFootnoteSeparator(int32_t page, int32_t create) {
    CALayoutPage* record = GetPage(page);
    if (record == nullptr) return nullptr;
    const CALayoutKey key{layout_kind::kFootnoteSeparator, 0, page, 0, 0};
    for (const std::unique_ptr<CALayoutObject>& object : record->MainList) {
        if (object->Kind() == layout_kind::kFootnoteSeparator) {
            object->SetKey(key, page, 0, 0);
            return object.get();
        }
    }
    CALayoutObject* root = GetPageRoot(page);
    const CTextAreaContext* context = GetPageStyle(page);
    CALayoutRect body;
    if ((create == 0 && root == nullptr) || context == nullptr || !GetBodyRect(page, context, body)) return nullptr;
    std::unique_ptr<CALayoutObject> made = CreateObject(layout_kind::kFootnoteSeparator);
    if (made == nullptr) return nullptr;
    const bool vertical = IsPageVertical(page) != 0;
    const int32_t extent = std::clamp(ReadFootnoteSettings().SeparatorExtent, 0, std::max(body.Extent(vertical), 0));
    CALayoutRect strip = body;
    if (vertical) {
        strip.Right = body.Left + extent;
    } else {
        strip.Top = body.Bottom - extent;
    }
    made->SetKey(key, page, 0, 0);
    made->SetAreaKey(CAAreaKey{});
    made->SetRect(strip);
    made->SetValue2(vertical ? 1 : 0);
    // It stands just before the page root.
    return &InsertTop(record->MainList, root != nullptr ? NodeOf(record->MainList, root) : record->MainList.end(),
                      std::move(made));
}

CALayoutObject* CALayoutManager::PutFootnoteBox(int32_t id, int32_t page, CALayoutObject* after) {
    CALayoutPage* record = GetPage(page);
    if (record == nullptr) return nullptr;
    int32_t at = -1;
    CALayoutObject* held = FindFootnoteBox(id, at, page);
    // A box on a later page was laid out too far ahead: it goes with its parts.
    if (held != nullptr && at > page) {
        (void)DeleteFootnote(id);
        held = nullptr;
    }
    std::unique_ptr<CALayoutObject> box = held != nullptr ? held->Detach() : nullptr;
    if (box == nullptr) {
        box = CreateForKey(CALayoutKey{layout_kind::kFootnote, id, 0, 0, 0}, CAAreaKey{}, -1);
        if (box == nullptr) return nullptr;
    }
    box->SetAreaKey(CAAreaKey{CAAreaKey::kFootnote, 0, GetPageStyleNumber(page), 0});
    box->SetStyle(GetPageStyleNumber(page));
    box->SetNeedsPlacement(0);
    box->SetFrameRoot(0);
    box->SetFlowBox(1);
    auto before = record->MainList.end();
    if (after != nullptr) {
        before = NodeOf(record->MainList, after);
        if (before != record->MainList.end()) ++before;
    }
    return &InsertTop(record->MainList, before, std::move(box));
}

CALayoutRect CALayoutManager::SizeFootnoteBox(CALayoutObject& box, int32_t page, int32_t edgeMode, int32_t edge,
                                              int32_t extent) {
    CALayoutRect rect = box.GetAbsoluteRect();
    CAAreaLayout* area = box.GetAreaLayout();
    if (box.GetLastLine() == -1 || area == nullptr) {
        rect = CALayoutRect{0, -kOutOfSight, 0, -kOutOfSight};
        box.SetRect(rect);
        return rect;
    }
    int64_t a = 0;
    if (extent == -1) {
        const CALayoutLine* last = area->GetLine(box.GetLastLine());
        if (last != nullptr) {
            a = std::max<int64_t>(last->GetNextLineTop(),
                                  int64_t{last->Y} + last->Height + last->SpaceBefore + last->Leading);
        }
    } else {
        a = int64_t{extent} + 1;
    }
    bool anyHeight = false;
    for (int32_t n = std::max(box.GetFirstLine(), 0); n <= box.GetLastLine() && !anyHeight; ++n) {
        const CALayoutLine* line = area->GetLine(n);
        anyHeight = line != nullptr && (line->Flags & line_flag::kNoHeight) == 0;
    }
    if (!anyHeight) a = 0;
    const auto size = static_cast<int32_t>(std::clamp<int64_t>(a, 0, INT32_MAX / 4));
    if (IsPageVertical(page) != 0) {
        if (edgeMode == 0) {
            if (edge != -1) rect.Right = edge;
            rect.Left = rect.Right - size;
        } else {
            if (edge != -1) rect.Left = edge;
            rect.Right = rect.Left + size;
        }
        if (size == 0) rect.Offset(0, -kOutOfSight);
    } else {
        if (edgeMode == 0) {
            if (edge != -1) rect.Top = edge;
            rect.Bottom = rect.Top + size;
        } else {
            if (edge != -1) rect.Bottom = edge;
            rect.Top = rect.Bottom - size;
        }
        if (size == 0) rect.Offset(-kOutOfSight, 0);
    }
    box.SetRect(rect);
    return rect;
}

int CALayoutManager::PlaceFootnote(int32_t id, int32_t page, int32_t line, int32_t position, CALayoutObject* box) {
    const CAFootnoteSettings settings = ReadFootnoteSettings();
    if (!settings.Exists || !IsFootnoteId(id)) return -1;
    // After the document's last footnote the footnote area box shows the rest of the text.
    const auto setUpAreaAfterLast = [this, id, page] {
        if (IsFootnoteId(GetNextFootnote(id))) return;
        int32_t at = -1;
        if (const CALayoutObject* part = LastPart(FindFootnoteBox(id, at, page))) AddFootnoteAreaTail(id, LineAfterPart(*part));
    };
    if (settings.Position != 1) {
        const int32_t previous = GetPrevFootnote(id);
        int32_t first = 0;
        if (IsFootnoteId(previous)) {
            int32_t at = -1;
            CALayoutObject* part = LastPart(FindFootnoteBox(previous, at, page));
            if (part == nullptr) {
                pendingValue_ = 1;
                return 0;
            }
            first = LineAfterPart(*part);
        }
        // A placement takes footnote lines the area box may show.
        DeleteFootnoteAreaBoxes();
        const int32_t placed = PlaceFootnoteOutOfSight(id, page, first, line, position);
        if (placed == -1) return -1;
        setUpAreaAfterLast();
        return placed == -2 ? 1 : 0;
    }
    if (settings.Continuation != 0 && settings.Continuation != 1) return -1;
    // A footnote placed already in this flow step (or one before it) stands.
    // The flow meets the references in order: the next footnote needs no walk.
    bool placedAlready = false;
    if (IsFootnoteId(placementIndex_) && GetNextFootnote(placementIndex_) != id) {
        int32_t walked = placementIndex_;
        const int32_t limit = FootnoteWalkLimit();
        for (int32_t guard = 0; IsFootnoteId(walked) && guard < limit && !placedAlready; ++guard) {
            placedAlready = walked == id;
            walked = GetPrevFootnote(walked);
        }
    }
    int result = 0;
    if (!placedAlready) {
        DeleteFootnoteAreaBoxes();
        result = PlaceFootnoteOnPage(id, page, line, position, 0, box);
        if (result == 0) placementIndex_ = id;
    }
    if (placementIndex_ == id) setUpAreaAfterLast();
    return result;
}

int CALayoutManager::PlaceFootnoteOnPage(int32_t id, int32_t b, int32_t c, int32_t d, int32_t all,
                                         CALayoutObject* box) {
    const CAFootnoteSettings settings = ReadFootnoteSettings();
    CAAreaLayout* area = GetFootnoteArea();
    if (area == nullptr || !IsFootnoteId(id) || GetPage(b) == nullptr) return -1;
    // 1. Whether the footnote may stand on a later page than its reference.
    const CALayoutLine* reference = mainArea_ != nullptr ? mainArea_->GetLine(c) : nullptr;
    int movable = 0;
    if (all != 0 || settings.Continuation != 0) {
        movable = 1;
    } else if (box == nullptr || box->GetPrev() == nullptr) {
        movable = reference != nullptr && (reference->Flags & line_flag::kBoxStart) != 0 ? 1 : 0;
    }
    // 2. The previous footnote's last part gives the earliest page.
    const int32_t previousId = GetPrevFootnote(id);
    CALayoutObject* previousPart = nullptr;
    int32_t target = b;
    if (IsFootnoteId(previousId)) {
        int32_t at = -1;
        previousPart = LastPart(FindFootnoteBox(previousId, at, b));
        if (previousPart == nullptr || previousPart->NeedsPlacement() != 0) {
            pendingValue_ = 1;
            return 0;
        }
        const int32_t f = GetPageOfObject(previousPart);
        if (f > b) {
            if (movable == 0) return 5;
            target = f;
        }
    }
    CALayoutPage* record = GetPage(target);
    const CTextAreaContext* context = GetPageStyle(target);
    CALayoutRect body;
    if (record == nullptr || context == nullptr || !GetBodyRect(target, context, body)) return -1;
    const bool vertical = IsPageVertical(target) != 0;
    // 3. The earlier footnotes of the page, latest first.
    // The footnotes of a page follow each other: the walk ends at the first one not there.
    CAFootnoteBlock list;
    const int32_t steps = FootnoteWalkLimit();
    for (int32_t earlier = previousId, guard = 0; IsFootnoteId(earlier) && guard < steps; ++guard) {
        const CALayoutKey key{layout_kind::kFootnote, earlier, 0, 0, 0};
        const auto held = std::find_if(record->MainList.begin(), record->MainList.end(),
                                       [&](const auto& object) { return object->GetKey() == key; });
        if (held == record->MainList.end()) break;
        list.push_back(held->get());
        earlier = GetPrevFootnote(earlier);
    }
    CALayoutObject* after = list.empty() ? nullptr : list.front();
    // 4. On the reference page the block begins below the reference line.
    int64_t limit = 0;
    if (target == b && reference != nullptr && box != nullptr) {
        const CALayoutRect boxRect = box->GetAbsoluteRect();
        const CALayoutObject* parent = box->GetParent();
        const CALayoutRect parentRect = parent != nullptr ? parent->GetInnerRect() : boxRect;
        const int64_t offset = vertical ? int64_t{parentRect.Right} - boxRect.Right : int64_t{boxRect.Top} - parentRect.Top;
        limit = int64_t{reference->Y} + reference->GetAdvance() + 1 + offset;
    }
    // 5. The separator and the box.
    // A page that only continues footnotes (it has no page root) gets no separator here.
    CALayoutObject* separator = GetFootnoteSeparator(target, target == b ? 1 : 0);
    CALayoutObject* placed = PutFootnoteBox(id, target, after);
    if (placed == nullptr) return -1;
    placed->SetAnchorLine(c);
    placed->SetAnchorValue(d);
    // 6. The room: the body below the limit and the separator, above the earlier boxes.
    const int32_t separatorExtent = separator != nullptr ? separator->GetRect().Extent(vertical) : 0;
    int64_t roomStart = (vertical ? -int64_t{body.Right} : int64_t{body.Top}) + limit + separatorExtent;
    int64_t roomEnd = vertical ? -int64_t{body.Left} : int64_t{body.Bottom};
    for (CALayoutObject* earlier : list) {
        const CALayoutRect sized = SizeFootnoteBox(*earlier, target, 1, -1, -1);
        if (earlier->GetLastLine() >= 0) roomEnd -= std::max(sized.Extent(vertical), 0);
    }
    roomEnd = std::max(roomEnd, roomStart + 1);
    CALayoutRect room = body;
    if (vertical) {
        room.Right = static_cast<int32_t>(std::clamp<int64_t>(-roomStart, INT32_MIN / 2, INT32_MAX / 2));
        room.Left = static_cast<int32_t>(std::clamp<int64_t>(-roomEnd, INT32_MIN / 2, INT32_MAX / 2));
    } else {
        room.Top = static_cast<int32_t>(std::clamp<int64_t>(roomStart, INT32_MIN / 2, INT32_MAX / 2));
        room.Bottom = static_cast<int32_t>(std::clamp<int64_t>(roomEnd, INT32_MIN / 2, INT32_MAX / 2));
    }
    if (room.Width() < 1) room.Right = room.Left + 1;
    if (room.Height() < 1) room.Bottom = room.Top + 1;
    // 7. The box takes the room and the footnote's lines.
    const int32_t before = placed->GetAreaLayout() != nullptr ? placed->GetRect().Extent(vertical) + 1 : 0;
    const int32_t first = previousPart != nullptr ? LineAfterPart(*previousPart) : 0;
    placed->SetRect(room);
    placed->SetAreaLayout(area);
    placed->SetFirstLine(first);
    placed->SetLastLine(first);
    // 8. Its lines laid out; 9. the fit.
    const int64_t h = room.Extent(vertical);
    const CAFootnoteFill fill = FillFootnoteBox(*placed, target, first, h);
    if (fill.Last < 0) {
        DeleteLayoutObject(*placed);
        return -1;
    }
    placed->SetLastLine(fill.Last);
    const bool continues = !fill.Complete;
    bool fits = true;
    if (!continues || fill.Last == first) {
        const CALayoutLine* last = area->GetLine(fill.Last);
        fits = last == nullptr || h >= last->GetNextLineTop();
    }
    if (!fits) placed->SetLastLine(-1);
    int result = 0;
    int64_t l = 0;
    bool takenOut = false;
    if (movable != 0) {
        // 10. A movable footnote: taken out when it does not fit, else stacked.
        if (!fits) {
            placed->Offset(-kOutOfSight, 0);
            placed->SetFrameRoot(1);
            takenOut = true;
        } else {
            list.push_front(placed);
        }
        if (!list.empty()) {
            if (separator != nullptr) list.push_back(separator);
            const int32_t edge = vertical ? body.Left : body.Bottom;
            if (list.front()->Kind() == layout_kind::kFootnote) (void)SizeFootnoteBox(*list.front(), target, 2, edge, -1);
            // On the reference page the block stands on the body's foot; on a later page it
            // reads down from the body's top, where that page's footnotes begin.
            l = target == b ? StackBoxes(list, target, 1, -1)
                            : StackBoxes(list, target, 0, vertical ? body.Right : body.Top);
        }
        // The parts laid out before on the following pages go: the footnote continues anew.
        if (placed->GetNext() != nullptr) (void)DropPagesAfterFootnote(placed, target);
        if (continues || !fits) {
            if (ContinueFootnote(*placed, target) == 0) result = -1;
        }
        if (!fits && placed->GetNext() != nullptr) {
            // The part on the next page stands for the whole footnote.
            placed->GetNext()->SetPrevPart(nullptr);
            placed->SetNextPart(nullptr);
            DeleteLayoutObject(*placed);
        }
    } else if (continues || !fits) {
        // 11. A footnote that must stay with its reference and does not fit: the reference
        // line goes to the next page.
        DeleteFootnoteBox(placed, target);
        if (!list.empty()) {
            if (separator != nullptr) list.push_back(separator);
            const int32_t edge = vertical ? body.Left : body.Bottom;
            if (list.front()->Kind() == layout_kind::kFootnote) (void)SizeFootnoteBox(*list.front(), target, 2, edge, -1);
            l = StackBoxes(list, target, 1, edge);
        } else if (separator != nullptr) {
            DeleteLayoutObject(*separator);
            separator = nullptr;
        }
        result = 2;
    } else {
        const int32_t edge = vertical ? body.Left : body.Bottom;
        const int32_t r = SizeFootnoteBox(*placed, target, 1, -1, -1).Extent(vertical) + 1;
        const int32_t u = SizeFootnoteBox(*placed, target, 2, edge, -1).Extent(vertical) + 1;
        list.push_front(placed);
        if (separator != nullptr) list.push_back(separator);
        l = StackBoxes(list, target, 1, edge);
        result = r != before && u != before ? 1 : 0;
    }
    // 12. A block no taller than its separator keeps none; the root ends above the block.
    if (separator != nullptr && int64_t{separator->GetRect().Extent(vertical)} + kSeparatorSlack >= l) {
        DeleteLayoutObject(*separator);
        l = 0;
    }
    if (target == b && (all != 0 || !takenOut)) ShortenBody(b, static_cast<int32_t>(std::min<int64_t>(l, INT32_MAX)));
    return result;
}

}  // namespace vlk
