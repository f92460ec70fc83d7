#pragma once
// What the document does with a finding of the proofreading engine, given as a document span
// [start, end) of one text: whether the span can be seen, showing it highlighted with the
// caret on it, replacing it, giving it a ruby, and whether an operation may run over it. The
// proofreading interface owns one; it carries the jump highlight.
//
// Spans come from the engine: every start and end is checked against the text before the
// document changes, and a span whose text is gone (collapsed, or an end of -1) is neither
// replaced nor given a ruby.

#include <cstdint>
#include <memory>
#include <string_view>

#include "control/layout/pages/layout_keys.h"

namespace vlk {

class CEditPublic;
class CParaCursor;
class CRangeRects;
class CVireonControl;
struct CPelmoTextRange;

class CPelmoDocActions {
public:
    // The visibility of a span (CheckShown).
    enum Visibility : int32_t {
        kShown = 0,        // both ends shown
        kEndHidden = 1,    // the start shown, the end not
        kStartHidden = 2,  // the start not shown
    };
    // The operation type of TestExecutable that asks for a ruby in the span.
    static constexpr int32_t kRubyTest = 3;

    explicit CPelmoDocActions(CVireonControl& control);
    ~CPelmoDocActions();
    CPelmoDocActions(const CPelmoDocActions&) = delete;
    CPelmoDocActions& operator=(const CPelmoDocActions&) = delete;

    // The visibility of [start, end) of the text: a paragraph hidden by the display options,
    // or a position that no laid-out line of its paragraph holds, is not shown. False when the
    // text or a position cannot be reached.
    [[nodiscard]] bool CheckShown(uint16_t textId, int32_t start, int32_t end, Visibility& code);
    // Highlights the span (when end >= 0) and puts the caret at its start; a span whose start is
    // not shown is left alone and the call succeeds. The span is scrolled into view clear of the
    // rectangle to avoid (screen coordinates; an empty one: anywhere in view). False when the
    // caret cannot go there.
    [[nodiscard]] bool JumpTo(uint16_t textId, int32_t start, int32_t end, const CALayoutRect& avoid = {});
    [[nodiscard]] bool JumpToRange(const CPelmoTextRange& range, const CALayoutRect& avoid);
    // Whether the end of a span lies where it is not shown: its line cannot be laid out, or it
    // lies in the clipped part of a ruled-line cell. False when the text cannot be reached.
    bool IsEndHidden(uint16_t textId, int32_t end);
    // Whether the position lies in a ruled-line table line, in the part of a cell that the line
    // does not show (at or after the cell's shown text, before the cell's end).
    bool IsClippedInCell(uint16_t textId, int32_t position);
    // Takes the jump highlight off the view.
    void HideHighlight();
    bool IsHighlightShown() const { return shown_; }
    // Whether the span may be replaced: shown at both ends, not in a ruled-line table in
    // correction mode, and clean by the search's replacement test. False when it cannot be told.
    [[nodiscard]] bool CanReplace(uint16_t textId, int32_t start, int32_t end, bool& replaceable);
    // Replaces the span by the text; with swallowSpace an ordinary or ideographic space right
    // after the span goes too. show lays the lines out and redraws them at once. The tracked
    // ranges touching the span move with the new text. True when replaced.
    [[nodiscard]] bool Replace(uint16_t textId, int32_t start, int32_t end, std::u16string_view text, bool show,
                               bool swallowSpace);
    // Gives the span a ruby with the reading, unless a ruby lies in or around it already. True
    // when set.
    [[nodiscard]] bool SetRuby(uint16_t textId, int32_t start, int32_t end, std::u16string_view reading);
    // -1 when the span cannot be reached or the document is in correction mode; for kRubyTest 1
    // when the span has a ruby, else 0; 0 for every other type.
    int32_t TestExecutable(uint16_t textId, int32_t start, int32_t end, int32_t type);
    bool IsCorrectionMode();
    // Whether the paragraph that holds the position belongs to a ruled-line table.
    bool IsInRuledTable(uint16_t textId, int32_t position);

private:
    // kShown or kStartHidden for one position (the end of a span with isEnd); false when it
    // cannot be reached.
    [[nodiscard]] bool IsPositionShown(CParaCursor& cursor, int32_t position, bool isEnd, Visibility& code);
    // IsClippedInCell for the cursor's current line.
    static bool IsClippedInLine(CParaCursor& cursor, int32_t line, int32_t position);
    // Whether [start, end) lies within the text and holds at least one unit.
    bool IsLiveSpan(uint16_t textId, int32_t start, int32_t end);
    bool HasRubyBetween(uint16_t textId, int32_t start, int32_t end);
    // Runs change with the range table's insertion bits set, so that tracked ranges touching
    // the span take in the new text; the bits are restored afterwards.
    template <class Change>
    bool WithRangesFollowing(Change change);

    CVireonControl& control_;
    std::unique_ptr<CParaCursor> highlightCursor_;
    std::unique_ptr<CRangeRects> highlight_;
    bool shown_ = false;
};

}  // namespace vlk
