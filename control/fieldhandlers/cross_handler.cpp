// Upright runs in vertical text: the runs of a range's pieces wrapped, removed and tested.

#include "control/fieldhandlers/cross_handler.h"

#include <algorithm>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_cursor.h"
#include "control/editing/range_unit.h"
#include "control/editing/text_pos.h"
#include "control/fieldhandlers/field_insert_rules.h"
#include "control/fieldhandlers/field_text.h"
#include "control/fieldhandlers/range_pieces.h"
#include "control/textstore/text_attr_record.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_item_codes.h"
#include "control/textstore/text_store.h"
#include "platform/text/char_classes.h"

namespace vlk {

namespace {

constexpr char16_t kTab = 0x09;
constexpr char16_t kAlwaysAccepted = 0x04;

bool IsOneOf(char16_t unit, std::u16string_view set) { return set.find(unit) != std::u16string_view::npos; }

// The signs that go with digits, and those that go with them in Japanese text too.
constexpr std::u16string_view kDigitSigns = u"(),.<>[]{}\uFF62\uFF63";
constexpr std::u16string_view kJapaneseDigitSigns = u"\u3008\u3009\u300C\u300D\uFF08\uFF09\uFF0C\uFF0E\uFF3B\uFF3D\uFF5B\uFF5D";
constexpr std::u16string_view kLetterSigns = u"'-";
constexpr std::u16string_view kJapaneseLetterSigns = u"\u2019\uFF0D";

// Kinds whose result text is scanned like the text around them.
bool ScansResult(uint16_t kind) {
    return kind == 5 || CTextFieldHandler::IsTypedKind(kind) || kind == field_rule::kCorrectionInsertKind ||
           kind == field_rule::kCorrectionDeleteKind || (kind >= 72 && kind <= 75);
}

// The refusals of the fields a piece may not hold, by kind.
struct KindRefusal {
    uint16_t first;
    uint16_t last;
    int32_t code;
};
constexpr KindRefusal kKindRefusals[] = {
    {5, 5, 0x01010FE2},   {9, 9, 0x01010FE6},   {10, 10, 0x01010FD4}, {11, 11, 0x01010FD3},
    {12, 13, 0x01010FE4}, {14, 15, 0x01010FE0}, {21, 21, 0x01010FE3}, {25, 25, 0x01010FDB},
    {29, 29, 0x01010FD7}, {48, 48, 0x01010FE1}, {49, 54, 0x01010FE5}, {65, 66, 0x01010FDA},
    {72, 75, 0x01010FD9},
};

// The refusal of a field of the kind inside a piece; 0 for the kinds that the piece may hold
// when their attribute value lets them (bit 9).
int32_t RefusalOfKind(uint16_t kind) {
    for (const KindRefusal& refusal : kKindRefusals) {
        if (kind >= refusal.first && kind <= refusal.last) return refusal.code;
    }
    return 0;
}

bool IsBreakUnit(char16_t unit) { return (unit >= 10 && unit <= 14) || unit == 16 || unit == 18; }

// The units an element of the copy at i takes, clamped to the copy.
int32_t StepOf(int32_t length, int32_t i, int32_t n) { return std::clamp(length, 1, n - i); }

// A run of the copy: its offset and length.
struct Run {
    int32_t offset;
    int32_t length;
};

// The runs of accepted characters in a piece's copy, in text order; with no class chosen only
// the first.
std::vector<Run> FindRuns(CTextFieldAccess& fields, int32_t start, std::u16string_view copy, const CCrossArgs& args) {
    std::vector<Run> runs;
    const auto n = static_cast<int32_t>(copy.size());
    int32_t runStart = -1;
    bool done = false;
    const auto close = [&](int32_t at) {
        if (runStart < 0) return;
        runs.push_back({runStart, at - runStart});
        runStart = -1;
        done = !args.AnyClass();
    };
    for (int32_t i = 0; i < n && !done;) {
        int32_t length = 1;
        const int32_t type = ParseItemCode(copy.substr(static_cast<size_t>(i)), length);
        if (type < 0) {
            if (args.Accepts(copy[i])) {
                if (runStart < 0) runStart = i;
            } else {
                close(i);
            }
            ++i;
            continue;
        }
        close(i);
        if (type == item_type::kField) {
            const auto kind = static_cast<uint16_t>(i + 4 < n ? copy[i + 4] : 0);
            if (ScansResult(kind)) {
                // Into the result text: the field item and the key-0 parameter item behind it.
                int32_t step = StepOf(length, i, n);
                int32_t param = 1;
                if (i + step < n && ParseItemCode(copy.substr(static_cast<size_t>(i + step)), param) == item_type::kParam &&
                    i + step + 4 < n && copy[i + step + 4] == 0) {
                    step += StepOf(param, i + step, n);
                }
                i += step;
                continue;
            }
            length = fields.GetFieldCodeLength(start + i);
        } else if (type == item_type::kParam) {
            // A parameter after the result of a field scanned into goes whole.
            length = fields.GetParamLength(start + i);
        }
        i += StepOf(length, i, n);
    }
    close(n);
    return runs;
}

}  // namespace

CCrossArgs CCrossArgs::Read(const kelto::CMacroArgs& args) {
    CCrossArgs read;
    read.numeral = args.GetItem(0)->ToLong();
    read.alphabet = args.GetItem(1)->ToLong();
    read.japanese = args.GetItem(2)->ToLong();
    read.length = args.GetItem(3)->ToLong();
    return read;
}

bool CCrossArgs::Accepts(char16_t unit) const {
    if (unit == kTab || unit == kAlwaysAccepted) return true;
    if (unit < 0x20) return false;
    if (!AnyClass()) return true;
    const uint32_t classes = plat::CharClassOf(unit);
    const bool japaneseText = japanese != 0;
    if (numeral != 0) {
        if ((classes & (japaneseText ? plat::char_class::kDigits : plat::char_class::kHalfDigit)) != 0) return true;
        if (IsOneOf(unit, kDigitSigns) || (japaneseText && IsOneOf(unit, kJapaneseDigitSigns))) return true;
    }
    if (alphabet != 0) {
        if ((classes & (japaneseText ? plat::char_class::kLatin : plat::char_class::kHalfLatin)) != 0) return true;
        if (IsOneOf(unit, kLetterSigns) || (japaneseText && IsOneOf(unit, kJapaneseLetterSigns))) return true;
    }
    return false;
}

int32_t CCrossHandler::SetCross(const CCrossArgs& args) {
    refusal_ = 0;
    std::vector<RangePiece> pieces;
    int32_t made = 0;
    try {
        if (!CollectRangePieces(*this, range_, CRangeUnit::kSegmentBackwards, pieces)) return 0;
        CParaCursor& cursor = *GetCursor();
        CTextFieldAccess* fields = FieldsOf(cursor);
        if (fields == nullptr) return 0;
        // Every piece is read before anything changes: one that cannot be read refuses the
        // whole command.
        for (RangePiece& piece : pieces) {
            // A piece that starts in the result of a field scanned as text takes that result whole.
            if (const int32_t around = fields->FindFieldOfParamText(piece.start);
                around >= 0 && ScansResult(fields->GetFieldKind(around))) {
                const int32_t result = fields->FindParam(around, 0);
                if (result >= 0 && result + kParamItemLength <= piece.start) piece.start = result + kParamItemLength;
            }
            if (!ReadPieceUnits(cursor, piece)) {
                refusal_ = cross_rule::kPieceUnreadable;
                return 0;
            }
        }
        CUndoJournal* journal = GetEdit()->GetControl().GetUndoJournal();
        for (const RangePiece& piece : pieces) {
            const std::vector<Run> runs = FindRuns(*fields, piece.start, piece.units, args);
            const bool changes =
                std::any_of(runs.begin(), runs.end(), [&](const Run& run) { return run.length <= args.length; });
            if (!changes) continue;
            // Each piece is an undo step of its own; the caller opened the first.
            if (journal != nullptr && made > 0) static_cast<void>(journal->StoreUndoStep());
            for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
                if (run->length <= args.length && WrapRun(cursor, piece.start + run->offset, run->length)) ++made;
            }
            if (journal != nullptr) static_cast<void>(journal->AddRecord(CUndoJournal::kLayoutChanged));
        }
    } catch (const std::bad_alloc&) {
        if (made == 0) {
            refusal_ = cross_rule::kPieceUnreadable;
            return 0;
        }
    }
    if (made == 0) return 0;
    // The runs are in: a layout or redraw that runs out of memory leaves the lines flagged for
    // the next layout.
    try {
        CParaCursor& cursor = *GetCursor();
        static_cast<void>(cursor.RelayoutParas(range_.GetStartPos().Line, range_.GetEndPos().Line));
        RedrawFrom(cursor, pieces.back().start, 1);
        ReplaceCaret(*GetEdit());
    } catch (const std::bad_alloc&) {
    }
    return 1;
}

bool CCrossHandler::WrapRun(CParaCursor& cursor, int32_t at, int32_t length) {
    CTextFieldAccess* fields = FieldsOf(cursor);
    if (fields == nullptr || fields->GetStore() == nullptr) return false;
    // Tabs inside the run become spaces.
    for (int32_t k = 0; k < length; ++k) {
        char16_t unit = 0;
        if (cursor.ReadChars(at + k, 1, &unit) == 1 && unit == kTab) {
            constexpr char16_t kSpace = u' ';
            static_cast<void>(cursor.OverwriteChars(at + k, 1, &kSpace, false));
        }
    }
    CTextAttrRecord record = CTextAttrRecord::Blank();
    static_cast<void>(fields->GetStore()->GetCharAttr(at, record));
    const char16_t result = cross_field::kResultUnit;
    const int32_t field = cursor.InsertField(at, cross_field::kKind, 0, cross_field::kAttributes, nullptr, 0, 0,
                                             cross_field::kResultValue, 1, &result, &record, false);
    if (field <= 0) return false;
    int32_t param = 0;
    int32_t end = 0;
    try {
        param = cursor.InsertParamItem(at + field, cross_field::kRunKey, cross_field::kRunValue, &record, false);
        if (param > 0) end = cursor.InsertEndMark(at + field + param + length, false);
    } catch (const std::bad_alloc&) {
        end = 0;
    }
    if (end > 0) return true;
    // A half-made run is taken out again: the text stays as it was.
    static_cast<void>(cursor.DeleteUnits(at, field + std::max(param, 0), false));
    return false;
}

int32_t CCrossHandler::Cancel() {
    try {
        const CTextPos& start = range_.GetStartPos();
        if (!range_.IsOpen() || start.TextId != range_.GetEndPos().TextId) return 0;
        return CancelKindFrom(cross_field::kKind, start, range_.GetEndPos().CharIndex);
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

int32_t CCrossHandler::Check() {
    try {
        std::vector<RangePiece> pieces;
        if (!CollectRangePieces(*this, range_, 0, pieces)) return 0;
        CParaCursor& cursor = *GetCursor();
        CTextFieldAccess* fields = FieldsOf(cursor);
        if (fields == nullptr) return 0;
        for (RangePiece& piece : pieces) {
            if (!ReadPieceUnits(cursor, piece)) return cross_rule::kPieceUnreadable;
            if (const int32_t code = CheckPiece(*fields, piece); code != 0) return code;
        }
        return 0;
    } catch (const std::bad_alloc&) {
        return cross_rule::kPieceUnreadable;
    }
}

int32_t CCrossHandler::CheckPiece(CTextFieldAccess& fields, const RangePiece& piece) {
    const int32_t end = piece.end;
    // A piece that starts in a field's result.
    if (const int32_t around = fields.FindFieldOfParamText(piece.start); around >= 0) {
        const uint16_t kind = fields.GetFieldKind(around);
        if (ScansResult(kind)) return RefusalOfKind(kind);
        const int32_t code = fields.GetFieldCodeLength(around);
        return code > 0 && around + code >= end ? 0 : cross_rule::kCutsField;
    }
    const std::u16string_view copy = piece.units;
    const auto n = static_cast<int32_t>(copy.size());
    int32_t counted = 0;
    for (int32_t i = 0; i < n;) {
        int32_t length = 1;
        const int32_t type = ParseItemCode(copy.substr(static_cast<size_t>(i)), length);
        if (type < 0) {
            const char16_t unit = copy[i];
            if (IsBreakUnit(unit)) {
                if (i < n - 1) return cross_rule::kBreakInside;
            } else if (unit > 0x1F || unit == kTab || unit == kAlwaysAccepted) {
                if (++counted > cross_field::kMostTestedChars) return cross_rule::kTooManyChars;
            }
            ++i;
            continue;
        }
        if (type == item_type::kCode48) return cross_rule::kCellItem;
        if (type == item_type::kCode32) return cross_rule::kParagraphItem;
        if (type == item_type::kAttrBlock && counted > 0) return cross_rule::kBreakInside;
        if (type == item_type::kField) {
            FieldHeader header;
            if (!fields.ReadFieldHeader(piece.start + i, header)) return cross_rule::kCutsField;
            if (const int32_t code = RefusalOfKind(header.kind); code != 0) return code;
            if ((header.flags & field_rule::kEditableResult) == 0) return field_rule::kNoRule;
            length = fields.GetFieldCodeLength(piece.start + i);
            if (i != 0 || length <= 0 || piece.start + length < end) return cross_rule::kCutsField;
        }
        i += StepOf(length, i, n);
    }
    return 0;
}

}  // namespace vlk
