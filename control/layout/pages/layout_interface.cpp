// The walk of a layout interface: the two dispatchers over the levels, pages and their three
// lists, boxes with their attached objects, lines and children, and the unit rectangles.

#include "control/layout/pages/layout_interface.h"

#include <algorithm>
#include <iterator>

#include "control/areas/text_area_context.h"
#include "control/layout/line_records.h"
#include "control/layout/line_services.h"
#include "control/layout/pages/area_layout.h"
#include "control/layout/pages/layout_manager.h"

namespace vlk {

namespace {

// A shown object: not the draft view's footnote area box, not the top object of a frame's
// boxes, and not a footnote box moved out of sight (negative right or bottom edge).
bool IsShown(const CALayoutObject& object) {
    if (object.Kind() == layout_kind::kFootnoteArea || object.IsFrameRoot() == 1) return false;
    const CALayoutRect& rect = object.GetRect();
    return !(object.GetAreaKey().AreaKind == CAAreaKey::kFootnote && (rect.Right < 0 || rect.Bottom < 0));
}

// The first shown object from a node on, or the end of the list.
CALayoutObjectList::iterator FirstShownFrom(CALayoutObjectList& list, CALayoutObjectList::iterator node) {
    while (node != list.end() && (*node == nullptr || !IsShown(**node))) ++node;
    // Either the end or a non-null node, which StandOn relies on when it dereferences without a
    // check.
    return node;
}

}  // namespace

namespace walk_level {

// The level while the cursor stands on an object as a whole. StandOn sets it on arrival, and
// NextBox sets it again after an object's children are finished.
int32_t UnitLevelOf(int32_t kind) {
    switch (kind) {
        case layout_kind::kPageRoot:
            return kPageRoot;
        case layout_kind::kBody:
        case layout_kind::kFootnote:
        case layout_kind::kHeaderFooter:
            return kTextBox;
        case layout_kind::kLayoutBoxFrame:
        case layout_kind::kEmbedFrame:
        case layout_kind::kMergeFieldFrame:
        case layout_kind::kFigureFrame:
            return kFrame;
        case layout_kind::kRuledLine:
            return kRuledLineBox;
        case layout_kind::kColumnSeparator:
        case layout_kind::kFootnoteSeparator:
        case layout_kind::kLinkConnector:
            return kLineObject;
        default:
            return kNone;
    }
}

// The level once the cursor has gone inside an object. A body is kTextBox as a unit and kLine
// here; an embedded frame changes from kFrame to kEmbedded. A ruled-line box has the same level in
// both tables.
int32_t ContentLevelOf(int32_t kind) {
    switch (kind) {
        case layout_kind::kPageRoot:
            return kTextBox;
        case layout_kind::kBody:
        case layout_kind::kFootnote:
        case layout_kind::kLayoutBoxFrame:
        case layout_kind::kMergeFieldFrame:
        case layout_kind::kHeaderFooter:
            return kLine;
        case layout_kind::kEmbedFrame:
            return kEmbedded;
        case layout_kind::kRuledLine:
            return kRuledLineBox;
        case layout_kind::kFigureFrame:
            return kFigure;
        case layout_kind::kColumnSeparator:
        case layout_kind::kFootnoteSeparator:
        case layout_kind::kLinkConnector:
            return kLineObject;
        default:
            return kNone;
    }
}

}  // namespace walk_level

// The line cache is switched on for the lifetime of the interface; the destructor makes the
// matching call to switch it off.
CALayoutCommonInterface::CALayoutCommonInterface(CALayoutManager& manager, int32_t paper, int32_t betweenLine)
    : manager_(manager), paper_(paper), betweenLine_(betweenLine) {
    manager_.SwitchLineCacheOn();
}

CALayoutCommonInterface::~CALayoutCommonInterface() {
    EndHeaderFooterText();
    manager_.SwitchLineCacheOff();
}

// ---- dispatchers ----

int CALayoutCommonInterface::First() {
    switch (level_) {
        case walk_level::kPaper:
            return FirstPage();
        case walk_level::kPage:
            return EnterPage();
        case walk_level::kPageRoot:
        case walk_level::kLineObject:
            return WalkChildren();
        case walk_level::kTextBox:
            return FirstInBox();
        case walk_level::kLine:
            return FirstInLine();
        case walk_level::kFrame:
            return FirstInFrame();
        default:
            return 0;
    }
}

// An answer of 1 means the cursor stands on another unit, whose level may differ from the one
// before. When a list of children ends, the answer is 0 and the level is the parent's again, so
// the next call goes on from the parent.
int CALayoutCommonInterface::Next() {
    switch (level_) {
        case walk_level::kPage:
            return NextPage();
        case walk_level::kPageRoot:
        case walk_level::kTextBox:
        case walk_level::kLineObject:
            return NextStage();
        case walk_level::kLine:
            return NextLine();
        case walk_level::kEmbedded:
        case walk_level::kFigure:
            // A frame's embedded content or figure is a single unit without siblings, so the
            // cursor steps back out to the frame. The following Next then moves on to the frame's
            // neighbour.
            level_ = walk_level::kFrame;
            return 0;
        case walk_level::kRuledLineBox:
            return NextDiagram();
        case walk_level::kFrame:
            return NextFrame();
        default:
            return 0;
    }
}

CALayoutRect* CALayoutCommonInterface::GetUnitRect(CALayoutRect& out) {
    switch (level_) {
        case walk_level::kPaper:
            return GetPaperRect(out);
        case walk_level::kPage:
            return GetPageRect(out);
        case walk_level::kPageRoot:
        case walk_level::kTextBox:
        case walk_level::kEmbedded:
        case walk_level::kRuledLineBox:
        case walk_level::kFrame:
        case walk_level::kFigure:
            return GetObjectRect(out);
        case walk_level::kLine:
            return GetLineRect(out);
        case walk_level::kLineObject:
            return GetDrawLineRect(out);
        default:
            return nullptr;
    }
}

// ---- the current object ----

CALayoutObject* CALayoutCommonInterface::ObjectAtNode() const {
    // The null list is tested first because FirstPage and NextPage clear list_ but leave node_ as
    // it was.
    if (list_ == nullptr || node_ == list_->end()) return nullptr;
    return node_->get();
}

// The node must be neither the end nor null. Both list and node are kept, since NextBox continues
// from the node and compares the list to learn which stage has ended.
void CALayoutCommonInterface::StandOn(CALayoutObjectList& list, CALayoutObjectList::iterator node) {
    list_ = &list;
    node_ = node;
    level_ = walk_level::UnitLevelOf((*node)->Kind());
    Enter(**node);
}

// Loads the state of an object, both on reaching it and on coming back to it from its attached
// objects or children. It leaves level_ alone, so the caller sets that. Without an area the line
// numbers keep their former values, and the null area_ is what marks them as meaningless.
void CALayoutCommonInterface::Enter(CALayoutObject& object) {
    object_ = &object;
    innerRect_ = object.GetInnerRect();
    vertical_ = object.IsVerticalWriting();
    area_ = object.GetAreaLayout();
    lineRecord_ = nullptr;
    if (area_ == nullptr) {
        // An object without text takes its writing direction from its parent, when it has one.
        if (object.GetParent() != nullptr) vertical_ = object.GetParent()->IsVerticalWriting();
        return;
    }
    line_ = object.GetFirstLine();
    lastLine_ = object.GetLastLine();
    // Must be set before RecordOfLine, which uses it as its upper bound.
    lastIndex_ = area_->GetLastLineIndex();
    lineRecord_ = RecordOfLine(line_);
    // The ruled-line boxes of a layout-box frame are rebuilt here once ruled-line boxes are laid out.
}

CALayoutLine* CALayoutCommonInterface::RecordOfLine(int32_t line) const {
    if (area_ == nullptr || line < 0 || line >= lastIndex_) return nullptr;
    return area_->GetLine(line);
}

// The lines of the object come first; a box without a line to show goes on with its children,
// so that the cursor never leaves the object it was asked about.
int CALayoutCommonInterface::EnterContent() {
    level_ = walk_level::ContentLevelOf(object_->Kind());
    // Other levels have no lines to look for, so changing the level is all that entering them
    // takes.
    if (level_ != walk_level::kLine) return 1;
    line_ = object_->GetFirstLine();
    // A first line equal to lastIndex_ is the position after the text. It counts as a line only
    // when betweenLine_ is set, and its record is then null.
    const bool hasLine = area_ != nullptr && line_ != -1 && (line_ != lastIndex_ || betweenLine_ != 0);
    if (hasLine) {
        lineRecord_ = RecordOfLine(line_);
        return 1;
    }
    return WalkChildren();
}

// The last stage of a box, reached when its lines are finished or it has none to show.
int CALayoutCommonInterface::WalkChildren() {
    if (object_ != nullptr && object_->HasChildren()) {
        CALayoutObjectList& children = object_->GetChildren();
        const auto node = FirstShownFrom(children, children.begin());
        if (node != children.end()) {
            StandOn(children, node);
            return 1;
        }
    }
    // EnterContent or NextLine may have left the level at kLine. Going back to the unit level
    // makes the following Next look for the object's sibling instead of another line.
    if (object_ != nullptr) level_ = walk_level::UnitLevelOf(object_->Kind());
    return 0;
}

// ---- pages ----

int CALayoutCommonInterface::FirstPage() {
    const int32_t page = manager_.PaperToPage(paper_);
    if (page < 0 || manager_.GetPage(page) == nullptr) return 0;
    page_ = page;
    // With no list set, ObjectAtNode gives null, and NextPage knows that this page's lists were
    // not entered.
    list_ = nullptr;
    object_ = nullptr;
    level_ = walk_level::kPage;
    return 1;
}

// When none of the page's lists has a shown object the answer is 0 and the level stays as it was,
// so Next can still go on to the following page.
int CALayoutCommonInterface::EnterPage() {
    CALayoutPage* page = manager_.GetPage(page_);
    if (page == nullptr || !StandOnLaterPageList(*page, nullptr)) return 0;
    manager_.currentPage_ = page_;
    return 1;
}

// Finds the first shown object in the lists behind `after`, or in any of the three when it is
// null. With `after` at MainList, FirstList and MainList are passed over and only LastList is
// tried. A list that is not one of the page's three gives false.
bool CALayoutCommonInterface::StandOnLaterPageList(CALayoutPage& page, const CALayoutObjectList* after) {
    bool passed = after == nullptr;
    for (CALayoutObjectList* list : {&page.FirstList, &page.MainList, &page.LastList}) {
        if (!passed) {
            passed = list == after;
            continue;
        }
        const auto node = FirstShownFrom(*list, list->begin());
        if (node == list->end()) continue;
        StandOn(*list, node);
        return true;
    }
    return false;
}

int CALayoutCommonInterface::NextPage() {
    CALayoutPage* page = manager_.GetPage(page_);
    // A page that was not entered has a null list_ and is skipped whole, without visiting its
    // objects.
    if (page != nullptr && list_ != nullptr && StandOnLaterPageList(*page, list_)) return 1;
    // One past the paper's last page: a paper starting at page 2 with 2 pages gives 4, so the walk
    // ends from page 3 and the level returns to the paper.
    const int32_t end = manager_.PaperToPage(paper_) + manager_.GetPaperPageCount(paper_);
    if (page_ + 1 >= end) {
        level_ = walk_level::kPaper;
        return 0;
    }
    ++page_;
    manager_.currentPage_ = page_;
    list_ = nullptr;
    object_ = nullptr;
    level_ = walk_level::kPage;
    return 1;
}

// ---- boxes, frames and their lists ----

int CALayoutCommonInterface::FirstInBox() {
    // A box is walked in three stages: attached objects, then its lines, then its children.
    // Starting on the attached list postpones the lines until NextBox reaches the end of that
    // list.
    if (object_ == nullptr) return 0;
    if (object_->HasAttached() && object_->GetAttached().front() != nullptr) {
        StandOn(object_->GetAttached(), object_->GetAttached().begin());
        return 1;
    }
    return EnterContent();
}

int CALayoutCommonInterface::FirstInFrame() { return FirstInBox(); }

int CALayoutCommonInterface::NextStage() { return NextBox(); }

int CALayoutCommonInterface::NextDiagram() { return NextBox(); }

// Chained frames are joined by link connectors here once frames are chained in the page layout.
int CALayoutCommonInterface::NextFrame() { return NextBox(); }

// The walk goes no deeper than a line here, and the level stays kLine so that Next still moves to
// the following line.
int CALayoutCommonInterface::FirstInLine() { return 0; }

// Moves to the next shown sibling. At the end of a list the way on depends on its owner: a page's
// list leads to the page's later lists, an attached list to the lines of its parent, and a child
// list back to the parent.
int CALayoutCommonInterface::NextBox() {
    if (list_ == nullptr || object_ == nullptr) return 0;
    const auto next = FirstShownFrom(*list_, std::next(node_));
    if (next != list_->end()) {
        StandOn(*list_, next);
        return 1;
    }
    CALayoutObject* parent = object_->GetParent();
    // No parent means that the list is one of the page's own. With no later list to show, the
    // cursor returns to the page level, from which Next turns the page.
    if (parent == nullptr) {
        CALayoutPage* page = manager_.GetPage(page_);
        if (page != nullptr && StandOnLaterPageList(*page, list_)) return 1;
        level_ = walk_level::kPage;
        return 0;
    }
    // Must be determined before list_ is replaced by the parent's own list below.
    const bool endOfAttached = list_ == &parent->GetAttached();
    list_ = parent->GetOwnerList();
    node_ = parent->GetOwnerNode();
    // Reloads the parent's area and line range, which the objects just visited have overwritten.
    Enter(*parent);
    // After the attached objects the parent's lines are still to come, so the walk goes into its
    // content instead of reporting an end.
    if (endOfAttached) return EnterContent();
    level_ = walk_level::UnitLevelOf(parent->Kind());
    return 0;
}

// ---- lines ----

int CALayoutCommonInterface::NextLine() {
    ++line_;
    const bool pastBox = line_ > lastLine_;
    const bool pastText = line_ >= lastIndex_;
    if (pastBox || (pastText && betweenLine_ == 0)) return WalkChildren();
    lineRecord_ = pastText ? nullptr : RecordOfLine(line_);
    return 1;
}

// ---- unit rectangles ----

CALayoutRect* CALayoutCommonInterface::GetPaperRect(CALayoutRect& out) {
    // The paper has no style of its own here; its first page supplies it.
    const CTextAreaContext* context = manager_.GetPageStyle(manager_.PaperToPage(paper_));
    if (context == nullptr || !manager_.GetPaperRect(context, out)) return nullptr;
    return &out;
}

CALayoutRect* CALayoutCommonInterface::GetPageRect(CALayoutRect& out) {
    const CTextAreaContext* context = manager_.GetPageStyle(page_);
    if (context == nullptr || !manager_.GetPageRect(page_, context, out)) return nullptr;
    return &out;
}

CALayoutRect* CALayoutCommonInterface::GetObjectRect(CALayoutRect& out) {
    const CALayoutObject* object = ObjectAtNode();
    if (object == nullptr) return nullptr;
    out = object->GetAbsoluteRect();
    return &out;
}

CALayoutRect* CALayoutCommonInterface::GetDrawLineRect(CALayoutRect& out) {
    constexpr int32_t kSeparatorStrip = 200;
    if (GetObjectRect(out) == nullptr) return nullptr;
    const CALayoutObject* object = ObjectAtNode();
    if (object->Kind() == layout_kind::kFootnoteSeparator) {
        // Narrows the separator's box to a strip 200 wide at its left edge, or 200 high at its
        // bottom edge: Top 5000 and Bottom 6000 become Top 5800 and Bottom 6000.
        if (object->GetValue2() != 0) {
            out.Right = out.Left + kSeparatorStrip;
        } else {
            out.Top = out.Bottom - kSeparatorStrip;
        }
    }
    return &out;
}

CALayoutRect* CALayoutCommonInterface::GetBodyRect(CALayoutRect& out) {
    // page_ does not describe a whole paper, so there is no body rectangle at that level.
    if (level_ == walk_level::kPaper) return nullptr;
    const CTextAreaContext* context = manager_.GetPageStyle(page_);
    if (context == nullptr || !manager_.GetBodyRect(page_, context, out)) return nullptr;
    return &out;
}

CALayoutRect* CALayoutCommonInterface::GetChildClipRect(CALayoutRect& out) {
    const CALayoutObject* object = ObjectAtNode();
    if (object == nullptr || object->GetParent() == nullptr) return nullptr;
    const CALayoutObject& parent = *object->GetParent();
    out = parent.GetInnerRect();
    // Other children may use the parent's whole inner rectangle; a ruled-line box is cut further,
    // where the parent's text ends.
    if (level_ != walk_level::kRuledLineBox) return &out;
    const CAAreaLayout* area = parent.GetAreaLayout();
    const CALayoutLine* last = area != nullptr ? area->GetLine(parent.GetLastLine()) : nullptr;
    if (last == nullptr || parent.GetLastLine() < 0) return &out;
    // The distance from the start of the inner rectangle to the end of the last line. With Y 3000
    // and an advance of 500 it is 3500, so an inner Top of 1000 limits Bottom to 4500. In vertical
    // writing the same distance is taken leftwards from Right. The min and max let the rectangle
    // shrink but not grow.
    const int32_t end = last->Y + last->GetAdvance();
    if (parent.IsVerticalWriting() != 0) {
        out.Left = std::max(out.Left, out.Right - end);
    } else {
        out.Bottom = std::min(out.Bottom, out.Top + end);
    }
    return &out;
}

// ---- the page views' interface ----

CALayoutInterface::~CALayoutInterface() {
    EndHeaderFooterText();  // before the last lists go
    const int32_t first = manager_.PaperToPage(paper_);
    const int32_t count = manager_.GetPaperPageCount(paper_);
    // Clearing LastList destroys the objects it owns on the pages of this paper, so pointers to
    // them must not outlive the interface.
    for (int32_t page = first; page < first + count; ++page) {
        if (CALayoutPage* record = manager_.GetPage(page)) record->LastList.clear();
    }
    manager_.currentPage_ = 0;
}

// Works on the main text alone; without a main area there is nothing to recompute and the answer
// is 0.
int CALayoutInterface::RecomputeDraftPositions() {
    CAAreaLayout* main = manager_.GetMainArea();
    return main != nullptr ? main->Lines().RecomputeDraftPositions() : 0;
}

}  // namespace vlk
