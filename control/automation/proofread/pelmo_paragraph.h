#pragma once
// The one paragraph the proofreading interface hands to the engine (interface IPelmoParagraph):
// its plain text as the text walk built it and, for every unit of it, where that unit lies in the
// document, so that offsets the engine reports in the text map back to document positions. The
// interface keeps one paragraph object and refills it on every Item call.

#include <cstdint>
#include <string_view>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/core/shell/live_control.h"
#include "platform/com/unknown.h"

namespace vlk {

class CIPelmoIf;
class CPelmoFocusString;
class CVireonControl;

// Where one unit of the paragraph text lies: its document span [start, end) (end -1 while open
// or for a unit without a span of its own), the hyphen mark (unit 0x0004) that follows it (-1
// none) and bit 0 of flags when it came from inside a document-information field.
struct CPelmoCharEntry {
    static constexpr uint32_t kFromInfoField = 1u << 0;
    int32_t start = -1;
    int32_t end = -1;
    int32_t hyphenMark = -1;
    uint32_t flags = 0;

    // Adds n to every position that is set.
    void ShiftBy(int32_t n);
    // Forgets the hyphen mark, taking the end back over it when the mark lay inside the span.
    void ClearHyphen();
};

// The area a paragraph came from and its first and last document positions.
struct CPelmoTextRange {
    int32_t areaKind = 0;
    uint16_t textId = 0;
    int32_t start = 0;
    int32_t end = 0;
    int32_t set = 0;
};

class CPelmoParagraph final
    : public kelto::CAutomationObject<CPelmoParagraph, CLiveControlDispatchPart<CPelmoParagraph>> {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from pelmo_paragraph.members

    // Connection bits.
    static constexpr uint32_t kBeginsLogical = 1u << 0;
    static constexpr uint32_t kEndsLogical = 1u << 1;
    // States.
    static constexpr int32_t kBound = 1;
    static constexpr int32_t kBuilding = 2;
    static constexpr int32_t kComplete = 3;
    static constexpr int32_t kReset = 4;
    // The text buffer's size after binding and after every reset of a grown buffer.
    static constexpr int32_t kInitialCapacity = 100;

    CPelmoParagraph(CVireonControl& control, CIPelmoIf& owner);
    ~CPelmoParagraph() override;
    CPelmoParagraph(const CPelmoParagraph&) = delete;
    CPelmoParagraph& operator=(const CPelmoParagraph&) = delete;

    bool IsControlLive() const { return live_.IsLive(); }
    CVireonControl& GetControl() const { return control_; }
    CIPelmoIf& GetOwner() const { return owner_; }

    // ---- IPelmoParagraph ----
    void GetLength(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The text; afterwards the interface journals the paragraph as the position to come back to.
    void GetStrings(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The focus string with a new reference; empty when it cannot be made.
    void GetFocusMember(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetConnectionMember(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    // ---- building (the text walk) ----
    // With resetFocus the focus string first applies its pending hyphen marks and drops its
    // highlight, offset and length. A grown buffer goes back to 100 units; text, map, range,
    // nesting word and Connection are emptied; state kReset.
    void Reset(bool resetFocus);
    void Begin(int32_t areaKind, uint16_t textId, int32_t start, int32_t nesting);
    // Closes the previous unit's open span at pos, then (unless c is 0) appends c from pos, with a
    // one-unit span when withEnd is set. The new unit's index, or length - 1 when c is 0.
    int32_t AppendChar(char16_t c, int32_t pos, bool withEnd, bool mark);
    // A hyphen mark met at pos belongs to the last unit.
    void NoteHyphenMark(int32_t pos);
    // The paragraph ends at stop: the last open span closes there and the closing entry holds it.
    void End(int32_t stop);

    int32_t GetState() const { return state_; }
    bool IsComplete() const { return state_ == kComplete; }
    int32_t GetLengthValue() const { return static_cast<int32_t>(text_.size()); }
    int32_t GetCapacity() const { return capacity_; }
    std::u16string_view GetText() const { return {text_.data(), text_.size()}; }
    const std::vector<CPelmoCharEntry>& GetMap() const { return map_; }
    uint32_t GetConnection() const { return connection_; }
    void AddConnection(uint32_t bits) { connection_ |= bits; }
    const CPelmoTextRange& GetRange() const { return range_; }
    int32_t GetNesting() const { return nesting_; }
    bool GetHyphenChanged() const { return hyphenChanged_; }
    void SetHyphenChanged(bool changed) { hyphenChanged_ = changed; }
    bool GetRewalk() const { return rewalk_; }
    void SetRewalk(bool rewalk) { rewalk_ = rewalk; }
    // Takes over a recorded paragraph's place: Connection, range, nesting word and the
    // hyphen-changed flag.
    void Restore(uint32_t connection, const CPelmoTextRange& range, int32_t nesting, bool hyphenChanged);

    // The document position of unit index (its start, or with wantStart false its end); the
    // closing entry answers for index = length; -1 outside 0..length.
    int32_t DocStartOf(int32_t index) const;
    int32_t DocPosOf(int32_t index, bool wantStart) const;
    // The index of the unit at the caret's character index in text textId, or -1.
    int32_t OffsetOfCaret(uint16_t textId, int32_t charIndex) const;
    // The number of hyphen marks on units from..to-1, and the index of the unit with the
    // (n+1)-th of them (-1 none).
    int32_t CountHyphenMarks(int32_t from, int32_t to) const;
    int32_t FindHyphenMark(int32_t from, int32_t to, int32_t n) const;
    // False when one of the units index..index+n-1 came from inside a document-information field.
    bool SpanIsUnmarked(int32_t index, int32_t n) const;
    // After a replacement, a ruby or a hyphen mark: the paragraph is walked again from its range
    // and the interface's current history entry takes it over.
    void MarkChanged();

    // Where the paragraph's start lies in the laid-out text: its text, line and item.
    struct Placement {
        uint16_t textId = 0;
        int32_t line = -1;
        int32_t item = -1;
    };
    // False when the start cannot be reached.
    [[nodiscard]] bool GetParaAt(Placement& placement) const;
    // After an edit inside the paragraph: its start is taken again from the placement GetParaAt
    // gave before the edit (the item's element of the nesting word, or the line's start, never
    // before the current entry's target); when it moved, the paragraph that holds the new start
    // is looked up from the beginning and its start and nesting word taken. False when the line
    // cannot be reached.
    [[nodiscard]] bool Rewalk(const Placement& placement);

    // Hyphen marks in the document. Inserting puts a unit 0x0004 behind unit index, unless the
    // unit has a mark already or it or the next unit is a hyphen-minus; every later entry moves
    // by one. Deleting takes the mark of one unit, or of every unit from..to-1, out of the text.
    // redraw goes to the interface's redraw-pending flag; every change is noted in the
    // hyphen-changed flag. False when the index is outside the text or the document refuses.
    [[nodiscard]] bool InsertHyphenMark(int32_t index, bool redraw);
    [[nodiscard]] bool DeleteHyphenMark(int32_t index, bool redraw);
    [[nodiscard]] bool DeleteHyphenMarks(int32_t from, int32_t to, bool redraw);

    // The focus string, made on first use; null when it cannot be made.
    CPelmoFocusString* GetFocus();

private:
    void ResetFocus();
    // Adds n to every position of the entries after index (the closing entry with them).
    void ShiftEntriesAfter(int32_t index, int32_t n);

    CVireonControl& control_;
    CLiveControlRef live_;
    CIPelmoIf& owner_;
    CPelmoFocusString* focus_ = nullptr;  // held through focusRef_
    plat::ComPtr<kelto::CDispatchPart> focusRef_;
    std::vector<CPelmoCharEntry> map_;
    std::vector<char16_t> text_;  // the units, without the terminating 0
    int32_t capacity_ = kInitialCapacity;
    uint32_t connection_ = 0;
    CPelmoTextRange range_;
    int32_t nesting_ = 0;
    bool hyphenChanged_ = false;
    bool rewalk_ = false;
    int32_t state_ = kBound;
};

}  // namespace vlk
