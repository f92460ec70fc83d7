#pragma once
// The select list: narrowing the display of the body text, level by level, to the paragraphs that
// satisfy every level's search string. The levels live in the document's abstract-level table;
// the paragraphs shown are the ranges of key 1 of the abstract-range table, which the panes show
// alone while the display is narrowed (the table's current level is not 0).
//
// Each paragraph is tested with the span test of SearchDocument. Level 1 marks every paragraph
// that matches; a higher level keeps only the marked paragraphs that match it too, so each level's
// string must hold on top of the levels below.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "control/find/search_operation.h"
#include "control/links/abstract_range_access.h"
#include "control/search/abstract_level_table.h"

namespace vlk {

class CEditPublic;

namespace select_list_code {
inline constexpr int32_t kDone = 0;
inline constexpr int32_t kSummaryBusy = 0x0101067E;      // the summary shows its highlight or abstract
inline constexpr int32_t kTooManyLevels = 0x010101BA;    // a tenth level
inline constexpr int32_t kNoParagraphMatches = 0x0101067D;
// The control's status flag that is set while the select list narrows the display.
inline constexpr int32_t kNarrowedStatusFlag = 55;
}  // namespace select_list_code

class CSelectList {
public:
    CSelectList(CEditPublic& root, CAbstractLevelTable& levels, CSearchOperation& search);

    // Each answers 0 or an error code; nullopt when the abstract ranges cannot be had (the
    // member then answers the empty value).
    // Adds a level above the current one (replacing the levels above it). A failure, also one
    // stopped with Esc, leaves the levels and the shown paragraphs as they were. Each operation
    // that succeeds records its change in the undo journal (the levels it replaced or cleared,
    // the current level and the display switch), so that undo and redo replay it.
    std::optional<int32_t> Add(std::u16string_view text, bool useExpression);
    // Shows everything again and forgets every level.
    std::optional<int32_t> Cancel();
    // Narrows the display to stored level n (0: shows everything, keeping the levels). A failed
    // or stopped replay leaves the shown paragraphs and the current level as they were.
    std::optional<int32_t> Replay(int32_t level);
    // After a native load whose current level is n (not 0): marks the paragraphs of levels 1..n
    // again and lays the document out for them. 1 done, 0 failed. With no level in force the
    // display is left whole.
    int32_t ReapplyAfterLoad(int32_t level);

private:
    enum class Marked { kSome, kNone, kFailed };
    // What a paragraph test's caller does next: test the next paragraph, stop, or stop failed
    // (the status set).
    enum class Step { kGoOn, kEnough, kFailed };
    using ParagraphStep = std::function<Step(int32_t start, int32_t end, bool last, bool found)>;
    // Tests the level's candidate paragraphs (at level 1 every one, above it the marked ones)
    // with one open matcher and hands each outcome to `step`. kSome when one matched; kFailed,
    // with the status set, when a test or a step failed.
    Marked TestParagraphs(int32_t level, std::u16string_view text, bool useExpression, const ParagraphStep& step);
    // Marks the paragraphs of the level (1 fresh, above 1 within the marked ones).
    Marked MarkParagraphs(int32_t level, std::u16string_view text, bool useExpression);
    // Whether any paragraph (of those the level may keep) matches; the status word gets
    // kNoParagraphMatches or the search's code otherwise.
    Marked AnyParagraphMatches(int32_t level, std::u16string_view text, bool useExpression);
    // Marks levels 1..level afresh (0: nothing shown apart); false, with the status set, when a
    // level fails.
    [[nodiscard]] bool MarkLevels(int32_t level);
    // A stored level as the undo journal keeps it.
    struct KeptLevel {
        std::optional<std::u16string> text;
        bool useExpression = false;
    };
    // Copies levels count..level (from the top down); false on memory shortage.
    [[nodiscard]] bool KeepLevelsFrom(int32_t level, std::vector<KeptLevel>& kept) const;
    // Records the kept levels as dropped, in their order (the top first).
    void RecordDropped(const std::vector<KeptLevel>& dropped) const;
    // The status word as a member's answer: nullopt when it is 0.
    std::optional<int32_t> StatusAnswer() const;
    // Lays the whole document out again for the paragraphs now shown, puts the caret back on its
    // line and repaints.
    void Relayout();
    // Switches the narrowed display on or off (the layout's filter of the body paragraphs and the
    // control's status flag), for the next layout.
    void SetNarrowed(bool on);
    // The shown ranges before a marking, put back when it fails or is stopped half way.
    [[nodiscard]] bool SaveShownRanges(std::vector<AbstractRange>& saved);
    void RestoreShownRanges(const std::vector<AbstractRange>& saved);

    CEditPublic& root_;
    CAbstractLevelTable& levels_;
    CSearchOperation& search_;
    CAbstractRangeAccess ranges_;
};

}  // namespace vlk
