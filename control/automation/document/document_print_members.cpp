// The IDocument print members: the arguments of PrintOut, TackPrintOut and xvlExpandPrintOut
// become a print request that the control's document printer runs; PageSetup gives the
// document's page setup object, whose stored page layout a print reads; PrintingObjectCount and
// PrintingObjectDelete count and stop the jobs of the background print queue.

#include <algorithm>
#include <cstring>
#include <new>
#include <span>

#include "common/macro_string.h"
#include "control/automation/document/vireon_document.h"
#include "control/automation/document/page_deco_man.h"
#include "control/automation/document/page_setup_object.h"
#include "control/automation/document/page_styles_object.h"
#include "control/view/print/document_printer.h"
#include "control/view/print/print_queue.h"
#include "control/view/print/print_request.h"
#include "platform/text/code_page_932_bounded.h"
#include "platform/util/saturate.h"

namespace vlk {
namespace {

using kelto::CMacroArgs;

// The index of each PrintOut argument.
enum PrintOutArgument : uint32_t {
    // The values count up from 0 and are used directly as positions in the argument list, so
    // inserting or moving a name shifts every argument after it.
    kFrom,
    kTo,
    kCopies,
    kSimplePrint,
    kInitialPageNumber,
    kAddPageNumber,
    // Stored in the request as given, while the page type of xvlExpandPrintOut is lowered by one
    // before it reaches the same field.
    kObjectPage,
    kReversePrint,
    kFieldPrint,
    kFillRangeMode,
    kFromRecord,
    kToRecord,
    kBackGroundPrint,
    kHorizontalOffset,
    kVerticalOffset,
    kPrintToFile,
    kManuscriptGrid,
    kGridColor,
};

// The index of each TackPrintOut argument.
enum TackPrintOutArgument : uint32_t {
    // The positions differ from PrintOut's after the fourth argument: the horizontal offset is
    // index 10 here and 13 there, so the two enums cannot be exchanged.
    kTackFrom,
    kTackTo,
    kTackCopies,
    kTackSimplePrint,
    kTackFieldPrint,
    kTackFillRangeMode,
    kTackFromRecord,
    kTackToRecord,
    kTackSealPosition,
    kTackPrintToFile,
    kTackHorizontalOffset,
    kTackVerticalOffset,
};

// The index of each xvlExpandPrintOut argument.
enum ExpandPrintOutArgument : uint32_t {
    // Here the page number switch (3) comes before the initial page number (4), the reverse of
    // their order in PrintOut.
    kExpandFrom,
    kExpandTo,
    kExpandCopies,
    kExpandAddPageNumber,
    kExpandInitialPageNumber,
    kExpandReversePrint,
    kExpandPageType,    // 1 all sheets, 2 the odd ones, 3 the even ones
    kExpandDraftPrint,  // frames drawn in outline
    kExpandFieldPrint,  // 1 both field switches, 2 the first, 3 the second
    kExpandFromRecord,
    kExpandToRecord,
    kExpandPrintToFile,
    kExpandBackGroundPrint,
    kExpandPaperName,
    kExpandRatio,  // per cent; 0 fits the paper
};

// An argument is missing when the list is too short to hold it or when its slot holds the empty
// value; an explicit 0 or false is present. The count is tested first because GetItem is only
// meant for an index inside the list.
bool IsPrintArgumentMissing(const CMacroArgs& args, uint32_t index) {
    return index >= args.GetCount() || args.GetItem(index)->GetType() == kelto::macro_type::kEmpty;
}

// A missing number counts as 0.
int32_t PrintLongArgument(const CMacroArgs& args, uint32_t index) {
    return IsPrintArgumentMissing(args, index) ? 0 : args.GetItem(index)->ToLong();
}

// As with the long arguments, a missing one gives 0, so callers that need another default must ask
// IsPrintArgumentMissing themselves.
int16_t PrintShortArgument(const CMacroArgs& args, uint32_t index) {
    return IsPrintArgumentMissing(args, index) ? int16_t{0} : args.GetItem(index)->ToShort();
}

// Reduces the argument to exactly 1 or 0; a missing switch is off and cannot be told from an
// explicit false.
int32_t PrintSwitchArgument(const CMacroArgs& args, uint32_t index) {
    return !IsPrintArgumentMissing(args, index) && args.GetItem(index)->ToBool() ? 1 : 0;
}

// The printer's answer to a filled request; the printer's failure when the control has none.
void RunPrintRequest(CDocumentPrinter* printer, const CPrintRequest& request, kelto::CMacroValue& result) {
    // The null check serves CallTackPrintOut, which hands over the printer unchecked; the other
    // two print members have already returned by then.
    result.SetLong(static_cast<int32_t>(printer != nullptr ? printer->Print(request) : kPrintCodeFailed));
}

// The paper name of an expanded print, in code page 932, whole characters only.
void SetRequestPaperName(CPrintRequest& request, const kelto::CMacroValue& name) {
    kelto::CMacroString text;
    name.ToString(text);
    // The array is cleared whole and the conversion is offered one byte less than its size, so the
    // last byte stays zero and a name that is cut short is still terminated.
    std::memset(request.paperName, 0, sizeof(request.paperName));
    (void)plat::Utf16ToCp932Bounded(text.View(), std::span<char>(request.paperName, sizeof(request.paperName) - 1));
    // Set whenever the argument is present, even if its text is empty, so the flag and not the
    // text tells whether a name was given.
    request.paperNameGiven = 1;
}

}  // namespace

// The printer is needed before the request is filled, because the page number defaults are read
// from it; without one the member answers the failure code and reads no argument.
void CVireonDocument::CallPrintOut(CMacroArgs& args, kelto::CMacroValue& result) {
    CDocumentPrinter* printer = GetDocumentPrinter(control_);
    if (printer == nullptr) {
        result.SetLong(static_cast<int32_t>(kPrintCodeFailed));
        return;
    }
    CPrintRequest request;
    // The seal position, paper name and ratio are not assigned below, so they keep what this call
    // leaves in them.
    InitPrintRequest(request, kPrintOut);
    request.From = PrintLongArgument(args, kFrom);
    request.To = PrintLongArgument(args, kTo);
    request.Copies = PrintLongArgument(args, kCopies);
    request.SimplePrint = PrintSwitchArgument(args, kSimplePrint);
    // Without a number of its own the first page printed keeps the number it has in the document.
    request.InitialPageNumber = IsPrintArgumentMissing(args, kInitialPageNumber)
                                    ? plat::SaturateInt32(int64_t{printer->GetFirstPageNumber()} + request.From - 1)
                                    : PrintLongArgument(args, kInitialPageNumber);
    // In a document without page numbering the argument is ignored and the switch stays 0.
    request.AddPageNumber = printer->HasPageNumbering() ? PrintSwitchArgument(args, kAddPageNumber) : 0;
    request.ObjectPage = PrintShortArgument(args, kObjectPage);
    request.ReversePrint = PrintSwitchArgument(args, kReversePrint);
    request.FieldPrint = PrintShortArgument(args, kFieldPrint);
    request.FillRangeMode = PrintShortArgument(args, kFillRangeMode);
    request.FromRecord = PrintLongArgument(args, kFromRecord);
    request.ToRecord = PrintLongArgument(args, kToRecord);
    request.BackGroundPrint = PrintSwitchArgument(args, kBackGroundPrint);
    request.HorizontalOffset = PrintLongArgument(args, kHorizontalOffset);
    request.VerticalOffset = PrintLongArgument(args, kVerticalOffset);
    request.PrintToFile = PrintSwitchArgument(args, kPrintToFile);
    request.ManuscriptGrid = PrintSwitchArgument(args, kManuscriptGrid);
    request.GridColor = PrintLongArgument(args, kGridColor);
    RunPrintRequest(printer, request, result);
}

// No default here depends on the printer, so it is fetched only at the end and RunPrintRequest
// deals with its absence.
void CVireonDocument::CallTackPrintOut(CMacroArgs& args, kelto::CMacroValue& result) {
    CPrintRequest request;
    InitPrintRequest(request, kPrintTack);
    request.From = PrintLongArgument(args, kTackFrom);
    request.To = PrintLongArgument(args, kTackTo);
    request.Copies = PrintLongArgument(args, kTackCopies);
    request.SimplePrint = PrintSwitchArgument(args, kTackSimplePrint);
    request.FieldPrint = PrintShortArgument(args, kTackFieldPrint);
    request.FillRangeMode = PrintShortArgument(args, kTackFillRangeMode);
    request.FromRecord = PrintLongArgument(args, kTackFromRecord);
    request.ToRecord = PrintLongArgument(args, kTackToRecord);
    request.TackSealPosition = PrintLongArgument(args, kTackSealPosition);
    request.PrintToFile = PrintSwitchArgument(args, kTackPrintToFile);
    request.HorizontalOffset = PrintLongArgument(args, kTackHorizontalOffset);
    request.VerticalOffset = PrintLongArgument(args, kTackVerticalOffset);
    RunPrintRequest(GetDocumentPrinter(control_), request, result);
}

void CVireonDocument::CallExpandPrintOut(CMacroArgs& args, kelto::CMacroValue& result) {
    CDocumentPrinter* printer = GetDocumentPrinter(control_);
    if (printer == nullptr) {
        result.SetLong(static_cast<int32_t>(kPrintCodeFailed));
        return;
    }
    CPrintRequest request;
    InitPrintRequest(request, kPrintExpanded);
    request.From = PrintLongArgument(args, kExpandFrom);
    request.To = PrintLongArgument(args, kExpandTo);
    request.Copies = PrintLongArgument(args, kExpandCopies);
    request.AddPageNumber = printer->HasPageNumbering() ? PrintSwitchArgument(args, kExpandAddPageNumber) : 0;
    // Unlike PrintOut, the default does not count From in: with a first page number of 5 and From
    // 3, numbering starts at 5.
    request.InitialPageNumber = IsPrintArgumentMissing(args, kExpandInitialPageNumber)
                                    ? printer->GetFirstPageNumber()
                                    : PrintLongArgument(args, kExpandInitialPageNumber);
    request.ReversePrint = PrintSwitchArgument(args, kExpandReversePrint);
    // The argument counts from 1 and the request from 0, so 1 (all sheets) becomes 0 and 3 (even)
    // becomes 2; a missing argument becomes -1. The 64-bit subtraction keeps the lowest 32-bit
    // value from overflowing.
    request.ObjectPage = plat::SaturateInt32(int64_t{PrintLongArgument(args, kExpandPageType)} - 1);
    request.SimplePrint = PrintSwitchArgument(args, kExpandDraftPrint);
    // Shifted down by one in the same way, so 1 becomes 0 and a missing argument -1. The
    // subtraction is done in int; for -32768 it gives -32769, which max lifts back to -32768 so
    // that the cast to 16 bits cannot wrap to a positive number.
    request.FieldPrint = static_cast<int16_t>(std::max(PrintShortArgument(args, kExpandFieldPrint) - 1, INT16_MIN));
    request.FromRecord = PrintLongArgument(args, kExpandFromRecord);
    request.ToRecord = PrintLongArgument(args, kExpandToRecord);
    request.PrintToFile = PrintSwitchArgument(args, kExpandPrintToFile);
    request.BackGroundPrint = PrintSwitchArgument(args, kExpandBackGroundPrint);
    // Left alone when missing, so paperNameGiven is set only for a name the macro passed.
    if (!IsPrintArgumentMissing(args, kExpandPaperName)) SetRequestPaperName(request, *args.GetItem(kExpandPaperName));
    // A missing ratio reads as 0 and so means fitting the paper, not 100 per cent.
    request.Ratio = PrintLongArgument(args, kExpandRatio);
    RunPrintRequest(printer, request, result);
}

// Only the value 1 stops just the current job; any other value, and a missing argument, stops them
// all. The answer is 0 in every case, also without a printer or queue, so a macro cannot learn
// from it whether a job was stopped.
void CVireonDocument::CallPrintingObjectDelete(CMacroArgs& args, kelto::CMacroValue& result) {
    CDocumentPrinter* printer = GetDocumentPrinter(control_);
    if (CPrintQueue* queue = printer != nullptr ? printer->GetPrintQueue() : nullptr) {
        if (PrintLongArgument(args, 0) == 1) {
            static_cast<void>(queue->StopCurrent());
        } else {
            static_cast<void>(queue->StopAll());
        }
    }
    result.SetLong(0);
}

// Answers 0 both for an empty queue and when there is no printer or no queue.
void CVireonDocument::GetPrintingObjectCount(CMacroArgs&, kelto::CMacroValue& result) {
    CDocumentPrinter* printer = GetDocumentPrinter(control_);
    const CPrintQueue* queue = printer != nullptr ? printer->GetPrintQueue() : nullptr;
    result.SetShort(queue != nullptr ? queue->GetCount() : 0);
}

// The object is made on first use and kept in pageSetup_, so later reads give the same one. If
// memory runs out, the result is left untouched and the next read tries again.
void CVireonDocument::GetPageSetupObject(CMacroArgs&, kelto::CMacroValue& result) {
    if (pageSetup_.Get() == nullptr) {
        auto* made = new (std::nothrow) CPageSetupObject(control_);
        if (made == nullptr) return;
        pageSetup_ = kelto::AdoptDispatch(made);
    }
    // The document goes on holding its object, so the result takes a reference of its own.
    result.SetObject(pageSetup_.Get(), kelto::macro_ref::kAddRef);
}

// Works like GetPageSetupObject but with its own member, so either object can exist without the
// other.
void CVireonDocument::GetPageStylesObject(CMacroArgs&, kelto::CMacroValue& result) {
    if (pageStyles_.Get() == nullptr) {
        auto* made = new (std::nothrow) CPageStylesObject(control_);
        if (made == nullptr) return;
        pageStyles_ = kelto::AdoptDispatch(made);
    }
    result.SetObject(pageStyles_.Get(), kelto::macro_ref::kAddRef);
}

// Follows the same pattern: made once, kept in pageDecoSetup_, and no value set when the
// allocation fails.
void CVireonDocument::GetPageDecoSetup(CMacroArgs&, kelto::CMacroValue& result) {
    if (pageDecoSetup_.Get() == nullptr) {
        auto* made = new (std::nothrow) CPageDecoMan(control_);
        if (made == nullptr) return;
        pageDecoSetup_ = kelto::AdoptDispatch(made);
    }
    result.SetObject(pageDecoSetup_.Get(), kelto::macro_ref::kAddRef);
}

}  // namespace vlk
