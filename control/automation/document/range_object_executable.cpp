// IRange IsExecutable: whether a command can run on the range, asked of the object that runs
// that command. The paragraph tests read the range's text through a paragraph cursor made for
// the call; the commands whose objects are not built yet answer "not implemented".

#include <algorithm>
#include <cstdint>

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "control/automation/document/range_object.h"
#include "control/automation/document/range_text_cursor.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_table.h"
#include "control/editing/range_unit.h"
#include "control/editing/rank_op.h"
#include "control/textstore/text_field_access.h"

namespace vlk {

using kelto::CMacroArgs;
using kelto::CMacroValue;

namespace {

// The command kinds the range object answers itself.
namespace command_kind {
inline constexpr int32_t kOneParagraphGroup = 250;
inline constexpr int32_t kNoEvenlySpacedRun = 251;
inline constexpr int32_t kOnlyRuledOrMarkerParagraphs = 252;
inline constexpr int32_t kStartParagraphMissing = 254;
inline constexpr int32_t kPageStyle = 256;
inline constexpr int32_t kAlwaysRuns = 263;
inline constexpr int32_t kRank = 700;
inline constexpr int32_t kRuby = 2;
inline constexpr int32_t kRubyBaseText = 257;
inline constexpr int32_t kIndexEntry = 4;
}  // namespace command_kind

// The kinds whose command objects are not built yet: even spacing, character fields, the
// rectangle and caret-line tests, numeric attributes, horizontal-in-vertical runs, ruled lines
// and hyperlinks.
constexpr int32_t kKindsNotBuilt[] = {1, 3, 253, 255, 261, 262, 450, 701};

constexpr int32_t kWithinOneParagraphGroup = 0x010110CC;
constexpr int32_t kNoTextParagraph = 0x01011068;
constexpr int32_t kStartPastEnd = 0x01011130;
constexpr int32_t kHoldsEvenlySpacedRun = 0x01011234;
// The field kind of an evenly spaced run.
constexpr uint16_t kEvenlySpacedRunKind = 7;

// A 16-bit or 32-bit number as a command kind (cut to 16 bits); any other value is kind 0.
int32_t CommandKindOf(const CMacroValue& value) {
    const uint32_t type = value.GetType();
    if (type != kelto::macro_type::kShort && type != kelto::macro_type::kLong) return 0;
    return static_cast<int16_t>(value.ToLong());
}

// The command kind IsExecutable asks about: a number is the kind; an array holds the kind and
// then further command words (read only by the kinds not built yet); empty, null, boolean and
// any other value ask about kind 0.
int32_t ReadCommandKind(const CMacroArgs& args) {
    const CMacroValue* command = args.GetItem(0);
    if (command->GetType() == kelto::macro_type::kValueRef && command->GetValueRef() != nullptr) {
        command = command->GetValueRef();
    }
    const uint32_t type = command->GetType();
    if (type != kelto::macro_type::kFixedArray && type != kelto::macro_type::kArray) return CommandKindOf(*command);
    const kelto::MacroArray* array = command->GetArray();
    int32_t kind = 0;
    bool first = true;
    if (array != nullptr) {
        array->ForEach([&](const auto&, const CMacroValue& element) {
            if (first) kind = CommandKindOf(element);
            first = false;
        });
    }
    return kind;
}

bool IsKindNotBuilt(int32_t kind) {
    for (const int32_t notBuilt : kKindsNotBuilt) {
        if (kind == notBuilt) return true;
    }
    return false;
}

// 250: the range must reach past the paragraph group its start lies in.
int32_t TestParagraphGroups(CParaTable& table, const CRangeUnit& range) {
    const int32_t first = table.GetGroupFirstPara(range.GetStartPos().Line);
    const int32_t last = table.GetGroupLastPara(range.GetEndPos().Line);
    return first == last ? kWithinOneParagraphGroup : 0;
}

// 252: some paragraph from the start's to the end's must be neither a ruled-line paragraph nor
// a marker paragraph.
int32_t TestTextParagraphs(CParaTable& table, const CRangeUnit& range) {
    for (int32_t n = range.GetStartPos().Line; n <= range.GetEndPos().Line; ++n) {
        int32_t isLast = 0;
        if (table.IsPastEnd(n, isLast) != 0) break;
        if (table.IsKeisenPara(n) == 0 && table.TestParaBit3(n) == 0) return 0;
    }
    return kNoTextParagraph;
}

// 251: no evenly spaced run may start in the range or on the unit before it.
int32_t TestEvenlySpacedRuns(CTextFieldAccess& fields, const CRangeUnit& range) {
    int32_t pos = std::max(range.GetStartPos().CharIndex - 1, 0);
    const int32_t end = range.GetEndPos().CharIndex;
    if (end <= pos) return 0;
    return fields.FindFieldOfKind(pos, end - 1, kEvenlySpacedRunKind) == 1 ? kHoldsEvenlySpacedRun : 0;
}

// 254: the start's paragraph must exist.
int32_t TestStartParagraph(CParaTable& table, const CRangeUnit& range) {
    int32_t isLast = 0;
    return table.IsPastEnd(range.GetStartPos().Line, isLast) != 0 ? kStartPastEnd : 0;
}

}  // namespace

void CRangeObject::IsExecutable(CMacroArgs& args, CMacroValue& result) {
    if (range_ == nullptr || !live_.IsLive()) return;
    CEditPublic* root = GetEditRoot(control_);
    if (root == nullptr) return;
    const int32_t kind = ReadCommandKind(args);
    if (IsKindNotBuilt(kind)) kelto::RaiseMacroError(kelto::MacroErrorCode::kNotImplemented);
    switch (kind) {
        case command_kind::kAlwaysRuns: result.SetLong(0); return;
        case command_kind::kRank: result.SetLong(CRankOp::CheckRangeInBody(*range_)); return;
        case command_kind::kPageStyle: result.SetLong(CheckPageStyleChange(*root)); return;
        case command_kind::kRuby: result.SetLong(TestRuby(*root, 1)); return;
        case command_kind::kRubyBaseText: result.SetLong(TestRuby(*root, 2)); return;
        case command_kind::kIndexEntry: result.SetLong(TestIndexEntry(*root)); return;
        case command_kind::kOneParagraphGroup:
        case command_kind::kNoEvenlySpacedRun:
        case command_kind::kOnlyRuledOrMarkerParagraphs:
        case command_kind::kStartParagraphMissing: break;
        default: result.SetLong(0); return;  // no command object answers for the kind
    }
    CRangeTextCursor text(*root, *range_);
    if (!text.Ready()) {
        result.SetLong(kStartPastEnd);
        return;
    }
    CParaTable& table = text.cursor.GetTable();
    switch (kind) {
        case command_kind::kOneParagraphGroup: result.SetLong(TestParagraphGroups(table, *range_)); break;
        case command_kind::kNoEvenlySpacedRun:
            // The segments of a box range are not walked yet.
            if (range_->GetRangeType() == CRangeUnit::kTypeRectangle) kelto::RaiseMacroError(kelto::MacroErrorCode::kNotImplemented);
            result.SetLong(TestEvenlySpacedRuns(*text.fields, *range_));
            break;
        case command_kind::kOnlyRuledOrMarkerParagraphs: result.SetLong(TestTextParagraphs(table, *range_)); break;
        default: result.SetLong(TestStartParagraph(table, *range_)); break;
    }
}

}  // namespace vlk
