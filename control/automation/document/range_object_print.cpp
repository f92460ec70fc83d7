// IRange PrintOut: the range printed alone on pages of its own. Page breaks set before and
// behind its paragraphs (and, when it would start on the second page of a two-page paper, one
// blank page more) put it on whole pages; those pages are printed as a range print and the
// breaks are taken back with the undo journal, which is then emptied.

#include <limits>

#include "control/automation/document/range_object.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/editing/edit_bracket.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_range.h"
#include "control/editing/para_cursor.h"
#include "control/editing/range_unit.h"
#include "control/editing/text_pos.h"
#include "control/layout/pages/layout_manager.h"
#include "control/view/print/document_printer.h"
#include "control/view/print/print_request.h"

namespace vlk {

using kelto::CMacroArgs;
using kelto::CMacroValue;

namespace {

constexpr int32_t kPrintOnlyFromBody = 0x01010A30;
constexpr int32_t kPrintNotPrepared = 0x01010001;
constexpr char16_t kPageEndUnit = 0x0C;

// The options of the arguments; a missing argument keeps the request's default.
void ReadPrintOptions(const CMacroArgs& args, CPrintRequest& request) {
    const auto given = [&args](uint32_t index) {
        return args.GetCount() > index && !kelto::IsEmptyValue(*args.GetItem(index));
    };
    if (given(0)) request.Copies = args.GetItem(0)->ToLong();
    if (given(1)) request.SimplePrint = args.GetItem(1)->ToBool() ? 1 : 0;
    if (given(2)) request.FieldPrint = args.GetItem(2)->ToShort();
    if (given(3)) request.FillRangeMode = args.GetItem(3)->ToShort();
    if (given(4)) request.FromRecord = args.GetItem(4)->ToLong();
    if (given(5)) request.ToRecord = args.GetItem(5)->ToLong();
    if (given(6)) request.PrintToFile = args.GetItem(6)->ToBool() ? 1 : 0;
}

// Paragraph p begins a page: the paragraph break that ends the one before it becomes a page
// break. The first paragraph, one past the end and one behind a ruled-line row or another kind
// of break are left as they are.
void BreakPageBefore(CParaCursor& cursor, int32_t p) {
    if (p <= 0 || cursor.SeekPara(p) != p) return;
    const int32_t at = cursor.GetParaStart() - 1;
    if (cursor.SeekPara(p - 1) != p - 1 || cursor.IsKeisenPara() != 0) return;
    char16_t unit = 0;
    if (at < 0 || cursor.ReadChars(at, 1, &unit) != 1 || (unit != u'\n' && unit != u'\r')) return;
    static_cast<void>(cursor.OverwriteChars(at, 1, &kPageEndUnit, true));
}

// A blank page before paragraph p: a page break of its own at the paragraph's start.
bool InsertBlankPageBefore(CParaCursor& cursor, int32_t p) {
    return cursor.SeekPara(p) == p && cursor.InsertChars(cursor.GetParaStart(), 1, &kPageEndUnit, true) == 1;
}

// Whether the journal records the next edits as a step of their own that UndoInternal takes
// back alone: not suspended and outside a group of steps.
bool JournalTakesBackAlone(const CUndoJournal& journal) {
    return journal.GetSuspendCount() <= 0 && journal.GetGroupDepth() == 0;
}

}  // namespace

void CRangeObject::PrintOut(CMacroArgs& args, CMacroValue& result) {
    if (range_ == nullptr || !live_.IsLive()) return;
    // Only a range of the body text has pages of its own to print.
    if (range_->GetStartPos().TextId != CTextPos::kBodyText) {
        result.SetLong(kPrintOnlyFromBody);
        return;
    }
    CEditPublic* root = GetEditRoot(control_);
    if (root == nullptr) return;
    CUndoJournal* journal = control_.GetUndoJournal();
    CALayoutManager* layout = GetLayoutManager(control_);
    CDocumentPrinter* printer = GetDocumentPrinter(control_);
    CParaCursor cursor(root->GetLayoutState());
    int32_t first = range_->GetStartPos().Line;
    int32_t last = range_->GetEndPos().Line;
    // The breaks are set only when the journal can take them back.
    if (journal == nullptr || layout == nullptr || printer == nullptr || !JournalTakesBackAlone(*journal) ||
        first < 0 || last < first || last == std::numeric_limits<int32_t>::max() ||
        cursor.SelectText(CTextPos::kBodyText) == 0) {
        result.SetLong(kPrintNotPrepared);
        return;
    }
    CPrintRequest request;
    InitPrintRequest(request, kPrintRange);
    ReadPrintOptions(args, request);
    static_cast<void>(journal->StoreUndoStep());
    // The print lays its pages out again from the caret's page: the caret stands at the range's
    // first paragraph meanwhile (when it is in the body text) and comes back afterwards.
    CEditCaret& caret = root->GetCaret();
    const bool caretInBody = caret.GetTextId() == CTextPos::kBodyText;
    const int32_t caretIndex = caret.GetCharIndex();
    {
        CEditBracket bracket(root);
        BreakPageBefore(cursor, last + 1);
        BreakPageBefore(cursor, first);
        static_cast<void>(layout->LayoutAll());
        const int32_t page = cursor.GetParaPage(first);
        if (page >= 0 && layout->PaperToPage(layout->PageToPaper(page)) != page && InsertBlankPageBefore(cursor, first)) {
            ++first;
            ++last;
            static_cast<void>(layout->LayoutAll());
        }
        request.From = cursor.GetParaPage(first) + 1;
        request.To = cursor.GetParaPage(last) + 1;
        if (caretInBody && cursor.SeekPara(first) == first) static_cast<void>(caret.MoveToCharIndex(cursor.GetParaStart(), 0, 0));
    }
    // A range whose paragraphs have no pages prints nothing.
    const bool paged = request.From >= 1 && request.To >= request.From;
    const int32_t printed = paged ? printer->PrintDocument(request, 0, nullptr) : 0;
    static_cast<void>(journal->UndoInternal(true));
    journal->Clear();
    {
        CEditBracket bracket(root);
        static_cast<void>(root->GetRanges().UpdateAfterEdit(nullptr));
        if (caretInBody) static_cast<void>(caret.MoveToCharIndex(caretIndex, 0, 0));
    }
    if (!paged) {
        result.SetLong(kPrintNotPrepared);
        return;
    }
    result.SetLong(printed == 1 ? 0 : static_cast<int32_t>(printer->GetErrorCode()));
}

}  // namespace vlk
