// The range object's SearchString, ReplaceStringAll and ReplaceStyleAll: the document's string
// search run from the range and its replace-alls run over the range, their outcome left in the
// document's search result object.

#include <string>
#include <vector>

#include "common/macro_string.h"
#include "control/automation/document/range_box_rows.h"
#include "control/automation/document/range_object.h"
#include "control/automation/document/search_arguments.h"
#include "control/automation/document/search_result.h"
#include "control/automation/document/vireon_document.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/find/search_operation.h"
#include "control/editing/edit_public.h"
#include "control/editing/range_unit.h"
#include "control/find/search_result_codes.h"

namespace vlk {

namespace {

// The core search's kind that walks forward through one text.
constexpr int32_t kForwardInText = 4;
// ReplaceStyleAll's arguments behind its 32 attribute values: Style, EnableStop, StyleDetail.
constexpr uint32_t kRangeReplaceStyleArg = 32;

// Whether a replace-all can walk the range: both ends are characters of one text, the start not
// behind the end.
bool IsReplaceScope(const CRangeUnit& range) {
    const CTextPos& start = range.GetStartPos();
    const CTextPos& end = range.GetEndPos();
    return start.CharIndex >= 0 && end.CharIndex >= start.CharIndex && start.TextId == end.TextId;
}

// The stretches a replace-all walks over a range: its characters, or a box range's rows that
// hold characters, in text order. False when the range is no scope (its ends lie in two texts,
// or an end has no character index, or the start lies behind the end) or a box range's rows
// cannot be had.
bool ReplaceSpans(CEditPublic& root, const CRangeUnit& range, std::vector<CSearchOperation::Span>& spans) {
    spans.clear();
    if (range.GetRangeType() != CRangeUnit::kTypeRectangle) {
        if (!IsReplaceScope(range)) return false;
        spans.push_back({range.GetStartPos().CharIndex, range.GetEndPos().CharIndex});
        return true;
    }
    std::vector<CBlockRow> rows;
    if (!ReadBoxRows(root, range, rows)) return false;
    for (const CBlockRow& row : rows) {
        if (row.HasText()) spans.push_back({row.startChar, row.endChar});
    }
    return true;
}

}  // namespace

void CRangeObject::SearchString(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    if (range_ == nullptr || !live_.IsLive()) return;
    CEditPublic* root = GetEditRoot(control_);
    CVireonDocument* document = Document();
    CSrhResult* searchResult = document != nullptr ? document->GetSearchResultObject() : nullptr;
    const CTextPos& start = range_->GetStartPos();
    if (root == nullptr || searchResult == nullptr || start.CharIndex < 0) return;
    const int32_t useExpression = args.GetItem(2)->ToBool() ? 1 : 0;
    const int32_t from = start.CharIndex + (args.GetItem(3)->ToLong() == 0 ? 1 : 0);
    CSearchOperation operation(*root, searchResult->State(), document->GetSearchEngine());
    int32_t found = 0;
    int32_t hitStart = 0;
    int32_t hitEndPlusOne = 0;
    static_cast<void>(operation.SearchDocument(SearchTextArgument(args, 0), useExpression, kForwardInText, from, -1,
                                               start.TextId, found, hitStart, hitEndPlusOne));
}

void CRangeObject::ReplaceStringAll(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    if (range_ == nullptr || !live_.IsLive()) return;
    CEditPublic* root = GetEditRoot(control_);
    CVireonDocument* document = Document();
    CSrhResult* searchResult = document != nullptr ? document->GetSearchResultObject() : nullptr;
    if (root == nullptr || searchResult == nullptr) return;
    std::vector<CSearchOperation::Span> spans;
    if (!ReplaceSpans(*root, *range_, spans)) {
        result.SetLong(search_code::kIllegal);
        return;
    }
    const uint16_t textId = range_->GetStartPos().TextId;
    const std::u16string search = SearchTextArgument(args, 0);
    const std::u16string replacement = SearchTextArgument(args, 1);
    CSearchOperation operation(*root, searchResult->State(), document->GetSearchEngine());
    int32_t code = search_code::kIllegal;
    // The replace-all stores its own undo step at its first replacement.
    static_cast<void>(RunRangeEdit(*root, false, [&] {
        code = operation.ReplaceStringAllIn(search, replacement, args.GetItem(2)->ToBool() ? 1 : 0,
                                            args.GetItem(3)->ToBool(), textId, spans);
    }));
    result.SetLong(code);
}

void CRangeObject::ReplaceStyleAll(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    if (range_ == nullptr || !live_.IsLive()) return;
    CEditPublic* root = GetEditRoot(control_);
    CVireonDocument* document = Document();
    CSrhResult* searchResult = document != nullptr ? document->GetSearchResultObject() : nullptr;
    if (root == nullptr || searchResult == nullptr) return;
    std::vector<CSearchOperation::Span> spans;
    if (!ReplaceSpans(*root, *range_, spans)) {
        result.SetLong(search_code::kReplaceStopped);
        return;
    }
    const uint16_t textId = range_->GetStartPos().TextId;
    const int32_t style = args.GetItem(kRangeReplaceStyleArg)->ToLong();
    const int32_t detail = StyleDetailArgument(args, kRangeReplaceStyleArg + 2, style);
    const bool enableStop = args.GetItem(kRangeReplaceStyleArg + 1)->ToBool();
    CSearchOperation operation(*root, searchResult->State(), document->GetSearchEngine());
    int32_t code = search_code::kReplaceStopped;
    static_cast<void>(RunRangeEdit(*root, false, [&] {
        code = operation.ReplaceStyleAllIn(args, style, detail, enableStop, textId, spans);
    }));
    result.SetLong(code);
}

}  // namespace vlk
