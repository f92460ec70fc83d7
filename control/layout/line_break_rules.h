#pragma once
// The Japanese line-breaking rules that the fill loop asks when an item does not fit its
// segment: characters that may not begin or end a line, push-in (pulling characters into the
// line by squeezing compressible space), push-out (moving the break back so that such
// characters change lines with their neighbours), hanging punctuation, undivided runs, Latin
// word wrap and hyphenation at soft-hyphen points.
//
// The rules work on the line table's fill state, break candidate and compressible totals and on
// items already measured; they take further items only through the fill loop's steps
// (ILineFillSteps) and never measure an item twice. A text that passes the limit by no more
// than kLayoutTolerance still fits.

#include <cstdint>

#include "control/layout/line_break_settings.h"
#include "control/layout/line_records.h"

namespace vlk {

// The operations of the fill loop (and of the ruled-table cells) that the rules call.
class ILineFillSteps {
public:
    virtual ~ILineFillSteps() = default;
    // Passes the current item as the fill loop does with flag 0; false when the text ends.
    virtual bool AdvanceItem() = 0;
    // Measures the (new) current item: sets its fields, the right edge and the own extent.
    virtual void MeasureItem() = 0;
    // Grows the item array when the fill state's item index has reached its capacity minus 3;
    // false when it cannot grow. Growing may move the items: the fill state's and the
    // candidate's item pointers are then set afresh.
    [[nodiscard]] virtual bool EnsureItemRoom() = 0;
    // Item n of the line being built (counted like the fill state's item index); null when
    // none was measured there.
    virtual CALineItem* ItemAt(int32_t index) = 0;
    // Moves the candidate's cell position pair to the row line and offset that hold pos; false
    // when pos lies before the cell's first row line. Only asked in a cell segment.
    [[nodiscard]] virtual bool MoveCandidateCellPos(int32_t pos) = 0;
    // In a cell segment whose candidate stands in the cell's first row line: whether the first
    // visible position of the cell's text is at or after the candidate.
    virtual bool IsCandidateAtCellStart() = 0;
    // The width of a hyphen in the character format at pos (HyphenWidth with the values the
    // context gives once pos is made current).
    virtual int32_t HyphenWidthAt(int32_t pos) = 0;
    // The page style's lists of characters that may not begin / may not end a line.
    virtual bool IsInHeadList(char16_t code) = 0;
    virtual bool IsInTailList(char16_t code) = 0;
};

// The width of a hyphen: the glyph width ratio of U+002D (per 1024) applied to the paragraph's
// pitch word, then the context's horizontal ratio (per mille) when it is not 1000.
int32_t HyphenWidth(int32_t glyphRatio, int32_t pitchWord, int32_t horizontalRatio);

class CLineBreakRules {
public:
    CLineBreakRules(CALineTableFields& table, ILineFillSteps& steps, const LineBreakSettings& settings)
        : table_(table), steps_(steps), settings_(settings) {}

    // Break class of the current item: 2 it may not be separated from the item before, 16 it
    // may not begin a line, 17 the item before may not end one, 4 a word space, 3 a Latin word
    // character, 0 otherwise.
    int32_t ClassifyBreak();
    // 1 in the head list, else 2 in the tail list, else 0.
    int32_t GetForbiddenClass(char16_t code);
    // 0 no word character, 1 word space, 2 letter, 3 digit, 4 comma or full stop in numbers.
    int32_t GetWordClass(const CALineItem& item) const;
    // How far the text may pass the limit when characters are pushed in (packing mode).
    int32_t PackingAllowance() const;
    // How much the item itself may give up when it is pushed in.
    int32_t OwnSqueeze(const CALineItem& item) const;

    // The rule steps: 1 the loop goes on with the new current item, 0 the line is cut at the
    // break candidate; the back-off steps answer 2 for the outcomes named with them.
    int32_t ApplyForbiddenRule(int32_t breakClass);
    int32_t PushIn(int32_t first, int32_t current);
    void PushOut();
    int32_t KeepUndividedRun();
    // 1 moved to the run's start, 0 the candidate did not move, 2 the run reaches the line
    // start (candidate restored).
    int32_t BackOffUndividedRun();
    int32_t WrapWord();
    // 2 hyphenated, 1 the word fills the line (cut where it overflows), 0 candidate at the
    // word's start.
    int32_t BackOffWord();
    // 1 when the candidate was moved after a hyphenation point at which the hyphen fits.
    int32_t TryHyphenate();
    // Moves the candidate back by one item; 0 when it cannot.
    int32_t StepCandidateBack();
    bool IsCandidateAtCellStart();

private:
    struct CandidateMark {
        CALineFillState Fill;
        CACellFlowPos CellPos;
    };
    CandidateMark SaveCandidate() const { return {table_.Candidate, table_.CandidateCellPos}; }
    void RestoreCandidate(const CandidateMark& mark);
    void CandidateFromFill();
    void FillFromCandidate();
    bool InCell() const { return table_.CurrentCell != kNone16; }
    bool SegmentOpenEnd() const;
    void MarkHyphenated();
    bool CandidateInHeadList();
    // The candidate may still step back: above the line start and not at a cell start.
    bool CandidateCanStepBack();
    // Steps the candidate back while the item before it may not end a line; restores fallback
    // when that reaches the line start.
    void BackOverTailList(const CandidateMark& fallback);
    // The last check of push-in and undivided runs: whether the punctuation taken last still
    // fits at full width when the line-end treatment keeps it so.
    bool LastTakenFits(int32_t allowance, int32_t rememberedEdge);
    CALineItem& Current() { return *table_.Fill.Item; }
    CALineItem* ItemBefore(int32_t index) { return index > 0 ? steps_.ItemAt(index - 1) : nullptr; }

    CALineTableFields& table_;
    ILineFillSteps& steps_;
    const LineBreakSettings& settings_;
};

}  // namespace vlk
