// The automation handlers of the summary interface object: the status, the stored settings and
// the colours read by a host.

#include <algorithm>
#include <string>

#include "common/macro_string.h"
#include "common/runtime/macro_error.h"
#include "control/core/shell/automation_helpers.h"
#include "control/search/summary_interface.h"

namespace vlk {

namespace {

constexpr int16_t kLanguageBoth = 3;  // the language every value but 1 and 2 stands for

// A level argument (default 1); a level outside 1-3 is level 1.
size_t LevelIndex(const CMacroArgs& args) {
    // A missing argument is tested first, so GetItem is only asked for a level that was given.
    // Level 3 returns index 2, while 0, 4 and -1 all return index 0, so the callers can index the
    // three-colour arrays without a check of their own.
    if (IsMissing(args, 0)) return 0;
    const int32_t level = args.GetItem(0)->ToLong();
    return level >= 1 && level <= 3 ? static_cast<size_t>(level - 1) : 0;
}

// How many arguments a call gave: those up to the last one that is not missing.
uint32_t GivenArguments(const CMacroArgs& args) {
    // Only trailing gaps are dropped: (a, missing, missing) counts as 1, but (a, missing, c) stays
    // 3. A result of 1 therefore also means that item 0 is present, which Insert, Delete and
    // IsExecutable rely on before they read it.
    uint32_t given = args.GetCount();
    while (given > 0 && IsMissing(args, given - 1)) --given;
    return given;
}

}  // namespace

void CSmIFace::GetNothing(CMacroArgs&, CMacroValue&) {}

void CSmIFace::GetPath(PathSlot slot, CMacroValue& result) const {
    SetStringResult(result, paths_[slot]);
}

// Takes the put value as text, whatever type the host passed, and copies it into the slot, so the
// stored path outlives the local holder. The status word is left alone: unlike a new language, a
// new path does not clear kSummaryCurrent.
void CSmIFace::PutPath(PathSlot slot, CMacroArgs& args) {
    kelto::CMacroString holder;
    args.GetPutValue()->ToString(holder);
    paths_[slot].assign(holder.View());
}

void CSmIFace::GetDataPath(CMacroArgs&, CMacroValue& result) { GetPath(kDataPath, result); }
void CSmIFace::PutDataPath(CMacroArgs& args, CMacroValue&) {
    PutPath(kDataPath, args);
    if (!paths_[kDataPath].empty() && paths_[kDataPath].back() == u'\\') paths_[kDataPath].pop_back();
}
void CSmIFace::GetJapaneseLanguageFile(CMacroArgs&, CMacroValue& result) { GetPath(kJaLanguage, result); }
void CSmIFace::PutJapaneseLanguageFile(CMacroArgs& args, CMacroValue&) { PutPath(kJaLanguage, args); }
void CSmIFace::GetJapaneseLexiconsFile(CMacroArgs&, CMacroValue& result) { GetPath(kJaLexicons, result); }
void CSmIFace::PutJapaneseLexiconsFile(CMacroArgs& args, CMacroValue&) { PutPath(kJaLexicons, args); }
void CSmIFace::GetEnglishLanguageFile(CMacroArgs&, CMacroValue& result) { GetPath(kEnLanguage, result); }
void CSmIFace::PutEnglishLanguageFile(CMacroArgs& args, CMacroValue&) { PutPath(kEnLanguage, args); }
void CSmIFace::GetEnglishLexiconsFile(CMacroArgs&, CMacroValue& result) { GetPath(kEnLexicons, result); }
void CSmIFace::PutEnglishLexiconsFile(CMacroArgs& args, CMacroValue&) { PutPath(kEnLexicons, args); }
void CSmIFace::GetDictionaryFile(CMacroArgs&, CMacroValue& result) { GetPath(kDictionary, result); }
void CSmIFace::PutDictionaryFile(CMacroArgs& args, CMacroValue&) { PutPath(kDictionary, args); }

void CSmIFace::GetLanguage(CMacroArgs&, CMacroValue& result) { result.SetShort(language_); }
void CSmIFace::PutLanguage(CMacroArgs& args, CMacroValue&) {
    const int32_t value = args.GetPutValue()->ToLong();
    // Every stored value is 1, 2 or 3, so the narrowing cast cannot lose anything; 0, 7 or -1 is
    // stored as 3.
    const auto language = static_cast<int16_t>(value == 1 || value == 2 ? value : kLanguageBoth);
    // Compared before the member is overwritten, and after the mapping above: putting 9 while 3 is
    // stored is no change and leaves the results current.
    if (language != language_) ClearStatus(kSummaryCurrent);
    language_ = language;
}

// Reads 0 while no sentences were found; the stored rate is kept for the next summary.
void CSmIFace::GetRate(CMacroArgs&, CMacroValue& result) { result.SetLong(sentenceCount_ == 0 ? 0 : rate_); }
// Only stores the number; no operation runs and kSummaryCurrent stays as it is. Until sentences
// have been found, GetRate still reads 0 after this put.
void CSmIFace::PutRate(CMacroArgs& args, CMacroValue&) { rate_ = args.GetPutValue()->ToLong(); }
void CSmIFace::GetRateUnit(CMacroArgs&, CMacroValue& result) { result.SetShort(rateUnit_); }

void CSmIFace::GetStatusProperty(CMacroArgs&, CMacroValue& result) { result.SetLong(GetHostStatus()); }
void CSmIFace::PutStatusProperty(CMacroArgs& args, CMacroValue&) {
    // Returns before an undo step is opened, so a put that asks for nothing, or comes with no
    // display on, leaves no empty step behind.
    if (args.GetPutValue()->ToLong() != 0 || !TestStatus(kSummaryAnyDisplay)) return;
    // The step has to be open before the operation, so that turning the display off is recorded
    // inside it.
    StoreUndoStep();
    OperationRecord record;
    static_cast<void>(RunOperation(kOpDisplayOff, record));
}

void CSmIFace::PutRateUnit(CMacroArgs& args, CMacroValue&) {
    OperationRecord record;
    // The unit is not stored here but handed to the operation, which needs the old unit and the
    // new one together to convert the rate.
    record.argument = args.GetPutValue()->ToLong();
    static_cast<void>(RunOperation(kOpRateUnit, record));
}

void CSmIFace::GetCount(CMacroArgs& args, CMacroValue& result) {
    OperationRecord record;
    // Type 1, the characters of all results, is the default. The host gets the record's count, not
    // its result, and the count starts at 0, so an operation that leaves it untouched reads as 0.
    record.argument = IsMissing(args, 0) ? 1 : args.GetItem(0)->ToLong();
    static_cast<void>(RunOperation(kOpCount, record));
    result.SetLong(record.count);
}

void CSmIFace::Highlight(CMacroArgs& args, CMacroValue& result) {
    const uint32_t given = GivenArguments(args);
    // Too many arguments are answered with a mapped result code before any operation runs, so
    // display and colours stay as they were.
    if (given > 3) {
        result.SetLong(MapResultCode(1));
        return;
    }
    OperationRecord record;
    for (uint32_t level = 0; level < 3; ++level) {
        // Handled apart because given - 1 is unsigned and would wrap around at 0. A call without
        // arguments highlights in the colours now stored.
        if (given == 0) {
            record.values[level] = static_cast<int32_t>(levels_[level]);
        } else {
            // The index stops at the last argument given: Highlight(a, b) fills the record with a,
            // b, b, and Highlight(a) with a, a, a.
            record.values[level] = args.GetItem(std::min(level, given - 1))->ToLong();
        }
    }
    static_cast<void>(RunOperation(kOpHighlight, record));
    result.SetLong(record.result);
}

void CSmIFace::Abstract(CMacroArgs&, CMacroValue& result) {
    OperationRecord record;
    static_cast<void>(RunOperation(kOpAbstract, record));
    result.SetLong(record.result);
}

void CSmIFace::SelectAll(CMacroArgs&, CMacroValue& result) {
    StoreUndoStep();
    OperationRecord record;
    static_cast<void>(RunOperation(kOpSelectAll, record));
    // Set whatever the operation returned, and only after it has run.
    SetStatus(kSummarySelectAllDone);
    result.SetLong(record.result);
}

void CSmIFace::Insert(CMacroArgs& args, CMacroValue& result) {
    OperationRecord record;
    // With two or more arguments nothing is read and the title stays empty, just as with none.
    if (GivenArguments(args) == 1) {
        kelto::CMacroString title;
        args.GetItem(0)->ToString(title);
        record.title.assign(title.View());
    }
    static_cast<void>(RunOperation(kOpInsert, record));
    result.SetLong(record.result);
}

void CSmIFace::Delete(CMacroArgs& args, CMacroValue& result) {
    OperationRecord record;
    record.argument = GivenArguments(args) == 1 ? args.GetItem(0)->ToLong() : 1;
    static_cast<void>(RunOperation(kOpDelete, record));
    result.SetLong(record.result);
}

void CSmIFace::IsExecutable(CMacroArgs& args, CMacroValue& result) {
    OperationRecord record;
    record.argument = GivenArguments(args) == 1 ? args.GetItem(0)->ToLong() : 1;
    static_cast<void>(RunOperation(kOpIsExecutable, record));
    result.SetLong(record.result);
}

// A colour put: the value alone sets level 1; a level and the value set that level (level 1
// for one outside 1-3). A changed colour runs the colour operation.
void CSmIFace::PutColour(int32_t kind, CMacroArgs& args) {
    if (IsMissing(args, 0)) return;
    // The put value counts as an argument. A lone item is the colour itself and must not go
    // through LevelIndex, or the colour value 2 would be taken for level 2.
    const bool withLevel = args.GetCount() >= 2 && !IsMissing(args, 1);
    const size_t level = withLevel ? LevelIndex(args) : 0;
    const auto value = static_cast<plat::gfx::Colour>(args.GetPutValue()->ToLong());
    const auto& stored = kind == 1 ? levels_ : characterColours_;
    if (stored[level] == value) return;
    OperationRecord record;
    record.argument = kind;
    // The index goes back to a level counted from 1: pattern colour 0xFF put for level 3 has index
    // 2 here and is passed on as {255, 3, 0}.
    record.values = {static_cast<int32_t>(value), static_cast<int32_t>(level + 1), 0};
    static_cast<void>(RunOperation(kOpColour, record));
}
void CSmIFace::PutCharacterColour(CMacroArgs& args, CMacroValue&) { PutColour(2, args); }
void CSmIFace::PutPatternColour(CMacroArgs& args, CMacroValue&) { PutColour(1, args); }

void CSmIFace::PutGrayout(CMacroArgs& args, CMacroValue&) {
    // Reduced to 1 or 0 before the comparison, so a host putting -1 over a stored 1 changes
    // nothing.
    const int16_t value = args.GetPutValue()->ToLong() != 0 ? 1 : 0;
    const bool changed = value != grayout_;
    grayout_ = value;
    // The switch is already stored at this point; the return skips only the colour operation.
    if (IsMissing(args, 0) || !changed) return;
    OperationRecord record;
    // Kind 3 is the grey colour, next to kind 1 for patterns and kind 2 for characters in
    // PutColour. Its value 0 stands for off, which is how GetGrayout reads greyColour_.
    record.argument = 3;
    record.values = {value != 0 ? 0xC0C0C0 : 0, 1, 0};
    static_cast<void>(RunOperation(kOpColour, record));
}

void CSmIFace::GetStatusEnable(CMacroArgs&, CMacroValue& result) {
    result.SetShort(TestStatus(kSummaryStatusEnable) ? 1 : 0);
}
void CSmIFace::PutStatusEnable(CMacroArgs& args, CMacroValue&) {
    if (args.GetPutValue()->ToBool()) {
        SetStatus(kSummaryStatusEnable);
    } else {
        ClearStatus(kSummaryStatusEnable);
    }
}

// Serves the three Respect switches through a reference to the member. The old value must be
// compared before it is overwritten; putting the same setting again keeps the results current.
void CSmIFace::PutRespect(int16_t& field, CMacroArgs& args) {
    const int16_t value = args.GetPutValue()->ToBool() ? 1 : 0;
    if (value != field) ClearStatus(kSummaryCurrent);
    field = value;
}
void CSmIFace::GetRespectCharacter(CMacroArgs&, CMacroValue& result) { result.SetShort(respectCharacter_); }
void CSmIFace::PutRespectCharacter(CMacroArgs& args, CMacroValue&) { PutRespect(respectCharacter_, args); }
void CSmIFace::GetRespectParagraph(CMacroArgs&, CMacroValue& result) { result.SetShort(respectParagraph_); }
void CSmIFace::PutRespectParagraph(CMacroArgs& args, CMacroValue&) { PutRespect(respectParagraph_, args); }
void CSmIFace::GetRespectProperNoun(CMacroArgs&, CMacroValue& result) { result.SetShort(respectProperNoun_); }
void CSmIFace::PutRespectProperNoun(CMacroArgs& args, CMacroValue&) { PutRespect(respectProperNoun_, args); }

void CSmIFace::GetCharacterColour(CMacroArgs& args, CMacroValue& result) {
    result.SetLong(static_cast<int32_t>(characterColours_[LevelIndex(args)]));
}
void CSmIFace::GetPatternColour(CMacroArgs& args, CMacroValue& result) {
    result.SetLong(static_cast<int32_t>(levels_[LevelIndex(args)]));
}
void CSmIFace::GetGrayout(CMacroArgs&, CMacroValue& result) { result.SetShort(greyColour_ != 0 ? 1 : 0); }

void CSmIFace::GetDialogTop(CMacroArgs&, CMacroValue& result) { result.SetLong(dialogTop_); }
void CSmIFace::PutDialogTop(CMacroArgs& args, CMacroValue&) { dialogTop_ = args.GetPutValue()->ToLong(); }
void CSmIFace::GetDialogLeft(CMacroArgs&, CMacroValue& result) { result.SetLong(dialogLeft_); }
void CSmIFace::PutDialogLeft(CMacroArgs& args, CMacroValue&) { dialogLeft_ = args.GetPutValue()->ToLong(); }

}  // namespace vlk
