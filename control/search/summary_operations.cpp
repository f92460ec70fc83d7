// The summary's operations as the automation members run them: the text extracted when it may
// have changed, the engine run when the summary is out of date, then the operation's own work.

#include <algorithm>

#include "control/core/shell/edit_root_link.h"
#include "control/core/shell/undo_journal_codes.h"
#include "control/core/shell/vireon_control.h"
#include "control/search/summary_codes.h"
#include "control/search/summary_interface.h"
#include "control/search/summary_rate.h"
#include "control/textstore/text_store.h"

namespace vlk {

using namespace summary_code;

namespace {

// Operation flags.
constexpr uint32_t kExtract = 1;
// The engine reads what the extraction made, so FlagsOf gives this bit only together with
// kExtract.
constexpr uint32_t kSummarise = 2;
constexpr uint32_t kRefresh = 4;

constexpr int32_t kWaitLengthy = 1;
constexpr int32_t kWaitEngine = 2;
constexpr int32_t kWaitEnded = 0;

// The document state bits an operation leaves as they were: modified and backup pending.
constexpr uint32_t kKeptStateBits = 0xC0000000;

// The flags choose the shared stages around RunOperation's switch: extraction and engine run
// before it, view refresh after it. A code without a case, such as kOpCount or kOpInsert, gets 0
// and goes straight to its own work.
uint32_t FlagsOf(int32_t code) {
    switch (code) {
        case CSmIFace::kOpHighlight:
        case CSmIFace::kOpAbstract: return kExtract | kSummarise | kRefresh;
        case CSmIFace::kOpSelectAll:
        case CSmIFace::kOpDisplayOff: return kExtract | kRefresh;
        case CSmIFace::kOpColour: return kRefresh;
        default: return 0;
    }
}

}  // namespace

// Gives the number stored in record.result, while RunOperation itself returns the unmapped code.
// kNoBlock maps to 0, so deleting a block that is not there reads as success in the record. Codes
// without a case, such as kBadArgument, share 0x01010001.
int32_t CSmIFace::MapResultCode(int32_t code) {
    switch (code) {
        case kDone:
        case kNoBlock: return 0;
        case kNoMemory: return 0x0101000A;
        case kBlockExists: return 0x010125E9;
        case kBadPosition: return 0x010125E6;
        case kAbstractView: return 0x010125E7;
        case kEngineRefused: return 0x010125E4;
        case kNothingToSummarise: return 0x010125E8;
        case kEngineBadText: return 0x010125E5;
        default: return 0x01010001;
    }
}

// Answers from the last results: type 1 gives the characters of all of them, 2 their number, 4 the
// characters and 5 the results that the rate selects. With lengths 10, 20, 30 and a rate of 50
// percent, type 5 gives 1 (1.5 rounded down) and type 4 gives 10. Without results the answer is 0
// whatever the type; otherwise -1 marks an unknown type.
int32_t CSmIFace::CountSelection(int32_t type) const {
    if (!TestStatus(kSummaryExists) || !hasResults_) return 0;
    std::vector<int32_t> lengths;
    lengths.reserve(results_.size());
    for (const ResultSpan& span : results_) lengths.push_back(span.length);
    switch (type) {
        case 1: return ConvertSummaryRate(static_cast<int32_t>(results_.size()), kRateSentences, kRateCharacters, lengths);
        case 2: return static_cast<int32_t>(results_.size());
        case 4: return ConvertSummaryRate(rate_, rateUnit_, kRateCharacters, lengths);
        case 5: return ConvertSummaryRate(rate_, rateUnit_, kRateSentences, lengths);
        default: return -1;
    }
}

// Runs in stages, each entered only while result is still kDone: extraction, engine run, then the
// operation's case. There is no early return, so the closing steps below the switch also run after
// a failure and put back the state bits, end the wait and clear kSummaryRunning.
int32_t CSmIFace::RunOperation(int32_t code, OperationRecord& record) {
    // Read on entry because the stages below can clear the bit for changed text and set it again
    // after an engine run.
    const bool wasCurrent = TestStatus(kSummaryCurrent);
    SetStatus(kSummaryRunning);
    const uint32_t keptState = control_ != nullptr ? control_->GetDocumentStateFlags() & kKeptStateBits : 0;
    int32_t result = kDone;
    bool nothingToDo = false;
    int32_t caretPosition = -1;
    CTextStore* body = BodyStore();
    const bool display = code == kOpHighlight || code == kOpAbstract;
    // A pane in the abstract view that this summary did not switch on shows someone else's
    // narrowing: the display is refused.
    const bool refused = display && !TestStatus(kSummaryOtherHighlight) && IsPaneAbstract();
    // A refused display gets no flags and a result other than kDone, so extraction, engine, switch
    // and refresh are all skipped.
    const uint32_t flags = refused ? 0 : FlagsOf(code);
    if (refused) result = kAbstractView;
    // An edit since the last extraction (the text store counts its changes) may have changed it.
    if (body != nullptr && extractedOnce_ && body->GetChangeCount() != extractedChanges_) SetStatus(kSummaryResetBit);

    if ((flags & kExtract) != 0) {
        if (body == nullptr) {
            result = kBadArgument;
        } else if (TestStatus(kSummaryResetBit) || !extractedOnce_) {
            // HasTextChanged may extract by itself, which clears kSummaryResetBit. The second test
            // therefore extracts only where that has not happened: on a first extraction, when
            // character formatting counts, or after a failed attempt.
            const bool changed = TestStatus(kSummaryResetBit) ? HasTextChanged(*body) : true;
            if (changed && (TestStatus(kSummaryResetBit) || !extractedOnce_)) {
                if (control_ != nullptr) control_->FireWaitGuidance(kWaitLengthy);
                result = ExtractText(*body);
                if (control_ != nullptr) control_->FireWaitGuidance(kWaitEnded);
            }
            // Makes the engine run again, now or at the next display operation. For unchanged text
            // the bit stays and the old results are reused, since their spans index the extracted
            // text.
            if (changed) ClearStatus(kSummaryCurrent);
        }
    }
    if (result == kDone && (flags & kSummarise) != 0 && !TestStatus(kSummaryCurrent)) {
        if (extracted_.empty()) {
            sentenceCount_ = 0;
            results_.clear();
            // Empty text counts as summarised: a repeat skips the engine stage and gets the same
            // answer from the sentenceCount_ test in the display case.
            SetStatus(kSummaryCurrent);
            result = kNothingToSummarise;
        } else {
            if (control_ != nullptr) control_->FireWaitGuidance(kWaitEngine);
            // Bit 1 asks Execute for item and heading breaks and is set for each run; 2 adds
            // character weights, 4 paragraph weights, 8 proper nouns.
            const uint32_t runFlags = 1U | (respectCharacter_ != 0 ? 2U : 0U) | (respectParagraph_ != 0 ? 4U : 0U) |
                                      (respectProperNoun_ != 0 ? 8U : 0U);
            result = Execute(*body, runFlags);
            if (result == kDone) {
                SetStatus(kSummaryExists | kSummaryCurrent);
                sentenceCount_ = static_cast<int32_t>(results_.size());
                selectedCount_ = 0;
                if (control_ != nullptr) control_->FireWaitGuidance(kWaitEnded);
            }
        }
    }

    if (result == kDone) {
        switch (code) {
            case kOpHighlight:
            case kOpAbstract: {
                const bool shown = code == kOpHighlight ? TestStatus(kSummaryColoursShown)
                                                        : TestStatus(kSummaryOtherHighlight | kSummaryThirdHighlight);
                // The same display is already on and the rate still selects as many results. With
                // ten results, going from 52 to 55 percent selects 5 both times, so nothing is
                // redrawn.
                if (wasCurrent && shown && selectedCount_ == CountSelection(5)) {
                    nothingToDo = true;
                    break;
                }
                if (control_ != nullptr) control_->FireWaitGuidance(kWaitLengthy);
                // Taken before the display changes and given back by PutCaretBack once the view
                // has been refreshed.
                caretPosition = CaretBodyPosition();
                if (sentenceCount_ < 1) {
                    results_.clear();
                    result = kNothingToSummarise;
                    break;
                }
                TakeSnapshotOnce();
                if (code == kOpHighlight && TestStatus(kSummarySelectAllDone)) {
                    ClearStatus(kSummarySelectAllDone);  // the highlight joins SelectAll's undo step
                } else {
                    StoreUndoStep();
                }
                // The undo record comes before the display work, so a failure here leaves the
                // display untouched.
                result = RecordUndo(code == kOpHighlight ? undo_code::kSummaryHighlight : undo_code::kSummaryAbstract);
                if (result != kDone) break;
                if (code == kOpHighlight) {
                    ShowHighlight(*body, record.values);
                } else {
                    ShowSummary(*body);
                }
                TakeSnapshot();
                break;
            }
            case kOpRateUnit:
                if (TestStatus(kSummaryExists) && hasResults_) {
                    std::vector<int32_t> lengths;
                    for (const ResultSpan& span : results_) lengths.push_back(span.length);
                    // Converted while rateUnit_ still holds the old unit. Rounding makes this
                    // lossy: 60 percent of four results becomes 2 results, and going back gives 50
                    // percent. Without results only the unit changes.
                    rate_ = ConvertSummaryRate(rate_, rateUnit_, record.argument, lengths);
                }
                rateUnit_ = static_cast<int16_t>(record.argument);
                if (rate_ == -1) result = kBadArgument;
                break;
            case kOpCount:
                record.count = CountSelection(record.argument);
                // A count of 0 is a valid answer; only the negative mark for an unknown type is an
                // error.
                if (record.count < 0) result = kBadArgument;
                break;
            case kOpDisplayOff:
                if (control_ != nullptr) control_->FireWaitGuidance(kWaitLengthy);
                caretPosition = CaretBodyPosition();
                TakeSnapshotOnce();
                result = RecordUndo(undo_code::kSummaryDisplayOff);
                if (result != kDone) break;
                HideAbstract();
                ClearStatus(kSummaryAnyDisplay);
                if (body != nullptr) result = ClearAllHighlight(*body);
                TakeSnapshot();
                break;
            case kOpSelectAll:
                if (control_ != nullptr) control_->FireWaitGuidance(kWaitLengthy);
                if (body != nullptr) result = SelectAllHighlighted(*body);
                break;
            case kOpInsert:
                if (control_ != nullptr) control_->FireWaitGuidance(kWaitLengthy);
                result = InsertBlock(record.title);
                break;
            case kOpDelete:
                if (control_ != nullptr) control_->FireWaitGuidance(kWaitLengthy);
                result = DeleteBlock(record.argument);
                break;
            case kOpIsExecutable:
                result = record.argument == 1 ? kDone : kBadArgument;
                break;
            case kOpColour: {
                // Levels 1 to 3 become indices 0 to 2, and a level outside that range falls back
                // to index 0, which keeps both array accesses in bounds. Argument 1 picks the
                // level colours, 2 the character colours, 3 the single grey, which ignores the
                // level.
                const int32_t level = record.values[1] >= 1 && record.values[1] <= 3 ? record.values[1] - 1 : 0;
                const auto value = static_cast<plat::gfx::Colour>(record.values[0]);
                if (record.argument == 1) levels_[static_cast<size_t>(level)] = value;
                if (record.argument == 2) characterColours_[static_cast<size_t>(level)] = value;
                if (record.argument == 3) greyColour_ = value;
                // With no highlight colours shown there is nothing to redraw, so the refresh is
                // skipped.
                if (!TestStatus(kSummaryColoursShown)) nothingToDo = true;
                break;
            }
            default: result = kUnknownOperation; break;
        }
    }
    // The block's edits change the text while the operation runs, which no edit refresh marks.
    const bool editsText = code == kOpInsert || code == kOpDelete;
    // Set whether or not the edit succeeded, so that the next extracting operation checks the text
    // again. It also keeps the change count below from being taken over as already extracted.
    if (editsText) SetStatus(kSummaryResetBit);
    record.result = MapResultCode(result);
    if ((flags & kRefresh) != 0 && !nothingToDo && result == kDone) RefreshView();
    if (result == kDone && caretPosition >= 0) PutCaretBack(caretPosition);
    // The highlight writes records only: the text the extraction saw is unchanged.
    if (body != nullptr && extractedOnce_ && !TestStatus(kSummaryResetBit)) extractedChanges_ = body->GetChangeCount();
    // Marking the summary is no edit of the document: its modified and backup bits stay as they
    // were. The block's edits are, and leave them as the edit set them.
    if (control_ != nullptr) {
        if (!editsText) {
            // Only the two kept bits go back; other flags changed meanwhile survive. With
            // 0x80000000 kept and 0xC0000001 now, the result is 0x80000001.
            control_->SetDocumentStateFlags((control_->GetDocumentStateFlags() & ~kKeptStateBits) | keptState);
        }
        control_->FireWaitGuidance(kWaitEnded);
    }
    ClearStatus(kSummaryRunning);
    return result;
}

// Gives -1 when there is no edit root, which RunOperation reads as no caret to put back.
int32_t CSmIFace::CaretBodyPosition() const {
    const IEditRootLink* root = control_ != nullptr ? control_->GetEditRoot() : nullptr;
    return root != nullptr ? root->GetCaretBodyPosition() : -1;
}

void CSmIFace::PutCaretBack(int32_t position) {
    if (IEditRootLink* root = control_ != nullptr ? control_->GetEditRoot() : nullptr) root->PutCaretAtBodyPosition(position);
}

// An answer other than kDone or kExists is reported as a bad position, as is a missing edit root.
int32_t CSmIFace::InsertBlock(const std::u16string& title) {
    using Result = IEditRootLink::SummaryBlockResult;
    IEditRootLink* root = control_ != nullptr ? control_->GetEditRoot() : nullptr;
    if (root == nullptr) return kBadPosition;
    switch (root->InsertSummaryBlock(title)) {
        case Result::kDone: return kDone;
        case Result::kExists: return kBlockExists;
        default: return kBadPosition;
    }
}

// Keeps kNoBlock apart from the failures, because MapResultCode turns it into success for the
// caller's record.
int32_t CSmIFace::DeleteBlock(int32_t type) {
    using Result = IEditRootLink::SummaryBlockResult;
    IEditRootLink* root = control_ != nullptr ? control_->GetEditRoot() : nullptr;
    if (root == nullptr) return kDeleteFailed;
    switch (root->DeleteSummaryBlock(type)) {
        case Result::kDone: return kDone;
        case Result::kNoBlock: return kNoBlock;
        case Result::kNoEnd: return kNoBlockEnd;
        default: return kDeleteFailed;
    }
}

}  // namespace vlk
