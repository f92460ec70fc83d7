#include "control/core/shell/undo_journal.h"

#include <algorithm>

#include "control/core/shell/undo_record_format.h"
#include "control/core/shell/undo_step_header.h"

namespace vlk {

namespace {

// Bits 0 and 1 of the document state flags and of the replay flags.
constexpr uint32_t kLowStateBits = 3;
constexpr int32_t kRelayoutAllFlags = 3;
constexpr int32_t kRelayoutAllBit = 2;

// Function modes that a replay treats specially.
constexpr int32_t kRuledLineMode = 2;
constexpr int32_t kRangeMode = 6;
constexpr int32_t kFigureMode = 10;

bool IsJournalCode(uint32_t code) {
    return OwnerOfUndoCode(code) == UndoCodeOwner::kJournal;
}

}  // namespace

CUndoJournal::CUndoJournal(CVireonControl* control, IUndoControlSite& site)
    : control_(control), site_(&site) {}

// ---- owners ----

bool CUndoJournal::RegisterReplayHandler(uint32_t firstCode, uint32_t lastCode, IUndoReplayHandler& handler) {
    if (firstCode > lastCode || lastCode >= kFirstReservedCode) return false;
    for (uint32_t code = firstCode; code <= lastCode; ++code) {
        if (IsJournalCode(code) || handlers_.count(code) != 0) return false;
    }
    for (uint32_t code = firstCode; code <= lastCode; ++code) handlers_[code] = &handler;
    return true;
}

void CUndoJournal::UnregisterReplayHandler(IUndoReplayHandler& handler) {
    std::erase_if(handlers_, [&](const auto& entry) { return entry.second == &handler; });
}

IUndoReplayHandler* CUndoJournal::FindHandler(uint32_t code) const {
    const auto found = handlers_.find(code);
    return found == handlers_.end() ? nullptr : found->second;
}

// ---- recording ----

bool CUndoJournal::IsRecording() const {
    return suspendCount_ <= 0 && !(mode_ == kNormal && stepCount_ == 0);
}

template <class AppendFn>
int32_t CUndoJournal::Record(AppendFn append) {
    // A suspended journal leaves both streams alone: what is recorded meanwhile is no change
    // of the user's, so it must not take the redo side away either.
    if (suspendCount_ > 0) return 1;
    if (mode_ == kNormal && stepOpen_) {
        // The first change after a step was opened makes the redo side obsolete, and only then
        // the oldest step gives way: a step that stays empty (a refused edit) costs none.
        redoStream_.Clear();
        stepOpen_ = 0;
        TrimToMaxCount();
    }
    if (!IsRecording()) return 1;
    bool written = true;
    switch (mode_) {
        case kNormal:
            written = append(undoStream_) && (redoStream_.IsEmpty() || storing_ || append(redoStream_));
            break;
        case kUndoing:
            written = append(redoStream_);
            break;
        case kRedoing:
            written = append(undoStream_);
            break;
        default: {
            const bool toUndo = !undoStream_.IsEmpty();
            const bool toRedo = !redoStream_.IsEmpty();
            written = (!toUndo || append(undoStream_)) && (!toRedo || append(redoStream_));
            break;
        }
    }
    if (!written) {
        Clear();
        return 0;
    }
    return 1;
}

int32_t CUndoJournal::AddRecord(uint32_t code, const void* data, uint32_t length) {
    if (code >= kFirstReservedCode) return 0;
    const bool withData = data != nullptr && length > 0;
    return Record([&](CUndoRecordBuffer& stream) {
        return (!withData || undo_format::AppendDataRecord(stream, data, length)) &&
               undo_format::AppendCode(stream, code);
    });
}

int32_t CUndoJournal::AddDataRecord(const void* data, uint32_t length) {
    if (data == nullptr || length == 0) return 0;
    return Record(
        [&](CUndoRecordBuffer& stream) { return undo_format::AppendDataRecord(stream, data, length); });
}

int32_t CUndoJournal::AddArrayRecord(const plat::ByteArray& array, uint32_t offset, uint32_t length) {
    if (length == 0 || offset > array.Count() || length > array.Count() - offset) return 0;
    return Record([&](CUndoRecordBuffer& stream) {
        return undo_format::AppendDataRecord(stream, array, offset, length);
    });
}

int32_t CUndoJournal::AddSubBoundary() {
    return AddRecord(kSubBoundary);
}

int32_t CUndoJournal::StoreUndoStep() {
    if (groupDepth_ > 0 || suspendCount_ > 0) return 1;
    storing_ = 1;
    if (mode_ == kNormal && stepOpen_) DiscardLastRecord();
    if (mode_ == kUndoing) {
        stepCount_ = std::max(0, stepCount_ - 1);
    } else {
        ++stepCount_;
    }
    if (mode_ == kNormal) {
        // Positions saved during the previous step close that step.
        if (stepCount_ > 1) {
            uint8_t bytes[CUndoPosition::kSize];
            for (const CUndoPosition& position : savedPositions_) {
                position.Encode(bytes);
                // a failed write clears the journal, which then holds no position
                static_cast<void>(AddRecord(kSavedPosition, bytes, CUndoPosition::kSize));
            }
        }
        savedPositions_.clear();
    }
    CUndoStepHeader header;
    header.stateFlags = site_->GetDocumentStateFlags() & ~kLowStateBits;
    UndoCaretPlace place;
    if (site_->GetCaretPlace(place)) header.caret = place;
    header.activePane = site_->IsAuxiliaryControl() ? -1 : site_->GetActivePaneIndex();
    uint8_t bytes[CUndoStepHeader::kSize];
    header.Encode(bytes);
    if (AddRecord(kStepBoundary) && AddRecord(kStepHeader, bytes, CUndoStepHeader::kSize)) {
        site_->RecordCaretData(*this);
    }
    if (mode_ == kNormal) stepOpen_ = 1;
    storing_ = 0;
    return 1;
}

void CUndoJournal::RecordSelectionInGroup() {
    if (groupDepth_ <= 0 || suspendCount_ > 0 || mode_ != kNormal || !IsRecording()) return;
    // a failed write clears the journal, which then gives nothing back
    if (AddSubBoundary() != 0) site_->RecordCaretData(*this);
}

int32_t CUndoJournal::SavePosition(const CUndoPosition& position) {
    if (mode_ != kNormal || !IsRecording()) return 1;
    constexpr size_t low = CUndoPosition::kLowWord;
    constexpr size_t high = CUndoPosition::kHighWord;
    for (CUndoPosition& saved : savedPositions_) {
        if (!saved.SameKey(position)) continue;
        const int32_t end = (saved.words[high] == -1 || position.words[high] == -1)
                                ? -1
                                : std::max(saved.words[high], position.words[high]);
        if (position.words[low] <= saved.words[low]) {
            std::copy_n(position.words.begin(), low + 1, saved.words.begin());
        }
        saved.words[high] = end;
        return 1;
    }
    savedPositions_.push_back(position);
    return 1;
}

void CUndoJournal::AddTouchedFrame(int32_t frameId) {
    if (std::find(touchedFrames_.begin(), touchedFrames_.end(), frameId) == touchedFrames_.end()) {
        touchedFrames_.push_back(frameId);
    }
}

void CUndoJournal::Resume() {
    if (suspendCount_ > 0) --suspendCount_;
}

// ---- streams ----

CUndoRecordBuffer* CUndoJournal::ReadStream() {
    if (mode_ == kUndoing) return &undoStream_;
    if (mode_ == kRedoing) return &redoStream_;
    return nullptr;
}

const CUndoRecordBuffer* CUndoJournal::ReadStream() const {
    return const_cast<CUndoJournal*>(this)->ReadStream();
}

CUndoRecordBuffer* CUndoJournal::TakeBackStream() {
    return mode_ == kNormal ? &undoStream_ : ReadStream();
}

void CUndoJournal::MarkDamage() {
    // Inside a replay the replay ends and clears the journal; elsewhere it is cleared at once.
    if (replaying_) {
        damaged_ = true;
    } else {
        Clear();
    }
}

uint32_t CUndoJournal::PeekCode() const {
    const CUndoRecordBuffer* stream = ReadStream();
    if (stream == nullptr) return kNotReplaying;
    if (stream->GetLength() < 4) return kStreamEnd;
    uint8_t bytes[4];
    static_cast<void>(stream->Read(stream->GetLength() - 4, bytes, 4));  // the last four bytes lie inside the stream
    return plat::LoadLittle<uint32_t>(bytes);
}

bool CUndoJournal::ReadLastRecord(const CUndoRecordBuffer& stream, undo_format::RecordExtent& outRecord) {
    if (undo_format::RecordEndingAt(stream, stream.GetLength(), outRecord)) return true;
    MarkDamage();
    return false;
}

uint32_t CUndoJournal::DropLastRecord() {
    CUndoRecordBuffer* stream = TakeBackStream();
    undo_format::RecordExtent record;
    if (stream == nullptr || stream->IsEmpty() || !ReadLastRecord(*stream, record)) return 0;
    static_cast<void>(stream->Remove(record.start, record.size));  // the record was just located inside the stream
    return record.size;
}

int32_t CUndoJournal::RemoveSubBoundary() {
    CUndoRecordBuffer* stream = TakeBackStream();
    if (stream == nullptr) return 0;
    undo_format::RecordExtent record;
    for (uint32_t end = stream->GetLength(); end > 0; end = record.start) {
        if (!undo_format::RecordEndingAt(*stream, end, record)) {
            MarkDamage();
            return 0;
        }
        if (!record.IsData() && record.code == kSubBoundary) {
            // the record was just located inside the stream
            static_cast<void>(stream->Remove(record.start, record.size));
            return 1;
        }
    }
    return 0;
}

uint32_t CUndoJournal::PopRecordData(void* buffer, uint32_t capacity) {
    CUndoRecordBuffer* stream = ReadStream();
    if (stream == nullptr) return kNotReplaying;
    undo_format::RecordExtent record;
    if (stream->IsEmpty() || !ReadLastRecord(*stream, record)) return 0;
    if (!record.IsData()) return 0;
    if (buffer == nullptr || record.DataLength() > capacity) {
        // A record that does not fit is not what its owner wrote: cutting it would hand on
        // part of a change.
        MarkDamage();
        return 0;
    }
    // the record was just located inside the stream
    static_cast<void>(stream->Read(record.DataOffset(), buffer, record.DataLength()));
    static_cast<void>(stream->Remove(record.start, record.size));  // the record was just located inside the stream
    return record.DataLength();
}

uint32_t CUndoJournal::PopRecordToArray(plat::ByteArray& array, uint32_t offset) {
    CUndoRecordBuffer* stream = ReadStream();
    if (stream == nullptr) return kNotReplaying;
    undo_format::RecordExtent record;
    if (stream->IsEmpty() || !ReadLastRecord(*stream, record)) return 0;
    if (!record.IsData() || offset > array.Count()) return 0;
    uint8_t chunk[4096];
    const uint32_t length = record.DataLength();
    for (uint32_t done = 0; done < length;) {
        const uint32_t take = std::min<uint32_t>(sizeof chunk, length - done);
        // the chunk lies inside the located record
        static_cast<void>(stream->Read(record.DataOffset() + done, chunk, take));
        if (array.Insert(offset + done, chunk, take) != take) {
            array.Delete(offset, done);
            return 0;
        }
        done += take;
    }
    static_cast<void>(stream->Remove(record.start, record.size));  // the record was just located inside the stream
    return length;
}

void CUndoJournal::DiscardLastRecord() {
    undo_format::RecordExtent record;
    while (!undoStream_.IsEmpty()) {
        if (!ReadLastRecord(undoStream_, record)) break;
        // the record was just located inside the stream
        static_cast<void>(undoStream_.Remove(record.start, record.size));
        if (!record.IsData() && record.code == kStepBoundary) break;
    }
    stepCount_ = std::max(0, stepCount_ - 1);
    stepOpen_ = 0;
}

void CUndoJournal::TrimToMaxCount() {
    if (mode_ != kNormal) return;
    undo_format::RecordExtent record;
    // The newest step is always kept.
    while (stepCount_ > std::max(maxUndoCount_, 1)) {
        // The oldest step runs from the boundary at the front up to the next boundary; all of
        // it goes, so that no part of a dropped step can be replayed later.
        bool boundaryRemoved = false;
        while (!undoStream_.IsEmpty()) {
            if (!undo_format::FirstRecord(undoStream_, record)) {
                MarkDamage();
                return;
            }
            if (!record.IsData() && record.code == kStepBoundary) {
                if (boundaryRemoved) break;
                boundaryRemoved = true;
            }
            static_cast<void>(undoStream_.Remove(0, record.size));  // the record was just located inside the stream
        }
        if (undoStream_.IsEmpty()) {
            undoStream_.Clear();
            stepCount_ = 0;
            return;
        }
        --stepCount_;
    }
}

void CUndoJournal::Clear() {
    savedPositions_.clear();
    poppedPositions_.clear();
    undoStream_.Clear();
    redoStream_.Clear();
    mode_ = kNormal;
    stepCount_ = 0;
    storing_ = 0;
    stepOpen_ = 0;
    site_->OnJournalCleared();
}

// ---- replay ----

int32_t CUndoJournal::Undo() {
    return Replay(kUndoing);
}

int32_t CUndoJournal::Redo() {
    return Replay(kRedoing);
}

bool CUndoJournal::CanReplayStep(bool stopAtSubBoundary) const {
    // Walks the step before anything is replayed: a stream whose framing is broken, a step that
    // ends in a data record, or a code that nobody can take back cannot be replayed. An owner-
    // less code's data records would be left on the stream and every record before it would be
    // taken back against a document that no longer matches, so such a step counts as damage.
    const CUndoRecordBuffer* stream = ReadStream();
    undo_format::RecordExtent record;
    for (uint32_t end = stream->GetLength(); end > 0; end = record.start) {
        if (!undo_format::RecordEndingAt(*stream, end, record)) return false;
        if (record.IsData()) {
            if (end == stream->GetLength()) return false;
            continue;
        }
        if (record.code == kStepBoundary || (stopAtSubBoundary && record.code == kSubBoundary)) return true;
        if (!IsJournalCode(record.code) && FindHandler(record.code) == nullptr) return false;
    }
    return true;
}

void CUndoJournal::ResetReplayState() {
    replayFlags_ = 0;
    fullRedraw_ = 0;
    layoutReset_ = 0;
    poppedPositions_.clear();
    handedCodes_.reset();
    handedOtherCode_ = false;
    damaged_ = false;
}

int32_t CUndoJournal::Replay(int32_t replayMode) {
    const bool redo = replayMode == kRedoing;
    const int32_t functionMode = site_->GetFunctionMode();
    if (functionMode == kRuledLineMode && site_->CancelPendingRuledLine()) return 1;
    if (functionMode == kRangeMode) site_->EndRangeOperation();
    const bool figureMode = functionMode == kFigureMode;

    if (mode_ == kNormal && stepOpen_) DiscardLastRecord();
    mode_ = replayMode;
    if (PeekCode() == kStreamEnd) {
        // The undo count counts the steps of the undo stream: an empty redo stream leaves it.
        if (!redo) stepCount_ = 0;
        mode_ = kNormal;
        return 1;
    }
    if (!CanReplayStep(false)) {
        Clear();
        return 0;
    }
    if (redo && figureMode) site_->PrepareFigureRedo();
    ResetReplayState();
    StoreUndoStep();

    bool panesChanged = false;
    replaying_ = true;
    for (;;) {
        const uint32_t code = ReplayRecord();
        if (code == kStepBoundary || code == kStreamEnd) break;
        if (code == kNotReplaying) {
            replaying_ = false;
            Clear();
            return 0;
        }
        if (code == kLayoutChanged || code == kPanesChanged) {
            panesChanged = panesChanged || code == kPanesChanged;
            static_cast<void>(AddRecord(code));  // a failed write clears the journal; the replay goes on
        }
    }
    replaying_ = false;
    NotifyReplayEnd();

    site_->ReapplyFrameTableState();
    RelayoutTouchedFrames();
    if (layoutReset_) {
        static_cast<void>(AddRecord(kLayoutReset));  // a failed write clears the journal; the replay goes on
        site_->ResetLayout();
    }
    bool redrawOff = false;
    CUndoPosition caretPosition;
    bool caretCameBack = false;
    if (replayFlags_ & kRelayoutAllBit) {
        if (figureMode) site_->FireDrawModeEnd();
        site_->ResetLayout();
        redrawOff = RedrawAllSheets();
        site_->ResetCaret();
    } else {
        caretCameBack = ApplySavedPositions(caretPosition);
        if (fullRedraw_) redrawOff = RedrawAllSheets();
    }
    if (redrawOff) site_->SetRedraw(true);
    if (panesChanged) site_->RefreshPaneLayout();
    if (!site_->ReplaceScrolledSheet()) site_->RefreshAfterReplay(caretCameBack ? &caretPosition : nullptr);
    site_->RefreshCaretState();
    if (figureMode && site_->GetFunctionMode() != kFigureMode) site_->FireDrawModeStart();
    mode_ = kNormal;
    return 1;
}

int32_t CUndoJournal::UndoInternal(bool refreshPanes) {
    mode_ = kUndoing;
    if (PeekCode() == kStreamEnd) {
        mode_ = kNormal;
        return 1;
    }
    if (!CanReplayStep(true)) {
        Clear();
        return 0;
    }
    ResetReplayState();
    // The records are taken back without recording their opposites: the redo stream's steps
    // stay as they were.
    Suspend();
    replaying_ = true;
    uint32_t code = kStepBoundary;
    do {
        if (PeekCode() == kStepBoundary) break;
        code = ReplayRecord();
    } while (code != kSubBoundary && code != kStreamEnd && code != kNotReplaying);
    replaying_ = false;
    if (code == kNotReplaying) {
        Resume();
        Clear();
        return 0;
    }
    // Taken back to its start, the step holds nothing: like a step whose edit was refused, the
    // next step or replay drops it, so that no undo is spent on it.
    if (PeekCode() == kStepBoundary) stepOpen_ = 1;
    NotifyReplayEnd();
    site_->ReapplyFrameTableState();
    RelayoutTouchedFrames();
    if (layoutReset_) site_->ResetLayout();
    CUndoPosition caretPosition;
    const bool caretCameBack = ApplySavedPositions(caretPosition);
    Resume();
    if (refreshPanes) {
        site_->RefreshAfterReplay(caretCameBack ? &caretPosition : nullptr);
        site_->RefreshCaretState();
    }
    mode_ = kNormal;
    return 1;
}

bool CUndoJournal::ReplayHandedOnly(std::initializer_list<uint32_t> codes) const {
    if (handedOtherCode_) return false;
    std::bitset<kTrackedCodes> allowed;
    for (const uint32_t code : codes) {
        if (code < kTrackedCodes) allowed.set(code);
    }
    return (handedCodes_ & ~allowed).none();
}

uint32_t CUndoJournal::ReplayRecord() {
    const uint32_t code = PeekCode();
    if (code == kStreamEnd) return kStreamEnd;
    if (code == kNotReplaying || code == undo_format::kDataMarker) return kNotReplaying;
    CUndoRecordBuffer* stream = ReadStream();
    static_cast<void>(stream->Remove(stream->GetLength() - 4, 4));  // the code just peeked lies inside the stream
    bool replayed = true;
    switch (code) {
        case kStepBoundary:
        case kSubBoundary:
        case kLayoutChanged:
        case kPanesChanged:
            break;
        case kSavedPosition:
            replayed = ReplaySavedPosition();
            break;
        case kStepHeader:
            replayed = ReplayStepHeader();
            break;
        case kSkippedWord: {
            uint8_t skipped[4];
            replayed = PopRecordData(skipped, sizeof skipped) == sizeof skipped;
            break;
        }
        case kFullRedraw:
            fullRedraw_ = 1;
            break;
        case kLayoutReset:
            layoutReset_ = 1;
            break;
        default: {
            if (code == kStyleRelayout) replayFlags_ |= kRelayoutAllFlags;
            IUndoReplayHandler* handler = FindHandler(code);
            if (code < kTrackedCodes) {
                handedCodes_.set(code);
            } else {
                handedOtherCode_ = true;
            }
            replayed = handler != nullptr && handler->ReplayUndoRecord(*this, code);
            break;
        }
    }
    return (replayed && !damaged_) ? code : kNotReplaying;
}

bool CUndoJournal::ReplaySavedPosition() {
    uint8_t bytes[CUndoPosition::kSize];
    const uint32_t length = PopRecordData(bytes, sizeof bytes);
    if (length == 0 || length == kNotReplaying) return false;
    poppedPositions_.push_back({static_cast<uint16_t>(length), CUndoPosition::Decode(bytes, length)});
    return true;
}

bool CUndoJournal::ReplayStepHeader() {
    uint8_t bytes[CUndoStepHeader::kSize];
    CUndoStepHeader header;
    if (!CUndoStepHeader::Decode(bytes, PopRecordData(bytes, sizeof bytes), header)) return false;
    if (header.activePane >= 0 && !site_->IsAuxiliaryControl() &&
        header.activePane != site_->GetActivePaneIndex()) {
        if (site_->GetFunctionMode() == kFigureMode) site_->FireDrawModeEnd();
        site_->ActivatePane(header.activePane);
    }
    const uint32_t kept = site_->GetDocumentStateFlags() & kLowStateBits;
    site_->SetDocumentStateFlags((header.stateFlags & ~kLowStateBits) | kept);
    site_->RestoreCaretPlace(header.caret ? &*header.caret : nullptr);
    return true;
}

void CUndoJournal::NotifyReplayEnd() {
    // A handler registers a range of codes: the map names it once for each.
    std::vector<IUndoReplayHandler*> told;
    for (const auto& [code, handler] : handlers_) {
        if (std::find(told.begin(), told.end(), handler) != told.end()) continue;
        told.push_back(handler);
        handler->OnReplayEnd();
    }
}

void CUndoJournal::RelayoutTouchedFrames() {
    for (const int32_t frameId : touchedFrames_) site_->RelayoutFrame(frameId);
    touchedFrames_.clear();
}

bool CUndoJournal::ApplySavedPositions(CUndoPosition& caretPosition) {
    size_t involved = 0;
    if (mode_ == kUndoing) {
        for (const CUndoPosition& position : savedPositions_) {
            RerecordPosition(position, CUndoPosition::kSize);
            caretPosition = position;
            ++involved;
        }
        savedPositions_.clear();
    }
    for (const PoppedPosition& popped : poppedPositions_) {
        RerecordPosition(popped.position, popped.length);
        caretPosition = popped.position;
        ++involved;
    }
    poppedPositions_.clear();
    const int32_t replayMode = mode_;
    mode_ = kRerecording;
    site_->ReplaceEditMarks();
    mode_ = replayMode;
    return involved == 1;
}

void CUndoJournal::RerecordPosition(const CUndoPosition& position, uint32_t length) {
    uint8_t bytes[CUndoPosition::kSize];
    position.Encode(bytes);
    // a failed write clears the journal; the replay goes on
    static_cast<void>(AddRecord(kSavedPosition, bytes, length));
    const int32_t replayMode = mode_;
    mode_ = kRerecording;
    site_->ApplyPosition(position);
    mode_ = replayMode;
}

bool CUndoJournal::RedrawAllSheets() {
    const bool switchOff = site_->IsWindowVisible();
    if (switchOff) site_->SetRedraw(false);
    site_->RedrawAllSheets();
    return switchOff;
}

}  // namespace vlk
