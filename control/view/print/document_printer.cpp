/*
 * Prints a laid-out document sheet by sheet through a printer canvas. PrintDocument prepares the
 * printer, the view settings and the plan, PrintPages walks copies, merge records and sheets, and
 * PrintPaper hands each paper to DrawPaper, on a worker thread in the foreground and directly in
 * the background. The callbacks of one print share its PrintSession, while error_ carries the
 * reason of a failure up to the caller. PrintDocument changes the control's state for the time of
 * the print (undo journal, modified bits, user interface, page layout), so its end section has to
 * run after the print steps and in its given order.
 */
#include "control/view/print/document_printer.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <exception>
#include <new>
#include <functional>
#include <optional>

#include "control/areas/text_area_context.h"
#include "control/core/shell/control_document_site.h"
#include "control/core/shell/modified_bits_scope.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/frameobjects/auto_layout_objects.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/text_pos.h"
#include "control/layout/pages/layout_interface.h"
#include "control/layout/pages/layout_manager.h"
#include "control/links/merge_item_list.h"
#include "control/search/summary_interface.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/page_layout_style.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_store.h"
#include "control/view/canvas/prn_canvas.h"
#include "control/view/paint/paper_walk.h"
#include "control/view/panes/view_settings.h"
#include "control/view/print/print_composer.h"
#include "control/view/print/paper_worker.h"
#include "control/view/print/print_page_context.h"
#include "control/view/print/print_panes.h"
#include "control/view/print/print_papers.h"
#include "control/view/print/print_plan.h"
#include "control/view/print/print_progress_dialog.h"
#include "platform/base/exceptions.h"
#include "platform/print/printer_info.h"
#include "platform/print/virtual_printer.h"
#include "platform/text/code_page_932.h"
#include "platform/text/code_page_932_bounded.h"
#include "platform/win/windows.h"

namespace vlk {

namespace gfx = plat::gfx;

namespace {

// The start of every spool document's title, and the word after the page number.
constexpr std::string_view kSpoolTitlePrefix = "Kelto-";
constexpr std::u16string_view kPageWord = u"ﾍﾟｰｼﾞ";
// The paper's own page layout rather than a page-layout style.
constexpr uint16_t kDocumentLayoutStyle = 0xFFFF;
// The area a printed paper may draw in (0.01 mm).
constexpr gfx::Rect kPrintClip{0, 0, 120000, 120000};

// The host's answers to a confirmation that mean "go ahead" (ConfirmInstruction).
bool Confirms(int32_t answer) { return answer == 4 || answer == 6 || answer == 20 || answer == -1; }

// The decimal digits of a number held within 32 bits; empty for 0 and below.
std::u16string DecimalText(int64_t value) {
    // Zero and negative numbers give an empty text, so PrintPageText can leave a number out while
    // its other characters stay.
    if (value <= 0) return {};
    // The callers add in 64 bits, so a sum past the 32-bit range arrives intact and is held at
    // INT32_MAX here instead of wrapping to a negative number.
    const std::string digits = std::to_string(std::min<int64_t>(value, INT32_MAX));
    // Decimal digits are ASCII, so widening char by char gives valid UTF-16.
    return std::u16string(digits.begin(), digits.end());
}

}  // namespace

// Papers count from 0 and are shown from 1. Without merging, paper 4 at pageOffset 10 shows 15;
// with merging, record 3, pass 0 and paper 1 show "3-2". Record 0 in pass 0 leaves its number out
// but keeps the hyphen: "-2".
std::u16string PrintPageText(bool merging, int32_t record, int32_t pass, int32_t paper, int32_t pageOffset) {
    const std::u16string number = merging ? DecimalText(int64_t{record} + pass) + u"-" + DecimalText(int64_t{paper} + 1)
                                          : DecimalText(int64_t{paper} + pageOffset + 1);
    return number + std::u16string(kPageWord);
}

// Errors with no case of their own, such as a missing page layout, a spool document that did not
// start or a lack of memory, share the general failure code; GetError still tells them apart.
uint32_t PrintErrorCode(int32_t error) {
    switch (error) {
        case kPrintOk: return 0;
        case kPrintNothing: return kPrintCodeNothing;
        case kPrintCancelled: return kPrintCodeCancelled;
        case kPrintPrinterError: return kPrintCodePrinterError;
        case kPrintPageNotEnded: return kPrintCodePageNotEnded;
        case kPrintPageNotStarted: return kPrintCodePageNotStarted;
        default: return kPrintCodeFailed;
    }
}

// The fallback names the step that failed, so the caller passes the number of its own step (start,
// page start, page end). It is used only when the printer reports neither a cancel nor its own
// failure.
int32_t MapPrinterError(int32_t printerError, int32_t fallback) {
    if (printerError == plat::kPrinterErrorCancelled) return kPrintCancelled;
    if (printerError == plat::kPrinterErrorFailed) return kPrintPrinterError;
    return fallback;
}

// The state of one print, shared with its callbacks: the abort flag, the stop the host
// confirmed and the progress dialog. Each print has its own.
struct CDocumentPrinter::PrintSession {
    // 1 for a print with the dialog, the printer callbacks and the worker thread; with 0 the
    // dialog stays null and abort is not looked at.
    int32_t foreground = 0;
    // Set by the dialog's cancel callback or by PrintAbortProc. PrintPages looks at it after a
    // sheet has ended, and PrintDocument turns it into kPrintCancelled.
    std::atomic<int32_t> abort{0};
    // Set by PrintQueryStop. At the end of PrintDocument it outranks every error: the print then
    // answers 1 with kPrintOk.
    int32_t stopConfirmed = 0;
    // Null in a background print and also when the window could not be created, so each use has to
    // test it.
    std::unique_ptr<CPrintProgressDlg> dialog;
    // The composition drawing of the page loop; null unless the print is composed.
    std::unique_ptr<CPrintComposer> composer;
    // Becomes true once the user interface has been disabled for the dialog; the end of
    // PrintDocument undoes both only then.
    bool dialogShown = false;
    // The state found before the print, so that an interface the host had already disabled stays
    // disabled afterwards.
    bool interfaceWasDisabled = false;
    // The thread a foreground print draws its papers on.
    CPaperWorker worker;
};

CDocumentPrinter::CDocumentPrinter(CVireonControl& control) : control_(control) {}

CDocumentPrinter::~CDocumentPrinter() = default;

// The printer is made on the first call and handed to the control. When memory runs out nothing is
// installed, so a later call tries again.
CDocumentPrinter* GetDocumentPrinter(CVireonControl& control) {
    if (control.GetPrinting() == nullptr) {
        try {
            control.SetPrinting(std::make_unique<CDocumentPrinter>(control));
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
    }
    // The cast is unchecked: it relies on the control's printing object being a CDocumentPrinter,
    // the type installed above.
    return static_cast<CDocumentPrinter*>(control.GetPrinting());
}

// Takes the part of the path after the last slash of either kind; a path without one is used
// whole. Without a document site the buffer stays all zeros, an empty name.
void CDocumentPrinter::GetDocumentName(char (&buffer)[256]) const {
    // Clearing the whole buffer supplies the terminating 0, since the conversion below is given
    // only the first 255 bytes.
    std::memset(buffer, 0, sizeof(buffer));
    const IControlDocumentSite* site = control_.GetDocumentSite();
    if (site == nullptr) return;
    const std::u16string path = site->DocumentPath();
    const size_t slash = path.find_last_of(u"/\\");
    const std::u16string_view name = slash == std::u16string::npos ? std::u16string_view(path)
                                                                    : std::u16string_view(path).substr(slash + 1);
    // Whole characters only, and room for the terminating 0.
    (void)plat::Utf16ToCp932Bounded(name, std::span<char>(buffer, sizeof(buffer) - 1));
}

bool CDocumentPrinter::IsDocumentEmpty(int32_t /*mode*/) const {
    // Without characters the body has no paragraph that could be visible either.
    CDocumentModel* model = GetDocumentModel(control_);
    CTextStore* body = nullptr;
    if (model == nullptr || model->GetTextStores() == nullptr ||
        !model->GetTextStores()->GetStore(CDocTextStores::kBodyStoreId, body) || body == nullptr) {
        return true;
    }
    // A count of 1 still means no text; 2 is the smallest count that makes the document printable.
    // A model or body store that cannot be reached counts as empty too.
    return body->GetCount() - 1 <= 0;
}

// A missing model, style sheet or layout record answers false, the same as a layout whose
// StartPage is 0.
bool CDocumentPrinter::HasPageNumbering() const {
    CDocumentModel* model = GetDocumentModel(control_);
    if (model == nullptr || model->GetStyleSheet() == nullptr) return false;
    auto layout = std::make_unique<CDocPageLayout>();
    return model->GetStyleSheet()->GetDocPageLayout(*layout) != 0 && layout->StartPage != 0;
}

int32_t CDocumentPrinter::GetFirstPageNumber() const {
    CDocumentModel* model = GetDocumentModel(control_);
    if (model == nullptr || model->GetStyleSheet() == nullptr) return 1;
    auto layout = std::make_unique<CDocPageLayout>();
    return model->GetStyleSheet()->GetDocPageLayout(*layout) != 0 ? layout->StartPageNumber : 1;
}

// Turns the paper into its page and asks for the style there. The document's own layout is the
// answer both when no context exists and when the context has no page style in force, so the id is
// used only with a real style behind it.
uint16_t CDocumentPrinter::GetPaperStyleId(int32_t paper) {
    CALayoutManager* manager = GetLayoutManager(control_);
    if (manager == nullptr) return kDocumentLayoutStyle;
    const CTextAreaContext* context = manager->GetPageStyle(manager->PaperToPage(paper));
    if (context == nullptr || context->GetPageStyleInForce() == nullptr) return kDocumentLayoutStyle;
    return static_cast<uint16_t>(context->GetPageStyleId());
}

// The page style in force on the paper wins, and the document's page layout is the fallback.
// Papers of one document can thus differ in size and printer setting, which is why PrintPages asks
// again for every sheet. On false the block and the size are not filled in.
bool CDocumentPrinter::GetPaperSetting(int32_t paper, plat::PrintValueBlock& block, int32_t& width, int32_t& height,
                                       uint16_t& style) {
    CALayoutManager* manager = GetLayoutManager(control_);
    CDocumentModel* model = GetDocumentModel(control_);
    if (manager == nullptr || model == nullptr || model->GetStyleSheet() == nullptr) return false;
    style = GetPaperStyleId(paper);
    const CTextAreaContext* context = manager->GetPageStyle(manager->PaperToPage(paper));
    const CPageLayoutStyle* pageStyle = context != nullptr ? context->GetPageStyleInForce() : nullptr;
    // Both tests are needed: the style id says which layout applies, and the pointer is what the
    // values are read from.
    if (style != kDocumentLayoutStyle && pageStyle != nullptr) {
        block = pageStyle->PrintSetup;
        width = pageStyle->PaperWidth;
        height = pageStyle->PaperHeight;
        return true;
    }
    auto layout = std::make_unique<CDocPageLayout>();
    if (model->GetStyleSheet()->GetDocPageLayout(*layout) == 0) return false;
    block = layout->PrintSetup;
    width = layout->PaperWidth;
    height = layout->PaperHeight;
    return true;
}

// Puts the settings in print mode at 100 percent, then takes over the few display choices of the
// panes' default settings that affect the printed look. Without panes or default settings the
// values already in the settings stay.
void CDocumentPrinter::SetupViewSettings(CViewSettings& settings, int32_t simple) {
    settings.SetScreenType(kScreenPrint);
    settings.SetPrintPreview(0);
    settings.SetZoom(100, kTargetCurrent);
    if (IPrintPanes* panes = GetPrintPanes(&control_)) {
        if (const CViewSettings* defaults = panes->DefaultViewSettings()) {
            settings.SetKeisenWidthRate(defaults->Print().keisenWidthRate, kTargetCurrent);
            // The printed grid is the one the view shows.
            settings.Grid() = defaults->Grid();
            settings.Draft().pickOut1 = defaults->Draft().pickOut1;
            settings.Draft().pickOut2 = defaults->Draft().pickOut2;
            // Only bit 0 follows the view; the other bits keep their value. Flags 0x6 with a view
            // value of 0x3 give 0x7.
            settings.Draft().pickOutFlag = (settings.Draft().pickOutFlag & ~1) | (defaults->Draft().pickOutFlag & 1);
        }
    }
    // Just the value 1 asks for the simple print; any other value leaves the frames and ruled
    // lines as set so far.
    if (simple != 1) return;
    // Frames in outline only, drawn in black; ruled lines shown.
    for (CFrameDisplayRecord* record : {settings.GetOleFrameFlags(kTargetCurrent), settings.GetLayoutFrameFlags(kTargetCurrent),
                                        settings.GetAtlasFrameFlags(kTargetCurrent)}) {
        if (record == nullptr) continue;
        // Bits 0, 1, 3 and 4 are cleared, bit 2 is set and the rest survive: 0x3B becomes 0x24.
        record->flags = (record->flags & ~(0x1u | 0x2u | 0x8u | 0x10u)) | 0x4u;
        record->lineColor = 0;
    }
    settings.SetKeisenDisplayType(1, kTargetCurrent);
}

// Passes the offsets and the stop event to the page loop through members, since PrintDocument has
// no parameters for them. The event is borrowed: it has to live until the call returns, and the
// pointer is dropped afterwards.
int32_t CDocumentPrinter::PrintWithEvent(const CPrintRequest& settings, int32_t foreground, const char* nameBlock,
                                         int32_t horizontalOffset, int32_t verticalOffset, IPrintStopEvent* stop) {
    horizontalOffset_ = horizontalOffset;
    verticalOffset_ = verticalOffset;
    stopEvent_ = stop;
    const int32_t result = PrintDocument(settings, foreground, nameBlock);
    stopEvent_ = nullptr;
    return result;
}

// An answer of 0 covers an empty document, a missing layout manager and a layout that did not run
// to its end; PreparePlan reports all of these as kPrintNothing.
int32_t CDocumentPrinter::CountPages(bool composition) {
    if (IsDocumentEmpty(1)) return 0;
    CALayoutManager* manager = GetLayoutManager(control_);
    if (manager == nullptr) return 0;
    // The layout runs on demand: a document laid out only part of the way has more pages.
    if (manager->LayoutAll() != 1) return 0;
    if (composition) return CPrintComposer(*manager).CountComposedPages();
    // Pages that only continue the last page's footnotes are printed too.
    const int32_t lastPage = manager->GetLastShownPage();
    // The last page is an index from 0, so 4 gives five pages and a negative index gives none.
    return lastPage >= 0 ? lastPage + 1 : 0;
}

// Fills the plan from the request in a fixed order: page count, copies, page range, record range,
// then the sheet list, which is built last from what was set before. A failing step stores its
// reason in error_ and answers 0, and the plan is then not to be used.
int32_t CDocumentPrinter::PreparePlan(CPrintPlan& plan, const CPrintRequest& settings, bool composition,
                                      bool copiesByProgram) {
    const int32_t pages = CountPages(composition);
    if (pages == 0) {
        error_ = kPrintNothing;
        return 0;
    }
    plan.SetPageCount(pages);

    plat::PrintValueBlock block;
    CDocumentModel* model = GetDocumentModel(control_);
    auto layout = std::make_unique<CDocPageLayout>();
    if (model != nullptr && model->GetStyleSheet() != nullptr && model->GetStyleSheet()->GetDocPageLayout(*layout) != 0) {
        block = layout->PrintSetup;
    }
    std::array<uint16_t, plat::kCopiesInfoWords> words{};
    if (plat::ReadCopiesInfo(block, words) != 0) {
        error_ = kPrintNoCopiesInfo;
        return 0;
    }
    // The plan divides the copies between two places: loopCopies drives the outer loop of
    // PrintPages and deviceCopies goes to the printer with the job. The maximum read from the
    // printer setting and copiesByProgram decide the split.
    plan.SetCopies(settings.Copies, words[plat::kCopiesInfoMaxWord], copiesByProgram);

    if (const int32_t failed = plan.SetPageRange(settings.From, settings.To)) {
        error_ = static_cast<int16_t>(failed);
        return 0;
    }
    int32_t records = 0;
    if (CMergeItemList* items = model != nullptr ? model->GetMergeItems(0) : nullptr) {
        // Records already read are reused. The foreground path of PrintDocument has fetched them
        // before, while a background print may get here first.
        if (!items->HasFetched()) items->FetchFromSource();
        records = items->GetRecordCount();
    }
    plan.SetRecordRange(settings.FromRecord, settings.ToRecord, records);
    // Columns times rows is the number of cells on one sheet; PrintPages computes the same
    // product, so the two have to stay in step.
    if (const int32_t failed = plan.BuildSheetList(settings.ObjectPage, settings.ReversePrint,
                                                   int32_t{settings.columns} * settings.rows)) {
        error_ = static_cast<int16_t>(failed);
        return 0;
    }
    plan.grid = settings.ManuscriptGrid;
    plan.gridColor = settings.GridColor;
    return 1;
}

// Works in three stages: early checks that may return at once, the print steps in a lambda, and an
// end section that undoes what was changed. A return added between the suspending of the journal
// and the end section would leave the control's state altered, so the steps leave their lambda
// instead and report through error_ and result.
int32_t CDocumentPrinter::PrintDocument(const CPrintRequest& settings, int32_t foreground, const char* nameBlock) {
    CALayoutManager* manager = GetLayoutManager(control_);
    CDocumentModel* model = GetDocumentModel(control_);
    error_ = kPrintOk;
    printing_ = 0;
    used_ = 1;
    // Declared ahead of the printer because the job's callbacks hold a reference to it; locals are
    // destroyed in reverse order, so the session outlives the printer.
    PrintSession session;
    session.foreground = foreground;
    if (manager == nullptr || model == nullptr) {
        error_ = kPrintNoStorage;
        return 0;
    }

    // A foreground print brings the fields that show the document's information and its last
    // print up to date first, as the snapshot of a background print does.
    if (foreground == 1) {
        if (IControlDocumentSite* site = control_.GetDocumentSite()) site->RefreshFieldsForPrint();
    }

    // A foreground print of a merge document whose current record cannot be read asks the host
    // first; its confirmation ends the print at once.
    if (foreground == 1) {
        if (CMergeItemList* items = model->GetMergeItems(0)) {
            const int32_t current = items->GetCurrentNumber();
            items->FetchFromSource();
            if ((items->GetFetchFlags() & CMergeItemList::kFetchFailed) != 0) {
                // Returning here needs no clean-up, as nothing has been suspended or opened yet.
                // error_ is still kPrintOk, so a confirmed question counts as success; any other
                // answer lets the print go on.
                if (Confirms(control_.FireInquireInstruction(kPrintAskMergeRecord, 1))) return 1;
            } else {
                // Fetching can move the current record, so the one that was current before is
                // selected again.
                items->JumpToRecord(current);
            }
        }
    }

    // The printer of the print's setting and its canvas, made once the setting is known.
    std::unique_ptr<plat::VirtualPrinter> printer;
    // The canvas works on the printer object, so it is declared after it and is released first.
    std::optional<CPrnCanvas> canvas;
    CLayoutPrintPapers papers(*manager);
    CPrintPlan plan(papers);
    auto viewSettings = std::make_unique<CViewSettings>();
    int32_t result = 0;

    const plat::win::WindowHandle parent = control_.GetWindow();
    if (foreground == 1) {
        // Cancelling only raises the flag; the page loop stops at its next check. The user
        // interface is given back at once rather than after the sheet in progress.
        session.dialog = std::make_unique<CPrintProgressDlg>([this, &session] {
            session.abort = 1;
            control_.SetUserInterfaceDisabled(session.interfaceWasDisabled);
        });
        // A dialog that cannot be created does not stop the print, which then runs without one.
        if (!session.dialog->Create(parent)) session.dialog.reset();
    }
    dialog_ = session.dialog.get();

    // The modified bits come back where the end below puts them, in its order.
    std::optional<CModifiedBitsScope> keptBits(std::in_place, &control_);
    CUndoJournal* journal = control_.GetUndoJournal();
    if (journal != nullptr) journal->Suspend();
    IControlDocumentSite* site = control_.GetDocumentSite();
    if (site != nullptr) site->PausePassedTime();

    char name[256] = {};
    if (nameBlock != nullptr) {
        // Copies all 256 bytes whatever the length of the name, so the caller's block must be that
        // large. The last byte is then forced to 0 for a block filled to its end.
        std::memcpy(name, nameBlock, sizeof(name));
        name[sizeof(name) - 1] = '\0';
    } else {
        GetDocumentName(name);
    }

    auto layout = std::make_unique<CDocPageLayout>();
    std::unique_ptr<CDocPageLayout> keptLayout;
    CLayoutStyleSheet* styles = model->GetStyleSheet();
    // The steps up to the end of the page loop; the end below runs whatever happened.
    const auto printSteps = [&] {
        if (styles == nullptr || styles->GetDocPageLayout(*layout) == 0) {
            error_ = kPrintNoPageLayout;
            return;
        }
        // The printer setting: the page layout's own, or one made for the paper named.
        plat::PrintValueBlock setting = layout->PrintSetup;
        if (settings.paperNameGiven != 0) {
            // The name field may fill its array without a terminating 0, so the length is bounded
            // by the array's size.
            const std::string_view paper(settings.paperName, strnlen(settings.paperName, sizeof(settings.paperName)));
            (void)plat::MakeBlockForPaperName(layout->PrintSetup, paper, setting);
        }
        printer = plat::OpenPrinter(setting, outputPath_);
        canvas.emplace(*printer);
        const plat::PrintPaperRecord record = plat::ReadPaperRecord(setting);
        const bool copiesByProgram = record.copiesFlag == 1;
        gfx::Size paper{record.width, record.height};
        // The two sizes are replaced together: if either one is missing, both come from the page
        // layout.
        if (paper.width <= 0 || paper.height <= 0) paper = {layout->PaperWidth, layout->PaperHeight};
        // Any orientation other than 0 exchanges the sides, so a record of 210 by 297 becomes 297
        // by 210.
        if (record.orientation != 0) std::swap(paper.width, paper.height);
        canvas->SetPaperSize(paper.width, paper.height);

        if (settings.kind == kPrintRange) {
            // Without headers and footers, laid out again from the caret's page.
            keptLayout = std::make_unique<CDocPageLayout>();
            // The copy is taken before the entries are hidden, as it is what the end section
            // writes back.
            CopyDocPageLayout(*keptLayout, *layout);
            for (CHeaderFooterRecord& entry : layout->HeaderFooter) entry.Visible = 0;
            if (styles->SetDocPageLayout(*layout, 0) == 0) {
                // The changed layout was not accepted, so there is nothing to put back; without
                // the reset the end section would restore and lay out again for nothing.
                keptLayout.reset();
                error_ = kPrintNoPageLayout;
                return;
            }
            (void)manager->ResetLayout(CaretPage());
        }

        // Settings, composition mode and plan depend on one another in this order. They also come
        // after the range print's new layout, so that the pages counted are those without headers
        // and footers.
        SetupViewSettings(*viewSettings, settings.SimplePrint);
        const bool composition = UsesPrintComposition(*viewSettings, FindSmIFace(&control_));
        if (PreparePlan(plan, settings, composition, copiesByProgram) == 0) return;

        plat::PrintJobInfo job;
        job.title = std::string(kSpoolTitlePrefix) + name;
        job.copies = plan.deviceCopies;
        // On a label sheet each page is a label; positions count from 1, none below the first.
        job.labelSheet = plat::FindLabelSheet(plat::ReadPrintSettings(setting).paperCode);
        job.firstLabel = settings.TackSealPosition > 0 ? settings.TackSealPosition - 1 : 0;
        job.toFile = settings.PrintToFile;
        // A background print gets no callbacks: it has no dialog whose messages need pumping, and
        // its stop comes through stopEvent_.
        if (foreground == 1) {
            job.abortProc = [&session](int32_t code) { return PrintAbortProc(session, code); };
            job.queryProc = [this, &session](int32_t code) { return PrintQueryStop(session, code); };
        }
        printer->SetJobInfo(std::move(job));
        // The job information, with its title, copies and callbacks, is set before this call
        // starts the spool document.
        if (!canvas->StartDoc()) {
            error_ = static_cast<int16_t>(MapPrinterError(canvas->GetLastError(), kPrintNotStarted));
            return;
        }
        // A whole print empties the undo journal once it has truly started: a print that never
        // starts keeps the journal.
        if (journal != nullptr && settings.kind != kPrintRange) journal->Clear();

        if (foreground == 1 && session.dialog != nullptr) {
            // The old state is read before the interface is disabled; the other way round, the end
            // would always leave it disabled.
            session.interfaceWasDisabled = control_.IsUserInterfaceDisabled();
            control_.SetUserInterfaceDisabled(true);
            session.dialog->Show();
            session.dialogShown = true;
            // The name is held in code page 932 bytes, while the dialog takes UTF-16. Bytes that
            // do not convert are replaced, and a failed conversion shows an empty name.
            const std::optional<std::u16string> shown =
                plat::Cp932ToUtf16(std::string_view(name, strnlen(name, sizeof(name))), plat::Cp932Invalid::kReplace);
            session.dialog->SetItemText(CPrintProgressDlg::kDocumentName, shown.value_or(u""));
        }
        (void)manager->LayoutAll();
        result = PrintPages(session, plan, settings, *canvas, *viewSettings, composition);
    };
    // Running out of memory is turned into an error number here so that the end section still
    // runs.
    try {
        printSteps();
    } catch (const plat::CMemoryException&) {
        error_ = kPrintOutOfMemory;
        result = 0;
    } catch (const std::bad_alloc&) {
        error_ = kPrintOutOfMemory;
        result = 0;
    }
    // Needed after a raised exception: a background DrawPaper that runs out of memory leaves
    // PrintPaper before it clears drawing_.
    printing_ = 0;
    drawing_ = 0;

    // The end, in this order.
    if (session.dialogShown) {
        // A window handle of 0 means the dialog's window is already gone, and the interface state
        // is then left as it is.
        if (session.dialog->GetHandle() != 0) control_.SetUserInterfaceDisabled(session.interfaceWasDisabled);
        session.dialog->DestroyWindowObject();
    }
    // Replaces whatever number the page loop left, usually kPrintLoopBroken, and by doing so keeps
    // EndDoc below from being called.
    if (foreground == 1 && session.abort == 1) error_ = kPrintCancelled;
    // A print that drew everything still fails when its spool document cannot be finished.
    if (error_ == kPrintOk && result == 1 && canvas->EndDoc() == 0) {
        error_ = static_cast<int16_t>(MapPrinterError(canvas->GetLastError(), kPrintLoopBroken));
        result = 0;
    }
    // The print may have failed before the canvas was made, for instance when no page layout could
    // be read, hence the test.
    if (error_ != kPrintOk && canvas) canvas->SetAbort(true);
    // The layout goes back while the journal is still suspended and the modified bits are still
    // held, so hiding the headers for a range print does not show up as a change to the document.
    if (keptLayout != nullptr) {
        (void)styles->SetDocPageLayout(*keptLayout, 0);
        (void)manager->ResetLayout(CaretPage());
    }
    if (site != nullptr) site->ResumePassedTime();
    if (journal != nullptr && journal->GetSuspendCount() > 0) journal->Resume();
    keptBits.reset();
    // Comes after the canvas was told to abort: the job is given up, yet the caller sees success
    // because the host itself agreed to stop.
    if (foreground == 1 && session.stopConfirmed == 1) {
        error_ = kPrintOk;
        result = 1;
    }
    // Cleared before the dialog is destroyed, so that GetProgressDialog does not hand out a
    // dangling pointer.
    dialog_ = nullptr;
    session.dialog.reset();
    viewSettings.reset();
    canvas.reset();
    // A result of 1 counts only without an error; a cancel raised after the last sheet therefore
    // still answers 0.
    return error_ == kPrintOk ? result : 0;
}

int32_t CDocumentPrinter::CaretPage() {
    CEditPublic* root = GetEditRoot(control_);
    if (root == nullptr) return 0;
    CTextPos position;
    root->GetCaret().CopyPos(position);
    return position.Page;
}

bool CDocumentPrinter::PrintAbortProc(PrintSession& session, int32_t code) {
    // Only the low 16 bits count: 0x10000 lets the print go on, 0x10001 aborts it.
    if ((code & 0xFFFF) != 0) session.abort = 1;
    plat::win::Message message;
    // Dispatching a message can run the dialog's cancel callback, which sets abort; testing the
    // flag in each round ends the pumping at once. Otherwise the loop ends when no message is
    // waiting.
    while (session.abort == 0 && plat::win::PeekMessage(message, true)) {
        (void)plat::win::DispatchMessage(message);
    }
    return session.abort == 0;
}

int32_t CDocumentPrinter::PrintQueryStop(PrintSession& session, int32_t code) {
    // Only answer 6 stops the print here, a narrower test than Confirms. The answers to the
    // printer are 1 to go on and 0 to stop; a code other than the stop question stops without
    // asking the host.
    if (code == plat::kPrinterQueryStop && control_.FireInquireInstruction(kPrintAskStop, 1) != 6) return 1;
    session.stopConfirmed = 1;
    return 0;
}

// Runs the sheet loop once, or again for each further pass the host asks for. A result of 1 means
// every pass went through; PrintDocument still has to finish the spool document.
int32_t CDocumentPrinter::PrintPages(PrintSession& session, CPrintPlan& plan, const CPrintRequest& settings,
                                     CPrnCanvas& canvas, CViewSettings& viewSettings, bool composition) {
    // Assumes failure from the start, so a way out that sets no number of its own, such as a paper
    // that failed to draw or an exception, still leaves an error. Success replaces it at the very
    // end.
    error_ = kPrintLoopBroken;
    printing_ = 1;
    if (composition) {
        if (CALayoutManager* manager = GetLayoutManager(control_)) {
            // When the layout manager is missing the composer stays null, and DrawPaper takes its
            // ordinary path.
            session.composer = std::make_unique<CPrintComposer>(*manager);
            session.composer->Prepare(plan.lastPaper);
        }
    }
    CDocumentModel* model = GetDocumentModel(control_);
    CMergeItemList* items = plan.merge == 1 && model != nullptr ? model->GetMergeItems(0) : nullptr;
    // The loop moves the current merge record, so its number is kept here for LoopEnd to restore.
    const int32_t rememberedRecord = items != nullptr ? items->GetCurrentNumber() : 0;
    const bool merging = items != nullptr;
    const int32_t cells = int32_t{settings.columns} * settings.rows;
    const int32_t lastEntry =
        settings.ReversePrint == 1 ? (cells > 0 ? plan.sheetCount % cells : 0) - 1 : plan.sheetCount - 1;
    // In the foreground a postcard address side (the auto-layout areas' Status set) is printed
    // again while the host asks for another pass; the pages count on.
    int32_t passNumber = 0;
    // Grows by the sheet count after each pass: with three sheets, paper 0 of the second pass
    // shows page 4. With merging the pass number is added to the record instead.
    int32_t pageOffset = 0;

    const auto printSheets = [&]() -> bool {
        // Copies are the outer loop and sheets the inner one, so the copies come out collated: two
        // copies of three records with four sheets each make 24 printed pages.
        for (int32_t copy = 0; copy < plan.loopCopies; ++copy) {
            if (merging) {
                // Each copy begins at the first record again, since the steps at the end of the
                // previous copy have moved past it.
                if (IPrintPanes* panes = GetPrintPanes(&control_)) (void)panes->JumpMergeRecord(plan.firstRecord);
            }
            // Without merging the loop runs exactly once, with record 0. The counter itself
            // selects no data: the jump above and the step below move the record that is drawn.
            for (int32_t record = merging ? plan.firstRecord : 0; record <= (merging ? plan.lastRecord : 0); ++record) {
                for (int32_t k = 0; k < plan.sheetCount; ++k) {
                    const int32_t paper = plan.sheets[static_cast<size_t>(k)].paper;
                    if (session.dialog != nullptr && settings.kind != kPrintRange) {
                        session.dialog->SetItemText(CPrintProgressDlg::kPageText,
                                                    PrintPageText(merging, record, passNumber, paper, pageOffset));
                    }
                    plat::PrintValueBlock block;
                    int32_t width = 0, height = 0;
                    uint16_t style = kDocumentLayoutStyle;
                    if (!GetPaperSetting(paper, block, width, height, style)) {
                        error_ = kPrintPageNotStarted;
                        return false;
                    }
                    // An expanded print scales by the request's ratio for this paper's size; the
                    // other kinds take the paper's size as it is.
                    if (settings.kind == kPrintExpanded) {
                        canvas.SetZoomForPaper(settings.Ratio, {width, height});
                    } else {
                        canvas.SetPaperSize(width, height);
                    }
                    if (!canvas.StartPage(horizontalOffset_, verticalOffset_)) {
                        error_ = static_cast<int16_t>(MapPrinterError(canvas.GetLastError(), kPrintPageNotStarted));
                        return false;
                    }
                    int32_t ok = 0;
                    // One printed sheet can hold several papers. Each unit gets a fresh page
                    // context that knows whether it belongs to a pair, and all of them draw
                    // between one StartPage and one EndPage.
                    const int32_t units = plan.GetSheetUnits(k);
                    for (int32_t unit = 0; unit < units; ++unit) {
                        bool isPair = false;
                        const int32_t unitPaper = plan.GetSheetPaper(k, unit, isPair);
                        CPrintPageContext page(settings, isPair);
                        ok = PrintPaper(session, unitPaper, plan, page, canvas, viewSettings);
                    }
                    const bool last = record == (merging ? plan.lastRecord : 0) && k == lastEntry;
                    if (!canvas.EndPage(last)) {
                        error_ = static_cast<int16_t>(MapPrinterError(canvas.GetLastError(), kPrintPageNotEnded));
                        return false;
                    }
                    // Tested after EndPage, so a started page is ended first. error_ keeps
                    // kPrintLoopBroken here, and PrintDocument changes it to kPrintCancelled.
                    if (session.foreground == 1 && session.abort == 1) return false;
                    if (ok == 0) return false;
                    // The stop of a background print takes effect between sheets. Reading the
                    // signal resets it, so the reason has to be stored right away.
                    if (stopEvent_ != nullptr && stopEvent_->TestAndReset()) {
                        error_ = kPrintCancelled;
                        return false;
                    }
                }
                if (merging) {
                    // Steps once after all sheets of a record, the last record included; LoopEnd
                    // makes up for the extra step.
                    if (IPrintPanes* panes = GetPrintPanes(&control_)) panes->StepMergeRecord(1);
                }
            }
        }
        return true;
    };

    // Every way out, a raised one too, puts the merge record back and ends the loop's state.
    struct LoopEnd {
        CDocumentPrinter& printer;
        PrintSession& session;
        bool merging;
        int32_t record;
        ~LoopEnd() {
            if (merging) {
                if (IPrintPanes* panes = GetPrintPanes(&printer.control_)) (void)panes->JumpMergeRecord(record);
            }
            // Cleared after the jump back, so the jump still counts as part of the page loop and
            // leaves the panes alone.
            printer.printing_ = 0;
            session.composer.reset();
        }
    } end{*this, session, merging, rememberedRecord};
    for (;; ++passNumber, pageOffset += plan.sheetCount) {
        if (!printSheets()) return 0;
        const CAlAreas* areas = model != nullptr ? model->GetAlAreas(0) : nullptr;
        // Further passes exist only in the foreground, where the host can be asked; a background
        // print ends after the first one.
        const bool postcard = session.foreground == 1 && areas != nullptr && areas->GetStatus() != 0;
        if (!postcard || !control_.FirePostCardPrinted()) break;
    }
    error_ = kPrintOk;
    return 1;
}

// Brackets the drawing with drawing_ and picks the thread. A failure inside the worker becomes 0
// and ends as kPrintLoopBroken, whereas a background print lets exceptions through, so that
// PrintDocument can report a lack of memory as such.
int32_t CDocumentPrinter::PrintPaper(PrintSession& session, int32_t paper, CPrintPlan& plan, CPrintPageContext& page,
                                     CPrnCanvas& canvas, CViewSettings& viewSettings) {
    drawing_ = 1;
    int32_t result = 0;
    if (session.foreground == 1) {
        // The paper draws on the session's worker thread while this thread waits for it.
        const std::function<void()> draw = [&] {
            // Every exception is caught inside the function the worker runs, so none can leave it
            // on that thread; the waiting thread sees only the result.
            try {
                result = DrawPaper(paper, plan, page, canvas, viewSettings, session.composer.get());
            } catch (...) {
                result = 0;
            }
        };
        // The function refers to locals of this call, which is sound because Run returns only when
        // the drawing is over. A false answer counts as a failed paper.
        if (!session.worker.Run(draw)) result = 0;
    } else {
        result = DrawPaper(paper, plan, page, canvas, viewSettings, session.composer.get());
    }
    drawing_ = 0;
    return result;
}

// Sets up the mapping, the clip and a draw context for one paper, then draws it either through the
// composer or with the ordinary view units. The context holds pointers to locals of this method,
// so it must not be kept beyond the call.
int32_t CDocumentPrinter::DrawPaper(int32_t paper, CPrintPlan& plan, CPrintPageContext& page, CPrnCanvas& canvas,
                                    CViewSettings& viewSettings, CPrintComposer* composer) {
    CALayoutManager* manager = GetLayoutManager(control_);
    if (manager == nullptr || !canvas.SetMapping(kMappingHundredthMm)) return 0;
    const int32_t betweenLine = (viewSettings.Current().lineFlags & kLineBetweenLine) ? 1 : 0;
    // The layout view of this paper is owned here and has to stay alive until the drawing is done,
    // as the context points to it.
    std::unique_ptr<CALayoutInterface> layout = manager->CreateInterface(paper, betweenLine);
    if (layout == nullptr) return 0;
    (void)canvas.ClipToPage();

    // A local copy, because a paper whose printer setting does not support the grid turns it off
    // for itself; the next paper starts from the plan's value again.
    int32_t grid = plan.grid;
    // The request's grid shows on this paper alone; the view's own display is put back after it.
    struct GridDisplayKept {
        CGridSettings& grid;
        int32_t display;
        ~GridDisplayKept() { grid.display = display; }
    } kept{viewSettings.Grid(), viewSettings.Grid().display};
    if (grid == 1) {
        plat::PrintValueBlock block;
        int32_t width = 0, height = 0;
        uint16_t style = kDocumentLayoutStyle;
        if (GetPaperSetting(paper, block, width, height, style) && plat::SupportsManuscriptGrid(block)) {
            // The plan's colour is used for the grid and the margin lines alike.
            const uint32_t colour = static_cast<uint32_t>(plan.gridColor);
            viewSettings.Grid().display = 1;
            viewSettings.Grid().color = colour;
            viewSettings.SetMarginLineColor(colour, kTargetCurrent);
            viewSettings.SetMarginLinePattern(0, kTargetCurrent);
        } else {
            grid = 0;
        }
    }

    CPrintRangeFilter filter(plan.GetRange());
    const gfx::Rect clip = kPrintClip;
    CViewDrawContext context;
    context.control = &control_;
    context.canvas = &canvas;
    context.layout = layout.get();
    context.settings = &viewSettings;
    context.state = &page;
    context.pageFilter = &filter;
    context.paperRect = &clip;
    context.keptSides = 15;
    // The grid is drawn if the request asked for it on this paper or the view settings display
    // one; otherwise noGrid is 1.
    context.noGrid = grid == 1 || viewSettings.Grid().display != 0 ? 0 : 1;

    CALayoutRect paperRect;
    // A page without a paper rectangle counts as drawn: the sheet stays without content from this
    // paper and the print goes on.
    if (!manager->GetPaperRectOfPage(manager->PaperToPage(paper), paperRect)) return 1;
    if (composer != nullptr) {
        // Set before the composer runs, since the page context is the state the draw context
        // passes along.
        page.normalPath = 0;
        composer->DrawPaper(paper, ToDrawRect(paperRect), context);
    } else {
        DrawPaperUnits(context, ToDrawRect(paperRect), nullptr);
    }
    return 1;
}

}  // namespace vlk
