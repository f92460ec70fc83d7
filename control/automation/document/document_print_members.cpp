// The IDocument print members: PrintOut's arguments become a print request that the control's
// document printer runs; PageSetup gives the stored page layout that a print reads first.

#include "control/automation/document/vireon_document.h"
#include "control/automation/document/page_setup_object.h"
#include "control/view/print/document_printer.h"
#include "control/view/print/print_request.h"
#include "platform/util/saturate.h"

namespace vlk {
namespace {

using kelto::CMacroArgs;

// The index of each PrintOut argument.
enum PrintOutArgument : uint32_t {
    kFrom,
    kTo,
    kCopies,
    kSimplePrint,
    kInitialPageNumber,
    kAddPageNumber,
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

bool IsPrintArgumentMissing(const CMacroArgs& args, uint32_t index) {
    return index >= args.GetCount() || args.GetItem(index)->GetType() == kelto::macro_type::kEmpty;
}

// A missing number counts as 0.
int32_t PrintLongArgument(const CMacroArgs& args, uint32_t index) {
    return IsPrintArgumentMissing(args, index) ? 0 : args.GetItem(index)->ToLong();
}

int16_t PrintShortArgument(const CMacroArgs& args, uint32_t index) {
    return IsPrintArgumentMissing(args, index) ? int16_t{0} : args.GetItem(index)->ToShort();
}

int32_t PrintSwitchArgument(const CMacroArgs& args, uint32_t index) {
    return !IsPrintArgumentMissing(args, index) && args.GetItem(index)->ToBool() ? 1 : 0;
}

}  // namespace

void CVireonDocument::CallPrintOut(CMacroArgs& args, kelto::CMacroValue& result) {
    CDocumentPrinter* printer = GetDocumentPrinter(control_);
    if (printer == nullptr) {
        result.SetLong(static_cast<int32_t>(kPrintCodeFailed));
        return;
    }
    CPrintRequest request;
    InitPrintRequest(request, kPrintOut);
    request.From = PrintLongArgument(args, kFrom);
    request.To = PrintLongArgument(args, kTo);
    request.Copies = PrintLongArgument(args, kCopies);
    request.SimplePrint = PrintSwitchArgument(args, kSimplePrint);
    // Without a number of its own the first page printed keeps the number it has in the document.
    request.InitialPageNumber = IsPrintArgumentMissing(args, kInitialPageNumber)
                                    ? plat::SaturateInt32(int64_t{printer->GetFirstPageNumber()} + request.From - 1)
                                    : PrintLongArgument(args, kInitialPageNumber);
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
    result.SetLong(static_cast<int32_t>(printer->Print(request)));
}

void CVireonDocument::GetPageSetupObject(CMacroArgs&, kelto::CMacroValue& result) {
    if (CPageSetupObject* made = MakePageSetupObject(control_)) {
        const auto setup = kelto::AdoptDispatch(made);
        result.SetObject(setup.Get(), kelto::macro_ref::kAddRef);
    }
}

}  // namespace vlk
