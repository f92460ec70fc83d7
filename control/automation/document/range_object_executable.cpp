// IRange IsExecutable: whether a command can run on the range, asked of the object that runs
// that command. The paragraph tests run on a style cursor made for the call, a box range's
// pieces being its rows; the commands whose objects are not built yet answer "not implemented".

#include <cstdint>
#include <vector>

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "control/automation/document/range_box_rows.h"
#include "control/automation/document/range_object.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_table.h"
#include "control/editing/range_unit.h"
#include "control/editing/rank_op.h"
#include "control/editing/style_para_cursor.h"
#include "control/fieldhandlers/char_field_handler.h"
#include "control/tablerows/table_para_cursor.h"
#include "control/textstore/text_accessor.h"
#include "control/textstore/text_item_codes.h"

namespace vlk {

using kelto::CMacroArgs;
using kelto::CMacroValue;

namespace {

// The command kinds the range object answers itself.
namespace command_kind {
inline constexpr int32_t kEvenSpacing = 1;
inline constexpr int32_t kRuby = 2;
inline constexpr int32_t kCharacterField = 3;
inline constexpr int32_t kIndexEntry = 4;
inline constexpr int32_t kOneParagraphGroup = 250;
inline constexpr int32_t kNoEvenlySpacedRun = 251;
inline constexpr int32_t kOnlyRuledOrMarkerParagraphs = 252;
inline constexpr int32_t kBoxRowsAlike = 253;
inline constexpr int32_t kStartParagraphMissing = 254;
inline constexpr int32_t kCaretLineInRange = 255;
inline constexpr int32_t kPageStyle = 256;
inline constexpr int32_t kRubyBaseText = 257;
inline constexpr int32_t kCross = 262;
inline constexpr int32_t kAlwaysRuns = 263;
inline constexpr int32_t kRank = 700;
}  // namespace command_kind

// The kinds whose command objects are not built yet: numeric attributes and hyperlinks.
constexpr int32_t kKindsNotBuilt[] = {261, 701};

// Refusals of the box-row test (253).
constexpr int32_t kRowsOfOtherParagraphs = 0x01011036;
constexpr int32_t kRowCellNotPlain = 0x01011037;
constexpr int32_t kBoxNotReadable = 0x01010001;
// The value units of a cell item that a box range may cross: an empty cell and a plain one.
constexpr char16_t kEmptyCellValue = 0;
constexpr char16_t kPlainCellValue = 255;
constexpr int32_t kCellValueUnit = 6;

// A 16-bit or 32-bit number as a command kind (cut to 16 bits); any other value is kind 0.
int32_t CommandKindOf(const CMacroValue& value) {
    const uint32_t type = value.GetType();
    if (type != kelto::macro_type::kShort && type != kelto::macro_type::kLong) return 0;
    return static_cast<int16_t>(value.ToLong());
}

// What IsExecutable asks about: a number is the kind; an array holds the kind and then further
// command words (the first of them the test's flag, 0 when absent); empty, null, boolean and any
// other value ask about kind 0.
struct CommandWords {
    int32_t kind = 0;
    int32_t flag = 0;
};

CommandWords ReadCommandWords(const CMacroArgs& args) {
    const CMacroValue* command = args.GetItem(0);
    if (command->GetType() == kelto::macro_type::kValueRef && command->GetValueRef() != nullptr) {
        command = command->GetValueRef();
    }
    const uint32_t type = command->GetType();
    if (type != kelto::macro_type::kFixedArray && type != kelto::macro_type::kArray) return {CommandKindOf(*command)};
    const kelto::MacroArray* array = command->GetArray();
    CommandWords words;
    int32_t seen = 0;
    if (array != nullptr) {
        array->ForEach([&](const auto&, const CMacroValue& element) {
            if (seen == 0) words.kind = CommandKindOf(element);
            if (seen == 1) words.flag = CommandKindOf(element);
            ++seen;
        });
    }
    return words;
}

bool IsKindNotBuilt(int32_t kind) {
    for (const int32_t notBuilt : kKindsNotBuilt) {
        if (kind == notBuilt) return true;
    }
    return false;
}

// 253: every row of a box range lies in a paragraph of as many draft lines as the start's, and
// the cells of its ruled-line rows are empty or plain.
int32_t TestBoxRows(CEditPublic& root, const CRangeUnit& range) {
    std::vector<CBlockRow> rows;
    if (!ReadBoxRows(root, range, rows)) return kBoxNotReadable;
    CStyleParaCursorEx cursor(root.GetLayoutState());
    const uint16_t text = range.GetStartPos().TextId;
    if (cursor.SelectText(text) == 0 || cursor.SeekPara(range.GetStartPos().Line) < 0) return kBoxNotReadable;
    const int32_t lines = cursor.GetDraftLineCount();
    for (const CBlockRow& row : rows) {
        if (cursor.SeekPara(row.line) != row.line) return kBoxNotReadable;
        if (cursor.GetDraftLineCount() != lines) return kRowsOfOtherParagraphs;
        if (!row.ruled) continue;
        const int32_t n = row.endChar - row.copyStart;
        std::u16string units(static_cast<size_t>(std::max(n, 0)), u'\0');
        if (n > 0 && cursor.ReadChars(row.copyStart, n, units.data()) != n) return kBoxNotReadable;
        for (int32_t i = 0; i < n;) {
            int32_t length = 1;
            const int32_t type = ParseItemCode(std::u16string_view(units).substr(static_cast<size_t>(i)), length);
            if (type == item_type::kCode48 && i + kCellValueUnit < n) {
                const char16_t value = units[static_cast<size_t>(i + kCellValueUnit)];
                if (value != kEmptyCellValue && value != kPlainCellValue) return kRowCellNotPlain;
            }
            i += std::max(length, 1);
        }
    }
    return 0;
}

// 251 over a box range: its rows.
int32_t TestBoxRowsForEvenSpacing(CEditPublic& root, const CRangeUnit& range) {
    std::vector<CBlockRow> rows;
    if (!ReadBoxRows(root, range, rows)) return 0;
    CStyleParaCursor cursor(root.GetLayoutState());
    if (cursor.SelectText(range.GetStartPos().TextId) == 0) return 0;
    for (const CBlockRow& row : rows) {
        if (!row.HasText()) continue;
        if (const int32_t refusal = cursor.HoldsEvenlySpacedRun(row.startChar, row.endChar); refusal != 0) return refusal;
    }
    return 0;
}

}  // namespace

void CRangeObject::IsExecutable(CMacroArgs& args, CMacroValue& result) {
    if (range_ == nullptr || !live_.IsLive()) return;
    CEditPublic* root = GetEditRoot(control_);
    if (root == nullptr) return;
    const CommandWords words = ReadCommandWords(args);
    const int32_t kind = words.kind;
    if (IsKindNotBuilt(kind)) kelto::RaiseMacroError(kelto::MacroErrorCode::kNotImplemented);
    const bool box = range_->GetRangeType() == CRangeUnit::kTypeRectangle;
    switch (kind) {
        case command_kind::kRank: result.SetLong(CRankOp::CheckRangeInBody(*range_)); return;
        case CTableParaCursor::kQueryRanges: {
            CTableParaCursor cursor(*root, range_);
            result.SetLong(cursor.Query(CTableParaCursor::kQueryRanges));
            return;
        }
        case command_kind::kPageStyle: result.SetLong(CheckPageStyleChange(*root)); return;
        case command_kind::kRuby: result.SetLong(TestRuby(*root, 1)); return;
        case command_kind::kRubyBaseText: result.SetLong(TestRuby(*root, 2)); return;
        case command_kind::kIndexEntry: result.SetLong(TestIndexEntry(*root)); return;
        case command_kind::kCharacterField: {
            CCharFieldHandler handler(*root, range_->GetStartPos());
            result.SetLong(handler.CheckApplyRange(*range_, words.flag != 0));
            return;
        }
        case command_kind::kCross: result.SetLong(CheckCross(*root)); return;
        case command_kind::kEvenSpacing: result.SetLong(CheckEvenSpacing(*root)); return;
        case command_kind::kBoxRowsAlike: result.SetLong(box ? TestBoxRows(*root, *range_) : 0); return;
        case command_kind::kOneParagraphGroup:
        case command_kind::kOnlyRuledOrMarkerParagraphs:
        case command_kind::kStartParagraphMissing: {
            CStyleParaCursorEx cursor(root->GetLayoutState());
            result.SetLong(cursor.TestRange(kind, *range_));
            return;
        }
        case command_kind::kNoEvenlySpacedRun:
            if (box) {
                result.SetLong(TestBoxRowsForEvenSpacing(*root, *range_));
                return;
            }
            [[fallthrough]];
        case command_kind::kCaretLineInRange:
        case command_kind::kAlwaysRuns: {
            CStyleParaCursor cursor(root->GetLayoutState());
            result.SetLong(cursor.TestRange(kind, *range_));
            return;
        }
        default: result.SetLong(0); return;  // no command object answers for the kind
    }
}

}  // namespace vlk
