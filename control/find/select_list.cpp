#include "control/find/select_list.h"

#include <new>
#include <string>
#include <utility>

#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_public.h"
#include "control/layout/pages/layout_manager.h"
#include "control/links/paragraph_scan.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_store.h"

namespace vlk {

namespace {

constexpr int16_t kShownKey = CAbstractRangeTable::kPickedOut;
constexpr int32_t kSelectListWaitRunning = 1;
constexpr int32_t kSelectListWaitEnded = 0;

// Calls visit(start, end, last) for each paragraph of the body text: start..end with its
// paragraph end (the end-of-text unit for the last one); visit answers false to stop. The walk
// ends when the next paragraph would start at or behind the text's last unit.
template <typename Visit>
void ForEachBodyParagraph(CTextStore& body, Visit visit) {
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

// Fires xvlWaitGuidance 1 on construction and 0 when it goes.
class CWaitGuidance {
public:
    explicit CWaitGuidance(CVireonControl& control) : control_(control) { control_.FireWaitGuidance(kSelectListWaitRunning); }
    ~CWaitGuidance() { control_.FireWaitGuidance(kSelectListWaitEnded); }
    CWaitGuidance(const CWaitGuidance&) = delete;
    CWaitGuidance& operator=(const CWaitGuidance&) = delete;

private:
    CVireonControl& control_;
};

}  // namespace

CSelectList::CSelectList(CEditPublic& root, CAbstractLevelTable& levels, CSearchOperation& search)
    : root_(root), levels_(levels), search_(search) {
    static_cast<void>(ranges_.Bind(&root.GetControl()));
}

CSelectList::Marked CSelectList::AnyParagraphMatches(int32_t level, std::u16string_view text, bool useExpression) {
    CTextStore* body = BodyOf(root_);
    if (body == nullptr) {
        levels_.SetStatus(search_code::kIllegal);
        return Marked::kFailed;
    }
    const std::u16string expression(text);
    Marked outcome = Marked::kNone;
    ForEachBodyParagraph(*body, [&](int32_t start, int32_t end, bool) {
        if (level > 1 && ranges_.FindRange(start, kShownKey) < 0) return true;
        int32_t found = 0;
        int32_t hitStart = 0;
        int32_t hitEnd = 0;
        const int32_t code = search_.SearchDocument(expression, useExpression ? 1 : 0, 2, start, end, 0, found,
                                                    hitStart, hitEnd);
        if (code != search_code::kDone) {
            levels_.SetStatus(code);
            outcome = Marked::kFailed;
            return false;
        }
        if (found != 0) outcome = Marked::kSome;
        return found == 0;
    });
    if (outcome == Marked::kNone) levels_.SetStatus(select_list_code::kNoParagraphMatches);
    return outcome;
}

CSelectList::Marked CSelectList::MarkParagraphs(int32_t level, std::u16string_view text, bool useExpression) {
    CTextStore* body = BodyOf(root_);
    if (body == nullptr) {
        levels_.SetStatus(search_code::kIllegal);
        return Marked::kFailed;
    }
    const std::u16string expression(text);
    Marked outcome = Marked::kNone;
    ForEachBodyParagraph(*body, [&](int32_t start, int32_t end, bool last) {
        // Above level 1 only the paragraphs the lower levels keep are candidates.
        const bool candidate = level <= 1 || ranges_.FindRange(start, kShownKey) >= 0;
        int32_t found = 0;
        if (candidate) {
            int32_t hitStart = 0;
            int32_t hitEnd = 0;
            const int32_t code = search_.SearchDocument(expression, useExpression ? 1 : 0, 2, start, end, 0, found,
                                                        hitStart, hitEnd);
            if (code != search_code::kDone) {
                levels_.SetStatus(code);
                outcome = Marked::kFailed;
                return false;
            }
        }
        if (found != 0) {
            if (ranges_.AddRange(start, last ? end - 1 : end, kShownKey) == 0) {
                levels_.SetStatus(search_code::kIllegal);
                outcome = Marked::kFailed;
                return false;
            }
            outcome = Marked::kSome;
        } else {
            static_cast<void>(ranges_.RemoveRangeAt(kShownKey, start));
        }
        return true;
    });
    return outcome;
}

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
    static_cast<void>(ranges_.RemoveGroup(kShownKey));
    for (const AbstractRange& range : saved) static_cast<void>(ranges_.AddRange(range.start, range.end, kShownKey));
}

void CSelectList::Relayout() {
    static_cast<void>(root_.GetLayoutManager().RefreshAllPapers());
    root_.RedrawView(0);
}

std::optional<int32_t> CSelectList::Add(std::u16string_view text, bool useExpression) {
    const int32_t current = levels_.GetCurrentLevel();
    if (current >= CAbstractLevelTable::kMaxLevels) return select_list_code::kTooManyLevels;
    const int32_t level = current + 1;
    std::optional<std::u16string> previous;
    if (const std::u16string* stored = levels_.GetLevelString(level)) previous = *stored;
    const bool previousFlag = levels_.GetLevelFlag(level);
    const uint16_t previousCount = levels_.GetLevelCount();
    levels_.RecordUndoSnapshot();
    if (!levels_.StoreLevel(level, text, useExpression)) return search_code::kIllegal;
    const std::u16string stored = *levels_.GetLevelString(level);

    CWaitGuidance wait(root_.GetControl());
    const auto fail = [&]() -> std::optional<int32_t> {
        levels_.RestoreLevel(level, std::move(previous), previousFlag, previousCount);
        const int32_t status = levels_.GetStatus();
        if (status == 0) return std::nullopt;
        return status;
    };
    levels_.SetStatus(0);
    if (AnyParagraphMatches(level, stored, useExpression) != Marked::kSome) return fail();
    std::vector<AbstractRange> shownBefore;
    if (!SaveShownRanges(shownBefore)) {
        levels_.SetStatus(search_code::kIllegal);
        return fail();
    }
    if (MarkParagraphs(level, stored, useExpression) != Marked::kSome) {
        RestoreShownRanges(shownBefore);
        return fail();
    }
    static_cast<void>(ranges_.MarkEndPickedOut());
    levels_.SetCurrentLevel(static_cast<uint16_t>(level));
    levels_.SetAppliedLevel(static_cast<uint16_t>(levels_.GetAppliedLevel() + 1));
    levels_.DropLevelsAbove(level);
    Relayout();
    root_.GetControl().SetStatusFlag(select_list_code::kNarrowedStatusFlag);
    return select_list_code::kDone;
}

std::optional<int32_t> CSelectList::Cancel() {
    levels_.SetStatus(0);
    if (levels_.GetLevelCount() == 0 && levels_.GetCurrentLevel() == 0) return select_list_code::kDone;
    levels_.RecordUndoSnapshot();
    if (levels_.GetCurrentLevel() != 0) {
        static_cast<void>(ranges_.RemoveGroup(kShownKey));
        Relayout();
    }
    static_cast<void>(levels_.Clear());
    root_.GetControl().ClearStatusFlag(select_list_code::kNarrowedStatusFlag);
    return select_list_code::kDone;
}

std::optional<int32_t> CSelectList::Replay(int32_t level) {
    if (level == levels_.GetCurrentLevel()) return select_list_code::kDone;
    if (level < 0 || level > CAbstractLevelTable::kMaxLevels || (level != 0 && levels_.GetLevelString(level) == nullptr)) {
        const int32_t status = levels_.GetStatus();
        if (status == 0) return std::nullopt;
        return status;
    }
    std::vector<AbstractRange> shownBefore;
    if (!SaveShownRanges(shownBefore)) return search_code::kIllegal;
    levels_.RecordUndoSnapshot();
    CWaitGuidance wait(root_.GetControl());
    static_cast<void>(ranges_.RemoveGroup(kShownKey));
    for (int32_t step = 1; step <= level; ++step) {
        if (MarkParagraphs(step, *levels_.GetLevelString(step), levels_.GetLevelFlag(step)) == Marked::kFailed) {
            RestoreShownRanges(shownBefore);
            levels_.SetAppliedLevel(levels_.GetCurrentLevel());
            const int32_t status = levels_.GetStatus();
            if (status == 0) return std::nullopt;
            return status;
        }
        levels_.SetAppliedLevel(static_cast<uint16_t>(step));
    }
    if (level != 0) static_cast<void>(ranges_.MarkEndPickedOut());
    levels_.SetCurrentLevel(static_cast<uint16_t>(level));
    if (level == 0) {
        levels_.SetAppliedLevel(0);
        root_.GetControl().ClearStatusFlag(select_list_code::kNarrowedStatusFlag);
    } else {
        root_.GetControl().SetStatusFlag(select_list_code::kNarrowedStatusFlag);
    }
    Relayout();
    return select_list_code::kDone;
}

int32_t CSelectList::ReapplyAfterLoad(int32_t level) {
    if (levels_.GetCurrentLevel() == 0) return 1;
    if (level < 1 || level > CAbstractLevelTable::kMaxLevels || levels_.GetLevelString(level) == nullptr) return 0;
    static_cast<void>(ranges_.RemoveGroup(kShownKey));
    for (int32_t step = 1; step <= level; ++step) {
        if (MarkParagraphs(step, *levels_.GetLevelString(step), levels_.GetLevelFlag(step)) == Marked::kFailed) return 0;
        levels_.SetAppliedLevel(static_cast<uint16_t>(step));
    }
    static_cast<void>(ranges_.MarkEndPickedOut());
    levels_.SetCurrentLevel(static_cast<uint16_t>(level));
    root_.GetControl().SetStatusFlag(select_list_code::kNarrowedStatusFlag);
    return 1;
}

}  // namespace vlk
