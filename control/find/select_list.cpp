/*
 * Narrows the body text to the paragraphs that match a stack of search strings, and undoes or
 * rebuilds that narrowing. Each operation changes the marked ranges first, then the current level
 * and the display filter, then lays the document out, because the layout depends on both marks and
 * filter. Add, Cancel and Replay end by writing the journal. Helpers that fail leave their code in
 * the level table's status word, from which the public operations take their answer. Marks are
 * changed in place, so Add and Replay save them beforehand and put them back on failure.
 */
#include "control/find/select_list.h"

#include <memory>
#include <new>
#include <string>
#include <utility>

#include "control/core/shell/vireon_control.h"
#include "control/core/shell/wait_guidance.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/find/search_result_codes.h"
#include "control/layout/pages/layout_manager.h"
#include "control/links/paragraph_scan.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_store.h"

namespace vlk {

namespace {

constexpr int16_t kShownKey = CAbstractRangeTable::kPickedOut;

// Calls visit(start, end, last) for each paragraph of the body text: start..end with its
// paragraph end (the end-of-text unit for the last one); visit answers false to stop. The walk
// ends when the next paragraph would start at or behind the text's last unit.
template <typename Visit>
void ForEachBodyParagraph(CTextStore& body, Visit visit) {
    // With six units, a paragraph end at 2 and the end-of-text unit at 5, the visits are 0 to 2
    // and then 3 to 5 with last set. A text that holds only its end unit gets no visit.
    const int32_t count = body.GetCount();
    int32_t start = 0;
    while (start < count - 1) {
        const int32_t end = ParagraphEnd(start, count, body, true);
        const bool last = end >= count - 1;
        if (!visit(start, end, last)) return;
        if (end < start) return;  // a store that gives no progress cannot loop
        start = end + 1;
    }
}

CTextStore* BodyOf(CEditPublic& root) {
    CDocTextStores* stores = root.GetTextStores();
    CTextStore* body = nullptr;
    return stores != nullptr && stores->GetStore(CDocTextStores::kBodyStoreId, body) ? body : nullptr;
}

}  // namespace

CSelectList::CSelectList(CEditPublic& root, CAbstractLevelTable& levels, CSearchOperation& search)
    : root_(root), levels_(levels), search_(search) {
    static_cast<void>(ranges_.Bind(&root.GetControl()));
}

CSelectList::Marked CSelectList::TestParagraphs(int32_t level, std::u16string_view text, bool useExpression,
                                                const ParagraphStep& step) {
    CTextStore* body = BodyOf(root_);
    // A missing body leaves the tests null as well, so the single check below covers both
    // failures.
    const std::unique_ptr<CSearchOperation::CSpanTests> tests =
        body != nullptr ? search_.OpenSpanTests(std::u16string(text), useExpression ? 1 : 0) : nullptr;
    if (tests == nullptr) {
        levels_.SetStatus(search_code::kIllegal);
        return Marked::kFailed;
    }
    Marked outcome = Marked::kNone;
    ForEachBodyParagraph(*body, [&](int32_t start, int32_t end, bool last) {
        // Above level 1 only the paragraphs the lower levels keep are candidates.
        if (level > 1 && ranges_.FindRange(start, kShownKey) < 0) return true;
        int32_t found = 0;
        const int32_t code = tests->Test(start, end, found);
        if (code != search_code::kDone) {
            levels_.SetStatus(code);
            outcome = Marked::kFailed;
            return false;
        }
        // A match is noted before the step runs, so a step that fails can still turn the outcome
        // into kFailed. A failure also ends the walk, so no later match can overwrite it.
        if (found != 0) outcome = Marked::kSome;
        const Step next = step(start, end, last, found != 0);
        if (next == Step::kFailed) outcome = Marked::kFailed;
        return next == Step::kGoOn;
    });
    return outcome;
}

// A trial pass that touches no range and ends at the first match. Add runs it first, so a string
// that matches nothing is refused before any mark changes.
CSelectList::Marked CSelectList::AnyParagraphMatches(int32_t level, std::u16string_view text, bool useExpression) {
    const Marked outcome = TestParagraphs(level, text, useExpression, [](int32_t, int32_t, bool, bool found) {
        return found ? Step::kEnough : Step::kGoOn;
    });
    // Only a pass without a match sets this code; after a failure the status already holds the
    // code of the test that failed.
    if (outcome == Marked::kNone) levels_.SetStatus(select_list_code::kNoParagraphMatches);
    return outcome;
}

CSelectList::Marked CSelectList::MarkParagraphs(int32_t level, std::u16string_view text, bool useExpression) {
    return TestParagraphs(level, text, useExpression, [this](int32_t start, int32_t end, bool last, bool found) {
        if (!found) {
            // The walk goes through the text once, so dropping a paragraph's mark here cannot
            // affect the candidate check of a later paragraph.
            static_cast<void>(ranges_.RemoveRangeAt(kShownKey, start));
            return Step::kGoOn;
        }
        // The last paragraph's range leaves out the end-of-text unit: a visit of 3 to 5 is marked
        // as 3 to 4. The walk skips a paragraph made of that unit alone, so the range holds at
        // least one unit.
        if (ranges_.AddRange(start, last ? end - 1 : end, kShownKey) != 0) return Step::kGoOn;
        levels_.SetStatus(search_code::kIllegal);
        return Step::kFailed;
    });
}

// Starts from an empty group and applies the levels from the bottom up, since each level above 1
// only filters the marks left by those below. When it returns false the group may be half built,
// and a caller that needs the earlier marks must have saved them.
bool CSelectList::MarkLevels(int32_t level) {
    static_cast<void>(ranges_.RemoveGroup(kShownKey));
    for (int32_t step = 1; step <= level; ++step) {
        const std::u16string* text = levels_.GetLevelString(step);
        if (text == nullptr) {
            levels_.SetStatus(search_code::kIllegal);
            return false;
        }
        // A level that matches nothing is no failure here, unlike in Add: it simply leaves no
        // paragraph marked.
        if (MarkParagraphs(step, *text, levels_.GetLevelFlag(step)) == Marked::kFailed) return false;
    }
    if (level != 0) static_cast<void>(ranges_.MarkEndPickedOut());
    return true;
}

// With three levels stored and level 2 asked for, the list gets level 3 and then level 2. When
// level lies above the count the list stays empty, which still counts as success.
bool CSelectList::KeepLevelsFrom(int32_t level, std::vector<KeptLevel>& kept) const {
    try {
        for (int32_t above = levels_.GetLevelCount(); above >= level; --above) {
            const std::u16string* text = levels_.GetLevelString(above);
            kept.push_back({text != nullptr ? std::optional<std::u16string>(*text) : std::nullopt,
                            levels_.GetLevelFlag(above)});
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void CSelectList::RecordDropped(const std::vector<KeptLevel>& dropped) const {
    for (const KeptLevel& kept : dropped) {
        levels_.RecordLevelDropped(kept.text ? &*kept.text : nullptr, kept.useExpression);
    }
}

std::optional<int32_t> CSelectList::StatusAnswer() const {
    const int32_t status = levels_.GetStatus();
    if (status == 0) return std::nullopt;
    return status;
}

// The ranges are copied by value because the marking that follows edits or empties the group they
// are read from.
bool CSelectList::SaveShownRanges(std::vector<AbstractRange>& saved) {
    try {
        for (int32_t i = 0; i < ranges_.RangeCount(kShownKey); ++i) {
            if (const AbstractRange* range = ranges_.GetRange(i, kShownKey)) saved.push_back(*range);
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void CSelectList::RestoreShownRanges(const std::vector<AbstractRange>& saved) {
    // Whatever a broken-off marking left is removed first, so the saved ranges do not mix with it.
    static_cast<void>(ranges_.RemoveGroup(kShownKey));
    for (const AbstractRange& range : saved) static_cast<void>(ranges_.AddRange(range.start, range.end, kShownKey));
}

// The marks and the narrowed filter must already be in their new state when this is called. The
// caret and the view follow the layout and are therefore brought up to date after it.
void CSelectList::Relayout() {
    // Every line of the whole document is built again: the hidden paragraphs' lines lose their
    // height, the shown ones get it back.
    CALayoutManager& layout = root_.GetLayoutManager();
    static_cast<void>(layout.ResetLayout(0));
    static_cast<void>(layout.LayoutAll());  // a pagination that stops early is taken up on demand
    root_.OnLayoutReset();
    root_.SyncViewState();
    // A caret that cannot be placed again stays where the layout left it.
    static_cast<void>(root_.GetCaret().RefreshCaret());
    root_.RedrawView(0);
}

void CSelectList::SetNarrowed(bool on) {
    root_.GetLayoutManager().GetNarrowedDisplayFilter().SetNarrowed(on);
    if (on) {
        root_.GetControl().SetStatusFlag(select_list_code::kNarrowedStatusFlag);
    } else {
        root_.GetControl().ClearStatusFlag(select_list_code::kNarrowedStatusFlag);
    }
}

std::optional<int32_t> CSelectList::Add(std::u16string_view text, bool useExpression) {
    const int32_t current = levels_.GetCurrentLevel();
    if (current >= CAbstractLevelTable::kMaxLevels) return select_list_code::kTooManyLevels;
    const int32_t level = current + 1;
    std::optional<std::u16string> previous;
    // The level's old string, flag and the level count are read before StoreLevel overwrites them;
    // a failure puts them back. With current level 1 and three levels stored, the new level is 2
    // and the journal list gets the old levels 3 and 2.
    if (const std::u16string* stored = levels_.GetLevelString(level)) previous = *stored;
    const bool previousFlag = levels_.GetLevelFlag(level);
    const uint16_t previousCount = levels_.GetLevelCount();
    std::vector<KeptLevel> replaced;
    if (!KeepLevelsFrom(level, replaced)) return search_code::kIllegal;
    if (!levels_.StoreLevel(level, text, useExpression)) return search_code::kIllegal;
    const std::u16string stored = *levels_.GetLevelString(level);

    const CWaitGuidance wait(root_.GetControl());
    // Moves the old string out, so it can serve only once; each use returns at once.
    const auto fail = [&]() -> std::optional<int32_t> {
        levels_.RestoreLevel(level, std::move(previous), previousFlag, previousCount);
        return StatusAnswer();
    };
    // Cleared so that a failure answers with a code from this operation and not from an earlier
    // one.
    levels_.SetStatus(0);
    if (AnyParagraphMatches(level, stored, useExpression) != Marked::kSome) return fail();
    std::vector<AbstractRange> shownBefore;
    if (!SaveShownRanges(shownBefore)) {
        levels_.SetStatus(search_code::kIllegal);
        return fail();
    }
    // A test can fail or be stopped after some marks have changed, so the saved marks go back
    // before the level does.
    if (MarkParagraphs(level, stored, useExpression) != Marked::kSome) {
        RestoreShownRanges(shownBefore);
        return fail();
    }
    static_cast<void>(ranges_.MarkEndPickedOut());
    // Reached only with a complete marking; from here on nothing is rolled back.
    levels_.SetCurrentLevel(static_cast<uint16_t>(level));
    levels_.DropLevelsAbove(level);
    SetNarrowed(true);
    Relayout();
    levels_.RecordRelayoutBegin();
    RecordDropped(replaced);
    levels_.RecordLevelPushed();
    levels_.RecordCurrentLevel(static_cast<uint16_t>(current));
    // The display switch is recorded only when this level is the first in force, as adding to an
    // already narrowed display does not switch it.
    if (current == 0) levels_.RecordNarrowedSwitched(true);
    levels_.RecordRelayoutEnd();
    return select_list_code::kDone;
}

std::optional<int32_t> CSelectList::Cancel() {
    levels_.SetStatus(0);
    // With no level stored and none in force there is nothing to undo, so no journal entry is
    // written.
    if (levels_.GetLevelCount() == 0 && levels_.GetCurrentLevel() == 0) return select_list_code::kDone;
    std::vector<KeptLevel> cleared;
    if (!KeepLevelsFrom(1, cleared)) return search_code::kIllegal;
    const uint16_t current = levels_.GetCurrentLevel();
    const bool narrowed = current != 0;
    if (narrowed) static_cast<void>(ranges_.RemoveGroup(kShownKey));
    static_cast<void>(levels_.Clear());
    SetNarrowed(false);
    // Levels can be stored while none is in force, as after Replay(0). Clearing them then changes
    // no line, so the costly layout is skipped.
    if (narrowed) Relayout();
    levels_.RecordRelayoutBegin();
    if (narrowed) levels_.RecordNarrowedSwitched(false);
    RecordDropped(cleared);
    levels_.RecordCurrentLevel(current);
    levels_.RecordRelayoutEnd();
    return select_list_code::kDone;
}

std::optional<int32_t> CSelectList::Replay(int32_t level) {
    if (level == levels_.GetCurrentLevel()) return select_list_code::kDone;
    if (level < 0 || level > CAbstractLevelTable::kMaxLevels || (level != 0 && levels_.GetLevelString(level) == nullptr)) {
        return StatusAnswer();
    }
    std::vector<AbstractRange> shownBefore;
    if (!SaveShownRanges(shownBefore)) return search_code::kIllegal;
    const uint16_t current = levels_.GetCurrentLevel();
    const CWaitGuidance wait(root_.GetControl());
    if (!MarkLevels(level)) {
        RestoreShownRanges(shownBefore);
        return StatusAnswer();
    }
    levels_.SetCurrentLevel(static_cast<uint16_t>(level));
    SetNarrowed(level != 0);
    Relayout();
    levels_.RecordRelayoutBegin();
    // Going from 0 to 2 or from 3 to 0 switches the display and is recorded; going from 1 to 2
    // only changes the level.
    if ((current == 0) != (level == 0)) levels_.RecordNarrowedSwitched(level != 0);
    levels_.RecordCurrentLevel(current);
    levels_.RecordRelayoutEnd();
    return select_list_code::kDone;
}

// Rebuilds the marks from the stored strings after a load. Unlike Replay it writes nothing to the
// journal and works even when the level is already the current one.
int32_t CSelectList::ReapplyAfterLoad(int32_t level) {
    if (levels_.GetCurrentLevel() == 0) {
        // The layout may still be narrowed for the document the control showed before.
        if (root_.GetLayoutManager().GetNarrowedDisplayFilter().IsNarrowed()) {
            SetNarrowed(false);
            Relayout();
        }
        return 1;
    }
    if (level < 1 || level > CAbstractLevelTable::kMaxLevels || levels_.GetLevelString(level) == nullptr) return 0;
    if (!MarkLevels(level)) return 0;
    levels_.SetCurrentLevel(static_cast<uint16_t>(level));
    SetNarrowed(true);
    Relayout();
    return 1;
}

}  // namespace vlk
