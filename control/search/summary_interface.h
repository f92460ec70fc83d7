#pragma once
// The document's summary interface (interface ISummarizerInterface): its status word, the
// colours with which summarised text is highlighted and the settings a host stores for the
// summary engine. The display reads bit 0x100 (level-1 colours shown) and the colours; the status
// word's other bits say which highlight is shown, whether a summary exists and whether status
// reporting is enabled, and the control's status flags 71 and 72 follow the highlight bits.
// The document model makes one on demand and keeps it; a host reaches it through
// IDocument.SummarizerInterface. Highlight extracts the body text (summary_text_scanner.h),
// ranks its sentences through the summary engine "vltsmry.dll" and marks the best of them with
// highlight level 1 in their attribute records; Abstract also narrows the panes to the
// paragraphs holding them. Count, RateUnit and the colours work on the engine's results. Each
// display change is an undo step; SelectAll selects the highlighted runs. Insert writes a
// marked summary block with a title before the selection's paragraph group (the edit root does
// the editing) and Delete takes it out again.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/core/shell/live_control.h"
#include "platform/gfx/colour.h"

namespace plat {
class IStorage;
}

namespace vlk {

class CTextStore;
class ITextDocument;
class CUndoJournal;
class CVireonControl;

// Status bits.
inline constexpr uint32_t kSummaryCurrent = 0x01;            // the results belong to the text
inline constexpr uint32_t kSummaryResetBit = 0x02;           // the text may have changed; clears kSummaryPendingBit
inline constexpr uint32_t kSummaryPendingBit = 0x04;
inline constexpr uint32_t kSummaryEngineOpen = 0x08;         // the engine is open
inline constexpr uint32_t kSummaryRunning = 0x10;            // an operation runs
inline constexpr uint32_t kSummaryColoursShown = 0x100;      // level-1 highlight shown
inline constexpr uint32_t kSummaryOtherHighlight = 0x200;    // the abstract display
inline constexpr uint32_t kSummaryThirdHighlight = 0x1000;   // the all-selected display
inline constexpr uint32_t kSummaryExists = 0x800;
inline constexpr uint32_t kSummarySnapshotTaken = 0x2000;     // the settings snapshot was taken
inline constexpr uint32_t kSummarySelectAllDone = 0x4000;
inline constexpr uint32_t kSummaryStatusEnable = 0x40000000;
inline constexpr uint32_t kSummaryAnyDisplay = kSummaryColoursShown | kSummaryOtherHighlight | kSummaryThirdHighlight;

class CSmIFace final : public kelto::CAutomationObject<CSmIFace, CLiveControlDispatchPart<CSmIFace>> {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from summary_interface.members

    // The status word starts with kSummaryResetBit and kSummaryStatusEnable applied. Without a
    // control the object serves the display alone (its automation calls answer nothing).
    CSmIFace();
    explicit CSmIFace(CVireonControl& control);
    CSmIFace(const CSmIFace&) = delete;
    CSmIFace& operator=(const CSmIFace&) = delete;

    bool IsControlLive() const { return live_ && live_->IsLive(); }
    // The control whose status flags 71 and 72 follow the highlight bits; null none.
    void BindControl(CVireonControl* control);

    uint32_t GetStatus() const { return status_; }
    // ORs the bits in: kSummaryResetBit clears kSummaryPendingBit; level-1 colours clear the
    // other two highlights, either of those clears level 1. Then the control's flags follow.
    void SetStatus(uint32_t bits);
    // Clears the bits; the control's flags follow.
    void ClearStatus(uint32_t bits);
    // Whether any bit of the mask is set.
    bool TestStatus(uint32_t mask) const { return (status_ & mask) != 0; }
    // The Status the host reads: with the interface enabled and a summary present, 1 while the
    // level-1 highlight shows, 2 while another one does, else 0; 999 otherwise.
    int32_t GetHostStatus() const;

    // The colour of a summary level 1 to 3 into colour: 0. Any other level: 1, nothing written.
    [[nodiscard]] int32_t GetLevelColour(int32_t level, plat::gfx::Colour& colour) const;
    // Replaces the colour of a level 1 to 3; 0 for another level.
    [[nodiscard]] int32_t SetLevelColour(int32_t level, plat::gfx::Colour colour);
    // The character colour of a level 1 to 3 into colour: 0. Any other level: 1.
    [[nodiscard]] int32_t GetLevelCharColour(int32_t level, plat::gfx::Colour& colour) const;

    // The colour the display draws the text that is not highlighted in, from the view settings
    // (none for a print): their screen type, the background and the character colour of the
    // print screen type.
    struct GreyView {
        int32_t screenType = 0;
        plat::gfx::Colour printBackground = 0;
        plat::gfx::Colour printCharacter = 0;
    };
    // With Grayout on: 0x808080 for a print or the print screen type (2), else white on a light
    // grey print background and light grey otherwise; 0. With it off: the view's print character
    // colour (nothing written without a view); 1.
    int32_t GetGreyColour(const GreyView* view, plat::gfx::Colour& colour) const;

    // Operation codes of RunOperation.
    enum Operation : int32_t {
        kOpHighlight = 1, kOpSelectAll = 2, kOpInsert = 3, kOpAbstract = 4, kOpRateUnit = 5, kOpCount = 6,
        kOpDisplayOff = 8, kOpDelete = 9, kOpIsExecutable = 10, kOpColour = 11,
    };
    struct OperationRecord {
        int32_t argument = 0;  // Count's and IsExecutable's type, the new unit, the colour kind
        int32_t result = 0;    // out: the automation result
        std::array<int32_t, 3> values{};  // Highlight's three colours; a colour's value and level
        int32_t count = 0;                // out: Count's count
        std::u16string title;             // Insert's title
    };
    // Runs an operation: its automation result in the record; the internal code returned.
    int32_t RunOperation(int32_t code, OperationRecord& record);
    // Highlight result codes of the internal codes.
    static int32_t MapResultCode(int32_t code);
    // Takes back (or brings again) a display change recorded under code 121 (highlight), 122
    // (abstract) or 123 (display off): the display state, settings and results before it; records
    // the state it replaces under the same code. False for a record that is missing or damaged.
    [[nodiscard]] bool ReplayUndo(CUndoJournal& journal, uint32_t code);
    // After the replay that took such a record back (the text and the picked-out ranges are
    // then back too): the panes' abstract view to match, the view refreshed,
    // xvlSummarizeStatusChanged fired.
    void FinishReplay();
    // Closes the engine and drops the extracted text and the results.
    void ReleaseWorkBuffers();
    // Writes the stream "Summarizer" while a display is shown, else removes it (summary_stream.cpp):
    // 1, -1 when the stream cannot be made, -3 when a write fails.
    [[nodiscard]] int32_t SaveSummarizerSettings(plat::IStorage* storage) const;
    ~CSmIFace();

    // What the last extraction produced (for tests and the copy of the summary contents).
    const std::u16string& ExtractedText() const { return extracted_; }
    // One document position per extracted unit and one for the text's last position.
    const std::vector<int32_t>& PositionMap() const { return positions_; }
    int32_t SentenceCount() const { return sentenceCount_; }
    int32_t SelectedCount() const { return selectedCount_; }
    // Engine runs so far.
    int32_t EngineRuns() const { return engineRuns_; }
    // The results' (start, length) in extracted units, best first.
    struct ResultSpan {
        int32_t start = 0;
        int32_t length = 0;
        int32_t index = 0;  // the sentence's number in the engine's text order
    };
    const std::vector<ResultSpan>& Results() const { return results_; }
    // The summary's ranges in document positions (first, end, value), for the copy of the
    // summary contents. Mode 1: one per run of highlighted units of the body, value 0. Any other
    // mode: one per selected result, in text order, value the result's sentence number. 0, or
    // kNoMemory.
    struct SummaryRange {
        int32_t first = 0;
        int32_t end = 0;
        int32_t value = 0;
    };
    int32_t CollectResultRanges(std::vector<SummaryRange>& ranges, int32_t mode);
    // Type 1: characters of all results, 2: results, 4: characters selected by Rate in
    // RateUnit, 5: results selected by them; 0 without results; -1 for another type.
    int32_t CountSelection(int32_t type) const;

    // ---- automation handlers (summary_interface_members.cpp) ----
    // Application, Parent, Sentence, KeyWord and xvlTest write no result.
    void GetNothing(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetDataPath(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // A trailing backslash is taken off.
    void PutDataPath(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetJapaneseLanguageFile(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutJapaneseLanguageFile(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetJapaneseLexiconsFile(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutJapaneseLexiconsFile(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetEnglishLanguageFile(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutEnglishLanguageFile(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetEnglishLexiconsFile(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutEnglishLexiconsFile(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetDictionaryFile(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutDictionaryFile(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // 1 and 2 are kept, anything else is 3; a change makes the summary out of date.
    void GetLanguage(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutLanguage(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Reads 0 while no sentences were found (the stored rate is kept).
    void GetRate(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutRate(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetRateUnit(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Converts Rate from the old unit to the new one while results exist.
    void PutRateUnit(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Highlight (Level1, Level2, Level3): pattern colours; missing ones repeat the last given.
    void Highlight(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void IsExecutable(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The highlight, with the body narrowed to the paragraphs holding highlighted units.
    void Abstract(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Selects every highlighted run; the next Highlight joins its undo step.
    void SelectAll(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Insert (Title): the summary block; the title empty unless exactly one argument is given.
    void Insert(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Delete (Type): type 2 empties the block, any other removes it (1 unless exactly one
    // argument is given); 0 also when there is no block.
    void Delete(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutCharacterColour(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutPatternColour(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutGrayout(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetStatusProperty(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Only 0 asks for something: ending the display shown (every highlight cleared).
    void PutStatusProperty(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetStatusEnable(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutStatusEnable(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The three Respect switches: a change makes the summary out of date.
    void GetRespectCharacter(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutRespectCharacter(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetRespectParagraph(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutRespectParagraph(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetRespectProperNoun(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutRespectProperNoun(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The colours of a level (default 1; a level outside 1-3 reads level 1).
    void GetCharacterColour(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetPatternColour(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // 1 while the grey-out colour is set.
    void GetGrayout(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetDialogTop(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutDialogTop(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetDialogLeft(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutDialogLeft(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    enum PathSlot : size_t { kDataPath, kJaLanguage, kJaLexicons, kEnLanguage, kEnLexicons, kDictionary, kPathSlots };
    void GetPath(PathSlot slot, kelto::CMacroValue& result) const;
    void PutPath(PathSlot slot, kelto::CMacroArgs& args);
    // Stores a switch; a change makes the summary out of date.
    void PutRespect(int16_t& field, kelto::CMacroArgs& args);
    void SyncControlFlags();
    void PutColour(int32_t kind, kelto::CMacroArgs& args);

    // ---- summary_run.cpp ----
    class CBodyText;
    // The body's text store; null without a document.
    CTextStore* BodyStore() const;
    ITextDocument* TextDocument() const;
    // Extracts the body text, with its position map and engine text; clears kSummaryResetBit.
    int32_t ExtractText(CTextStore& body);
    // Extracts again and tells whether the units differ from the last extraction.
    bool HasTextChanged(CTextStore& body);
    int32_t OpenEngine();
    void CloseEngine();
    // Runs the engine (run flags 1 breaks, 2 character weights, 4 paragraph weights, 8 proper
    // nouns) and takes its results; 0 or an internal code.
    int32_t Execute(CTextStore& body, uint32_t runFlags);
    int32_t CopyResults();
    static int32_t MapEngineResult(uint32_t word);

    // ---- summary_undo.cpp ----
    // The settings as they stood after the last recorded operation.
    struct SettingsSnapshot {
        int16_t rateUnit = 1;
        int32_t rate = 50;
        std::array<plat::gfx::Colour, 3> patterns{};
        std::array<plat::gfx::Colour, 3> characters{};
        plat::gfx::Colour grey = 0;
        int16_t grayout = 0;
        int16_t respectCharacter = 0;
        int16_t respectParagraph = 0;
        int16_t respectProperNoun = 0;
        int16_t language = 3;
    };
    void TakeSnapshot();
    // The first time only (kSummarySnapshotTaken).
    void TakeSnapshotOnce();
    // The record of the current display state with the snapshot and the results.
    std::vector<uint8_t> UndoRecordBytes() const;
    // Records the current state under the code; 0, or kJournalRefused / kNoMemory.
    int32_t RecordUndo(uint32_t code);
    // Opens an undo step of the document.
    void StoreUndoStep();

    // ---- summary_abstract.cpp ----
    // Whether a unit of [first, end) carries a highlight level.
    bool RangeHasHighlight(CTextStore& body, int32_t first, int32_t end) const;
    // The abstract display (fewer results selected than there are) or the all-selected one.
    void ShowSummary(CTextStore& body);
    // The paragraphs holding highlighted units become the picked-out ranges; the panes show
    // only them.
    void ShowAbstract(CTextStore& body);
    // While the abstract display is on: the picked-out ranges removed, the panes' full view back.
    void HideAbstract();
    void ShowPanesAbstract(bool on);
    // Whether the panes show the abstract view.
    bool IsPaneAbstract() const;

    // ---- summary_operations.cpp ----
    // The caret's body position (-1 elsewhere), and the caret put back there.
    int32_t CaretBodyPosition() const;
    void PutCaretBack(int32_t position);
    // The summary block through the edit root: 0 or an internal code.
    int32_t InsertBlock(const std::u16string& title);
    int32_t DeleteBlock(int32_t type);

    // ---- summary_highlight.cpp ----
    void ShowHighlight(CTextStore& body, const std::array<int32_t, 3>& colours);
    void UpdateHighlight(CTextStore& body, int32_t newCount, int32_t oldCount);
    // Sets the level of the units behind extracted indices [first, end) and of the units of
    // code 6 around them.
    void SetHighlightLevel(CTextStore& body, int32_t first, int32_t end, int32_t level);
    // Every level cleared (a body without levels is only read); the selected count 0. 0, or
    // kNoMemory.
    int32_t ClearAllHighlight(CTextStore& body);
    // The first `count` results highlighted: from the selected count by UpdateHighlight; with
    // none selected, every other unit cleared as well, as ClearAllHighlight and UpdateHighlight
    // (count, 0) would leave them, in one pass over the records.
    void HighlightBest(CTextStore& body, int32_t count);
    // Calls take(position) for each unit of code 6 from the unit after the one before extracted
    // index first to the unit at index end - 1: they carry the level of the span between.
    template <class Take>
    void ForSplitUnits(CTextStore& body, int32_t first, int32_t end, Take take) const;
    // The highlighted runs of the body (joined across items) become the selection.
    int32_t SelectAllHighlighted(CTextStore& body);
    void RefreshView();
    void FireProgress(int32_t status, int32_t percent);
    friend int32_t SummaryProgressCallback(int32_t done, int32_t total);

    uint32_t status_ = 0;
    CVireonControl* control_ = nullptr;
    std::optional<CLiveControlRef> live_;
    std::array<plat::gfx::Colour, 3> levels_{0x00FFFF, 0x00FFFF, 0x00FFFF};  // yellow
    std::array<plat::gfx::Colour, 3> characterColours_{0, 0, 0};
    plat::gfx::Colour greyColour_ = 0xC0C0C0;
    int16_t grayout_ = 1;
    std::array<std::u16string, kPathSlots> paths_;
    int16_t language_ = 3;
    int16_t rateUnit_ = 1;
    int32_t rate_ = 50;
    int16_t respectCharacter_ = 0;
    int16_t respectParagraph_ = 0;
    int16_t respectProperNoun_ = 0;
    int32_t dialogTop_ = 0;
    int32_t dialogLeft_ = 0;

    std::array<uint8_t, 44> engineContext_{};
    std::array<std::string, kPathSlots> enginePaths_;  // code page 932 copies of paths_
    std::u16string extracted_;
    std::vector<int32_t> positions_;
    std::string engineText_;
    bool extractedOnce_ = false;
    uint64_t extractedChanges_ = 0;  // the body's change count the extraction saw
    std::vector<ResultSpan> results_;
    bool hasResults_ = false;  // a result list exists
    int32_t sentenceCount_ = 0;
    int32_t selectedCount_ = 0;
    int32_t engineRuns_ = 0;
    SettingsSnapshot snapshot_;
};

// The summary interface of a control's document; null without a control, a document or one made.
CSmIFace* FindSmIFace(const CVireonControl* control);
// 1 while the summary of a control's document shows its abstract display, else 0.
int32_t IsSummaryAbstractOn(const CVireonControl* control);

}  // namespace vlk
