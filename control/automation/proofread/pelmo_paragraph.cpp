// The proofreading paragraph (see pelmo_paragraph.h): building its text and map, and the
// IPelmoParagraph members.

#include "control/automation/proofread/pelmo_paragraph.h"

#include <algorithm>
#include <new>

#include "control/automation/proofread/pelmo_focus.h"
#include "control/automation/proofread/pelmo_interface.h"
#include "control/core/shell/automation_helpers.h"
#include "control/document/document_engine.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_cursor.h"
#include "control/textstore/text_store.h"

namespace vlk {

namespace {

// Builds the text of one paragraph together with a map that ties its units to document positions.
// The order is Reset, Begin, then AppendChar and NoteHyphenMark while the document is walked, and
// End, which closes the map with an entry for the position behind the last unit. Offsets and
// document positions are translated through that map. Hyphen marks put in or taken out later
// change the document through the owner first and then shift the map, so both stay in step. A
// focus string, made on first use, works on a span of the paragraph.
constexpr char16_t kHyphenMarkUnit = 0x0004;
constexpr char16_t kHyphenMinus = 0x002D;

}  // namespace

// A field of -1 means there is no such position, so it has to stay -1 instead of being shifted.
void CPelmoCharEntry::ShiftBy(int32_t n) {
    for (int32_t* pos : {&start, &end, &hyphenMark}) {
        if (*pos != -1) *pos += n;
    }
}

void CPelmoCharEntry::ClearHyphen() {
    if (end != -1 && hyphenMark != -1 && hyphenMark < end) --end;
    hyphenMark = -1;
}

CPelmoParagraph::CPelmoParagraph(CVireonControl& control, CIPelmoIf& owner)
    : control_(control), live_(control), owner_(owner) {
    text_.reserve(kInitialCapacity);
}

CPelmoParagraph::~CPelmoParagraph() {
    // GetFocusMember hands out counted references, so the focus string can outlive the paragraph
    // and has to be detached from it here.
    if (focus_ != nullptr) focus_->Detach();
}

void CPelmoParagraph::GetLength(CMacroArgs&, CMacroValue& result) { result.SetLong(GetLengthValue()); }

// Reading the text is not free of side effects: it also makes the owner journal.
void CPelmoParagraph::GetStrings(CMacroArgs&, CMacroValue& result) {
    SetStringResult(result, GetText());
    owner_.JournalBeforeMove();
}

// Hands out the low 16 bits alone; flags above them stay internal, so 0x12345 is reported as
// 0x2345.
void CPelmoParagraph::GetConnectionMember(CMacroArgs&, CMacroValue& result) {
    result.SetShort(static_cast<int16_t>(connection_ & 0xFFFFu));
}

void CPelmoParagraph::ResetFocus() {
    if (focus_ != nullptr) focus_->Reset();
}

// Empties the paragraph for a new walk or for Restore. The rewalk_ and hyphenChanged_ flags are
// not touched: End clears the first and Restore overwrites the second.
void CPelmoParagraph::Reset(bool resetFocus) {
    if (resetFocus) ResetFocus();
    if (capacity_ > kInitialCapacity) {
        // Clearing a vector keeps its storage, so a buffer that has grown is swapped for a small
        // one to give the memory back.
        std::vector<char16_t> fresh;
        fresh.reserve(kInitialCapacity);
        text_.swap(fresh);
        capacity_ = kInitialCapacity;
    }
    text_.clear();
    map_.clear();
    connection_ = 0;
    nesting_ = 0;
    range_ = CPelmoTextRange{};
    range_.set = 1;
    state_ = kReset;
}

// Clears neither text nor map; without a Reset before it, new units would be added behind the old
// ones.
void CPelmoParagraph::Begin(int32_t areaKind, uint16_t textId, int32_t start, int32_t nesting) {
    range_.areaKind = areaKind;
    range_.textId = textId;
    range_.start = start;
    nesting_ = nesting;
    state_ = kBuilding;
}

// Returns the index of the new unit. A unit added without an end stays open until the next call
// closes it at its own pos: one at 10 followed by one at 13 covers 10..13. With c == 0 the call
// does nothing but close the last unit and returns that unit's index, or -1 if there is no text.
int32_t CPelmoParagraph::AppendChar(char16_t c, int32_t pos, bool withEnd, bool mark) {
    if (!text_.empty() && map_[text_.size() - 1].end == -1) map_[text_.size() - 1].end = pos;
    const auto length = static_cast<int32_t>(text_.size());
    if (c == 0) return length - 1;
    // The buffer keeps one unit for the terminating 0: it doubles when that unit is reached.
    if (length >= capacity_ - 1) {
        capacity_ *= 2;
        text_.reserve(static_cast<size_t>(capacity_));
    }
    text_.push_back(c);
    CPelmoCharEntry entry;
    entry.start = pos;
    entry.end = withEnd ? pos + 1 : -1;
    entry.flags = mark ? CPelmoCharEntry::kFromInfoField : 0;
    map_.resize(text_.size());
    map_.back() = entry;
    return length;
}

// The mark gets no unit in the text; it is recorded on the last one. If it lies before that unit's
// end, the end grows by one to cover it, which ClearHyphen undoes.
void CPelmoParagraph::NoteHyphenMark(int32_t pos) {
    if (map_.empty() || text_.empty()) return;
    CPelmoCharEntry& last = map_[text_.size() - 1];
    last.hyphenMark = pos;
    if (last.end != -1 && pos < last.end) ++last.end;
}

void CPelmoParagraph::End(int32_t stop) {
    range_.end = stop;
    if (!text_.empty() && map_[text_.size() - 1].end == -1) map_[text_.size() - 1].end = stop;
    // The map becomes one entry longer than the text. The extra entry lets the offset equal to the
    // length, which is the place behind the last unit, be translated like the others.
    map_.resize(text_.size() + 1);
    map_.back() = CPelmoCharEntry{stop, -1, -1, 0};
    rewalk_ = false;
    range_.set = 0;
    state_ = kComplete;
    // Walked again after an edit, the paragraph may have become shorter than the focus span.
    if (focus_ != nullptr) focus_->KeepWithin(GetLengthValue());
}

// Sets the bounds without text, map or state; the paragraph has to be walked again before offsets
// can be translated.
void CPelmoParagraph::Restore(uint32_t connection, const CPelmoTextRange& range, int32_t nesting, bool hyphenChanged) {
    connection_ = connection;
    range_ = range;
    nesting_ = nesting;
    hyphenChanged_ = hyphenChanged;
}

int32_t CPelmoParagraph::DocPosOf(int32_t index, bool wantStart) const {
    // An index equal to the length is valid once End has added the closing entry. Before that the
    // map is shorter, which the last check catches.
    if (index < 0 || index > GetLengthValue() || static_cast<size_t>(index) >= map_.size()) return -1;
    const CPelmoCharEntry& entry = map_[static_cast<size_t>(index)];
    return wantStart ? entry.start : entry.end;
}

int32_t CPelmoParagraph::DocStartOf(int32_t index) const { return DocPosOf(index, true); }

// Picks the first entry that starts at or behind the caret, so a caret within a wider unit counts
// as before the next one: with starts 10, 13 and 14, caret 11 gives 1. Here 14 is the closing
// entry and gives the text's length. A caret outside the range gives -1.
int32_t CPelmoParagraph::OffsetOfCaret(uint16_t textId, int32_t charIndex) const {
    if (textId != range_.textId || charIndex < range_.start || charIndex > range_.end || map_.empty()) return -1;
    if (charIndex < map_.front().start) return 0;
    if (charIndex > map_.back().start) return -1;
    const auto found = std::find_if(map_.begin(), map_.end(), [charIndex](const CPelmoCharEntry& entry) {
        return entry.start >= charIndex;
    });
    return found == map_.end() ? -1 : static_cast<int32_t>(found - map_.begin());
}

int32_t CPelmoParagraph::CountHyphenMarks(int32_t from, int32_t to) const {
    from = std::max(from, 0);
    to = std::min(to, static_cast<int32_t>(map_.size()));
    int32_t count = 0;
    for (int32_t i = from; i < to; ++i) count += map_[static_cast<size_t>(i)].hyphenMark != -1 ? 1 : 0;
    return count;
}

// Returns the unit that carries the n-th mark of from..to, with n counted from 0 and to excluded:
// with marks on units 2 and 5, n = 1 gives 5. It returns -1 when there are too few.
int32_t CPelmoParagraph::FindHyphenMark(int32_t from, int32_t to, int32_t n) const {
    from = std::max(from, 0);
    to = std::min(to, static_cast<int32_t>(map_.size()));
    for (int32_t i = from; i < to; ++i) {
        if (map_[static_cast<size_t>(i)].hyphenMark == -1) continue;
        if (n-- == 0) return i;
    }
    return -1;
}

bool CPelmoParagraph::SpanIsUnmarked(int32_t index, int32_t n) const {
    const int32_t from = std::max(index, 0);
    // The end is taken from the index as passed, not from the clamped one: index -2 with n = 5
    // checks units 0 to 2. An empty span counts as unmarked.
    const int32_t to = std::min(index + std::max(n, 0), static_cast<int32_t>(map_.size()));
    for (int32_t i = from; i < to; ++i) {
        if ((map_[static_cast<size_t>(i)].flags & CPelmoCharEntry::kFromInfoField) != 0) return false;
    }
    return true;
}

void CPelmoParagraph::MarkChanged() {
    rewalk_ = true;
    owner_.RecaptureCurrent();
}

// Describes the paragraph's start by line and item instead of by character position, so that
// Rewalk can find it again after positions have shifted. Item 0 stands for the start of the line.
// The placement is written on success alone.
bool CPelmoParagraph::GetParaAt(Placement& placement) const {
    CEditPublic* root = live_.IsLive() ? GetEditRoot(control_) : nullptr;
    if (root == nullptr || range_.start < 0) return false;
    CParaCursor cursor(root->GetLayoutState());
    if (cursor.SelectText(range_.textId) == 0) return false;
    const int32_t line = cursor.SeekCharIndex(range_.start);
    if (line < 0) return false;
    const int32_t item = range_.start == cursor.GetParaStart() ? 0 : cursor.FindLine(range_.start, false, false);
    if (item < 0) return false;
    placement = Placement{range_.textId, line, item};
    return true;
}

// Finds the start anew from the placement and updates start and nesting; it does not rebuild the
// text. False means that the place could not be reached. If no other start is found, the old
// values stay and the result is still true.
bool CPelmoParagraph::Rewalk(const Placement& placement) {
    CEditPublic* root = live_.IsLive() ? GetEditRoot(control_) : nullptr;
    if (root == nullptr) return false;
    CParaCursor cursor(root->GetLayoutState());
    if (cursor.SelectText(placement.textId) == 0 || cursor.SeekPara(placement.line) != placement.line) return false;
    int32_t start = -1;
    if (placement.item > 0) {
        start = cursor.GetPosInLine(placement.item, nesting_, false);
    } else {
        // The walk of a target may begin in mid-line, so the start is not put before the target's
        // own.
        start = std::max(cursor.GetParaStart(), owner_.CurrentEntryTargetStart());
    }
    if (start < 0 || start == range_.start) return true;
    int32_t nesting = 0;
    if (owner_.FindParagraphStart(placement.textId, start, nesting)) {
        range_.start = start;
        nesting_ = nesting;
    }
    return true;
}

// Leaves the entry at index itself alone; its own end and mark are the caller's to adjust. The
// closing entry moves with the rest, and a negative range end stays.
void CPelmoParagraph::ShiftEntriesAfter(int32_t index, int32_t n) {
    for (size_t i = static_cast<size_t>(index) + 1; i < map_.size(); ++i) map_[i].ShiftBy(n);
    if (range_.end >= 0) range_.end += n;
}

// A unit that already has a mark, or is or precedes a hyphen, needs none, which counts as success.
// Otherwise the mark goes in at the unit's end: for units 10..11 and 11..12, a mark on the first
// lands at 11 and the second becomes 12..13.
bool CPelmoParagraph::InsertHyphenMark(int32_t index, bool redraw) {
    const int32_t length = GetLengthValue();
    if (index < 0 || index >= length || static_cast<size_t>(index) >= map_.size()) return false;
    CPelmoCharEntry& entry = map_[static_cast<size_t>(index)];
    if (entry.hyphenMark != -1 || text_[static_cast<size_t>(index)] == kHyphenMinus ||
        (index + 1 < length && text_[static_cast<size_t>(index) + 1] == kHyphenMinus)) {
        return true;
    }
    // A unit without a span of its own (a substitution) has nowhere to carry a mark.
    const int32_t at = entry.end;
    // The document is changed first; if that fails, the map is left as it was and still fits the
    // text.
    if (at < 0 || !owner_.InsertUnit(range_.textId, at, kHyphenMarkUnit, redraw)) return false;
    entry.hyphenMark = at;
    if (at < entry.end) ++entry.end;
    ShiftEntriesAfter(index, 1);
    hyphenChanged_ = hyphenChanged_ || redraw;
    return true;
}

bool CPelmoParagraph::DeleteHyphenMark(int32_t index, bool redraw) {
    if (index < 0 || index >= GetLengthValue() || static_cast<size_t>(index) >= map_.size()) return false;
    CPelmoCharEntry& entry = map_[static_cast<size_t>(index)];
    if (entry.hyphenMark == -1) return true;
    // The mark must still be where the map has it: nothing else is deleted in its place.
    CTextStore* store = owner_.GetStore(range_.textId);
    if (store == nullptr || entry.hyphenMark >= store->GetCount() || store->GetChar(entry.hyphenMark) != kHyphenMarkUnit ||
        !owner_.DeleteUnit(range_.textId, entry.hyphenMark, redraw)) {
        return false;
    }
    entry.ClearHyphen();
    ShiftEntriesAfter(index, -1);
    // A change made without redraw is not recorded in the flag.
    hyphenChanged_ = hyphenChanged_ || redraw;
    return true;
}

// Going upwards works because each deletion shifts the later entries: of marks at 11 and 15, the
// second is found at 14 once the first is gone. A failure stops the loop, and marks already
// deleted stay deleted.
bool CPelmoParagraph::DeleteHyphenMarks(int32_t from, int32_t to, bool redraw) {
    from = std::max(from, 0);
    to = std::min(to, GetLengthValue());
    for (int32_t i = from; i < to; ++i) {
        if (!DeleteHyphenMark(i, redraw)) return false;
    }
    return true;
}

// Returns the same object on later calls, or null when memory runs out. focusRef_ holds the
// reference that keeps it alive; focus_ is a plain pointer to it.
CPelmoFocusString* CPelmoParagraph::GetFocus() {
    if (focus_ == nullptr) {
        auto* made = new (std::nothrow) CPelmoFocusString(control_, *this);
        if (made == nullptr) return nullptr;
        focus_ = made;
        focusRef_ = kelto::AdoptDispatch(made);
    }
    return focus_;
}

void CPelmoParagraph::GetFocusMember(CMacroArgs&, CMacroValue& result) {
    if (CPelmoFocusString* focus = GetFocus()) result.SetObject(&focus->DispatchPart(), kelto::macro_ref::kAddRef);
}

}  // namespace vlk
