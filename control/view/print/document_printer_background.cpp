// The request entry of the document printer and its background branch: the job is made,
// snapshotted and queued on the user-interface thread; its thread prints the snapshot.

#include <memory>
#include <new>

#include "control/core/shell/vireon_control.h"
#include "control/core/shell/wait_guidance.h"
#include "control/view/print/document_printer.h"
#include "control/view/print/print_job.h"
#include "control/view/print/print_queue.h"

namespace vlk {

// The deleter is defined here, where print_queue.h is included, so that delete sees the complete
// queue type.
void CDocumentPrinter::QueueDeleter::operator()(CPrintQueue* queue) const { delete queue; }

// The queue is made on the first call and kept in queue_; if the allocation fails the result is
// null and the next call tries again.
CPrintQueue* CDocumentPrinter::GetPrintQueue() {
    if (queue_ == nullptr) queue_.reset(new (std::nothrow) CPrintQueue);
    return queue_.get();
}

uint32_t CDocumentPrinter::Print(const CPrintRequest& settings) {
    if (settings.BackGroundPrint == 1) {
        int32_t fallBack = 0;
        const uint32_t result = StartBackgroundJob(settings, fallBack);
        // Within the background branch only a job that could not be allocated falls through to
        // foreground printing; an empty document or a failed start returns its code at once.
        if (fallBack != 1) return result;
    }
    if (PrintWithEvent(settings, 1, nullptr, settings.HorizontalOffset, settings.VerticalOffset, nullptr) != 0) {
        return 0;
    }
    return GetErrorCode();
}

uint32_t CDocumentPrinter::StartBackgroundJob(const CPrintRequest& settings, int32_t& fallBack) {
    fallBack = 0;
    std::unique_ptr<CPrintJob> job(new (std::nothrow) CPrintJob(control_));
    if (job == nullptr) {
        fallBack = 1;
        return 0;
    }
    if (IsDocumentEmpty(0)) return kPrintCodeNothing;
    const CWaitGuidance wait(control_);
    CPrintQueue* queue = GetPrintQueue();
    bool queued = false;
    if (queue != nullptr && job->TakeSnapshot(control_) != 0) {
        job->SetSettings(settings);
        job->SetOffsets(settings.HorizontalOffset, settings.VerticalOffset);
        job->SetOutputPath(outputPath_);
        if (job->CreatePrivateDocument() != 0 && job->CreateThread(*queue) != 0) {
            // Add gets a bare pointer while the unique_ptr still owns the job; ownership is given
            // up only after Add succeeds, so a refused job is still freed here.
            if (queue->Add(job.get()) != 0) {
                (void)job.release();  // the queue owns it now
                (void)queue->ResumeFirst();
                // Set whatever ResumeFirst answers: a result of 0 means queued, not printed.
                queued = true;
            } else {
                // Must come before the return, where the unique_ptr deletes the job.
                job->Abandon();
            }
        }
    }
    return queued ? 0 : kPrintCodeJobNotStarted;
}

}  // namespace vlk
