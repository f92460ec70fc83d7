#pragma once
// The control's document printer: reads a print request, prepares the printer canvas, builds
// the plan (pages, copies, print-merge records, sheets) and runs the page loop that draws each
// paper of the laid-out document on the canvas with the view units of the screen. Foreground
// printing runs on the user-interface thread with the progress dialog and draws each paper on
// the print's worker thread (paper_worker.h), waiting for it; background printing (print_queue.h) runs the same code on a
// job's thread in the job's private document, with a stop event in place of the dialog.
//
// Results: PrintDocument answers 1 or 0; the internal error number says why (kPrint... below),
// and GetErrorCode gives the code the automation side receives (0x1010A2x).

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "control/core/shell/control_printing_interface.h"
#include "control/view/print/print_request.h"

namespace plat {
class VirtualPrinter;
struct PrintValueBlock;
}

namespace vlk {

class CALayoutManager;
class CPrintJob;
class CPrintComposer;
class CPrintPlan;
class CPrintProgressDlg;
class CPrintQueue;
class CPrnCanvas;
class CViewSettings;
class CVireonControl;
class CPrintPageContext;

// Internal error numbers of a print.
inline constexpr int32_t kPrintOk = 0;
inline constexpr int32_t kPrintNothing = 1;         // empty document, From past the end, no sheet
inline constexpr int32_t kPrintNoCopiesInfo = 2;
inline constexpr int32_t kPrintNoPageLayout = 3;
inline constexpr int32_t kPrintNoStorage = 4;
inline constexpr int32_t kPrintNotStarted = 5;      // the spool document could not start
inline constexpr int32_t kPrintLoopBroken = 7;      // a paper failed, or the user cancelled
inline constexpr int32_t kPrintPageNotStarted = 8;
inline constexpr int32_t kPrintPageNotEnded = 9;
inline constexpr int32_t kPrintCancelled = 10;
inline constexpr int32_t kPrintPrinterError = 11;
inline constexpr int32_t kPrintOutOfMemory = 13;

// Result codes of the automation side.
inline constexpr uint32_t kPrintCodeNothing = 0x1010A28;
inline constexpr uint32_t kPrintCodeFailed = 0x1010A29;
inline constexpr uint32_t kPrintCodePrinterError = 0x1010A2A;
inline constexpr uint32_t kPrintCodeCancelled = 0x1010A2B;
inline constexpr uint32_t kPrintCodePageNotEnded = 0x1010A2C;
inline constexpr uint32_t kPrintCodePageNotStarted = 0x1010A2D;
inline constexpr uint32_t kPrintCodeJobNotStarted = 0x1010A36;
// Host questions.
inline constexpr uint32_t kPrintAskMergeRecord = 0x1010A31;  // the merge record cannot be read
inline constexpr uint32_t kPrintAskStop = 0x1010A2F;         // the printer asks whether to stop

// The code the automation side receives for an internal error number (13 gives 0x1010A29).
uint32_t PrintErrorCode(int32_t error);
// The internal number for a printer error: 1001 gives 10, 1005 gives 11, anything else `fallback`.
int32_t MapPrinterError(int32_t printerError, int32_t fallback);
// The progress dialog's page text: with merging "record + pass-paper + 1", else
// "paper + pageOffset + 1", followed by "ﾍﾟｰｼﾞ". Numbers are 32-bit; one of 0 or below is left
// out.
std::u16string PrintPageText(bool merging, int32_t record, int32_t pass, int32_t paper, int32_t pageOffset);

// A stop signal a background job hands to its print: set from any thread, read by the page loop
// after every printed sheet.
class IPrintStopEvent {
public:
    // True once the stop was signalled; reading it resets it (an auto-reset event).
    virtual bool TestAndReset() = 0;

protected:
    ~IPrintStopEvent() = default;
};

class CDocumentPrinter final : public IControlPrinting {
public:
    explicit CDocumentPrinter(CVireonControl& control);
    ~CDocumentPrinter() override;
    CDocumentPrinter(const CDocumentPrinter&) = delete;
    CDocumentPrinter& operator=(const CDocumentPrinter&) = delete;

    // Stores the offsets (0.01 mm) and the stop event (null: none), then PrintDocument.
    [[nodiscard]] int32_t PrintWithEvent(const CPrintRequest& settings, int32_t foreground, const char* nameBlock,
                                         int32_t horizontalOffset, int32_t verticalOffset, IPrintStopEvent* stop);
    // Prints the document: 1 printed (or the host chose not to print), 0 failed (GetError).
    // foreground 1: the progress dialog and the papers drawn on a worker thread; 0: on this thread.
    // nameBlock: 256 bytes of code page 932 name, or null for the document's own name.
    [[nodiscard]] int32_t PrintDocument(const CPrintRequest& settings, int32_t foreground, const char* nameBlock);
    // The internal error number of the last print, and its automation code.
    int32_t GetError() const { return error_; }
    uint32_t GetErrorCode() const { return PrintErrorCode(error_); }
    // The document's name in code page 932, at most 255 bytes cut on a character boundary,
    // 0-terminated (the rest of the 256 bytes 0).
    void GetDocumentName(char (&buffer)[256]) const;
    // Mode 0: empty when the body has no character; mode 1: and no paragraph is visible.
    [[nodiscard]] bool IsDocumentEmpty(int32_t mode) const;
    // The document page layout's page-numbering switch, and its first page number (1 when the
    // record cannot be read).
    [[nodiscard]] bool HasPageNumbering() const;
    int32_t GetFirstPageNumber() const;

    // 1 while the page loop runs (merge-record steps then leave the panes alone), 1 while a
    // paper draws, 1 once the printer printed.
    int32_t IsPrinting() const { return printing_.load(); }
    int32_t IsDrawing() const { return drawing_.load(); }
    int32_t WasUsed() const { return used_; }
    // The progress dialog of the foreground print under way; null otherwise.
    CPrintProgressDlg* GetProgressDialog() const { return dialog_; }

    // ---- where the spool documents go ----
    // The PDF the printer writes; empty: the output of the printer the setting names
    // (platform/print/printer_info.h), and without one printing fails to start (error 5).
    void SetOutputPath(std::filesystem::path path) { outputPath_ = std::move(path); }
    const std::filesystem::path& GetOutputPath() const { return outputPath_; }

    // ---- background printing (request entry, queue and jobs; print_queue.h) ----
    // The request entry of the automation methods: a request with BackGroundPrint 1 becomes a
    // background job; when the job cannot even be allocated, and for every other request, the
    // document prints in the foreground. 0 on success, else the automation code of the failure.
    [[nodiscard]] uint32_t Print(const CPrintRequest& settings);
    // Snapshots the document and queues a job that prints the snapshot on its own thread: 0
    // once queued; 0x1010A28 (no job, no event) when the body is empty; 0x1010A36 when the
    // snapshot, the private document, the queue or the thread cannot be made. xvlWaitGuidance
    // 1 and 0 bracket the making of the job. fallBack becomes 1 (result 0) only when the job
    // object cannot be allocated.
    [[nodiscard]] uint32_t StartBackgroundJob(const CPrintRequest& settings, int32_t& fallBack);
    // The control's print queue, made on first use; null when memory runs out. It goes with the
    // printer, stopping its jobs and waiting for their threads.
    CPrintQueue* GetPrintQueue();

private:
    struct QueueDeleter {
        void operator()(CPrintQueue* queue) const;
    };
    std::unique_ptr<CPrintQueue, QueueDeleter> queue_;

public:
    // ---- end of background printing ----

private:
    struct PrintSession;
    [[nodiscard]] int32_t PreparePlan(CPrintPlan& plan, const CPrintRequest& settings, bool composition,
                                      bool copiesByProgram);
    // The pages to print: 0 for an empty document; with composition, the pages the composed
    // papers cover.
    int32_t CountPages(bool composition);
    [[nodiscard]] int32_t PrintPages(PrintSession& session, CPrintPlan& plan, const CPrintRequest& settings,
                                     CPrnCanvas& canvas, CViewSettings& viewSettings, bool composition);
    [[nodiscard]] int32_t PrintPaper(PrintSession& session, int32_t paper, CPrintPlan& plan,
                                     CPrintPageContext& page, CPrnCanvas& canvas, CViewSettings& viewSettings);
    // composer: the composition drawing of a print in composition mode; null draws the laid-out
    // paper.
    [[nodiscard]] int32_t DrawPaper(int32_t paper, CPrintPlan& plan, CPrintPageContext& page, CPrnCanvas& canvas,
                                    CViewSettings& viewSettings, CPrintComposer* composer);
    // The printer-setting block and the paper size of the page layout in force on the paper;
    // style 0xFFFF is the document's own layout. False when the record cannot be read.
    [[nodiscard]] bool GetPaperSetting(int32_t paper, plat::PrintValueBlock& block, int32_t& width, int32_t& height,
                                       uint16_t& style);
    uint16_t GetPaperStyleId(int32_t paper);
    void SetupViewSettings(CViewSettings& settings, int32_t simple);
    // The page of the caret (0 without an edit root object).
    int32_t CaretPage();
    // The printer's callbacks of a foreground print. The abort procedure: a code whose low 16
    // bits are set aborts; otherwise it pumps this thread's messages (the dialog's cancel button
    // works) and answers whether to go on. The query: for code 1002 the host is asked whether to
    // stop (answer 6 stops); a stop, and every other code, answers 0 and is remembered.
    static bool PrintAbortProc(PrintSession& session, int32_t code);
    int32_t PrintQueryStop(PrintSession& session, int32_t code);

    CVireonControl& control_;
    int16_t error_ = kPrintOk;
    std::atomic<int32_t> printing_{0};
    std::atomic<int32_t> drawing_{0};
    int32_t used_ = 0;
    int32_t horizontalOffset_ = 0;
    int32_t verticalOffset_ = 0;
    IPrintStopEvent* stopEvent_ = nullptr;
    CPrintProgressDlg* dialog_ = nullptr;
    std::filesystem::path outputPath_;
};

// The control's document printer, made on first use (the control owns it); null when memory
// runs out.
CDocumentPrinter* GetDocumentPrinter(CVireonControl& control);

}  // namespace vlk
