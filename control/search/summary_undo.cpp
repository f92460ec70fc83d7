// The summary's display changes in the undo journal. A change records the display state, the
// settings as they stood after the last recorded change and the results before it: one data
// record of the settings (52 bytes) with the results after them, one of 4 bytes (1 and that
// record's length), then the code (121 highlight, 122 abstract, 123 display off). The replay
// restores them and records the state it replaces under the same code, so undo and redo are one
// path.

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "control/core/shell/control_events.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/search/summary_codes.h"
#include "control/search/summary_interface.h"
#include "platform/util/byte_order.h"
#include "platform/util/record_array.h"

namespace vlk {

using namespace summary_code;

namespace {

constexpr uint32_t kSettingsBytes = 52;
constexpr uint32_t kResultsOffset = kSettingsBytes + 4;  // the result count comes first
constexpr uint32_t kLengthRecordBytes = 4;
constexpr uint16_t kLengthRecordTag = 1;

// The length record keeps 16 bits; the replay takes the record's own length from the journal.
uint16_t LengthWord(size_t length) { return static_cast<uint16_t>(std::min<size_t>(length, 0xFFFF)); }

// Appends the record of a state: the two data records, then the code. False when the journal
// refused one of them.
[[nodiscard]] bool AppendUndoRecords(CUndoJournal& journal, uint32_t code, const std::vector<uint8_t>& bytes) {
    std::vector<uint8_t> length;
    plat::LittleEndianAppender out(length);
    out.Append(kLengthRecordTag);
    out.Append(LengthWord(bytes.size()));
    return journal.AddDataRecord(bytes.data(), static_cast<uint32_t>(bytes.size())) != 0 &&
           journal.AddDataRecord(length.data(), kLengthRecordBytes) != 0 && journal.AddRecord(code) != 0;
}

}  // namespace

void CSmIFace::TakeSnapshot() {
    snapshot_.rateUnit = rateUnit_;
    snapshot_.rate = rate_;
    snapshot_.patterns = levels_;
    snapshot_.characters = characterColours_;
    snapshot_.grey = greyColour_;
    snapshot_.grayout = grayout_;
    snapshot_.respectCharacter = respectCharacter_;
    snapshot_.respectParagraph = respectParagraph_;
    snapshot_.respectProperNoun = respectProperNoun_;
    snapshot_.language = language_;
}

void CSmIFace::TakeSnapshotOnce() {
    if (TestStatus(kSummarySnapshotTaken)) return;
    TakeSnapshot();
    SetStatus(kSummarySnapshotTaken);
}

std::vector<uint8_t> CSmIFace::UndoRecordBytes() const {
    std::vector<uint8_t> bytes;
    bytes.reserve(kResultsOffset + results_.size() * 8);
    plat::LittleEndianAppender out(bytes);
    out.Append(Flag(TestStatus(kSummaryColoursShown)));
    out.Append(Flag(TestStatus(kSummaryOtherHighlight)));
    out.Append(Flag(TestStatus(kSummaryThirdHighlight)));
    out.Append(static_cast<uint16_t>(snapshot_.rateUnit));
    out.Append(snapshot_.rate);
    for (const plat::gfx::Colour colour : snapshot_.patterns) out.Append(static_cast<uint32_t>(colour));
    for (const plat::gfx::Colour colour : snapshot_.characters) out.Append(static_cast<uint32_t>(colour));
    out.Append(static_cast<uint32_t>(snapshot_.grey));
    for (const int16_t value : {snapshot_.grayout, snapshot_.respectCharacter, snapshot_.respectParagraph,
                                snapshot_.respectProperNoun, snapshot_.language}) {
        out.Append(static_cast<uint16_t>(value));
    }
    out.Append(Flag(TestStatus(kSummaryExists)));
    out.Append(static_cast<int32_t>(results_.size()));
    for (const ResultSpan& span : results_) {
        out.Append(span.start);
        out.Append(span.length);
    }
    return bytes;
}

int32_t CSmIFace::RecordUndo(uint32_t code) {
    CUndoJournal* journal = control_ != nullptr ? control_->GetUndoJournal() : nullptr;
    if (journal == nullptr) return kDone;
    try {
        return AppendUndoRecords(*journal, code, UndoRecordBytes()) ? kDone : kJournalRefused;
    } catch (const std::bad_alloc&) {
        return kNoMemory;
    }
}

void CSmIFace::StoreUndoStep() {
    if (CUndoJournal* journal = control_ != nullptr ? control_->GetUndoJournal() : nullptr) journal->StoreUndoStep();
}

bool CSmIFace::ReplayUndo(CUndoJournal& journal, uint32_t code) {
    try {
        const std::vector<uint8_t> current = UndoRecordBytes();
        uint8_t head[kLengthRecordBytes] = {};
        if (journal.PopRecordData(head, sizeof head) != kLengthRecordBytes ||
            plat::LoadLittle<uint16_t>(head) != kLengthRecordTag) {
            return false;
        }
        plat::ByteArray array;
        const uint32_t length = journal.PopRecordToArray(array, 0);
        if (length < kResultsOffset || array.Count() != length ||
            plat::LoadLittle<uint16_t>(head + 2) != LengthWord(length)) {
            return false;
        }
        std::vector<uint8_t> bytes(length);
        if (array.Read(0, bytes.data(), length) != length) return false;
        plat::LittleEndianReader in(bytes);
        const bool highlight = in.U16() != 0;
        const bool abstract = in.U16() != 0;
        const bool allSelected = in.U16() != 0;
        const auto rateUnit = static_cast<int16_t>(in.U16());
        const int32_t rate = in.I32();
        std::array<plat::gfx::Colour, 7> colours{};
        for (plat::gfx::Colour& colour : colours) colour = in.U32();
        std::array<int16_t, 5> switches{};
        for (int16_t& value : switches) value = in.I16();
        const bool resultsAvailable = in.U16() != 0;
        const int32_t count = in.I32();
        if (count < 0 || static_cast<uint64_t>(count) * 8 != length - kResultsOffset) return false;
        std::vector<ResultSpan> results;
        results.reserve(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i) {
            const int32_t start = in.I32();
            const int32_t spanLength = in.I32();
            // Results are used as spans of the extracted text: a span that cannot be one is dropped.
            if (start >= 0 && spanLength > 0 && spanLength <= INT32_MAX - start) results.push_back({start, spanLength, i});
        }

        ClearStatus(kSummaryAnyDisplay);
        if (highlight) SetStatus(kSummaryColoursShown);
        if (abstract) SetStatus(kSummaryOtherHighlight);
        if (allSelected && !abstract) SetStatus(kSummaryThirdHighlight);
        rateUnit_ = std::clamp<int16_t>(rateUnit, 1, 3);
        rate_ = rate;
        std::copy_n(colours.begin(), 3, levels_.begin());
        std::copy_n(colours.begin() + 3, 3, characterColours_.begin());
        greyColour_ = colours[6];
        grayout_ = switches[0] != 0 ? 1 : 0;
        respectCharacter_ = switches[1] != 0 ? 1 : 0;
        respectParagraph_ = switches[2] != 0 ? 1 : 0;
        respectProperNoun_ = switches[3] != 0 ? 1 : 0;
        language_ = switches[4] == 1 || switches[4] == 2 ? switches[4] : 3;
        if (resultsAvailable) {
            SetStatus(kSummaryExists);
        } else {
            ClearStatus(kSummaryExists);
        }
        if (count > 0) {
            results_ = std::move(results);
            hasResults_ = true;
            sentenceCount_ = static_cast<int32_t>(results_.size());
        }
        if (!AppendUndoRecords(journal, code, current)) return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    TakeSnapshot();
    selectedCount_ = CountSelection(5);
    return true;
}

void CSmIFace::FinishReplay() {
    ShowPanesAbstract(TestStatus(kSummaryOtherHighlight));
    RefreshView();
    if (control_ != nullptr) control_->FireEventValues(event_id::kSummarizeStatusChanged, {});
}

}  // namespace vlk
