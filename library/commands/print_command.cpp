/*
 * Runs the print command from the dialog to the host's print calls. FilePrint first settles any
 * print still running, then locks the document and lets RunPrintDialog show the dialog, store the
 * options and pass the arguments to ExecutePrintRequest. That function reads them into a
 * PrintRequest and picks one of four ways to print: labels, chosen ranges, expanded or plain. A
 * print code other than 0 comes back through it and is shown by PrintingErrorMessage. The document
 * must be unlocked again on each path that locked it.
 */
#include "library/commands/print_command.h"

#include <string>

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/commands/command_state.h"
#include "library/commands/print_dialog_args.h"
#include "library/commands/status_guidance.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_recording.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/messages/coded_message_box.h"
#include "library/startup/required_calls.h"
#include "library/startup/service_objects.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using kelto::MacroArray;
using DispatchPtr = plat::ComPtr<kelto::CDispatchPart>;

constexpr const char16_t* kVarietyCaption = u"バラエティ印刷";
constexpr const char16_t* kPrintDialog = u"印刷01";
constexpr const char16_t* kVarietyPrintDialog = u"印刷02";
constexpr int32_t kPrintStillRunning = 0x1030a37;
constexpr int32_t kPrintFailed = 0x1030a2e;
constexpr int32_t kAnswerCancelRunning = 4;
constexpr int32_t kAnswerLeave = 20;

namespace record {
constexpr int32_t kRangePrint = 0x675;
constexpr int32_t kLabelPrint = 0x676;
constexpr int32_t kPrint = 0x677;
}  // namespace record

// The values of one print, read from the print-dialog arguments.
struct PrintRequest {
    // Reads all the values once, so the print functions work with plain numbers and do not look up
    // keys themselves. A new dialog value needs a member, an initializer here and a place in the
    // calls that use it.
    explicit PrintRequest(const CMacroValue& args)
        : isTack(PrintDialogLong(args, u"IsTack")),
          printMode(PrintDialogLong(args, u"PrintMode")),
          from(PrintDialogLong(args, u"From")),
          to(PrintDialogLong(args, u"To")),
          copies(PrintDialogLong(args, u"Copies")),
          simplePrint(PrintDialogLong(args, u"SimplePrint")),
          initialPageNumber(PrintDialogLong(args, u"InitialPageNumber")),
          addPageNumber(PrintDialogLong(args, u"AddPageNumber")),
          objectPage(PrintDialogLong(args, u"ObjectPage")),
          reversePrint(PrintDialogLong(args, u"ReversePrint")),
          fieldPrint(PrintDialogLong(args, u"FieldPrint")),
          fillRangeMode(PrintDialogLong(args, u"FillRangeMode")),
          fromRecord(PrintDialogLong(args, u"FromRecord")),
          toRecord(PrintDialogLong(args, u"ToRecord")),
          backgroundPrint(PrintDialogLong(args, u"BackGroundPrint")),
          printToFile(PrintDialogLong(args, u"PrintToFile")),
          tackSealPosition(PrintDialogLong(args, u"TackSealPosition")),
          zoomIO(PrintDialogLong(args, u"ZoomIO")),
          masumePrint(PrintDialogLong(args, u"MasumePrint") != 0),
          masumeColor(PrintDialogLong(args, u"MasumeColor")),
          hOffset(PrintDialogLong(args, u"HOffset")),
          vOffset(PrintDialogLong(args, u"VOffset")) {
        // Without this key the name stays an empty string, which PrintExpanded still passes on.
        if (const CMacroValue* name = KeyedElement(args, u"OutPName")) outPName = TextOf(*name);
    }

    // Members are initialized in the order they are declared, not in the order of the
    // constructor's list, so keep the two in step.
    int32_t isTack, printMode, from, to, copies, simplePrint, initialPageNumber, addPageNumber, objectPage,
        reversePrint, fieldPrint, fillRangeMode, fromRecord, toRecord, backgroundPrint, printToFile,
        tackSealPosition, zoomIO;
    bool masumePrint;
    int32_t masumeColor, hOffset, vOffset;
    std::u16string outPName;
};

CMacroArgSpec PrintLong(int32_t value) { return CMacroArgSpec().SetLong(value); }

int32_t LongResult(const CMacroValue& value) { return kelto::Dereferenced(value).ToLong(); }

int32_t PrintLabels(kelto::CDispatchPart& document, const PrintRequest& r) {
    CMacroValue result;
    // The arguments go by position, so their order is part of the call. The two offsets are passed
    // here and in none of the other print calls.
    RequireMember(CallMethodByName(document, u"TackPrintOut", &result, PrintLong(r.from), PrintLong(r.to), PrintLong(r.copies),
                                   PrintLong(r.simplePrint), PrintLong(r.fieldPrint), PrintLong(r.fillRangeMode), PrintLong(r.fromRecord),
                                   PrintLong(r.toRecord), PrintLong(r.tackSealPosition), PrintLong(r.printToFile), PrintLong(r.hOffset),
                                   PrintLong(r.vOffset)));
    if (IsRecording()) {
        // The recorded fieldPrint is one higher than the printed one: 0 goes to the call as 0 and
        // into the recording as 1. The fill mode and the offsets are not recorded.
        RecordLongs(record::kLabelPrint, {r.from, r.to, r.copies, r.simplePrint, r.fieldPrint + 1, r.fromRecord,
                                          r.toRecord, r.tackSealPosition, r.printToFile});
    }
    return LongResult(result);
}

// The ranges one selection at a time; a print that asks for the ranges again lets the user
// choose again unless the message is cancelled.
int32_t PrintRanges(const PrintRequest& r) {
    int32_t retry = 0;
    for (;;) {
        // A selection the user cancels prints nothing and ends the loop.
        int32_t printed = 0;
        CMacroValue units;
        units.MakeArray();
        units.GetArray()->Slot(MacroArray::Key{1}).SetLong(2);
        CMacroValue answer;
        // `retry` is 0 in the first round and 1 in each later one, which tells the query that it
        // is being repeated after a refused print.
        CallProcedure(u"PluralRangeQ", &answer, PrintLong(2), CMacroArgSpec().SetArray(units.GetArray()), CMacroArgSpec(),
                      PrintLong(retry), CMacroArgSpec(), CMacroArgSpec(), CMacroArgSpec(), CMacroArgSpec());
        if (LongResult(answer) == 1) {
            const DispatchPtr ranges = RequireGlobal(u"Ranges");
            CMacroValue first;
            // Only the first range is printed in a round, because the query works on one selection
            // at a time.
            RequireMember(CallMethodByName(*ranges, u"Item", &first, CMacroArgSpec().SetShort(1)));
            const DispatchPtr range = RequireObject(first);
            CMacroValue result;
            RequireMember(CallMethodByName(*range, u"PrintOut", &result, PrintLong(r.copies), PrintLong(r.simplePrint),
                                           PrintLong(r.fieldPrint), PrintLong(r.fillRangeMode), PrintLong(r.fromRecord),
                                           PrintLong(r.toRecord), PrintLong(r.printToFile)));
            printed = LongResult(result);
            if (IsRecording()) {
                RecordLongs(record::kRangePrint,
                            {r.copies, r.simplePrint, r.fieldPrint + 1, r.fromRecord, r.toRecord, r.printToFile});
            }
        }
        // Ends the selection in each round, also after a cancelled choice, before a message is
        // shown or the ranges are asked for again.
        CallProcedure(u"PluralRangeEnd", nullptr, PrintLong(1));
        // Any other code, 0 included, is returned unshown, since ExecutePrintRequest shows it. The
        // retry code is shown here because its answer decides whether the loop goes on.
        if (printed != print_code::kRangeRetry) return printed;
        // Returns 0 and not the retry code, so that ExecutePrintRequest does not show the same
        // message a second time.
        if (PrintingErrorMessage(printed) == kAnswerCancelRunning) return 0;
        retry = 1;
    }
}

int32_t PrintExpanded(kelto::CDispatchPart& document, const PrintRequest& r) {
    CMacroValue result;
    // Here addPageNumber comes before initialPageNumber, while PrintOut in PrintPlain takes them
    // the other way round. Argument lists must not be copied from one call to the other.
    RequireMember(CallMethodByName(document, u"xvlExpandPrintOut", &result, PrintLong(r.from), PrintLong(r.to), PrintLong(r.copies),
                                   PrintLong(r.addPageNumber), PrintLong(r.initialPageNumber), PrintLong(r.reversePrint),
                                   PrintLong(r.printMode), PrintLong(0), PrintLong(1), PrintLong(r.fromRecord), PrintLong(r.toRecord),
                                   PrintLong(r.printToFile), PrintLong(r.backgroundPrint),
                                   CMacroArgSpec().SetWide(r.outPName.c_str())));
    return LongResult(result);
}

int32_t PrintPlain(kelto::CDispatchPart& document, const PrintRequest& r) {
    CMacroValue result;
    // The two zeros after backgroundPrint hold the 14th and 15th places, so that printToFile
    // arrives as the 16th argument; taking them out would shift everything behind them.
    RequireMember(CallMethodByName(document, u"PrintOut", &result, PrintLong(r.from), PrintLong(r.to), PrintLong(r.copies),
                                   PrintLong(r.simplePrint), PrintLong(r.initialPageNumber), PrintLong(r.addPageNumber),
                                   PrintLong(r.objectPage), PrintLong(r.reversePrint), PrintLong(r.fieldPrint), PrintLong(r.fillRangeMode),
                                   PrintLong(r.fromRecord), PrintLong(r.toRecord), PrintLong(r.backgroundPrint), PrintLong(0), PrintLong(0),
                                   PrintLong(r.printToFile), CMacroArgSpec().SetBool(r.masumePrint ? 1 : 0),
                                   PrintLong(r.masumeColor)));
    return LongResult(result);
}

// {"PostScriptMode": value, "GradationMode": value} for the printer setup.
void SetPrinterOptions(kelto::CDispatchPart& printer, const CMacroValue& args) {
    CMacroValue options;
    options.MakeArray();
    options.GetArray()->Slot(std::u16string(u"PostScriptMode")).SetLong(PrintDialogLong(args, u"PostScriptMode"));
    options.GetArray()->Slot(std::u16string(u"GradationMode")).SetLong(PrintDialogLong(args, u"GradationMode"));
    RequireMember(PutPropertyByName(printer, u"xvlPrintOptions", CMacroArgSpec().SetArray(options.GetArray())));
}

bool HasPrinter(kelto::CDispatchPart& printer) {
    CMacroValue names;
    ReadMember(printer, u"NameList", names);
    const CMacroValue& list = kelto::Dereferenced(names);
    // The type is tested before the array is touched. A NameList that is no array, or an empty
    // one, counts as no printer, and FilePrint then ends without opening the dialog.
    return list.GetType() == kelto::macro_type::kArray && list.GetArray() && list.GetArray()->Count() > 0;
}

// Steps after the document is locked: the dialog, the saved options and the print.
void RunPrintDialog(bool variety, kelto::CDispatchPart& printer) {
    CMacroValue opening;
    opening.MakeArray();
    // The dialog gets {"LIBRARY": "InitializePrintDialog"} as its opening data, under a text key
    // and not a number.
    SetTextValue(opening.GetArray()->Slot(std::u16string(u"LIBRARY")), u"InitializePrintDialog");
    CMacroValue closed;
    CallProcedure(u"OpenDialog", &closed, CMacroArgSpec().SetWide(variety ? kVarietyPrintDialog : kPrintDialog),
                  CMacroArgSpec().SetArray(opening.GetArray()));
    // A dialog closed with anything but 0 ends the command before any option is stored or sent to
    // the printer.
    if (LongResult(closed) != 0) return;
    CallPlainMethod(*RequireGlobal(u"WorkPlace"), u"Dispel");
    CMacroValue args;
    CopyPrintDialogArgs(args);
    // The options are stored and given to the printer before RetStatus is looked at. A dialog that
    // closes with 0 but leaves RetStatus at 0 therefore keeps its settings without printing.
    StoreSavedPrintOptions({PrintDialogLong(args, u"BackGroundPrint"), PrintDialogLong(args, u"PostScriptMode"),
                            PrintDialogLong(args, u"GradationMode")});
    SetPrinterOptions(printer, args);
    if (PrintDialogLong(args, u"RetStatus") == 1) static_cast<void>(ExecutePrintRequest(args));
}

bool IsNotBuilt(const kelto::CMacroException& error) {
    return error.GetError().code == kelto::MacroErrorCode::kNotImplemented;
}

}  // namespace

int32_t PrintingErrorMessage(int32_t code) {
    // Guidance has no button to answer with, so the result is 0. The other two cases return the
    // answer of their message box, which PrintRanges compares with the cancel answer.
    if (code == print_code::kGuidanceOnly) {
        ShowGuidanceByCode(code, nullptr);
        return 0;
    }
    if (code == print_code::kReport) return ShowReportByCode(code, nullptr, 1, 0);
    return ShowErrorByCode(code, nullptr, 1, 0);
}

int32_t ExecutePrintRequest(const CMacroValue& args) {
    const PrintRequest r(args);
    const DispatchPtr document = RequireGlobal(u"Document");
    int32_t result = 0;
    // Labels come first: when isTack is set, printMode and zoomIO are not looked at. The range
    // mode is tested next, and zoomIO only decides between the two whole-document prints.
    if (r.isTack != 0) {
        result = PrintLabels(*document, r);
    } else if (r.printMode == print_mode::kRanges) {
        result = PrintRanges(r);
    } else {
        result = r.zoomIO != 0 ? PrintExpanded(*document, r) : PrintPlain(*document, r);
        // Expanded and plain prints share this record, and it is written whatever the result is,
        // so a print that answered with an error code is recorded too.
        if (IsRecording()) {
            // objectPage and fieldPrint are recorded one higher than they were printed with: an
            // objectPage of 0 is written as 1.
            RecordLongs(record::kPrint, {r.from, r.to, r.copies, r.simplePrint, r.initialPageNumber, r.addPageNumber,
                                         r.objectPage + 1, r.reversePrint, r.fieldPrint + 1, r.fromRecord, r.toRecord,
                                         r.printToFile});
        }
    }
    // The message's answer is dropped, and the caller still gets the print code itself.
    if (result != 0) static_cast<void>(PrintingErrorMessage(result));
    return result;
}

void FilePrint(std::u16string_view caption) {
    // The whole caption must match; any other text opens the ordinary print dialog.
    const bool variety = caption == kVarietyCaption;
    DisplayComHistory(caption);
    const DispatchPtr document = RequireGlobal(u"Document");
    // With prints still running the user is asked first. Answer 4 deletes them and leaves, 20
    // leaves them running and ends the command, and any other answer goes on to the dialog.
    if (ReadLongMember(*document, u"PrintingObjectCount") > 0) {
        const int32_t answer = ShowQueryByCode(kPrintStillRunning, nullptr, 1, 0);
        if (answer == kAnswerCancelRunning) {
            RequireMember(CallMethodByName(*document, u"PrintingObjectDelete", nullptr, PrintLong(1)));
        }
        if (answer == kAnswerCancelRunning || answer == kAnswerLeave) {
            HideComHistory();
            return;
        }
    }
    // Set only after ForbidChangeDocument(true) has returned, so the document is not unlocked when
    // the error came before the lock, for instance from GetPrinterSetupObject.
    bool locked = false;
    try {
        kelto::CDispatchPart& printer = GetPrinterSetupObject();
        if (HasPrinter(printer)) {
            ForbidChangeDocument(true);
            locked = true;
            RunPrintDialog(variety, printer);
        }
    } catch (const kelto::CMacroException& error) {
        // Unlocked first, so the document can be changed again before the error is passed on or
        // its message is shown.
        if (locked) ForbidChangeDocument(false);
        // A not-implemented error goes on to the caller. Other macro errors end here: the error
        // state is reset and the user sees the general print failure.
        if (IsNotBuilt(error)) throw;
        kelto::ResetMacroError();
        HideComHistory();
        static_cast<void>(ShowErrorByCode(kPrintFailed, nullptr, 1, 0));
        return;
    }
    if (locked) ForbidChangeDocument(false);
    HideComHistory();
}

void FilePrintProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    FilePrint(TextOf(kelto::Dereferenced(*args.GetItem(0))));
}

void PrintingErrorMessageProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    // Gives macros the same choice of guidance, report or error box for a print code, with the
    // user's answer as the result.
    result.SetLong(PrintingErrorMessage(kelto::Dereferenced(*args.GetItem(0)).ToLong()));
}

}  // namespace klib
