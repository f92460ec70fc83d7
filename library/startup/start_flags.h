#pragma once
// The start flags: what the command line leaves behind for the procedures that run after it
// (the first window, automatic macros and load messages, the edit-tool start, printing only),
// module-wide for the life of the library.

#include <cstdint>
#include <string>

namespace klib {

// A window position value that the command line did not give.
inline constexpr int32_t kPositionNotGiven = INT32_MIN;

namespace edit_tool {
inline constexpr uint16_t kExecName = 0x01;  // started to edit a named file for another program
inline constexpr uint16_t kNewWindow = 0x10;
}  // namespace edit_tool

struct StartFlags {
    bool startupFile = false;  // files, a hyperlink or an edit-tool file were named
    uint16_t editToolMode = 0;
    std::u16string editToolExecName;
    bool editToolWindow = false;  // the first window was made for the edit tool
    bool printOnly = false;
    bool autoMacroOffBase = false;
    bool autoMacroOffCurrent = false;
    bool autoLoadMessageOffBase = false;
    bool autoLoadMessageOffCurrent = false;
    std::u16string startupMacroFile;
    int32_t startupMacroRunning = 0;  // 100 while the start-up macro runs
    bool tsr = false;
    bool forumInf = false;
    std::u16string forumInfText;
    int32_t windowX = kPositionNotGiven;
    int32_t windowY = kPositionNotGiven;
    int32_t windowWidth = kPositionNotGiven;
    int32_t windowHeight = kPositionNotGiven;
    bool toolboxReady = false;
};

StartFlags& TheStartFlags();
// Back to the values of a library just loaded.
void ResetStartFlags();

// 0 clears the edit-tool mode; any other value is or-ed into it.
void SetEditToolMode(uint16_t value);
// The edit-tool mode, cleared: the first load takes it for itself alone.
uint16_t TakeEditToolMode();

}  // namespace klib
