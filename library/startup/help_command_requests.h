#pragma once
// A help page's request to run a command: the help viewer announces it by the registered
// message "VLHelpCommand", the help-command library hands over its parameters, and the viewer is
// told that the request was received (command 0x5C0) and finished (0x5BE). A request is refused
// with a message while another runs or a modal dialog is open; under a coded message it only
// beeps, so that no second message box opens over the first.

#include <cstdint>

namespace klib {

inline constexpr int32_t kHelpRequestReceived = 0x5C0;
inline constexpr int32_t kHelpRequestFinished = 0x5BE;
inline constexpr int32_t kHelpCommandRefused = 0x1032294;
inline constexpr int32_t kHelpCommandUnavailable = 0x1032293;

// The two starts of a waiting command, which belong to the commands above: the plain start by
// command id and the start of a command that needs a point (kind 7) or a frame or range (9)
// chosen first. Until they are set, a waiting command raises "not implemented".
struct HelpCommandStarts {
    void (*plain)(int32_t id) = nullptr;
    void (*withSelection)(int32_t id, int32_t kind) = nullptr;
};
void SetHelpCommandStarts(HelpCommandStarts starts);

// The request of the viewer window (a window handle; anything else is not notified). A waiting
// command becomes the pending one and starts: the plain start ends it at once; the start with a
// choice ends it or leaves it pending and tells the viewer itself when it ends.
void OnHelpCommand(int32_t ignored, intptr_t viewer);
void RefuseHelpCommand();
// The command cannot run in the present state.
void ReportHelpCommandUnavailable();

}  // namespace klib
