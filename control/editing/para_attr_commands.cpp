// The paragraph attribute commands of the extended style cursor (see para_attr_commands.h and
// style_para_cursor.h): the reader of SetParaAttribute's arguments, the format applier, the
// font and indent appliers and the setting state over a span's groups.

#include "control/editing/para_attr_commands.h"

#include <algorithm>
#include <vector>

#include "common/macro_args.h"
#include "common/macro_value.h"
#include "common/runtime/macro_array.h"
#include "control/areas/paragraph_trial.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_layout_state.h"
#include "control/editing/style_para_cursor.h"
#include "control/layout/pages/layout_manager.h"
#include "control/textstore/attr_value_packers.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace {

// The longest entry these commands read: the free tabs.
constexpr int32_t kMostEntryUnits = 2 + 2 * CParaFormatRequest::kMostTabs;

// The sum comes in as 64 bits, so adding two 32-bit indents cannot overflow before the clamp. A
// head of 32000 with a shift of 1000 is held at 32767 and does not wrap to a negative position
// when packed into a 16-bit unit.
int32_t Held16(int64_t value) { return static_cast<int32_t>(std::clamp<int64_t>(value, INT16_MIN, INT16_MAX)); }

// A unit-value pair: the unit in bit 15 of the first unit (1 absolute), a 31-bit value.
std::array<char16_t, 2> UnitValue(int32_t unit, int32_t value) {
    std::array<char16_t, 2> out{};
    static_cast<void>(PackFlagged31(out.data(), unit != 0, value));
    return out;
}

// The count is tested first, since a call may pass fewer arguments than the full list and GetItem
// must not be asked past the end. A zero counts as given; only a missing or empty argument leaves
// its setting alone.
bool Given(const kelto::CMacroArgs& args, uint32_t index) {
    return index < args.GetCount() && args.GetItem(index)->GetType() != kelto::macro_type::kEmpty;
}

// The entries a paragraph style setting removes: the style decides them from then on.
constexpr uint16_t kKeysTheStyleDecides[] = {
    para_key::kAlignment,   para_key::kLineEnd,     para_key::kIndent,      para_key::kLineSpacing,
    para_key::kTopSpace,    para_key::kBottomSpace, para_key::kBasePosition, para_key::kContentLine,
    para_key::kChainedLine, para_key::kCommentLine, para_key::kLineLength,  para_key::kFreeTabs,
    para_key::kCharSize};

// The request as a trial of the ruled-table fit checks: the entries that decide the character
// grid of a line (the style and what it takes over, the rank's style, the line length); the
// others leave the grid as it is.
ParagraphTrial GridTrialOf(const CParaFormatRequest& request) {
    using R = CParaFormatRequest;
    // The branches stand in the order ApplyParaFormat uses: a style shuts out the rank and
    // everything else, and a rank shuts out the line length. The trial therefore tests what will
    // really be written. A request with a style and a line length is tried as the style alone. A
    // request with none of the three gives an empty trial, which TablesTakeChange accepts at once.
    ParagraphTrial trial;
    if ((request.mask & R::kStyle) != 0) {
        trial.Entries.push_back({para_key::kStyle, {static_cast<char16_t>(request.styleId)}});
        // An entry without words stands here for each key that ApplyParaFormat removes after it
        // has written the style, so the old line length or character size does not count in the
        // trial.
        for (const uint16_t key : kKeysTheStyleDecides) trial.Entries.push_back({key, {}});
    } else if ((request.mask & R::kRank) != 0) {
        // The rank's style decides the paragraphs that name no style of their own.
        trial.Entries.push_back({para_key::kRank, {static_cast<char16_t>(request.rank[0]),
                                                   static_cast<char16_t>(request.rank[1])}});
    } else if ((request.mask & R::kLineLength) != 0) {
        // The same three units that ApplyParaFormat writes for this key; the two places have to
        // change together.
        trial.Entries.push_back({para_key::kLineLength, {0, static_cast<char16_t>(request.lineLength), 0}});
    }
    return trial;
}

// Whether lines first to last (widened to their paragraphs) hold ruled-table rows.
bool SpanHoldsTable(CStyleParaCursorEx& cursor, int32_t& first, int32_t& last) {
    if (cursor.SeekPara(first) < 0) return false;
    first = cursor.GetGroupFirstPara();
    if (cursor.SeekPara(last) < 0) return false;
    last = std::max(cursor.GetGroupLastPara(), last);
    for (int32_t n = std::max(first, 0); n <= last; ++n) {
        if (cursor.GetTable().IsKeisenPara(n) != 0) return true;
    }
    return false;
}

}  // namespace

// Ruled-table paragraphs take a change of the grid only when their rows fit the grid it gives;
// the rows are then re-fitted to it. Spans without rows need no check.
bool CStyleParaCursorEx::TablesTakeChange(const ParagraphTrial& trial, int32_t firstPara, int32_t lastPara) {
    // A change that leaves the grid leaves the rows fitting as they do.
    if (trial.Entries.empty() && !trial.DropStored && trial.StyleRecord == nullptr) return true;
    // The widening works on copies, and the cursor goes back to the paragraph it was on, because
    // the caller goes on to visit its own span afterwards. Without a current paragraph there is
    // nothing to go back to.
    int32_t first = firstPara;
    int32_t last = lastPara;
    const int32_t kept = GetCurrentPara();
    const bool tables = SpanHoldsTable(*this, first, last);
    if (kept >= 0) static_cast<void>(SeekPara(kept));
    if (!tables) return true;
    CAAreaLayout* area = GetAreaLayout();
    // By now the span is known to hold rows, so without an area to check them in the change is
    // refused.
    if (area == nullptr) return false;
    return GetState().GetLayoutManager().CheckParagraphAttributeSet(*area, first, last, trial) != 0;
}

// A value that is not an array, or an empty array, still sets the tab flag with a count of 0, and
// applying that removes the entry. Elements past kMostTabs are dropped. Absolute positions are
// kept in hundredths, so 12.5 becomes 1250; relative ones are taken as whole numbers.
void CParaFormatRequest::SetTabsFromArray(const kelto::CMacroValue& value, bool absolute) {
    std::array<int32_t, kMostTabs> positions{};
    int32_t count = 0;
    if (const kelto::MacroArray* array = value.GetType() == kelto::macro_type::kArray ? value.GetArray() : nullptr) {
        array->ForEach([&](const auto&, const kelto::CMacroValue& element) {
            if (count >= kMostTabs) return;
            positions[static_cast<size_t>(count++)] =
                absolute ? plat::TruncateToInt32(element.ToDouble() * 100.0) : element.ToLong();
        });
    }
    SetTabs(absolute ? 1 : 0, positions.data(), count);
}

// The caller's array must hold as many positions as are copied, at most kMostTabs. Every tab gets
// kind 0.
void CParaFormatRequest::SetTabs(int32_t unit, const int32_t* positions, int32_t count) {
    mask |= kFreeTabs;
    tabUnit = unit;
    tabCount = std::clamp(count, 0, kMostTabs);
    for (int32_t i = 0; i < tabCount; ++i) {
        tabKinds[static_cast<size_t>(i)] = 0;
        tabPositions[static_cast<size_t>(i)] = positions[i];
    }
    // A single tab at position 0 is the way to ask for no tabs: {0} ends with a count of 0 and the
    // entry is removed, while {0, 40} stays a list of two.
    if (tabCount == 1 && tabPositions[0] == 0) tabCount = 0;
}

// This must run after the line flags are set, since it works by taking them out of the mask again.
// The layout kind is looked at before the text, so the header and layout-box messages win over the
// body-only one.
void CParaFormatRequest::RefuseLineKinds(const CParaAreaFlags& area) {
    constexpr uint32_t kAllKinds = kContentLine | kChainedLine | kCommentLine;
    uint32_t refused = 0;
    uint32_t message = 0;
    if (area.layoutKind == 9) {
        refused = kAllKinds;
        message = para_message::kNoLinesInHeader;
    } else if (area.layoutKind == 4) {
        refused = kAllKinds;
        message = para_message::kNoLinesInLayoutBox;
    } else if (area.textId == 1) {
        refused = kContentLine | kChainedLine;
        message = para_message::kBodyOnlyLines;
    }
    // The message is set only when a refused kind was really asked for. In a text with id 1, a
    // request for content and comment lines loses the content line, keeps the comment line and
    // reports kBodyOnlyLines; a request for the comment line alone reports nothing.
    if ((mask & refused) != 0) pendingMessage = message;
    mask &= ~refused;
}

// Only given arguments touch the request: each sets its flag and its value, and a field without
// its flag is not read when the format is applied. Values are scaled here, so ApplyParaFormat
// packs them as they are.
void CStyleParaCursorEx::ReadSetParaArgs(const kelto::CMacroArgs& args, const CParaAreaFlags& area,
                                         CParaFormatRequest& out) {
    using R = CParaFormatRequest;
    // The names are argument positions, so their order is the order of the call. The code also
    // steps through some of them by adding to an index: the four indents of each form must stay in
    // the order of the flags and values arrays below, and the three line kinds must stay next to
    // each other.
    enum Arg : uint32_t {
        kAlignment, kLineEnd, kAbsHead, kAbsEnd, kAbsHeadShift, kAbsEndShift, kRelHead, kRelEnd, kRelHeadShift,
        kRelEndShift, kSpacingType, kAbsSpacing, kRelSpacing, kAbsTop, kAbsBottom, kRelTop, kRelBottom,
        kBasePosition, kContentLine, kChainedLine, kCommentLine, kLineLength, kAbsTabs, kRelTabs,
    };
    const auto longArg = [&](uint32_t index) { return args.GetItem(index)->ToLong(); };
    const auto hundredths = [&](uint32_t index) { return plat::TruncateToInt32(args.GetItem(index)->ToDouble() * 100.0); };
    if (Given(args, kAlignment)) {
        out.mask |= R::kAlignment;
        out.alignment = longArg(kAlignment);
    }
    if (Given(args, kLineEnd)) {
        out.mask |= R::kLineEnd;
        out.lineEnd = longArg(kLineEnd);
    }
    // The absolute indents win: given any of them, the relative ones are not read.
    const bool absolute = Given(args, kAbsHead) || Given(args, kAbsEnd) || Given(args, kAbsHeadShift) ||
                          Given(args, kAbsEndShift);
    // One starting index serves both forms. With an absolute end and a relative head given, only
    // the end is read and the unit is 1; the relative head is ignored and does not mix two units
    // in one entry.
    const uint32_t first = absolute ? kAbsHead : kRelHead;
    const uint32_t flags[4] = {R::kIndentHead, R::kIndentEnd, R::kIndentHeadShift, R::kIndentEndShift};
    int32_t* values[4] = {&out.indentHead, &out.indentEnd, &out.indentHeadShift, &out.indentEndShift};
    for (uint32_t i = 0; i < 4; ++i) {
        if (!Given(args, first + i)) continue;
        out.mask |= flags[i];
        out.indentUnit = absolute ? 1 : 0;
        *values[i] = absolute ? hundredths(first + i) : longArg(first + i);
    }
    // The three line spacing forms write one record; a later one wins.
    constexpr int32_t kTypeOfSetting[] = {1, 4, 3, 2, 5, 6, 7};
    if (Given(args, kSpacingType)) {
        // Settings 0 to 6 go through the table, so 1 is stored as type 4 and 3 as type 2. Any
        // other number is stored unchanged.
        const int32_t type = longArg(kSpacingType);
        out.mask |= R::kLineSpacing;
        out.spacingType = type >= 0 && type < 7 ? kTypeOfSetting[type] : type;
        out.spacingValue = 0;
    }
    if (Given(args, kAbsSpacing)) {
        out.mask |= R::kLineSpacing;
        out.spacingType = 8;
        out.spacingValue = hundredths(kAbsSpacing);
    }
    if (Given(args, kRelSpacing)) {
        out.mask |= R::kLineSpacing;
        out.spacingType = 9;
        out.spacingValue = plat::TruncateToInt32(args.GetItem(kRelSpacing)->ToDouble() * 10.0);
    }
    // Unlike the indents, the relative form wins when both are given, because it is read last. An
    // absolute 2.5 sets unit 1 and value 250; a relative 1.5 after it leaves unit 0 and value 15.
    // The absolute form counts in hundredths, the relative one in tenths.
    const auto space = [&](uint32_t absIndex, uint32_t relIndex, uint32_t flag, int32_t& unit, int32_t& value) {
        if (Given(args, absIndex)) {
            out.mask |= flag;
            unit = 1;
            value = hundredths(absIndex);
        }
        if (Given(args, relIndex)) {
            out.mask |= flag;
            unit = 0;
            value = plat::TruncateToInt32(args.GetItem(relIndex)->ToDouble() * 10.0);
        }
    };
    space(kAbsTop, kRelTop, R::kTopSpace, out.topUnit, out.topValue);
    space(kAbsBottom, kRelBottom, R::kBottomSpace, out.bottomUnit, out.bottomValue);
    if (Given(args, kBasePosition)) {
        out.mask |= R::kBasePosition;
        out.basePosition = longArg(kBasePosition);
    }
    // The line kinds: each given one is requested, then refused where the span's area takes none.
    const uint32_t lineFlags[3] = {R::kContentLine, R::kChainedLine, R::kCommentLine};
    int32_t* lineValues[3] = {&out.contentLine, &out.chainedLine, &out.commentLine};
    for (uint32_t i = 0; i < 3; ++i) {
        if (!Given(args, kContentLine + i)) continue;
        out.mask |= lineFlags[i];
        *lineValues[i] = longArg(kContentLine + i);
    }
    out.RefuseLineKinds(area);
    if (Given(args, kLineLength)) {
        out.mask |= R::kLineLength;
        // Doubled before the truncation, so that half steps survive: 40.5 is stored as 81.
        out.lineLength = plat::TruncateToInt32(args.GetItem(kLineLength)->ToDouble() * 2.0);
    }
    for (const uint32_t index : {kAbsTabs, kRelTabs}) {
        // The relative list is read second and SetTabs overwrites the unit, count and positions,
        // so it replaces an absolute list given in the same call.
        if (Given(args, index)) out.SetTabsFromArray(*args.GetItem(index), index == kAbsTabs);
    }
}

// Reads the entry for the current paragraph. The buffer is opened to the longest entry and then
// cut to the units received, so a missing entry leaves an empty vector and a result of 0. Callers
// test the size before they index, since a stored entry may be shorter than the form they expect.
int CStyleParaCursorEx::ReadGroupEntry(uint16_t key, std::vector<char16_t>& words) {
    words.assign(kMostEntryUnits, u'\0');
    int32_t count = 0;
    static_cast<void>(GetParaAttr(key, words.data(), kMostEntryUnits, count));
    words.resize(static_cast<size_t>(std::clamp(count, 0, kMostEntryUnits)));
    return count > 0 ? 1 : 0;
}

// The entry goes in at the first paragraph of the current group, whichever of its paragraphs is
// current. A length of 0 removes the entry. The cursor then returns to where it was, so a visitor
// can write several keys in a row for one group. The layout is not renewed here; FinishSpan does
// that once for the whole span.
int CStyleParaCursorEx::WriteParaEntry(uint16_t key, const char16_t* words, int32_t n) {
    const int32_t kept = GetCurrentPara();
    if (SeekPara(GetGroupFirstPara()) < 0) return 0;
    const int written = n > 0 ? SetParaAttrValue(key, n, words, false) : RemoveParaAttrValue(key, false);
    static_cast<void>(SeekPara(kept));
    return written;
}

// A negative first group means there is nothing to lay out again, but the message still goes out.
// Otherwise the layout starts one paragraph above the first group, or at paragraph 0 when there is
// none above.
void CStyleParaCursorEx::FinishSpan(int32_t firstGroup, int32_t lastPara, uint32_t message) {
    if (firstGroup >= 0) static_cast<void>(RelayoutParaFormats(std::max(firstGroup - 1, 0), lastPara));
    if (message != 0) static_cast<void>(GetState().GetControl().FireInquireInstruction(message, 1));
}

int32_t CStyleParaCursorEx::ApplyParaFormat(CParaFormatRequest& request, int32_t firstPara, int32_t lastPara) {
    using R = CParaFormatRequest;
    bool tableRefused = false;
    bool firstVisited = true;
    const bool severalParas = lastPara > firstPara;
    // Asked once and before the first write, so the answer rests on the text as it was and holds
    // for every row in the span. Rows that are refused are skipped below, while ordinary
    // paragraphs in the same span still take the change.
    const bool tablesTakeIt = TablesTakeChange(GridTrialOf(request), firstPara, lastPara);
    const int32_t firstGroup = VisitGroupsBackward(firstPara, lastPara, [&](int32_t group) {
        const bool inTable = IsKeisenPara() != 0;
        if (inTable && !tablesTakeIt) {
            tableRefused = true;
            return;
        }
        // The visit runs from the end of the span to its start, so the first group to get here is
        // the last one in the text. Refused rows have returned already and do not count: if the
        // span ends in such a row, the nearest group above it that takes the change is treated as
        // the last.
        const bool lastGroup = firstVisited;
        firstVisited = false;
        if ((request.mask & R::kStyle) != 0) {
            const char16_t style = static_cast<char16_t>(request.styleId);
            static_cast<void>(WriteParaEntry(para_key::kStyle, &style, 1));
            for (const uint16_t key : kKeysTheStyleDecides) static_cast<void>(WriteParaEntry(key, nullptr, 0));
            return;
        }
        // A rank is written by itself too, but unlike a style it leaves the paragraph's other
        // entries in place.
        if ((request.mask & R::kRank) != 0) {
            const char16_t rank[2] = {static_cast<char16_t>(request.rank[0]), static_cast<char16_t>(request.rank[1])};
            static_cast<void>(WriteParaEntry(para_key::kRank, rank, 2));
            return;
        }
        const auto one = [&](uint32_t flag, uint16_t key, int32_t value) {
            if ((request.mask & flag) == 0) return;
            const char16_t word = static_cast<char16_t>(value);
            static_cast<void>(WriteParaEntry(key, &word, 1));
        };
        // A row's blanks hold its cells' places: they stay.
        if ((request.mask & R::kAlignment) != 0 && !inTable) static_cast<void>(TrimBlanksForAlignment());
        // Rows skip only the trimming of blanks; the alignment and line-end entries are written
        // for them as for other paragraphs.
        one(R::kAlignment, para_key::kAlignment, request.alignment);
        one(R::kLineEnd, para_key::kLineEnd, request.lineEnd);
        // Table paragraphs keep their indents; a head indent asked of one is reported.
        if (inTable && (request.mask & (R::kIndentHead | R::kIndentHeadShift)) != 0) {
            // This takes the place of a message left by RefuseLineKinds. An end indent asked of a
            // row is left out without a message.
            request.pendingMessage = para_message::kTableHeadIndent;
        }
        if ((request.mask & R::kIndentFlags) != 0 && !inTable) {
            std::vector<char16_t> stored;
            uint16_t unit = 0;
            int32_t head = 0, end = 0, firstPos = 0, lastPos = 0;
            if (ReadGroupEntry(para_key::kIndent, stored) != 0 && stored.size() >= 5) {
                UnpackUnitQuad(stored.data(), unit, head, end, firstPos, lastPos);
                // Stored numbers mean nothing in another unit, so they are dropped when the unit
                // changes. A group with relative head 4 and end 2 that is given an absolute head
                // of 1500 ends with head 1500 and end 0; under the same unit the end of 2 would
                // stay.
                if (unit != request.indentUnit) head = end = firstPos = lastPos = 0;
            }
            if ((request.mask & R::kIndentHead) != 0) head = request.indentHead;
            if ((request.mask & R::kIndentEnd) != 0) end = request.indentEnd;
            // The shifts are stored as positions, not distances, and count from the head and end
            // just settled above. Head 1000 with a shift of -300 stores 700, and end 500 with a
            // shift of 200 stores 300. Without a shift in the request the stored position stays,
            // even when the head or end moves.
            if ((request.mask & R::kIndentHeadShift) != 0) firstPos = Held16(int64_t{head} + request.indentHeadShift);
            if ((request.mask & R::kIndentEndShift) != 0) lastPos = Held16(int64_t{end} - request.indentEndShift);
            std::array<char16_t, 5> words{};
            static_cast<void>(PackUnitQuad(words.data(), static_cast<uint16_t>(request.indentUnit), head, end,
                                           firstPos, lastPos));
            static_cast<void>(WriteParaEntry(para_key::kIndent, words.data(), 5));
        }
        if ((request.mask & R::kLineSpacing) != 0) {
            std::array<char16_t, 4> words{static_cast<char16_t>(request.spacingType),
                                          static_cast<char16_t>(request.spacingValue),
                                          static_cast<char16_t>(request.spacingType),
                                          static_cast<char16_t>(request.spacingValue)};
            // The entry holds two type and value pairs. In a span of several paragraphs the last
            // group keeps its own second pair, or zeros if it has no full entry. With type 8 and
            // value 600, the groups above get 8, 600, 8, 600, and the last gets 8, 600 and its old
            // pair. Type 7 writes both pairs everywhere, as does a span of one paragraph.
            if (lastGroup && severalParas && request.spacingType != 7) {
                std::vector<char16_t> stored;
                const bool four = ReadGroupEntry(para_key::kLineSpacing, stored) != 0 && stored.size() == 4;
                words[2] = four ? stored[2] : u'\0';
                words[3] = four ? stored[3] : u'\0';
            }
            static_cast<void>(WriteParaEntry(para_key::kLineSpacing, words.data(), 4));
        }
        if ((request.mask & R::kTopSpace) != 0) {
            const auto words = UnitValue(request.topUnit, request.topValue);
            static_cast<void>(WriteParaEntry(para_key::kTopSpace, words.data(), 2));
        }
        if ((request.mask & R::kBottomSpace) != 0) {
            const auto words = UnitValue(request.bottomUnit, request.bottomValue);
            static_cast<void>(WriteParaEntry(para_key::kBottomSpace, words.data(), 2));
        }
        one(R::kBasePosition, para_key::kBasePosition, request.basePosition);
        one(R::kContentLine, para_key::kContentLine, request.contentLine);
        // These two are switches, so any value but 0 is stored as 1; the content line above keeps
        // its number.
        one(R::kChainedLine, para_key::kChainedLine, request.chainedLine != 0 ? 1 : 0);
        one(R::kCommentLine, para_key::kCommentLine, request.commentLine != 0 ? 1 : 0);
        if ((request.mask & R::kLineLength) != 0) {
            const char16_t words[3] = {0, static_cast<char16_t>(request.lineLength), 0};
            static_cast<void>(WriteParaEntry(para_key::kLineLength, words, 3));
        }
        if ((request.mask & R::kFreeTabs) != 0) {
            std::array<char16_t, kMostEntryUnits> words{};
            // No tabs gives a length of 0, which makes WriteParaEntry remove the entry instead of
            // storing an empty list.
            const int32_t n = request.tabCount == 0
                                  ? 0
                                  : PackPairList(words.data(), static_cast<uint16_t>(request.tabUnit),
                                                 static_cast<uint16_t>(request.tabCount), request.tabKinds.data(),
                                                 request.tabPositions.data());
            static_cast<void>(WriteParaEntry(para_key::kFreeTabs, words.data(), n));
        }
    });
    // One message goes out for the whole span, however many groups raised one, and a refused table
    // wins over the others. The request's own message is cleared so that applying the same request
    // to another span does not report it again.
    uint32_t message = request.pendingMessage;
    if (tableRefused) {
        message = (request.mask & (R::kStyle | R::kRank)) != 0 ? para_message::kTableStyleRefused
                                                               : para_message::kTableRefused;
    }
    request.pendingMessage = 0;
    FinishSpan(firstGroup, lastPara, message);
    // The paragraph the new layout starts from, as in FinishSpan, and 0 when no group was visited.
    return std::max(firstGroup - 1, 0);
}

// The kind is the index of the font's unit in the entry, so anything outside 0 to 3 is turned away
// before a write. The fifth unit holds the switches and, like the other three fonts, is carried
// over from the group's own entry. Rows are not left out here.
int32_t CStyleParaCursorEx::SetParaFont(int32_t kind, int32_t font, int32_t firstPara, int32_t lastPara) {
    if (kind < 0 || kind > 3) return -1;
    const int32_t firstGroup = VisitGroupsBackward(firstPara, lastPara, [&](int32_t) {
        std::vector<char16_t> stored;
        // Without an entry every font is unset and no bold or italic switch is set.
        std::array<char16_t, 5> words{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0};
        if (ReadGroupEntry(para_key::kFonts, stored) != 0) {
            // A stored entry shorter than five units fills only the front; the rest keeps the
            // unset values.
            std::copy_n(stored.begin(), std::min<size_t>(stored.size(), words.size()), words.begin());
        }
        words[static_cast<size_t>(kind)] = static_cast<char16_t>(font);
        static_cast<void>(WriteParaEntry(para_key::kFonts, words.data(), 5));
    });
    FinishSpan(firstGroup, lastPara, 0);
    return std::max(firstGroup - 1, 0);
}

// In the record -1 means "leave as it is", for the unit as well. Given {-1, 4, -1, -1, -1}, a
// group with {0, 2, 1, 3, 1} gets {0, 4, 1, 3, 1}. Unlike ApplyParaFormat, a new unit does not
// clear the kept numbers, the last two fields are taken as positions and not as shifts, and rows
// are passed over without a message.
int32_t CStyleParaCursorEx::SetParaIndent(const CIndentRecord& record, int32_t firstPara, int32_t lastPara) {
    const int32_t firstGroup = VisitGroupsBackward(firstPara, lastPara, [&](int32_t) {
        if (IsKeisenPara() != 0) return;
        std::vector<char16_t> stored;
        std::array<int32_t, 5> own{0, 0, 0, 0, 0};
        const bool has = ReadGroupEntry(para_key::kIndent, stored) != 0 && stored.size() >= 5;
        if (has) {
            uint16_t unit = 0;
            UnpackUnitQuad(stored.data(), unit, own[1], own[2], own[3], own[4]);
            own[0] = unit;
        }
        // The test needs an entry to compare with: a group without one gets an entry even when all
        // the filled values are zero.
        if (has && std::equal(record.begin(), record.end(), own.begin(),
                              [](int32_t given, int32_t kept) { return given == -1 || given == kept; })) {
            return;  // nothing given differs from what the group has
        }
        // Each group fills what stays from its own entry.
        std::array<int32_t, 5> filled{};
        for (size_t i = 0; i < filled.size(); ++i) filled[i] = record[i] != -1 ? record[i] : own[i];
        std::array<char16_t, 5> words{};
        static_cast<void>(PackUnitQuad(words.data(), static_cast<uint16_t>(filled[0]), filled[1], filled[2],
                                       filled[3], filled[4]));
        static_cast<void>(WriteParaEntry(para_key::kIndent, words.data(), 5));
    });
    FinishSpan(firstGroup, lastPara, 0);
    return std::max(firstGroup - 1, 0);
}

// The result is 0 when every group has the same entry, 1 when none has one, and -1 when they
// differ or the span cannot be walked. Use the value only with 0: after a difference it still
// holds the first group's words. The cursor stays on the last group looked at.
int32_t CStyleParaCursorEx::GetParaAttrState(uint16_t key, int32_t firstPara, int32_t lastPara,
                                             std::vector<char16_t>& value) {
    value.clear();
    if (firstPara < 0 || lastPara < firstPara || SeekPara(firstPara) < 0) return -1;
    bool firstHadIt = false;
    bool first = true;
    for (int32_t para = GetGroupFirstPara(); para >= 0 && para <= lastPara;) {
        if (SeekPara(para) < 0) return -1;
        std::vector<char16_t> words;
        const bool has = ReadGroupEntry(key, words) != 0;
        if (first) {
            firstHadIt = has;
            value = words;
            first = false;
        } else if (has != firstHadIt || (has && words != value)) {
            return -1;
        }
        const int32_t groupEnd = GetGroupLastPara();
        // A group that ends before its own paragraph would send the walk back and keep it from
        // ending.
        if (groupEnd < para) return -1;
        para = groupEnd + 1;
    }
    // No group was looked at, so there is no state to report.
    if (first) return -1;
    return firstHadIt ? 0 : 1;
}

}  // namespace vlk
