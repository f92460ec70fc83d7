/*
 * Runs one background print from a copy of the live document. TakeSnapshot saves the live control
 * to temporary storage, CreatePrivateDocument builds a windowless control, and CreateThread starts
 * ThreadMain, which waits at the gate while the job is suspended. Once let through, Run loads the
 * snapshot into the private control, lays it out, prints it and releases both. Snapshot and
 * private document must therefore be in place before the thread passes the gate. A failure without
 * a stop request is posted to the owner window, and the queue then removes the job.
 */
#include "control/view/print/print_job.h"

#include <cstring>
#include <new>
#include <system_error>
#include <utility>

#include "control/core/shell/control_document_site.h"
#include "control/core/shell/headless_undo_site.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/fileio/document_io_flags.h"
#include "control/layout/pages/layout_manager.h"
#include "control/view/print/print_error_report.h"
#include "control/view/print/print_queue.h"
#include "platform/base/exceptions.h"

namespace vlk {

namespace {

constexpr int32_t kFormat = document_io::kCurrentNamed;
constexpr uint32_t kWhole = document_io::kWholeDocument;

}  // namespace

// The job's own windowless control with its engine.
struct CPrintJob::PrivateDocument {
    CVireonControl control;
    HeadlessUndoSite site{control};
    // The engine goes (edit root first) while the site it was built with still exists.
    ~PrivateDocument() { control.DestroyEngine(); }
};

void CPrintStopEvent::Set() {
    std::lock_guard guard(mutex_);
    signalled_ = true;
}

// Reading clears the signal, so one Set is seen by one test only.
bool CPrintStopEvent::TestAndReset() {
    std::lock_guard guard(mutex_);
    const bool was = signalled_;
    signalled_ = false;
    return was;
}

CPrintJob::CPrintJob(const CVireonControl& owner) : ownerWindow_(owner.GetWindow()) {}

// The thread is joined first, because it uses the snapshot and the private document that Cleanup
// releases.
CPrintJob::~CPrintJob() {
    Abandon();
    Cleanup();
}

CVireonControl* CPrintJob::GetPrivateControl() const { return document_ != nullptr ? &document_->control : nullptr; }

void CPrintJob::SetOffsets(int32_t horizontal, int32_t vertical) {
    horizontalOffset_ = horizontal;
    verticalOffset_ = vertical;
}

int CPrintJob::TakeSnapshot(CVireonControl& liveControl) {
    if (IControlDocumentSite* site = liveControl.GetDocumentSite()) site->RefreshFieldsForPrint();
    if (CDocumentPrinter* printer = GetDocumentPrinter(liveControl)) printer->GetDocumentName(documentName_);
    if (CreateTempNativeStorage(snapshot_) == 0) return 0;
    storeResult_ = liveControl.SaveToStorage(snapshot_.storage.Get(), kFormat, kWhole, true);
    if (storeResult_ != 1) return 0;
    return CommitTempNativeStorage(snapshot_);
}

int CPrintJob::CreatePrivateDocument() {
    try {
        auto document = std::make_unique<PrivateDocument>();
        if (CreateEngine(document->control, document->site) == 1) {
            document_ = std::move(document);
            return 1;
        }
    } catch (const plat::CMemoryException&) {
    } catch (const std::bad_alloc&) {
    }
    result_ = kResultNoPrivateDocument;
    return 0;
}

int CPrintJob::CreateThread(CPrintQueue& queue) {
    try {
        thread_ = std::thread(&CPrintJob::ThreadMain, this, &queue);
    } catch (const std::system_error&) {
        return 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return 1;
}

int CPrintJob::Resume() {
    std::lock_guard guard(gateMutex_);
    if (suspended_) {
        suspended_ = false;
        gate_.notify_all();
    }
    return 1;
}

bool CPrintJob::IsSuspended() const {
    std::lock_guard guard(gateMutex_);
    return suspended_;
}

// Only the first call sets the event: the event is reset when tested, and a second Stop does not
// raise it again.
int CPrintJob::Stop() {
    // The flag and the event are set before a waiting thread is let go, so that it sees them
    // at its first test.
    if (stopped_.exchange(1) == 0) stopEvent_.Set();
    (void)Resume();
    return 1;
}

// A thread still at the gate leaves without running the job or calling the queue; one already past
// it is not told to stop, only waited for.
void CPrintJob::Abandon() {
    {
        std::lock_guard guard(gateMutex_);
        abandoned_ = true;
        suspended_ = false;
        gate_.notify_all();
    }
    if (thread_.joinable()) thread_.join();
}

void CPrintJob::ThreadMain(CPrintJob* job, CPrintQueue* queue) {
    {
        std::unique_lock guard(job->gateMutex_);
        job->gate_.wait(guard, [job] { return !job->suspended_; });
        if (job->abandoned_) return;
    }
    int ok = 0;
    try {
        ok = job->Run();
    } catch (...) {
        // Nothing may leave the thread: a job that raises fails like one that reports failure.
        job->Cleanup();
        // A more exact result set before the exception is kept.
        if (job->result_ == 0) job->result_ = ResultFromCode(kPrintCodeFailed);
    }
    // A job that was told to stop ends quietly: only a failure of its own is reported.
    if (ok == 0 && !job->IsStopped()) job->PostError();
    // The job is deleted here; nothing of it is touched afterwards.
    (void)queue->Remove(job);
}

int CPrintJob::Run() {
    // A stop is looked for before and after loading, so a job found stopped there does not begin
    // printing. The name and result that PostError needs are members and outlast the Cleanup
    // below.
    const int ok = !IsStopped() && LoadSnapshot() != 0 && !IsStopped() && Print() != 0 ? 1 : 0;
    Cleanup();
    return ok;
}

int CPrintJob::LoadSnapshot() {
    if (document_ == nullptr || !snapshot_.storage) {
        result_ = kResultNotLoaded;
        return 0;
    }
    CVireonControl& control = document_->control;
    storeResult_ = control.LoadFromStorage(snapshot_.storage.Get(), kFormat, kWhole, true);
    if (storeResult_ == 1) {
        CALayoutManager* layout = GetLayoutManager(control);
        if (layout != nullptr && layout->ResetLayout(0) == 1 && layout->LayoutAll() == 1) return 1;
        // The document was read but could not be laid out; storeResult_ tells this apart from a
        // failed load, while result_ is the same for both.
        storeResult_ = kStoreNotLaidOut;
    }
    result_ = kResultNotLoaded;
    return 0;
}

int CPrintJob::Print() {
    CDocumentPrinter* printer = document_ != nullptr ? GetDocumentPrinter(document_->control) : nullptr;
    if (printer == nullptr) {
        result_ = ResultFromCode(kPrintCodeFailed);
        return 0;
    }
    printer->SetOutputPath(outputPath_);
    (void)printer->PrintWithEvent(settings_, 0, documentName_, horizontalOffset_, verticalOffset_, &stopEvent_);
    result_ = ResultFromCode(printer->GetErrorCode());
    return result_ == 0 ? 1 : 0;
}

// Run, the exception path and the destructor can each call this for one job, so a repeated release
// must do no harm.
void CPrintJob::Cleanup() {
    ReleaseTempNativeStorage(snapshot_);
    document_.reset();
}

void CPrintJob::PostError() {
    std::unique_ptr<CPrintErrorBlock> block(new (std::nothrow) CPrintErrorBlock);
    if (block == nullptr) return;
    // Copies all 256 bytes, so documentName_ must be at least that long; the terminator is then
    // forced.
    std::memcpy(block->documentName, documentName_, sizeof block->documentName);
    block->documentName[sizeof block->documentName - 1] = '\0';
    block->result = result_;
    (void)PostPrintError(ownerWindow_, block);
}

// A cancelled print maps to 0 like a finished one, so Print answers 1 and no error is posted;
// codes without a case of their own give 6.
int32_t CPrintJob::ResultFromCode(uint32_t code) {
    switch (code) {
        case 0:
        case kPrintCodeCancelled: return 0;
        case kPrintCodeNothing: return 1;
        case kPrintCodeFailed: return 2;
        case kPrintCodePrinterError: return 3;
        case kPrintCodePageNotEnded: return 4;
        case kPrintCodePageNotStarted: return 5;
        default: return 6;
    }
}

}  // namespace vlk
