/*
 * Carries a print job from its start to one finished PDF and notes each ended job in a log shared
 * by the process. StartDoc creates a temporary and a document whose sink writes to its descriptor,
 * StartPage and EndPage add papers or labels sharing a paper, and EndDoc finishes the PDF and
 * renames it over the target. A set document_ is what marks a job as open. Each of these four
 * calls first passes through FaultFor, whose counters run over the printer's whole life.
 */
#include "platform/print/virtual_printer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <mutex>

#include "platform/print/paper_table.h"
#include "platform/util/file_io.h"
#include "platform/util/process_wide.h"

namespace plat {

namespace {

// One write may take fewer bytes than offered, so the loop drops what was taken and offers the
// rest: 10 bytes with 4 written leave 6. An interrupted call is repeated.
bool WriteAll(int fd, std::span<const uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes = bytes.subspan(static_cast<size_t>(written));
    }
    return true;
}

struct SpoolLog {
    std::mutex lock;
    std::vector<SpooledJob> jobs;
};

SpoolLog& Spool() {
    static plat::ProcessWide<SpoolLog> log;
    return *log;
}

}  // namespace

std::vector<SpooledJob> SpooledJobs() {
    SpoolLog& log = Spool();
    std::lock_guard guard(log.lock);
    return log.jobs;
}

void ClearSpooledJobs() {
    SpoolLog& log = Spool();
    std::lock_guard guard(log.lock);
    log.jobs.clear();
}

// Reads info_, jobPages_ and target_ as they stand. DropJob leaves these alone, so callers may
// drop the job first, but StartDoc zeroes jobPages_.
void VirtualPrinter::LogJob(bool printed) {
    SpoolLog& log = Spool();
    std::lock_guard guard(log.lock);
    log.jobs.push_back({info_.title, info_.copies, jobPages_, printed, target_});
}

std::optional<int32_t> TenthMillimetresToDots(int32_t length, int32_t dotsPerInch) {
    if (length < 1 || dotsPerInch < 1) return std::nullopt;
    // An inch is 254 tenths of a millimetre, and adding half of that rounds to the nearest dot:
    // 2100 at 600 dots per inch gives 1260127 / 254 = 4961. The 64-bit product cannot overflow.
    const int64_t dots = (int64_t{length} * dotsPerInch + 127) / 254;
    if (dots < 1 || dots > gfx::MaxPageDots(dotsPerInch)) return std::nullopt;
    return static_cast<int32_t>(dots);
}

VirtualPrinter::VirtualPrinter(std::filesystem::path target) : target_(std::move(target)) {}

VirtualPrinter::~VirtualPrinter() {
    if (JobOpen()) {
        DropJob();
        LogJob(false);
    }
}

int32_t VirtualPrinter::FaultFor(PrinterCall call) {
    // Counts the call even when no fault matches; EndPage reads the same counter for its stop
    // queries.
    const int32_t count = ++callCounts_[static_cast<int>(call)];
    for (const PrinterFault& fault : faults_)
        if (fault.call == call && fault.occurrence == count) return fault.error;
    return 0;
}

// The document goes before the temporary, because its sink writes to the temporary's descriptor.
void VirtualPrinter::DropJob() {
    page_ = nullptr;
    labelOpen_ = false;
    document_.reset();
    temporary_.reset();  // removes the temporary
}

int32_t VirtualPrinter::StartDoc() {
    if (const int32_t error = FaultFor(PrinterCall::kStartDoc)) return error;
    // A printer without an output has nowhere to put the job.
    if (JobOpen() || target_.empty()) return kPrinterErrorFailed;
    cancelled_ = false;
    jobPages_ = 0;
    // Both objects stay local until both exist, so an early return frees them and no job counts as
    // open.
    auto temporary = std::make_unique<TemporaryFile>();
    if (temporary->Create(target_) != 0) return kPrinterErrorFailed;
    const int fd = temporary->Descriptor();
    writeFailed_ = false;
    auto document = gfx::PdfDocument::Create(
        [this, fd](std::span<const uint8_t> bytes) {
            // The flag is never cleared during a job: after one failed write the sink keeps
            // answering false, and EndDoc refuses to replace the target.
            if (!WriteAll(fd, bytes)) writeFailed_ = true;
            return !writeFailed_;
        },
        kPrinterDotsPerInch);
    if (!document) return kPrinterErrorFailed;
    temporary_ = std::move(temporary);
    document_ = std::move(document);
    labelOpen_ = false;
    pageCorner_ = {};
    const int32_t labels = info_.labelSheet != nullptr ? info_.labelSheet->Count() : 0;
    // The second modulo brings negative positions into range: with 24 labels, -1 becomes -1 + 24 =
    // 23, and 24 becomes 0.
    nextLabel_ = labels > 0 ? ((info_.firstLabel % labels) + labels) % labels : 0;
    return 0;
}

int32_t VirtualPrinter::OpenPaper(int32_t widthTenthMm, int32_t heightTenthMm) {
    const auto width = TenthMillimetresToDots(widthTenthMm, kPrinterDotsPerInch);
    const auto height = TenthMillimetresToDots(heightTenthMm, kPrinterDotsPerInch);
    if (!width || !height) return kPrinterErrorFailed;
    page_ = document_->StartPage(gfx::Size{*width, *height});
    return page_ ? 0 : kPrinterErrorFailed;
}

bool VirtualPrinter::FinishPaper() {
    // Cleared even when ending the page fails; the counters rise only on success.
    page_ = nullptr;
    if (!document_->EndPage()) return false;
    ++pagesPrinted_;
    ++jobPages_;
    return true;
}

int32_t VirtualPrinter::StartPage(int32_t widthTenthMm, int32_t heightTenthMm) {
    if (const int32_t error = FaultFor(PrinterCall::kStartPage)) return error;
    // Stays in force until the next StartDoc, so it is tested before whether a job is open.
    if (cancelled_) return kPrinterErrorCancelled;
    if (!JobOpen()) return kPrinterErrorFailed;
    if (const LabelSheet* sheet = info_.labelSheet) {
        if (labelOpen_) return kPrinterErrorFailed;
        // Only the first label of a sheet opens a paper; the following ones draw on the same
        // page_. The caller's size is not used for labels.
        if (!page_) {
            if (const int32_t error = OpenPaper(sheet->sheetWidth, sheet->sheetHeight)) return error;
        }
        labelOpen_ = true;
        pageCorner_ = LabelCornerOf(*sheet, nextLabel_);
        return 0;
    }
    if (page_) return kPrinterErrorFailed;
    pageCorner_ = {};
    return OpenPaper(widthTenthMm, heightTenthMm);
}

int32_t VirtualPrinter::StartPaperPage(uint16_t paperCode, bool landscape) {
    const PaperSize* paper = FindPaperSize(paperCode);
    if (!paper) return kPrinterErrorFailed;
    return landscape ? StartPage(paper->height, paper->width) : StartPage(paper->width, paper->height);
}

int32_t VirtualPrinter::EndPage() {
    if (const int32_t error = FaultFor(PrinterCall::kEndPage)) return error;
    if (!page_) return kPrinterErrorFailed;
    bool sheetFull = true;
    if (const LabelSheet* sheet = info_.labelSheet) {
        if (!labelOpen_) return kPrinterErrorFailed;
        labelOpen_ = false;
        nextLabel_ = (nextLabel_ + 1) % sheet->Count();
        // Wrapping to 0 means the last position was just used. On a sheet of 24 begun at position
        // 20, the paper ends after four labels.
        sheetFull = nextLabel_ == 0;
    }
    if (sheetFull && !FinishPaper()) return kPrinterErrorFailed;
    const bool asks = std::find(stopQueries_.begin(), stopQueries_.end(), callCounts_[static_cast<int>(PrinterCall::kEndPage)]) !=
                      stopQueries_.end();
    if (asks && info_.queryProc && info_.queryProc(kPrinterQueryStop) == 0) cancelled_ = true;
    // Skipped when the printer's question has already cancelled the job. Cancelling leaves the
    // document open until EndDoc or the destructor.
    if (!cancelled_ && info_.abortProc && !info_.abortProc(0)) cancelled_ = true;
    return cancelled_ ? kPrinterErrorCancelled : 0;
}

int32_t VirtualPrinter::EndDoc(bool abort) {
    if (const int32_t error = FaultFor(PrinterCall::kEndDoc)) {
        if (JobOpen()) LogJob(false);
        DropJob();
        return error;
    }
    if (!JobOpen()) return kPrinterErrorFailed;
    if (abort) {
        DropJob();
        LogJob(false);
        return 0;
    }
    // A sheet of labels begun is printed as it is; a page left open fails the job.
    const bool sheetPrinted = info_.labelSheet == nullptr || page_ == nullptr || labelOpen_ || FinishPaper();
    const bool pageOpen = page_ != nullptr;
    page_ = nullptr;
    labelOpen_ = false;
    const bool finished = sheetPrinted && !pageOpen && document_->Finish();
    document_.reset();
    // The document gets the mode of any new file of the user, not the temporary's private one.
    if (!finished || writeFailed_ || ::fchmod(temporary_->Descriptor(), static_cast<mode_t>(SharedNewFileMode())) != 0 ||
        ::fsync(temporary_->Descriptor()) != 0 || temporary_->Close() != 0 ||
        std::rename(temporary_->Path().c_str(), target_.c_str()) != 0) {
        // The rename is the last condition tested, so on any failure the target has not been
        // replaced.
        DropJob();
        LogJob(false);
        return kPrinterErrorFailed;
    }
    // The file now bears the target's name, so the temporary must be told to keep it before it is
    // destroyed.
    temporary_->Keep();
    temporary_.reset();
    LogJob(true);
    return 0;
}

}  // namespace plat
