#pragma once
// One background print request: a snapshot of the live document in a private temporary
// storage, taken on the user-interface thread, and a thread of its own that loads the snapshot
// into a windowless document of its own, lays it out and prints it through that document's
// printer. The live document can be edited at once; the job never reads it.
//
// States: made (snapshot taken, settings copied, private document made, thread waiting at its
// start), waiting (while another job is at the head of the queue), running (resumed by the
// queue), stopping (Stop resumed it, signalled its stop event and set its stop flag), ended (the
// thread cleaned up, reported a failure, and the queue deleted the job).
//
// Threads: the user-interface thread makes, resumes and stops the job; the job's thread runs
// it. The stop flag and the stop event belong to the job and live as long as it, so a stop can
// reach it at any moment: before loading, before printing and between printed sheets.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

#include "control/editing/temp_native_storage.h"
#include "control/view/print/document_printer.h"
#include "control/view/print/print_request.h"
#include "platform/win/messages.h"

namespace vlk {

class CPrintQueue;
class CVireonControl;

// The stop signal of a job: set from any thread, tested by the page loop; a test resets it.
class CPrintStopEvent final : public IPrintStopEvent {
public:
    void Set();
    bool TestAndReset() override;

private:
    std::mutex mutex_;
    bool signalled_ = false;
};

class CPrintJob {
public:
    // Job results besides ResultFromCode's 0 to 6.
    static constexpr int32_t kResultNoPrivateDocument = 301;
    static constexpr int32_t kResultNotLoaded = 302;
    // Store result of a snapshot that loaded but cannot be laid out.
    static constexpr int32_t kStoreNotLaidOut = -7;

    // A job of the owner control, whose window receives the failure report.
    explicit CPrintJob(const CVireonControl& owner);
    // Releases what Cleanup has not (the snapshot, the private document).
    ~CPrintJob();
    CPrintJob(const CPrintJob&) = delete;
    CPrintJob& operator=(const CPrintJob&) = delete;

    // User-interface thread. Copies the live document's name, makes the temporary storage and
    // saves the live document into it (store result 1 on success): 1, or 0 on any failure.
    [[nodiscard]] int TakeSnapshot(CVireonControl& liveControl);
    void SetSettings(const CPrintRequest& settings) { settings_ = settings; }
    void SetOffsets(int32_t horizontal, int32_t vertical);
    // Where the private document's printer writes (the live printer's target).
    void SetOutputPath(std::filesystem::path path) { outputPath_ = std::move(path); }
    // Makes the windowless control with its engine that will load the snapshot: 1, or 0 with
    // result 301.
    [[nodiscard]] int CreatePrivateDocument();
    // Starts the job's thread, which waits until the job is resumed: 1, or 0 when no thread can
    // be made. At its end the thread removes the job from the queue.
    [[nodiscard]] int CreateThread(CPrintQueue& queue);
    // Lets a waiting thread run (once): 1.
    int Resume();
    // Sets the job's stop flag and signals its stop event (once), then resumes it: 1.
    int Stop();
    // Ends a thread that was made but never handed to the queue: it leaves without running the
    // job; waits for it.
    void Abandon();

    // Job thread. Loads and prints unless stopped, then cleans up: 1 printed (or stopped while
    // printing), 0 failed.
    [[nodiscard]] int Run();
    // Loads the snapshot into the private document and lays it out: 1, or 0 with result 302.
    [[nodiscard]] int LoadSnapshot();
    // Prints the private document with the job's settings, name, offsets and stop event: 1
    // when the result is 0, else 0.
    [[nodiscard]] int Print();
    // Releases the snapshot (its file is deleted) and tears the private document down.
    void Cleanup();
    // Posts the failure report (document name and result) to the owner's window.
    void PostError();

    int32_t GetResult() const { return result_; }
    int32_t GetStoreResult() const { return storeResult_; }
    bool IsStopped() const { return stopped_.load() != 0; }
    bool IsSuspended() const;
    const char* GetDocumentName() const { return documentName_; }
    // The private document's control while the job holds it; null otherwise.
    CVireonControl* GetPrivateControl() const;
    // The snapshot's file while the job holds it; empty otherwise.
    const std::string& GetSnapshotPath() const { return snapshot_.path; }
    // The job's thread, handed to the queue when the job ends (joined there).
    std::thread TakeThread() { return std::move(thread_); }

    // 0 and 0x1010A2B give 0; 0x1010A28 1; 0x1010A29 2; 0x1010A2A 3; 0x1010A2C 4; 0x1010A2D 5;
    // any other code 6.
    static int32_t ResultFromCode(uint32_t code);

private:
    struct PrivateDocument;
    static void ThreadMain(CPrintJob* job, CPrintQueue* queue);

    plat::win::WindowHandle ownerWindow_ = 0;  // where a failure is reported
    std::unique_ptr<PrivateDocument> document_;
    CPrintRequest settings_;
    CTempNativeStorage snapshot_;
    int32_t result_ = 0;
    int32_t storeResult_ = 0;
    std::atomic<int32_t> stopped_{0};
    char documentName_[256] = {};
    int32_t horizontalOffset_ = 0;
    int32_t verticalOffset_ = 0;
    std::filesystem::path outputPath_;
    CPrintStopEvent stopEvent_;

    // The start gate of the thread.
    mutable std::mutex gateMutex_;
    std::condition_variable gate_;
    bool suspended_ = true;
    bool abandoned_ = false;
    std::thread thread_;
};

}  // namespace vlk
