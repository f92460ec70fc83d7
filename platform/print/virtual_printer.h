#pragma once
// The virtual printer: a print job writes its pages, 600 dots per inch, into one PDF file. The
// PDF is written to a temporary beside the target and renamed into place when the job ends;
// an aborted or failed job leaves the target as it was. Tests inject printer errors.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gfx/device.h"
#include "platform/gfx/devices.h"
#include "platform/print/paper_table.h"
#include "platform/util/temporary_file.h"

namespace plat {

constexpr int32_t kPrinterDotsPerInch = 600;

// Results of printer calls: 0 success, else one of these.
constexpr int32_t kPrinterErrorCancelled = 1001;  // the user or the system cancelled the job
constexpr int32_t kPrinterErrorFailed = 1005;     // the printer or its output failed

// The code of the printer's question whether to stop the job.
constexpr int32_t kPrinterQueryStop = 1002;

// What a job starts with: its title, the copies the printer makes of it, the label sheet its
// paper is and the first label position, whether it prints into a file, and the callbacks of
// foreground printing.
struct PrintJobInfo {
    std::string title;  // code page 932
    int32_t copies = 1;
    // On a label sheet every page is a label: the first goes to position firstLabel (from 0,
    // taken modulo the sheet's count), each next one to the next position, and a sheet is
    // printed when its last label is or the job ends. Without a sheet, pages are papers.
    const LabelSheet* labelSheet = nullptr;
    int32_t firstLabel = 0;
    int32_t toFile = 0;
    // Asked after every printed page with 0: false cancels the job, and the page's end answers
    // kPrinterErrorCancelled. The printing program pumps its messages here.
    std::function<bool(int32_t code)> abortProc;
    // Asked the printer's question (kPrinterQueryStop) when it has one: 0 cancels the job.
    std::function<int32_t(int32_t code)> queryProc;
};

// A job a virtual printer ended, as the spooler lists it.
struct SpooledJob {
    std::string title;
    int32_t copies = 1;
    int32_t pages = 0;     // pages the job ended
    bool printed = false;  // false: aborted, or failed while finishing
    std::filesystem::path target;
};
// The jobs ended so far, oldest first; safe from any thread.
std::vector<SpooledJob> SpooledJobs();
void ClearSpooledJobs();

enum class PrinterCall { kStartDoc, kStartPage, kEndPage, kEndDoc };

// The nth call (from 1) of a kind answers error instead of doing its work.
struct PrinterFault {
    PrinterCall call = PrinterCall::kStartDoc;
    int32_t occurrence = 1;
    int32_t error = kPrinterErrorFailed;
};

// Tenths of a millimetre to dots, rounded half up; nothing for sizes below 1 or beyond a
// page the printer takes.
std::optional<int32_t> TenthMillimetresToDots(int32_t length, int32_t dotsPerInch);

class VirtualPrinter {
public:
    explicit VirtualPrinter(std::filesystem::path target);
    // Aborts an open job.
    ~VirtualPrinter();
    VirtualPrinter(const VirtualPrinter&) = delete;
    VirtualPrinter& operator=(const VirtualPrinter&) = delete;

    void InjectFault(const PrinterFault& fault) { faults_.push_back(fault); }
    // The printer asks whether to stop at the end of the nth printed page of its life (from 1).
    void InjectStopQuery(int32_t endPageOccurrence) { stopQueries_.push_back(endPageOccurrence); }

    // The information of the next job; kept until another replaces it.
    void SetJobInfo(PrintJobInfo info) { info_ = std::move(info); }
    const PrintJobInfo& JobInfo() const { return info_; }
    // Pages ended successfully over the printer's life.
    int32_t PagesPrinted() const { return pagesPrinted_; }

    // Each returns 0 or a printer error; a failed call leaves the job where it was.
    [[nodiscard]] int32_t StartDoc();
    // A page of the given size in tenths of a millimetre (portrait or landscape as given); on
    // a label sheet, the next label of the sheet (the sheet started when none is open).
    [[nodiscard]] int32_t StartPage(int32_t widthTenthMm, int32_t heightTenthMm);
    // Where the open page lies on its sheet, in 0.1 mm: a label's corner; (0, 0) for a paper.
    LabelCorner PageCorner() const { return pageCorner_; }
    // A page of a paper of the paper table, turned when landscape; kPrinterErrorFailed for a
    // code that names no paper.
    [[nodiscard]] int32_t StartPaperPage(uint16_t paperCode, bool landscape);
    [[nodiscard]] int32_t EndPage();
    // After the page the printer may ask its question and calls the abort procedure; either
    // may cancel the job (kPrinterErrorCancelled, and every later page call answers it too).
    // A label ends its sheet only when it was the sheet's last; EndDoc prints a sheet begun.
    // Ends the job: with abort false the PDF replaces the target; with abort true (or after a
    // failure while finishing) the temporary is removed and the target stays as it was.
    [[nodiscard]] int32_t EndDoc(bool abort);

    // The device of the open page; null outside a page.
    gfx::Device* PageDevice() { return page_; }
    bool JobOpen() const { return document_ != nullptr; }

private:
    // The injected error of this call, counting it; 0 when none applies.
    int32_t FaultFor(PrinterCall call);
    // Starts a paper of the size (0.1 mm); ends the open one, counting it.
    [[nodiscard]] int32_t OpenPaper(int32_t widthTenthMm, int32_t heightTenthMm);
    [[nodiscard]] bool FinishPaper();
    void DropJob();
    void LogJob(bool printed);

    std::filesystem::path target_;
    std::vector<PrinterFault> faults_;
    int32_t callCounts_[4] = {};
    std::unique_ptr<TemporaryFile> temporary_;
    std::unique_ptr<gfx::PdfDocument> document_;
    gfx::Device* page_ = nullptr;
    bool labelOpen_ = false;  // a label of the open sheet is being drawn
    int32_t nextLabel_ = 0;
    LabelCorner pageCorner_;
    bool writeFailed_ = false;
    PrintJobInfo info_;
    std::vector<int32_t> stopQueries_;
    int32_t pagesPrinted_ = 0;
    int32_t jobPages_ = 0;
    bool cancelled_ = false;
};

}  // namespace plat
