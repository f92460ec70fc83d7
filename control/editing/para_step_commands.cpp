// The line-spacing and indent steps of the extended style cursor (see style_para_cursor.h and
// para_steps.h): each reads the current values from the text-area context of a paragraph group,
// computes every new entry first and writes them only when all could be read, so that a group
// whose context cannot be made changes nothing.

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "control/areas/text_area_context.h"
#include "control/editing/char_attr_records.h"
#include "control/editing/edit_caret.h"
#include "control/editing/para_attr_caret_place.h"
#include "control/editing/para_steps.h"
#include "control/editing/range_unit.h"
#include "control/editing/style_para_cursor.h"
#include "control/textstore/attr_value_packers.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace {

constexpr int32_t kUnsetSpacingType = LineSpacing::kUnset;

bool IsUp(int32_t code) { return code == para_step::kLineSpacingUp || code == para_step::kRangeLineSpacingUp; }
bool IsIn(int32_t code) { return code == para_step::kIndentIn || code == para_step::kRangeIndentIn; }
bool IsLeft(int32_t code) { return code == para_step::kIndentJumpLeft || code == para_step::kRangeIndentJumpLeft; }

// The indents of a group as the context resolves them, in the entry's order {first head, first
// end, second head, second end}, and their unit (1 offsets, 0 pitches).
struct GroupIndents {
    int32_t unit = 0;
    std::array<int32_t, 4> values{};
    int32_t pitch = 0;       // offsets of one relative unit
    int32_t lineLength = 0;  // offsets
};

GroupIndents IndentsOf(const CTextAreaContext& context) {
    const IndentSet set = context.GetIndentSet().Value;
    GroupIndents out;
    out.unit = set.Mode != 0 ? 1 : 0;
    out.values = {set.Head, set.End, set.HeadShiftBase, set.EndShiftBase};
    out.pitch = context.GetHalfPitch();
    out.lineLength = context.GetLineLength();
    return out;
}

// Values in pitches turned into offsets (a no-op for offsets).
void ToOffsets(GroupIndents& indents) {
    if (indents.unit != 0) return;
    for (int32_t& v : indents.values) v = plat::SaturateInt32(int64_t{v} * indents.pitch);
    indents.unit = 1;
}

// Offsets turned back into pitches, rounded to the nearest pitch.
void ToPitches(GroupIndents& indents) {
    if (indents.unit == 0 || indents.pitch <= 0) return;
    for (int32_t& v : indents.values) {
        v = plat::SaturateInt32((int64_t{v} + (v >= 0 ? indents.pitch / 2 : -indents.pitch / 2)) / indents.pitch);
    }
    indents.unit = 0;
}

// The room of a head value: the line length less the end value of its pair, in the unit.
int32_t RoomOf(const GroupIndents& indents, size_t head) {
    const int32_t lineLength = indents.unit != 0 || indents.pitch <= 0 ? indents.lineLength : indents.lineLength / indents.pitch;
    return plat::SaturateInt32(int64_t{lineLength} - indents.values[head + 1]);
}

void StepHead(GroupIndents& indents, size_t head, bool in) {
    int32_t& v = indents.values[head];
    v = indents.unit != 0 ? StepIndentOffset(v, indents.pitch, RoomOf(indents, head), in)
                          : StepIndentPitches(v, RoomOf(indents, head), in);
}

// Keeps a head value between 0 and its room.
void ClampHead(GroupIndents& indents, size_t head) {
    int32_t& v = indents.values[head];
    v = std::clamp(v, 0, std::max(RoomOf(indents, head), 0));
}

std::array<char16_t, 5> IndentEntry(const GroupIndents& indents) {
    std::array<char16_t, 5> words{};
    static_cast<void>(PackUnitQuad(words.data(), static_cast<uint16_t>(indents.unit), indents.values[0],
                                   indents.values[1], indents.values[2], indents.values[3]));
    return words;
}

// The tab stops of the context in offsets, the default interval in offsets, and whether they
// count in offsets.
struct GroupTabs {
    std::vector<int32_t> stops;
    int32_t interval = 0;
    bool stopsAbsolute = false;
    bool intervalAbsolute = false;
};

GroupTabs TabsOf(const CTextAreaContext& context, int32_t pitch) {
    GroupTabs out;
    const TabStops stops = context.GetTabStops();
    out.stopsAbsolute = stops.Absolute;
    const int32_t count = std::clamp(stops.Count, 0, TabStops::kMax);
    for (int32_t i = 0; i < count; ++i) {
        const int32_t p = stops.Positions[i];
        out.stops.push_back(stops.Absolute ? p : plat::SaturateInt32(int64_t{p} * pitch));
    }
    std::sort(out.stops.begin(), out.stops.end());
    int32_t width = 0;
    out.intervalAbsolute = context.GetTabWidth(width) != 0;
    out.interval = out.intervalAbsolute ? width : plat::SaturateInt32(int64_t{width} * pitch);
    return out;
}

// Moves head value `moving` to the next tab stop (or interval) in the direction, and the first
// head value by the same amount when `moveFirst`; both kept within the line. False when there is
// no stop to go to.
bool JumpHeads(GroupIndents& indents, const GroupTabs& tabs, size_t moving, bool moveFirst, bool outward) {
    const int32_t from = indents.values[moving];
    const std::optional<int32_t> target = JumpIndentTarget(from, tabs.stops, tabs.interval, outward);
    if (!target) return false;
    const int64_t delta = int64_t{*target} - from;
    indents.values[moving] = *target;
    if (moveFirst) indents.values[0] = plat::SaturateInt32(indents.values[0] + delta);
    ClampHead(indents, 0);
    ClampHead(indents, 2);
    return true;
}

}  // namespace

bool CStyleParaCursorEx::TakesParaStep() {
    const int32_t line = GetCurrentPara();
    return IsParaShown(line) != 0 && GetTable().TestParaBit3(line) == 0 && IsKeisenPara() == 0;
}

int32_t CStyleParaCursorEx::StepLineSpacing(int32_t firstPara, int32_t lastPara, bool up) {
    if (firstPara < 0 || lastPara < firstPara || SeekPara(firstPara) < 0) return -1;
    const int32_t spanFirstGroup = GetGroupFirstPara();
    std::vector<std::pair<int32_t, std::array<char16_t, 4>>> entries;
    bool readable = true;
    bool processedFirst = true;
    const int32_t firstGroup = VisitGroupsBackward(firstPara, lastPara, [&](int32_t group) {
        const bool lastOfSeveral = processedFirst && group > spanFirstGroup;
        processedFirst = false;
        if (!readable || !TakesParaStep()) return;
        AreaContextPtr context = char_attr_record::ContextAt(*this, GetParaStart());
        if (context == nullptr) {
            readable = false;
            return;
        }
        const std::optional<LineSpacing> next = SteppedLineSpacing(context->GetLineSpacing(), up);
        if (!next) return;
        const auto type = static_cast<char16_t>(next->Type);
        const auto value = static_cast<char16_t>(next->Value);
        std::array<char16_t, 4> words{type, value, type, value};
        if (lastOfSeveral) {
            static_cast<void>(SeekPara(group));
            std::vector<char16_t> stored;
            const bool four = ReadGroupEntry(para_key::kLineSpacing, stored) != 0 && stored.size() == 4;
            words[2] = four ? stored[2] : static_cast<char16_t>(kUnsetSpacingType);
            words[3] = four ? stored[3] : u'\0';
        }
        entries.emplace_back(group, words);
    });
    if (firstGroup < 0 || !readable) return -1;
    for (const auto& [group, words] : entries) {
        if (SeekPara(group) < 0) return -1;
        static_cast<void>(WriteParaEntry(para_key::kLineSpacing, words.data(), 4));
    }
    FinishSpan(firstGroup, lastPara, 0);
    return firstGroup;
}

int CStyleParaCursorEx::StepLineSpacingAtCaret(CEditCaret& caret, int32_t code) {
    CParaSpan span;
    if (!CaretParaSpan(caret, span)) return 0;
    CParaCaretPlace place(*this, caret);
    const int done = StepLineSpacing(span.first, span.last, IsUp(code)) >= 0 ? 1 : 0;
    place.Restore(*this);
    return done;
}

int CStyleParaCursorEx::StepLineSpacingInRange(const CRangeUnit& range, int32_t code) {
    CParaSpan span;
    return RangeParaSpan(range, span) && StepLineSpacing(span.first, span.last, IsUp(code)) >= 0 ? 1 : 0;
}

int CStyleParaCursorEx::ReadGroupIndents(int32_t line, GroupIndentRead& out) {
    if (SeekPara(line) < 0) return 0;
    out.groupFirst = GetGroupFirstPara();
    if (out.groupFirst < 0 || SeekPara(out.groupFirst) < 0) return 0;
    out.context = char_attr_record::ContextAt(*this, GetParaStart());
    static_cast<void>(SeekPara(out.groupFirst));
    return out.context != nullptr ? 1 : 0;
}

int CStyleParaCursorEx::StepIndentAtCaret(CEditCaret& caret, int32_t code) {
    return ChangeIndentAtCaret(caret, code, false);
}

int CStyleParaCursorEx::JumpIndentAtCaret(CEditCaret& caret, int32_t code) {
    return ChangeIndentAtCaret(caret, code, true);
}

int CStyleParaCursorEx::ChangeIndentAtCaret(CEditCaret& caret, int32_t code, bool jump) {
    CParaSpan span;
    if (!CaretParaSpan(caret, span) || SeekPara(span.first) < 0 || !TakesParaStep()) return 0;
    GroupIndentRead read;
    if (ReadGroupIndents(span.first, read) == 0) return 0;
    GroupIndents indents = IndentsOf(*read.context);
    const bool onFirstLine = span.first == read.groupFirst;
    const bool outward = jump ? IsLeft(code) : !IsIn(code);
    if (outward && std::all_of(indents.values.begin(), indents.values.end(), [](int32_t v) { return v == 0; })) {
        return 1;
    }
    if (!jump) {
        StepHead(indents, 0, !outward);
        if (onFirstLine) StepHead(indents, 2, !outward);
    } else {
        ToOffsets(indents);
        const GroupTabs tabs = TabsOf(*read.context, indents.pitch);
        const size_t moving = onFirstLine ? 2 : 0;
        const int32_t e = indents.values[moving];
        if (!JumpHeads(indents, tabs, moving, onFirstLine, outward)) return 0;
        // Back to the unit of the stops or interval that gave the target.
        const int32_t last = tabs.stops.empty() ? 0 : tabs.stops.back();
        const bool byStops = int64_t{e} < int64_t{last} + (outward ? 1 : 0);
        if (!(byStops ? tabs.stopsAbsolute : tabs.intervalAbsolute)) ToPitches(indents);
    }
    const std::array<char16_t, 5> words = IndentEntry(indents);
    CParaCaretPlace place(*this, caret);
    if (SeekPara(read.groupFirst) < 0) return 0;
    static_cast<void>(WriteParaEntry(para_key::kIndent, words.data(), 5));
    FinishSpan(read.groupFirst, span.last, 0);
    place.Restore(*this);
    return 1;
}

int CStyleParaCursorEx::StepIndentInRange(const CRangeUnit& range, int32_t code) {
    return ChangeIndentInRange(range, code, false);
}

int CStyleParaCursorEx::JumpIndentInRange(const CRangeUnit& range, int32_t code) {
    return ChangeIndentInRange(range, code, true);
}

int CStyleParaCursorEx::ChangeIndentInRange(const CRangeUnit& range, int32_t code, bool jump) {
    CParaSpan span;
    if (!RangeParaSpan(range, span)) return 0;
    GroupIndentRead read;
    if (ReadGroupIndents(span.first, read) == 0) return 0;
    GroupIndents indents = IndentsOf(*read.context);
    ToOffsets(indents);
    if (!jump) {
        StepHead(indents, 0, IsIn(code));
        StepHead(indents, 2, IsIn(code));
    } else {
        const GroupTabs tabs = TabsOf(*read.context, indents.pitch);
        if (!JumpHeads(indents, tabs, 2, true, IsLeft(code))) return 0;
    }
    const std::array<char16_t, 5> words = IndentEntry(indents);
    const int32_t firstGroup = VisitGroupsBackward(span.first, span.last, [&](int32_t) {
        if (TakesParaStep()) static_cast<void>(WriteParaEntry(para_key::kIndent, words.data(), 5));
    });
    FinishSpan(firstGroup, span.last, 0);
    return firstGroup >= 0 ? 1 : 0;
}

}  // namespace vlk
