// The code dispatchers of the paragraph attribute commands (see style_para_cursor.h): the set,
// read and cancel codes of the character and paragraph style objects turned into the entries
// of the paragraph groups at the caret or in a range, and the bulk set and removal.

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/areas/line_spacing.h"
#include "control/areas/text_area_context.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/char_attr_records.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_layout_state.h"
#include "control/editing/para_attr_caret_place.h"
#include "control/editing/range_unit.h"
#include "control/editing/style_para_cursor.h"
#include "control/layout/pages/layout_keys.h"
#include "control/textstore/attr_value_packers.h"
#include "platform/util/word_packing.h"

namespace vlk {

namespace {

// How a single applier writes its value.
enum class EntryForm {
    kWord,       // one word
    kSwitch,     // one word, 0 or 1
    kColour,     // two words, low word first
    kSpacing,    // {1, unit, value}
    kUnitValue,  // {unit, value}
    kFont,       // the font of one kind in the fonts entry (kind in `kind`)
    kFormat,     // a paragraph format request item (flag in `flag`)
};

// One attribute with its codes for two objects: the caret and the range number the same action
// differently, so each has its own triple. The Role value is the index into the triple. Several
// rows may share a key, for instance when a space is read in two forms or when each font of the
// fonts entry has its own set code.
struct ParaCodeRow {
    std::array<int16_t, 3> caret;  // set, read, cancel; -1 none
    std::array<int16_t, 3> range;
    uint16_t key;
    EntryForm form;
    uint32_t flag;  // kFormat: the request flag; kFont: the font kind
};

// Unscoped on purpose of use as an array index: the values must stay in step with the order of the
// three codes in ParaCodeRow.
enum Role : size_t { kSet = 0, kRead = 1, kCancel = 2 };

// The range code that sets the alignment, the same number as in the alignment row of the table.
// SetParaAttrInRange tests it before any table lookup because a box range takes another route.
constexpr int32_t kRangeAlignmentSet = 156;

using R = CParaFormatRequest;
// A number has a meaning only together with its column and role: 143 sets the style at the caret,
// but in a range it cancels the content line. Within one column and role a code must stay unique,
// since the search stops at the first match. A format row with flag 0 must have -1 as its set
// codes, because a request built from it would have an empty mask.
constexpr ParaCodeRow kParaCodes[] = {
    {{4, 5, 6}, {27, 28, 29}, para_key::kCharSize, EntryForm::kWord, 0},
    {{164, -1, -1}, {15, -1, -1}, para_key::kCharSize, EntryForm::kWord, 0},
    {{10, -1, 12}, {33, -1, 35}, 5, EntryForm::kWord, 0},
    {{13, -1, 15}, {36, -1, 38}, 4, EntryForm::kWord, 0},
    {{16, -1, 20}, {39, -1, 43}, 7, EntryForm::kWord, 0},
    {{18, -1, 21}, {41, -1, 44}, 6, EntryForm::kWord, 0},
    {{22, -1, 24}, {45, -1, 47}, 11, EntryForm::kWord, 0},
    {{25, -1, 29}, {48, -1, 52}, 9, EntryForm::kWord, 0},
    {{26, -1, 30}, {49, -1, 53}, 10, EntryForm::kWord, 0},
    {{31, -1, 33}, {54, -1, 56}, 8, EntryForm::kWord, 0},
    {{34, -1, 36}, {57, -1, 59}, 17, EntryForm::kWord, 0},
    {{37, -1, 39}, {60, -1, 62}, 13, EntryForm::kWord, 0},
    {{40, -1, 42}, {63, -1, 65}, 14, EntryForm::kWord, 0},
    {{43, -1, 45}, {66, -1, 68}, 15, EntryForm::kWord, 0},
    {{46, -1, 48}, {69, -1, 71}, 16, EntryForm::kWord, 0},
    {{49, -1, 51}, {72, -1, 74}, 20, EntryForm::kColour, 0},
    {{52, -1, 54}, {75, -1, 77}, para_key::kLineLength, EntryForm::kSpacing, 0},
    {{55, -1, 57}, {78, -1, 80}, 24, EntryForm::kUnitValue, 0},
    {{58, -1, 60}, {81, -1, 83}, 12, EntryForm::kSwitch, 0},
    {{63, -1, 65}, {86, -1, 88}, 21, EntryForm::kColour, 0},
    {{66, -1, 68}, {89, -1, 91}, 18, EntryForm::kWord, 0},
    {{69, -1, 71}, {92, -1, 94}, 22, EntryForm::kColour, 0},
    {{72, -1, 74}, {95, -1, 97}, 57, EntryForm::kSwitch, 0},
    {{75, -1, 77}, {98, -1, 100}, 19, EntryForm::kWord, 0},
    {{-1, -1, 87}, {-1, -1, 109}, para_key::kFonts, EntryForm::kFont, 0},
    {{88, -1, -1}, {110, -1, -1}, para_key::kFonts, EntryForm::kFont, 0},
    {{89, -1, -1}, {111, -1, -1}, para_key::kFonts, EntryForm::kFont, 1},
    {{90, -1, -1}, {112, -1, -1}, para_key::kFonts, EntryForm::kFont, 2},
    {{91, -1, -1}, {113, -1, -1}, para_key::kFonts, EntryForm::kFont, 3},
    {{98, 99, 100}, {126, 127, 128}, para_key::kLineLength, EntryForm::kFormat, R::kLineLength},
    {{101, 102, 103}, {129, 130, 131}, para_key::kBasePosition, EntryForm::kFormat, R::kBasePosition},
    {{107, 108, 109}, {135, 136, 137}, para_key::kChainedLine, EntryForm::kFormat, R::kChainedLine},
    {{110, -1, 112}, {138, 139, 140}, para_key::kCommentLine, EntryForm::kFormat, R::kCommentLine},
    {{113, 114, 115}, {141, 142, 143}, para_key::kContentLine, EntryForm::kFormat, R::kContentLine},
    {{128, 129, 130}, {156, 157, 158}, para_key::kAlignment, EntryForm::kFormat, R::kAlignment},
    {{131, 132, 133}, {159, 160, 161}, para_key::kLineEnd, EntryForm::kFormat, R::kLineEnd},
    {{143, 144, 145}, {180, 181, 182}, para_key::kStyle, EntryForm::kFormat, R::kStyle},
    // The record items: set by the whole request (ApplyParaFormatAtCaret), read over a range by
    // these codes (the spaces in the form the code names) and removed by these codes.
    {{-1, -1, 106}, {-1, 133, 134}, para_key::kLineSpacing, EntryForm::kFormat, 0},
    {{-1, -1, 118}, {-1, 145, 146}, para_key::kTopSpace, EntryForm::kFormat, 0},
    {{-1, -1, 124}, {-1, 151, 152}, para_key::kTopSpace, EntryForm::kFormat, 0},
    {{-1, -1, 121}, {-1, 148, 149}, para_key::kBottomSpace, EntryForm::kFormat, 0},
    {{-1, -1, 127}, {-1, 154, 155}, para_key::kBottomSpace, EntryForm::kFormat, 0},
    {{-1, -1, 136}, {-1, -1, 164}, para_key::kFreeTabs, EntryForm::kFormat, 0},
    {{-1, -1, 139}, {-1, -1, 167}, para_key::kFreeTabs, EntryForm::kFormat, 0},
    {{-1, -1, 142}, {-1, -1, 170}, para_key::kIndent, EntryForm::kFormat, 0},
};

// Linear search of one column for one role. Null means that the code does not exist for that role,
// which the callers turn into 0 for set and cancel and into -1 for read.
const ParaCodeRow* FindParaRow(bool range, Role role, int32_t code) {
    // The table marks an absent code with -1, so a negative code has to be turned away here or it
    // would match the first row that lacks the role.
    if (code < 0) return nullptr;
    for (const ParaCodeRow& row : kParaCodes) {
        if ((range ? row.range : row.caret)[role] == code) return &row;
    }
    return nullptr;
}

// The entry words of a single applier's value.
std::vector<char16_t> EntryWords(EntryForm form, const CCharAttrValue& v) {
    // Keeps the low 16 bits only, so -1 is stored as 0xFFFF; EntryValue extends the sign again
    // when it reads such a word.
    const auto word = [](int32_t value) -> char16_t { return plat::LowHalf(value); };
    switch (form) {
        // Any nonzero value is stored as 1, so a caller passing 5 or -1 still gets a plain switch.
        case EntryForm::kSwitch: return {static_cast<char16_t>(v.value != 0 ? 1 : 0)};
        case EntryForm::kColour: {
            const auto colour = static_cast<uint32_t>(v.value);
            // For example 0x00123456 becomes the words 0x3456 and 0x0012.
            return {plat::LowHalf(colour), plat::HighHalf(colour)};
        }
        case EntryForm::kSpacing: return {1, word(v.unit), word(v.value)};
        case EntryForm::kUnitValue: return {word(v.unit), word(v.value)};
        // Reached by the one-word form. Fonts and format items never get here, because
        // SetParaAttrOnSpan sends them to their own appliers before it asks for words.
        default: return {word(v.value)};
    }
}

// The request of a paragraph format item's value.
void RequestItem(uint32_t flag, int32_t value, CParaFormatRequest& request) {
    // The flag is set whether or not a case below stores the value. A new format row with a set
    // code therefore needs its own case here, otherwise the request would carry the flag with the
    // field's initial 0.
    request.mask |= flag;
    switch (flag) {
        case R::kLineLength: request.lineLength = value; break;
        case R::kBasePosition: request.basePosition = value; break;
        case R::kChainedLine: request.chainedLine = value; break;
        case R::kCommentLine: request.commentLine = value; break;
        case R::kContentLine: request.contentLine = value; break;
        case R::kAlignment: request.alignment = value; break;
        case R::kLineEnd: request.lineEnd = value; break;
        case R::kStyle: request.styleId = value; break;
        default: break;
    }
}

// The read codes of the absolute spaces before and after; the others of a space read the
// relative form.
constexpr int32_t kRangeAbsTopSpaceRead = 151;
constexpr int32_t kRangeAbsBottomSpaceRead = 154;

// A space {unit, value} in the form a read code names: none when it is in the other form.
std::optional<CCharAttrValue> SpaceInForm(int32_t code, int32_t unit, int32_t value) {
    // Only the two absolute codes want unit 1. With a stored space of {1, 100}, code 151 gives {1,
    // 100} while code 145 wants unit 0 and gives none.
    const int32_t wanted = code == kRangeAbsTopSpaceRead || code == kRangeAbsBottomSpaceRead ? 1 : 0;
    if (unit != wanted) return std::nullopt;
    return CCharAttrValue{unit, value};
}

// The value of a group's own entry words as the read code gives it.
std::optional<CCharAttrValue> EntryValue(uint16_t key, int32_t code, const std::vector<char16_t>& words) {
    // Reads a word as a signed 16-bit number, so 0xFFFF gives -1, and yields 0 past the end of a
    // short entry.
    const auto word = [&](size_t i) { return i < words.size() ? static_cast<int32_t>(static_cast<int16_t>(words[i])) : 0; };
    switch (key) {
        // Read without sign extension, unlike the default case. The first word is taken without a
        // length test, so the caller must pass a non-empty entry, as GetParaAttrOnSpan does.
        case para_key::kCharSize: return CCharAttrValue{0, words[0]};
        case para_key::kLineLength: return CCharAttrValue{0, words.size() >= 2 ? words[1] : 0};
        // The first pair of the entry: the type as the unit, with its value.
        case para_key::kLineSpacing: return CCharAttrValue{words[0], word(1)};
        case para_key::kTopSpace:
        case para_key::kBottomSpace: {
            // The absolute flag and the value, packed into two words.
            if (words.size() < 2) return std::nullopt;
            bool absolute = false;
            int32_t value = 0;
            UnpackFlagged31(words.data(), absolute, value);
            // The unpacked flag is turned into the unit 1 or 0 so that a stored space and one
            // resolved by the context go through the same form test.
            return SpaceInForm(code, absolute ? 1 : 0, value);
        }
        default: return CCharAttrValue{0, word(0)};
    }
}

// The value a group shows when its entry leaves the attribute unset, as the context at the
// group's first character resolves it; none for the items the context does not resolve.
std::optional<CCharAttrValue> ShownParaValue(const CTextAreaContext& c, uint16_t key, int32_t code) {
    // Wraps a value that has no unit; the unit is then 0, as in EntryValue.
    const auto plain = [](int32_t value) { return std::optional<CCharAttrValue>(CCharAttrValue{0, value}); };
    switch (key) {
        case para_key::kCharSize: return plain(c.GetCharLevelSize());
        case para_key::kBasePosition: return plain(c.GetBasePosition());
        case para_key::kChainedLine: return plain(c.GetChainedLine());
        case para_key::kCommentLine: return plain(c.GetCommentLine());
        case para_key::kContentLine: return plain(c.GetContentLine());
        case para_key::kAlignment: return plain(c.GetAlignment().Value);
        case para_key::kLineSpacing: {
            const LineSpacing spacing = c.GetLineSpacing();
            return CCharAttrValue{spacing.Type, spacing.Value};
        }
        case para_key::kTopSpace: {
            const SpacingPair space = c.GetParaTopSpace().Value;
            return SpaceInForm(code, space.Absolute, space.Value);
        }
        case para_key::kBottomSpace: {
            const SpacingPair space = c.GetParaBottomSpace().Value;
            return SpaceInForm(code, space.Absolute, space.Value);
        }
        // Line length, line end and style have read codes but end here, so for them an unset entry
        // leaves the caller with a state and no value.
        default: return std::nullopt;
    }
}

// The 12 CancelParaAttribute arguments, in order, by the entries they remove.
constexpr std::array<uint16_t, 12> kCancelKeys{
    para_key::kAlignment,   para_key::kLineEnd,     para_key::kIndent,        para_key::kLineSpacing,
    para_key::kTopSpace,    para_key::kBottomSpace, para_key::kBasePosition,  para_key::kContentLine,
    para_key::kChainedLine, para_key::kCommentLine, para_key::kLineLength,    para_key::kFreeTabs,
};

}  // namespace

// Turns the caret into a span of one paragraph index and moves this cursor there. The text has to
// be selected before the seek, since character indexes count within the selected text. The span is
// written only on success.
bool CStyleParaCursorEx::CaretParaSpan(const CEditCaret& caret, CParaSpan& span) {
    if (SelectText(static_cast<uint16_t>(caret.GetTextId())) == 0 || caret.GetCharIndex() < 0) return false;
    const int32_t para = SeekCharIndex(caret.GetCharIndex());
    if (para < 0) return false;
    span = CParaSpan{para, para};
    return true;
}

// Fails for a closed range, for one that crosses texts or runs backward, and when a seek fails;
// the span is then left as it was. Selecting the text comes last in the test, so a range with bad
// positions does not change the selected text.
bool CStyleParaCursorEx::RangeParaSpan(const CRangeUnit& range, CParaSpan& span) {
    if (!range.IsOpen()) return false;
    const CTextPos& start = range.GetStartPos();
    const CTextPos& end = range.GetEndPos();
    if (start.TextId != end.TextId || start.CharIndex < 0 || end.CharIndex < start.CharIndex ||
        SelectText(start.TextId) == 0) {
        return false;
    }
    // The end position is exclusive, so the last character is end - 1: a range from 10 to 20 seeks
    // 19, and does not take in a paragraph that begins at 20. For an empty range at 10 the maximum
    // of 10 and 9 keeps the seek at 10, which gives the paragraph holding the position.
    const int32_t last = SeekCharIndex(std::max(start.CharIndex, end.CharIndex - 1));
    // The start is sought after the end, so that the cursor's last move is to the beginning of the
    // span.
    const int32_t first = SeekCharIndex(start.CharIndex);
    if (first < 0 || last < first) return false;
    span = CParaSpan{first, last};
    return true;
}

// Describes the area by the cursor's current text and the layout of the span's first paragraph, so
// the span's text must already be selected. Later paragraphs of the span are not looked at.
CParaAreaFlags CStyleParaCursorEx::AreaOf(const CParaSpan& span) {
    CParaAreaFlags area;
    area.textId = static_cast<uint16_t>(GetParaTextId());
    CALayoutKey key;
    int32_t page = 0;
    // Without a layout key the kind stays 0, and then only the text id can cause a refusal.
    if (GetParaKeyOf(span.first, key, page) != 0) area.layoutKind = key.Kind;
    return area;
}

// Finds the row and takes one of three routes: the font applier, a request with a single item, or
// entry words written group by group. All three report success as 1 and failure or an unknown code
// as 0.
int CStyleParaCursorEx::SetParaAttrOnSpan(const CParaSpan& span, bool range, int32_t code, const CCharAttrValue& value) {
    const ParaCodeRow* row = FindParaRow(range, kSet, code);
    if (row == nullptr) return 0;
    // For font rows the flag column holds the font kind, 0 to 3, and not a request flag.
    if (row->form == EntryForm::kFont) return SetParaFont(static_cast<int32_t>(row->flag), value.value, span.first, span.last) >= 0;
    if (row->form == EntryForm::kFormat) {
        CParaFormatRequest request;
        RequestItem(row->flag, value.value, request);
        // The refusal has to come before the apply step, because it works by clearing flags in the
        // mask.
        request.RefuseLineKinds(AreaOf(span));
        // The request held exactly one item with a nonzero flag, so an empty mask can only mean
        // that this item was refused. That is why the message is sent here without testing it for
        // 0, unlike in the bulk functions.
        if (request.mask == 0) {
            static_cast<void>(GetState().GetControl().FireInquireInstruction(request.pendingMessage, 1));
            return 0;
        }
        return ApplyParaFormat(request, span.first, span.last) >= 0;
    }
    const std::vector<char16_t> words = EntryWords(row->form, value);
    // The callback returns nothing, so a group it skips is not reported as a failure. It relies on
    // the visitor having placed the cursor on the group, since both the tests and the write use
    // the current paragraph.
    const int32_t firstGroup = VisitGroupsBackward(span.first, span.last, [&](int32_t) {
        // Character size goes only to shown groups that are not item paragraphs.
        if (row->key == para_key::kCharSize && (IsParaShown(GetCurrentPara()) == 0 || GetTable().TestParaBit3(GetCurrentPara()) != 0)) return;
        static_cast<void>(WriteParaEntry(row->key, words.data(), static_cast<int32_t>(words.size())));
    });
    // Called once after the whole walk, with the first group the walk returned, even when that is
    // negative; only afterwards is the sign turned into the result.
    FinishSpan(firstGroup, span.last, 0);
    return firstGroup >= 0;
}

// Applies a style to given lines without a caret or range object. The text holding the lines must
// already be selected.
int CStyleParaCursorEx::SetParaStyleOnLines(int32_t first, int32_t last, int32_t styleId) {
    // This is a caret code, hence the false for range below. In the range column the style is set
    // by 180, and 143 is no set code there.
    constexpr int32_t kSetParaStyle = 143;
    return SetParaAttrOnSpan(CParaSpan{first, last}, false, kSetParaStyle, CCharAttrValue{0, styleId});
}

// Removes all the keys from a group in one visit, so cancelling several attributes costs one walk
// and one FinishSpan.
int CStyleParaCursorEx::RemoveParaKeys(const CParaSpan& span, std::span<const uint16_t> keys) {
    const int32_t firstGroup = VisitGroupsBackward(span.first, span.last, [&](int32_t) {
        // Hidden groups and ruled-line table rows keep their entries: the table decides on its
        // rows' format.
        if (!TakesParaStep()) return;
        // Null words with a count of 0 remove the entry, so that the group falls back to the value
        // it inherits.
        for (const uint16_t key : keys) static_cast<void>(WriteParaEntry(key, nullptr, 0));
    });
    FinishSpan(firstGroup, span.last, 0);
    return firstGroup >= 0;
}

// Returns the state of the attribute over the span and, where there is one, a value: decoded from
// the entry words if any were found, otherwise resolved by the area context. The two are separate
// answers, so a caller must test the value even when the state is not negative. An unknown code
// gives -1 and no value.
int32_t CStyleParaCursorEx::GetParaAttrOnSpan(const CParaSpan& span, bool range, int32_t code,
                                              std::optional<CCharAttrValue>& value) {
    value.reset();
    const ParaCodeRow* row = FindParaRow(range, kRead, code);
    if (row == nullptr) return -1;
    std::vector<char16_t> words;
    const int32_t state = GetParaAttrState(row->key, span.first, span.last, words);
    // A negative state without words does not end the read yet: the cursor is put on the span's
    // first paragraph, and the shown value is looked up from there.
    if (state < 0 && words.empty()) {
        if (SeekPara(span.first) < 0) return -1;
    }
    if (!words.empty()) {
        // The first group's own entry; a space set in the other form reads as not set.
        value = EntryValue(row->key, code, words);
        // Only state 0 is changed when no value came out. For example, code 145 on a group with an
        // absolute space finds words but gets none from SpaceInForm, so a state of 0 is returned
        // as 1; any other state passes unchanged.
        return value || state != 0 ? state : 1;
    }
    // No words were found, so the value shown on screen is wanted. The cursor goes to the first
    // line of the group, because the context is taken at the character where that line starts. If
    // the seek or the context fails, the state is still returned, without a value.
    if (SeekPara(GetGroupFirstPara()) < 0) return state;
    AreaContextPtr context = char_attr_record::ContextAt(*this, GetParaStart());
    if (context == nullptr) return state;
    value = ShownParaValue(*context, row->key, code);
    return state;
}

// The caret's place is taken before the change and restored after it, also when nothing was
// applied. The place is created only once the span is known, so a caret without a paragraph
// returns 0 before that.
int CStyleParaCursorEx::SetParaAttrAtCaret(CEditCaret& caret, int32_t code, const CCharAttrValue& value) {
    CParaSpan span;
    if (!CaretParaSpan(caret, span)) return 0;
    CParaCaretPlace place(*this, caret);
    const int done = SetParaAttrOnSpan(span, false, code, value);
    place.Restore(*this);
    return done;
}

int CStyleParaCursorEx::SetParaAttrInRange(const CRangeUnit& range, int32_t code, const CCharAttrValue& value) {
    // A box range aligns the ruled-line cells it covers, not the paragraphs.
    if (code == kRangeAlignmentSet && range.GetRangeType() == CRangeUnit::kTypeRectangle) {
        // Returns before a paragraph span is worked out. Other codes on a box range go on below
        // and act on the paragraphs from its start to its end position.
        return SetCellAlignmentInRange(range, value.value);
    }
    CParaSpan span;
    return RangeParaSpan(range, span) ? SetParaAttrOnSpan(span, true, code, value) : 0;
}

// The code is looked up before the span, so an unknown code returns 0 without moving the cursor.
int CStyleParaCursorEx::CancelParaAttrAtCaret(CEditCaret& caret, int32_t code) {
    const ParaCodeRow* row = FindParaRow(false, kCancel, code);
    CParaSpan span;
    if (row == nullptr || !CaretParaSpan(caret, span)) return 0;
    CParaCaretPlace place(*this, caret);
    // The key is passed as a span of one element that points into the static table, so it stays
    // valid for the whole call.
    const int done = RemoveParaKeys(span, std::span<const uint16_t>(&row->key, 1));
    place.Restore(*this);
    return done;
}

// Takes the numbers of the range column: alignment, for instance, is cancelled by 158 here and by
// 130 at the caret.
int CStyleParaCursorEx::CancelParaAttrInRange(const CRangeUnit& range, int32_t code) {
    const ParaCodeRow* row = FindParaRow(true, kCancel, code);
    CParaSpan span;
    if (row == nullptr || !RangeParaSpan(range, span)) return 0;
    return RemoveParaKeys(span, std::span<const uint16_t>(&row->key, 1));
}

int32_t CStyleParaCursorEx::GetParaAttrAtCaret(const CEditCaret& caret, int32_t code,
                                               std::optional<CCharAttrValue>& value) {
    // Cleared before the span is tried, so a failed call cannot leave the value of an earlier one.
    value.reset();
    CParaSpan span;
    return CaretParaSpan(caret, span) ? GetParaAttrOnSpan(span, false, code, value) : -1;
}

int32_t CStyleParaCursorEx::GetParaAttrInRange(const CRangeUnit& range, int32_t code,
                                               std::optional<CCharAttrValue>& value) {
    value.reset();
    CParaSpan span;
    return RangeParaSpan(range, span) ? GetParaAttrOnSpan(span, true, code, value) : -1;
}

// Fills one request from the whole argument list and applies it in a single pass. The area is
// passed to the reader, so items the area does not take may already be gone when the mask is
// tested.
int CStyleParaCursorEx::SetParaAttributesOnSpan(const CParaSpan& span, const kelto::CMacroArgs& args) {
    CParaFormatRequest request;
    ReadSetParaArgs(args, AreaOf(span), request);
    // An empty mask covers both a call that asks for nothing and one whose items were all refused;
    // the message tells them apart. Both return 1, whereas ApplyParaFormatOnSpan returns 0 for an
    // empty request.
    if (request.mask == 0) {
        if (request.pendingMessage != 0) {
            static_cast<void>(GetState().GetControl().FireInquireInstruction(request.pendingMessage, 1));
        }
        return 1;
    }
    return ApplyParaFormat(request, span.first, span.last) >= 0 ? 1 : 0;
}

int CStyleParaCursorEx::SetParaAttributesAtCaret(CEditCaret& caret, const kelto::CMacroArgs& args) {
    CParaSpan span;
    if (!CaretParaSpan(caret, span)) return 0;
    CParaCaretPlace place(*this, caret);
    const int done = SetParaAttributesOnSpan(span, args);
    place.Restore(*this);
    return done;
}

int CStyleParaCursorEx::SetParaAttributesInRange(const CRangeUnit& range, const kelto::CMacroArgs& args) {
    CParaSpan span;
    return RangeParaSpan(range, span) ? SetParaAttributesOnSpan(span, args) : 0;
}

// Argument i decides on kCancelKeys[i]: if only arguments 0 and 4 are true, the keys 36 and 34 are
// removed. The argument list has to supply an item for each index from 0 to 11, empty ones
// included.
int CStyleParaCursorEx::CancelParaAttributesOnSpan(const CParaSpan& span, const kelto::CMacroArgs& args) {
    std::vector<uint16_t> keys;
    for (size_t i = 0; i < kCancelKeys.size(); ++i) {
        const kelto::CMacroValue& value = *args.GetItem(static_cast<uint32_t>(i));
        // An omitted argument is told by its type before any conversion to a truth value, and it
        // leaves its attribute alone just as false does.
        if (value.GetType() != kelto::macro_type::kEmpty && value.ToBool()) keys.push_back(kCancelKeys[i]);
    }
    // Nothing to cancel counts as done, and the groups are not walked.
    if (keys.empty()) return 1;
    return RemoveParaKeys(span, keys);
}

int CStyleParaCursorEx::CancelParaAttributesAtCaret(CEditCaret& caret, const kelto::CMacroArgs& args) {
    CParaSpan span;
    if (!CaretParaSpan(caret, span)) return 0;
    CParaCaretPlace place(*this, caret);
    const int done = CancelParaAttributesOnSpan(span, args);
    place.Restore(*this);
    return done;
}

int CStyleParaCursorEx::CancelParaAttributesInRange(const CRangeUnit& range, const kelto::CMacroArgs& args) {
    CParaSpan span;
    return RangeParaSpan(range, span) ? CancelParaAttributesOnSpan(span, args) : 0;
}

// The request with its area refusals on the span: 1, or 0 when everything was refused.
int CStyleParaCursorEx::ApplyParaFormatOnSpan(const CParaSpan& span, CParaFormatRequest& request) {
    // The request belongs to the caller and is changed here: refused flags stay cleared and the
    // pending message stays set after the call. If some items survive, they are applied and no
    // message is sent from this function.
    request.RefuseLineKinds(AreaOf(span));
    if (request.mask == 0) {
        if (request.pendingMessage != 0) {
            static_cast<void>(GetState().GetControl().FireInquireInstruction(request.pendingMessage, 1));
        }
        return 0;
    }
    return ApplyParaFormat(request, span.first, span.last) >= 0 ? 1 : 0;
}

int CStyleParaCursorEx::ApplyParaFormatAtCaret(CEditCaret& caret, CParaFormatRequest& request) {
    CParaSpan span;
    if (!CaretParaSpan(caret, span)) return 0;
    CParaCaretPlace place(*this, caret);
    const int done = ApplyParaFormatOnSpan(span, request);
    place.Restore(*this);
    return done;
}

// Needs no caret to save, so it only finds the span; a range without one gives 0 and leaves the
// request untouched.
int CStyleParaCursorEx::ApplyParaFormatInRange(const CRangeUnit& range, CParaFormatRequest& request) {
    CParaSpan span;
    return RangeParaSpan(range, span) ? ApplyParaFormatOnSpan(span, request) : 0;
}

// Gives the raw entry words instead of a decoded value, for entries that do not fit a unit and a
// value. Words are cleared first, and -1 with no words means that the caret has no paragraph.
int32_t CStyleParaCursorEx::GetParaEntryAtCaret(const CEditCaret& caret, uint16_t key, std::vector<char16_t>& words) {
    words.clear();
    CParaSpan span;
    return CaretParaSpan(caret, span) ? GetParaAttrState(key, span.first, span.last, words) : -1;
}

int32_t CStyleParaCursorEx::GetParaEntryInRange(const CRangeUnit& range, uint16_t key, std::vector<char16_t>& words) {
    words.clear();
    CParaSpan span;
    return RangeParaSpan(range, span) ? GetParaAttrState(key, span.first, span.last, words) : -1;
}

}  // namespace vlk
