/*
 * Turns the items of one line into drawing. Each item is sorted by visibility and kind, then
 * handed to collectors for text and marks and to decorations that join neighbouring items into
 * runs. A decoration's run goes on while it is fed a nonzero kind and ends when it is fed 0, so
 * items a decoration does not concern must still reach it. Nothing is painted while items come in;
 * the flush paints it all, backgrounds first, then text, then lines. Items must come in line
 * order, because the break cursor only moves forward.
 */
#include "control/view/decorations/line_decorator.h"

#include <algorithm>
#include <exception>
#include <optional>

#include "control/search/summary_interface.h"
#include "control/view/decorations/char_look.h"
#include "control/view/decorations/deco_item.h"
#include "control/view/decorations/keisen_line_context.h"
#include "control/view/decorations/line_draw_context.h"
#include "control/view/panes/view_settings.h"
#include "platform/win/system_settings.h"

namespace vlk {

namespace {

// attrMarkKinds bits of the decorations.
constexpr uint32_t kMaskDot = 0x4;
constexpr uint32_t kMaskReverse = 0x8;
constexpr uint32_t kMaskUnder = 0x40;
constexpr uint32_t kMaskStrike = 0x80;
constexpr uint32_t kMaskOver = 0x100;
constexpr uint32_t kMaskBorder = 0x200;
constexpr uint32_t kMaskPattern = 0x400;

// Kinds here are a brush number plus one, which leaves 0 free to mean that no run is wanted.
constexpr int32_t kSolidKind = 17;  // the solid brush 16
constexpr int32_t kOverflowKind = 0xFF01;
constexpr int32_t kMarkOverflowKind = 0xFE01;
// The low byte of a colour is its red part, as in the system colours read below.
constexpr plat::gfx::Colour kOverflowRed = 0x0000FF;

// Without settings the flags are 0, which switches off the attribute marks, the marker line and
// both overflow lines.
uint32_t MarkFlagsOf(const CLineDrawContext& context) {
    return context.settings != nullptr ? context.settings->Current().markFlags : 0;
}
uint32_t AttrMarkKindsOf(const CLineDrawContext& context) {
    return context.settings != nullptr ? context.settings->Current().attrMarkKinds : 0;
}

// Read anew for each decorator, so a change of the system colours shows with the next line drawn.
CButtonColours ButtonColours() {
    using namespace plat::win;
    return {GetSysColor(COLOR_3DFACE), GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_3DHILIGHT),
            GetSysColor(COLOR_3DSHADOW), GetSysColor(COLOR_3DDKSHADOW)};
}

// Gathers what a look depends on besides the item and its attributes. The summary grey stays unset
// unless a summary is displayed and yields one, so a reader can tell no grey from a black one.
CLookEnvironment LookEnvironment(const CLineDrawContext& context, bool keepColour) {
    CLookEnvironment environment{MarkFlagsOf(context), keepColour, context.vertical, context.summary, std::nullopt};
    if (context.summary != nullptr && (context.summary->GetStatus() & kSummaryAnyDisplay) != 0) {
        constexpr int32_t kPrintTarget = 2;
        std::optional<CSmIFace::GreyView> view;
        if (context.settings != nullptr) {
            // The screen type is the current one, but both colours are those of the print target.
            view = CSmIFace::GreyView{context.settings->GetScreenType(),
                                      context.settings->GetBackgroundColorForType(kPrintTarget),
                                      context.settings->GetCharColor(kPrintTarget)};
        }
        plat::gfx::Colour grey = 0;
        // A result of 0 means a grey was found; with any other result the value is ignored.
        if (context.summary->GetGreyColour(view ? &*view : nullptr, grey) == 0) environment.summaryGrey = grey;
    }
    return environment;
}

// Emphasis marks are not excluded here, so a caller must test for them first, as FeedItem does.
bool IsTextItem(const CDecoItem& item) {
    return (item.flags & deco_flag::kNoText) == 0 && item.kind >= 0 && item.kind != deco_kind::kObject &&
           item.kind != deco_kind::kSecond && item.kind != deco_kind::kOutRect;
}

}  // namespace

// The collectors are built from the parameter, since context_ is declared after them and is not
// bound yet when they are made. The context is kept by reference and must outlive the decorator.
CLineDecorator::CLineDecorator(const CLineDrawContext& context, bool keepColour,
                               std::vector<plat::gfx::Rect>* outRects)
    : textRuns_(context),
      spaceMarks_(context),
      emphasisMarks_(context),
      itemRects_(context),
      macroButton_(context, ButtonColours()),
      overflowLine_(context, (MarkFlagsOf(context) & look_mark::kOverflow) != 0),
      keiOverflowLine_(context, (MarkFlagsOf(context) & look_mark::kOverflow) != 0),
      underLine_(context),
      markerLine_(context),
      reverseRect_(context),
      patternRect_(context),
      density_(context),
      upperLine_(context),
      centerLine_(context),
      boundLine_(context),
      dot_(context),
      tag_(context),
      summarize_(context),
      context_(context),
      outRects_(outRects),
      keepColour_(keepColour),
      line_(context.line),
      hasAttributes_(context.line != nullptr && context.line->hasAttributes),
      markerFlag_((MarkFlagsOf(context) & look_mark::kMarkers) != 0),
      markFlags_(MarkFlagsOf(context)),
      attrMarkKinds_(AttrMarkKindsOf(context)),
      uncaughtAtStart_(std::uncaught_exceptions()) {}

CLineDecorator::~CLineDecorator() {
    // Counts are compared because a decorator may itself be made during unwinding: with 1
    // exception at the start and still 1 here the line is drawn, with 2 it is dropped.
    if (std::uncaught_exceptions() > uncaughtAtStart_) return;  // a failure drops the rest of the line
    try {
        FlushAll();
    } catch (...) {
        // Nothing can report from here; DrawLine flushes before it returns, so its failures
        // reach its caller.
    }
}

void CLineDecorator::DrawLine(const CLineDrawContext& context, bool first, bool second, bool keepColour,
                              std::vector<plat::gfx::Rect>* outRects) {
    CDecoLine* line = context.line;
    if (line == nullptr || !line->MoveFirst() || (!first && !second)) return;
    CLineDecorator decorator(context, keepColour, outRects);
    bool fedLast = false;
    do {
        const CDecoItem& item = *line->Current();
        bool take = true;
        // With both flags set the item's own flag does not matter and every item is taken.
        if (!(first && second)) {
            const bool chosen = (item.flags & deco_flag::kChosen) != 0;
            take = first ? chosen : !chosen;
        }
        if (take) {
            decorator.FeedItem(item);
        } else if (fedLast) {
            // Drawing here keeps a run from bridging the items left out. With only first set and
            // the items chosen, chosen, other, other, chosen, the first two are drawn at the
            // third, the fourth draws nothing as fedLast is already false, and the fifth is drawn
            // after the loop.
            decorator.FlushAll();
        }
        fedLast = take;
    } while (line->MoveNext());
    decorator.FlushAll();
}

bool CLineDecorator::Visible(const CDecoItem& item) const {
    // A line marked as a whole is never clipped, and an empty clip rectangle means no clipping.
    if (line_ != nullptr && line_->markedWhole) return true;
    if (context_.clipRect.IsEmpty()) return true;
    plat::gfx::Point a{item.x, item.y};
    plat::gfx::Point b{item.x + item.width, item.y + item.height};
    if (context_.lineContext != nullptr) {
        a = context_.lineContext->ToDevice(a, 0);
        b = context_.lineContext->ToDevice(b, 0);
    }
    // The mapping to device coordinates may swap the corners, so they are put in order again: (10,
    // 5) and (4, 9) give the box 4, 5, 10, 9.
    const plat::gfx::Rect box{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    return !box.Intersect(context_.clipRect).IsEmpty();
}

void CLineDecorator::FeedItem(const CDecoItem& item) {
    const bool visible = Visible(item);
    const CLookEnvironment environment = LookEnvironment(context_, keepColour_);
    const CCharAttributes* lookSource = line_ != nullptr ? &line_->LookSourceOf(item) : nullptr;
    // Built on demand, so hidden and non-text items cost no look. The result is null without a
    // line.
    const auto lookOf = [&]() -> const CCharLook* {
        return lookSource != nullptr ? looks_.Build(item, *lookSource, environment) : nullptr;
    };
    // A hidden item adds no text or marks but still feeds the decorations, so a run that crosses
    // the clip edge keeps its full extent.
    if (!visible) {
        SetOverhang(nullptr);
        AddAttributeRuns(item, true);
    } else if (item.kind == deco_kind::kMark || item.kind == deco_kind::kMarkAlt) {
        SetOverhang(nullptr);
        AddAttributeRuns(item, true);
        emphasisMarks_.Add(item, lookOf());
    } else if (IsTextItem(item)) {
        const CCharLook* look = lookOf();
        if (look != nullptr) {
            textRuns_.Add(*look, item);
            static_cast<void>(spaceMarks_.Offer(item, *look));  // an item that is no space mark stays out
        }
        // The overhang must be set before the runs are fed, so that this item's rectangles are
        // already formed with it.
        SetOverhang(look);
        AddAttributeRuns(item, false);
        emphasisMarks_.CloseRun(look != nullptr ? &item : nullptr, look);
    } else {
        SetOverhang(nullptr);
        if (context_.wantItemRects) itemRects_.Offer(item);
        if ((item.flags & deco_flag::kNoText) != 0) {
            EndAllRuns(&item);
        } else {
            AddAttributeRuns(item, true);
        }
        emphasisMarks_.CloseRun(nullptr, nullptr);
    }
    // Outside the branches above, so the rectangle is reported for hidden items too.
    if (item.kind == deco_kind::kOutRect && outRects_ != nullptr) outRects_->push_back(item.Rect());
}

void CLineDecorator::Feed(CDecoration& decoration, int32_t kind, plat::gfx::Colour colour, const CDecoItem& item) {
    if (kind != 0) {
        decoration.AddRun(kind, colour, &item);
    } else {
        decoration.EndRun();
    }
}

void CLineDecorator::AddAttributeRuns(const CDecoItem& item, bool /*first*/) {
    // Such an item only ends the runs; it is not fed and starts none of its own.
    if (item.breaksRuns) {
        EndAllRuns(&item);
        return;
    }
    // The runs end once however many breaks were passed, and the item is then fed and may open new
    // ones. With breaks at 5 and 8 and an item at 9, the cursor goes from 0 to 2.
    if (line_ != nullptr && nextBreak_ < line_->breakPositions.size() && item.pos >= line_->breakPositions[nextBreak_]) {
        EndAllRuns(&item);
        while (nextBreak_ < line_->breakPositions.size() && item.pos >= line_->breakPositions[nextBreak_]) ++nextBreak_;
    }
    // The layout resolves every item's attributes when the line view is built, so a first
    // feed has nothing further to resolve.
    if (hasAttributes_) {
        // Spacing widens the runs that are there instead of starting or ending them by its own
        // attributes. hasAttributes_ is true only with a line, so line_ needs no null test in this
        // block.
        if ((item.flags & deco_flag::kSpacing) != 0) {
            ExtendAttributes(item);
        } else if (const CCharAttributes* attributes = line_->AttributesOf(item)) {
            FeedAttributes(item, *attributes);
        } else {
            // Default attributes take the place of absent ones, so the item still passes through
            // every feed and does not leave earlier runs untouched.
            FeedAttributes(item, CCharAttributes{});
        }
    }
    FeedAlways(item);
}

void CLineDecorator::FeedAttributes(const CDecoItem& item, const CCharAttributes& a) {
    if (MarksShown()) {
        if (Mask(kMaskReverse)) Feed(reverseRect_, a.reverse != 0 ? kSolidKind : 0, a.charColour, item);
        if (Mask(kMaskPattern)) {
            Feed(patternRect_, a.patternKind, a.backgroundColour, item);
            Feed(density_, a.densityKind, a.backgroundColour, item);
        }
        // A character without a border ends the run and reopens a closed one, so that spacing
        // after it does not widen the border before it.
        if (Mask(kMaskBorder)) boundLine_.AddBorder(a.borderKind, a.lineColour, item);
        if (Mask(kMaskOver)) Feed(upperLine_, a.overlineKind, a.lineColour, item);
        if (Mask(kMaskStrike)) Feed(centerLine_, a.strikeKind, a.lineColour, item);
        if (Mask(kMaskDot)) Feed(dot_, a.emphasisDotKind, a.charColour, item);
        if (Mask(kMaskUnder)) Feed(underLine_, a.underlineKind, a.lineColour, item);
        FeedSummary(item, a);
        return;
    }
    // With marks hidden only the summary shading and the underline of one character type remain;
    // other characters end the underline whatever the mask says.
    FeedSummary(item, a);
    if (item.charType == deco_type::kKeepsUnderline) {
        if (Mask(kMaskUnder)) Feed(underLine_, a.underlineKind, a.lineColour, item);
    } else {
        underLine_.EndRun();
    }
}

void CLineDecorator::FeedSummary(const CDecoItem& item, const CCharAttributes& attributes) {
    plat::gfx::Colour colour = 0;
    // A level without a colour feeds 0 and so ends the shading.
    const bool coloured = context_.summary != nullptr && context_.summary->GetLevelColour(attributes.summaryLevel, colour) == 0;
    Feed(summarize_, coloured ? kSolidKind : 0, colour, item);
}

void CLineDecorator::ExtendAttributes(const CDecoItem& item) {
    if (MarksShown()) {
        if (Mask(kMaskReverse)) reverseRect_.Extend(item);
        if (Mask(kMaskBorder)) boundLine_.Extend(item);
        if (Mask(kMaskOver)) upperLine_.Extend(item);
        if (Mask(kMaskStrike)) centerLine_.Extend(item);
        if (Mask(kMaskUnder)) underLine_.Extend(item);
        // The pattern mask is not tested here: without it FeedAttributes never opens a run in
        // these two. The dots are left out, so spacing gets none.
        patternRect_.Extend(item);
        density_.Extend(item);
        summarize_.Extend(item);
        return;
    }
    summarize_.Extend(item);
    if (item.charType == deco_type::kKeepsUnderline && Mask(kMaskUnder)) underLine_.Extend(item);
}

// These decorations depend on item flags and character type, not on attributes, so they are fed on
// lines without attributes too.
void CLineDecorator::FeedAlways(const CDecoItem& item) {
    const bool macro = macroButton_.Enabled() && item.charType == deco_type::kMacroButton;
    Feed(macroButton_, macro ? kSolidKind : 0, macroButton_.Colours().face, item);
    const bool overflow = overflowLine_.Enabled() && (item.flags & deco_flag::kOverflow) != 0;
    Feed(overflowLine_, overflow ? kOverflowKind : 0, kOverflowRed, item);
    const bool markOverflow = keiOverflowLine_.Enabled() && (item.flags & deco_flag::kMarkOverflow) != 0;
    Feed(keiOverflowLine_, markOverflow ? kMarkOverflowKind : 0, kOverflowRed, item);
    if (tag_.Enabled()) tag_.AddItem(item);
    if (!markerFlag_) {
        markerLine_.EndRun();
        return;
    }
    if (item.charType == deco_type::kPlain && (item.flags & (deco_flag::kMarkerPlain | deco_flag::kMarkerRed)) == 0) {
        markerLine_.EndRun();
        return;
    }
    int32_t kind = 0;
    plat::gfx::Colour colour = 0;
    // When no style applies, whatever was left in kind is discarded and the run ends.
    if (!markerLine_.ItemStyle(item, kind, colour)) kind = 0;
    Feed(markerLine_, kind, colour, item);
}

void CLineDecorator::EndAllRuns(const CDecoItem* current) {
    if (hasAttributes_) {
        if (MarksShown()) {
            for (CDecoration* decoration : {static_cast<CDecoration*>(&reverseRect_), static_cast<CDecoration*>(&patternRect_),
                                            static_cast<CDecoration*>(&density_), static_cast<CDecoration*>(&upperLine_),
                                            static_cast<CDecoration*>(&centerLine_), static_cast<CDecoration*>(&boundLine_),
                                            static_cast<CDecoration*>(&dot_), static_cast<CDecoration*>(&underLine_),
                                            static_cast<CDecoration*>(&summarize_)}) {
                decoration->EndRun();
            }
        } else {
            summarize_.EndRun();
            if (current != nullptr && current->charType == deco_type::kKeepsUnderline) underLine_.EndRun();
        }
    }
    macroButton_.EndRun();
    overflowLine_.EndRun();
    keiOverflowLine_.EndRun();
    tag_.EndRun();
    if (markerFlag_) markerLine_.EndRun();
}

void CLineDecorator::SetOverhang(const CCharLook* look) {
    const bool on = look != nullptr && look->HasOverhang();
    // The decorations are told only of changes, so a stretch of items with equal overhang costs
    // nothing.
    if (on == overhang_) return;
    overhang_ = on;
    for (CDecoration* decoration : {static_cast<CDecoration*>(&macroButton_), static_cast<CDecoration*>(&underLine_),
                                    static_cast<CDecoration*>(&markerLine_), static_cast<CDecoration*>(&reverseRect_),
                                    static_cast<CDecoration*>(&patternRect_), static_cast<CDecoration*>(&density_),
                                    static_cast<CDecoration*>(&upperLine_), static_cast<CDecoration*>(&centerLine_),
                                    static_cast<CDecoration*>(&boundLine_), static_cast<CDecoration*>(&tag_),
                                    static_cast<CDecoration*>(&summarize_)}) {
        decoration->SetOverhang(on);
    }
}

void CLineDecorator::FlushAll() {
    const bool marks = MarksShown() && hasAttributes_;
    if (marks) {
        reverseRect_.Flush(true);
        patternRect_.Flush(true);
        density_.Flush(true);
    }
    // Not tied to the marks, because the summary is fed in both modes; the underline below is
    // flushed on the same condition for the same reason.
    if (hasAttributes_) summarize_.Flush(true);
    macroButton_.Flush(true);
    tag_.Flush(true);
    emphasisMarks_.Draw();
    textRuns_.Draw();
    spaceMarks_.Draw();
    itemRects_.Draw();
    if (markerFlag_) markerLine_.Flush(true);
    if (hasAttributes_) underLine_.Flush(true);
    if (marks) {
        upperLine_.Flush(true);
        centerLine_.Flush(true);
        boundLine_.Flush(true);
        dot_.Flush(true);
    }
    // Last, so the overflow lines lie on top of everything else.
    overflowLine_.Flush(true);
    keiOverflowLine_.Flush(true);
}

}  // namespace vlk
