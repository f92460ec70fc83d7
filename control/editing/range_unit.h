#pragma once
// A selected range of one text as the caret builds it: where the selection began (the anchor),
// its other end (the extent, normally the caret) and the pair put in text order and snapped to
// the range type's units (the normalized start and end). A unit made with its own line cursor
// (CreateCursors) snaps lines, paragraphs, pages or boxes, words and the text's end and keeps
// its highlight rectangles (CRangeRects); one without keeps its ends as they are given (the
// character rule) and refuses the types that need the text.

#include <cstdint>
#include <memory>

#include "control/editing/range_end_lines.h"
#include "control/editing/range_face.h"
#include "control/editing/text_pos.h"

namespace vlk {

class CEditPublic;
class CParaCursor;
class CRangeRects;
class CTextRangeTable;
struct TextRange;

class CRangeUnit {
public:
    // Range types.
    static constexpr int32_t kTypeCharacters = 0;  // the ends where they are
    static constexpr int32_t kTypeWords = 1;       // whole words, never below the first one
    static constexpr int32_t kTypeLines = 2;       // whole display lines
    static constexpr int32_t kTypeParagraphs = 3;  // whole paragraphs
    static constexpr int32_t kTypePages = 4;       // whole pages of the body, whole boxes elsewhere
    static constexpr int32_t kTypeRectangle = 5;   // a box range between two corners
    static constexpr int32_t kTypeToTextEnd = 6;   // from the anchor's line to the text's end
    static constexpr int32_t kTypeWholeText = 7;   // the whole text
    static constexpr int32_t kLastType = 7;

    // The unit code of a type, as the host and xvlRangeUnitChanged name it (1, 6, 2, 3, 4, 5,
    // 20, 30 for types 0-7); -1 for any other type. TypeOfUnitCode is the reverse (-1 unknown).
    static int32_t UnitCode(int32_t type);
    static int32_t TypeOfUnitCode(int32_t code);

    // State: 0 not set up, 1 set up.
    static constexpr int32_t kNotSetUp = 0;
    static constexpr int32_t kSetUp = 1;

    // Flag word bits.
    static constexpr uint32_t kFlagRuledLine = 0x1;    // a line of the range is a ruled-table line
    static constexpr uint32_t kFlagDeferRedraw = 0x2;  // the highlight is not redrawn at once
    static constexpr uint32_t kFlagOneLine = 0x4;      // start and end lie in one line
    static constexpr uint32_t kFlagReversed = 0x10;    // the extent lies before the anchor
    static constexpr uint32_t kFlagFixedEnd = 0x20;    // the end stays where it was finished

    // No page of a marked range.
    static constexpr int32_t kNoPage = -1;
    // No entry of the document's range table.
    static constexpr uint16_t kNoMark = 0xFFFF;

    CRangeUnit();
    // Takes the unit's mark out of the range table.
    ~CRangeUnit();
    CRangeUnit(const CRangeUnit&) = delete;
    CRangeUnit& operator=(const CRangeUnit&) = delete;
    // A moved unit takes its cursor, highlight and mark along (the cursor and highlight stay where
    // they are in memory); a unit moved onto gives its own mark to the one moved from.
    CRangeUnit(CRangeUnit&&) noexcept;
    CRangeUnit& operator=(CRangeUnit&&) noexcept;

    // Makes the unit's own line cursor over the edit root object's layout and ties the unit to
    // it; false when the cursor cannot be made (out of memory).
    [[nodiscard]] bool CreateCursors(CEditPublic& owner);
    // A new unit with its cursors; null when memory runs out.
    static std::unique_ptr<CRangeUnit> Make(CEditPublic& owner);
    bool HasCursors() const { return cursor_ != nullptr; }

    // Starts the range at the anchor with the extent where given: the word where a word range
    // began forgotten, the ends normalized and the highlight computed. The unit is set up
    // afterwards, and open when the ends make a range of the type.
    void Begin(int32_t type, const CTextPos& anchor, const CTextPos& extent);
    // The extent moved (the caret moved while the range is built): normalized again when it
    // moved by line or item. Ranges to the text end and of the whole text never change.
    void Extend(const CTextPos& extent);
    // Ends the building: types 6 and 7 take fixEnd as the fixed-end flag and their end goes to
    // the text's end unless fixed; the normalized pair becomes the anchor and extent; the one-line
    // and ruled-line flags are recomputed. 0 when an end has no character index (not for a
    // rectangle), else 1.
    [[nodiscard]] int Finish(bool fixEnd);
    // A listed unit taken off the list drops its highlight.
    void DropHighlight();
    // Hides the highlight on the screen; the next refresh shows it again.
    void HideHighlight();
    // Begins a range of the type over the characters [start, end) of a text (their positions
    // resolved through the unit's cursor). 1 when the unit is open afterwards, else 0.
    [[nodiscard]] int BeginSpan(int32_t type, uint16_t textId, int32_t start, int32_t end);
    // Takes the characters [start, end) of the unit's text as its ends (a merge widened it) and
    // computes its highlight again. 1 when they make a range, else 0 (the unit closed).
    [[nodiscard]] int ResolveSpan(int32_t start, int32_t end);

    int32_t GetRangeType() const { return type_; }
    int32_t GetState() const { return state_; }
    // Set up and still open (its ends make a range).
    bool IsOpen() const { return state_ == kSetUp && open_; }
    const CTextPos& GetAnchor() const { return anchor_; }
    const CTextPos& GetExtent() const { return extent_; }
    // The ends in text order, snapped to the type (valid while open).
    const CTextPos& GetStartPos() const { return start_; }
    const CTextPos& GetEndPos() const { return end_; }
    // The extent lies before the anchor.
    bool IsReversed() const { return (flags_ & kFlagReversed) != 0; }
    // Start and end lie in one line (a rectangle counts as one line).
    bool IsOneLine() const { return type_ == kTypeRectangle || (flags_ & kFlagOneLine) != 0; }
    uint32_t GetFlags() const { return flags_; }
    // The range commands that work on whole lines may run on it: open, and a box range or one
    // over more than one line (the test behind the command-state flag 34).
    bool IsExecutable() const { return IsOpen() && (type_ == kTypeRectangle || (flags_ & kFlagOneLine) == 0); }
    void SetDeferRedraw(bool on);
    // While proofreading walks the range, its highlight takes new rectangles without a redraw;
    // clearing the hold shows what came meanwhile. Returns the hold as it is now.
    bool SetProofreadHold(bool on);
    bool IsProofreadHeld() const { return proofreadHold_; }

    // The types the unit may take: bit n allows type n (0xFFFF all).
    uint16_t GetEnabledUnits() const { return enabledUnits_; }
    void SetEnabledUnits(uint16_t mask) { enabledUnits_ = mask == 0 ? 0xFFFF : mask; }

    // The page of the range's start when it lies in a page-bound box, else kNoPage.
    int32_t GetMarkedPage() const { return markedPage_; }

    // ---- The mark in the document's range table (range_unit_marks.cpp) ----
    // Enters the unit's character span into the range table, first widened over every listed
    // range of the same text whose mark is still held and whose span overlaps it (not one that
    // only touches it); those go to the saved list. A box range stays unmarked, and so does a
    // unit when the table cannot be had or take the entry. 1; 0 when a merge widened the unit to
    // a span that makes no range.
    [[nodiscard]] int MergeAndMark();
    // The same without the merge, for a unit known to overlap no listed range.
    void MarkUnmerged();
    // Re-derives the ends from the mark after edits: 1, or 0 (the unit closed) when the mark was
    // removed (its text deleted) or its span no longer makes a range. A box range, and an open
    // unit that was never marked, keep their ends. With followShift, after one edit: when the
    // mark only moved with an edit before it, over end lines that moved along unchanged, the
    // ends' character indices move by as much and the highlight stays as it is. The end lines
    // are read through lines (a walk over a list shares one), else through the unit's cursor.
    [[nodiscard]] int RestoreFromMark(bool followShift = false, CRangeEndLines* lines = nullptr);
    // The ends alone re-derived as RestoreFromMark does, while updates are held and the hold's
    // end re-derives every range: the rectangles are forgotten and the highlight is owed until
    // the next refresh (RefreshOwedHighlight or a full re-derivation). 1, or 0 as RestoreFromMark.
    [[nodiscard]] int RestoreEndsFromMark();
    // Computes the highlight that RestoreEndsFromMark left owed; nothing when none is.
    void RefreshOwedHighlight();
    // The range-table entry of the unit's mark: false when the unit has no mark or its entry is
    // gone (its text deleted). Cheap: nothing is re-derived or redrawn.
    [[nodiscard]] bool MarkedSpan(TextRange& out) const;
    // Takes the mark out of the range table.
    void ClearMarks();
    // After an edit: the line of the start (and, but for a range to the text's end, of the end)
    // is no longer shown, read through lines; a range of the whole text never is hidden.
    bool IsHiddenAfterEdit(CRangeEndLines& lines);
    uint16_t GetMarkId() const { return mark_.id; }
    // In control function mode 4 only an anchor on a laid-out line starts a range of a type that
    // needs the text (box ranges and unknown types always may); true when the anchor is accepted.
    [[nodiscard]] bool ValidateAnchor(int32_t type, const CTextPos& anchor);

    // ---- The walk over the range's segments (range_unit_segments.cpp) ----
    // Walks backwards, from the range's end towards its start.
    static constexpr uint32_t kSegmentBackwards = 0x40;
    // Ranges of characters and words: a segment's start goes back to the start of its line unit
    // (the lines that start at one element, as an item taller than a line spreads over several)
    // and its end on to the unit's end.
    static constexpr uint32_t kSegmentLineUnits = 0x01;
    // Leaves an end that stands at the element a line unit starts at on its own line; without
    // it the end moves to the unit's first line.
    static constexpr uint32_t kSegmentUntrimmed = 0x02;
    // The next segment of an open range: consecutive lines of its text that the view shows, from
    // the range's start (index -1 begins the walk) to its end, a hidden line ending a segment; a
    // range within one line is one segment. A segment's ends are the range's own where it begins or
    // ends in that line, else the lines' starts and ends. The segment's index, or -1 past the last
    // segment, for a box range (walked by rows) and when the lines cannot be had.
    [[nodiscard]] int32_t NextSegment(int32_t index, CTextPos& start, CTextPos& end, uint32_t flags) const;
private:
    // The line-unit adjustments of one end of a segment by the walk's flags; false when a line
    // cannot be had.
    bool AdjustSegmentEnd(CTextPos& pos, bool isEnd, uint32_t flags) const;
public:

    // The row of one of the unit's ends as a host counts it: its line, counted from the first
    // line of its page when it lies in the body text.
    int32_t RowOnPage(const CTextPos& end) const;

    // The number of items of a line of the unit's text (its last own item plus one), through the
    // highlight's cache of 20 lines; -1 when the line cannot be had.
    int32_t GetLineItemCount(int32_t line);
    // The highlight rectangles; null before the first computation or without a cursor.
    const CRangeRects* GetRects() const { return rects_.get(); }

    // The unit's automation face (its IRange object), kept apart from the range's value: a
    // const unit of a list still hands out and keeps its face.
    CRangeFaceSlot& Face() const { return face_; }

private:
    // Puts the ends in order and snaps them to the type: false (the unit closed) when they make
    // no range.
    bool Normalize();
    bool NormalizeEnds();
    void RefreshHighlight();
    void RecomputeLineFlags();
    // The ruled-line flag set when a line from the start's to the end's is a ruled-table line;
    // false when the unit's text cannot be had (the flag then stays clear).
    bool RecomputeRuledLineFlag();
    // Snapping (range_unit_snap.cpp); each false when the position cannot be resolved.
    bool SnapStart(CTextPos& pos);
    bool SnapEnd(CTextPos& pos);
    bool SnapWords(CTextPos& start, CTextPos& end);
    bool SnapToTextEnd(CTextPos& pos);
    // The position of a character index of the unit's text (the end form: an index at the start
    // of a later line stands at the end of the line before).
    bool PositionOfIndex(uint16_t textId, int32_t index, bool asEnd, CTextPos& out);
    // The position of the start or the end of a line of the unit's text.
    bool LineStartPos(uint16_t textId, int32_t line, CTextPos& out) const;
    bool LineEndPos(uint16_t textId, int32_t line, CTextPos& out) const;
    bool SelectText(uint16_t textId) const;
    // After a full re-derivation with its highlight handed to the view: notes the span and the
    // lines at both ends (RememberResolution), so that a later re-derivation whose mark only
    // moved with an edit before it, over lines that moved along unchanged, shifts the ends'
    // character indices and keeps the highlight (FollowShiftedMark: true when it did).
    void RememberResolution(const TextRange& span, CRangeEndLines& lines);
    [[nodiscard]] bool FollowShiftedMark(const TextRange& span, CRangeEndLines& lines);
    // After one edit inside the range, at the caret on a line between its end lines, that left
    // every other line as it was (the end line moved along by the edit's length): the end's
    // character index moves by as much and only the caret line's rectangle is computed again.
    // True when it did.
    [[nodiscard]] bool FollowLineEdit(const TextRange& span, CRangeEndLines& lines);
    // The ends, type and flags are those RememberResolution noted, with the highlight shown.
    bool ResolutionHolds(const TextRange& span) const;
    // The highlight kind of the range's type (CRangeRects kinds).
    int32_t HighlightKind() const;
    // The ends rebuilt from the anchor's and extent's character indices; false when they make no
    // range.
    bool ResolvePositions();
    // A box range, and an open unit that was never marked, keep their ends: true for them.
    bool KeepsOwnEnds();
    // The ends re-derived from the mark's span (marked: the entry exists), the rectangles and
    // the noted resolution forgotten: true when they make a range.
    bool ResolveMarkedEnds(bool marked, const TextRange& span);
    // The document's range table; null without an owner or a document (or when none is held and
    // create is false).
    CTextRangeTable* RangeTable(bool create) const;
    // Enters [start, end) of the unit's text as its mark (none when the table cannot take it).
    void MarkSpan(int32_t start, int32_t end);

    // The key of the unit's range-table entry; moving it leaves kNoMark behind, and a unit moved
    // onto hands its own key to the one moved from, which takes it out when it goes.
    struct MarkSlot {
        uint16_t id = kNoMark;
        MarkSlot() = default;
        MarkSlot(MarkSlot&& other) noexcept : id(other.id) { other.id = kNoMark; }
        MarkSlot& operator=(MarkSlot&& other) noexcept {
            const uint16_t own = id;
            id = other.id;
            other.id = own;
            return *this;
        }
    };

    // What RememberResolution noted; valid only while the ends, type and flags are still these.
    struct Resolution {
        bool valid = false;
        uint16_t storeId = 0;
        int32_t spanStart = 0;
        int32_t spanEnd = 0;
        int32_t type = 0;
        uint32_t flags = 0;
        CTextPos start;
        CTextPos end;
        // The lines at both ends as the last full re-derivation found them.
        RangeEndLine first;
        RangeEndLine last;
    };
    // An end's line now (now) reads as it did (before), its start moved by shift: the same
    // length and page, and the same item count and origin of the end's item (which a line not
    // built again since, at the same tops, keeps). False when it cannot be had.
    bool ReadsAs(CRangeEndLines& lines, const CTextPos& end, const RangeEndLine& before, int32_t shift,
                 RangeEndLine& now) const;

    int32_t type_ = kTypeCharacters;
    int32_t state_ = kNotSetUp;
    bool open_ = false;
    uint32_t flags_ = 0;
    bool proofreadHold_ = false;
    uint16_t enabledUnits_ = 0xFFFF;
    int32_t markedPage_ = kNoPage;
    MarkSlot mark_;
    CTextPos anchor_;
    CTextPos extent_;
    CTextPos start_;
    CTextPos end_;
    mutable CRangeFaceSlot face_;
    // The walk of NextSegment: the line it goes on from, and whether its last segment was given.
    // A walk reads the range without changing it.
    mutable int32_t walkLine_ = 0;
    mutable bool walkDone_ = true;
    // The word span where a word range began (character indices; -1 none).
    int32_t firstWordStart_ = -1;
    int32_t firstWordEnd_ = -1;
    CEditPublic* owner_ = nullptr;
    std::unique_ptr<CParaCursor> cursor_;
    std::unique_ptr<CRangeRects> rects_;
    bool highlightOwed_ = false;  // the ends changed since the rectangles were computed
    Resolution resolution_;
};

}  // namespace vlk
