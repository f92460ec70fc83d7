#pragma once
// What the message boxes need of the layers above them, set by the system library object when
// it is made: the operation bracket of the commands, the function-key row of the status bar,
// and the recorder's pause. A hook not set does nothing.

#include <cstdint>

namespace klib {

struct MessageDialogHooks {
    void (*beginOperation)() = nullptr;
    void (*endOperation)() = nullptr;
    void (*hideFunctionKey)() = nullptr;
    void (*showFunctionKey)(int32_t refresh) = nullptr;
    // Pauses a running recording; true when it did, so that resumeRecording follows.
    bool (*pauseRecording)() = nullptr;
    void (*resumeRecording)() = nullptr;
};

void SetMessageDialogHooks(const MessageDialogHooks& hooks);
const MessageDialogHooks& TheMessageDialogHooks();

// One operation of the commands for its lifetime.
class MessageOperation {
public:
    MessageOperation();
    ~MessageOperation();
    MessageOperation(const MessageOperation&) = delete;
    MessageOperation& operator=(const MessageOperation&) = delete;
};

// A recording paused for its lifetime, when one runs.
class MessageRecordingPause {
public:
    MessageRecordingPause();
    ~MessageRecordingPause();
    MessageRecordingPause(const MessageRecordingPause&) = delete;
    MessageRecordingPause& operator=(const MessageRecordingPause&) = delete;

private:
    bool paused_ = false;
};

}  // namespace klib
