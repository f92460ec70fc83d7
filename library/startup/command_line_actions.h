#pragma once
// What the main pass of the command line does once a document window exists: open (and print)
// the files named, start the edit tool, jump to a hyperlink, run the start-up macro file and
// menu commands, quit. Each acts through the host's objects and the library's procedures; a
// missing host object or member raises the member-not-found error, work not built yet the
// not-implemented error.

#include <cstdint>
#include <string>
#include <vector>

namespace klib {

// The values of the edit-tool options that the main pass collects.
struct EditToolRequest {
    std::u16string parameter;  // VLEDITPARM
    int32_t ask = 0;           // VLEDITASK given
};

// The hyperlink jump of option HLINK, made by the file commands (which set it when the library
// object is made); not built until set.
using HyperlinkOpener = void (*)(const std::u16string& target);
void SetHyperlinkOpener(HyperlinkOpener opener);
void OpenHyperlinkFromCommandLine(const std::u16string& target);
void StartEditTool(const EditToolRequest& request);
// Opens each file in a window of its own, in order, printing each when `print` is set; the
// command library of command-line files stays loaded meanwhile.
void OpenCommandLineFiles(const std::vector<std::u16string>& files, bool print);
// Prints all of the active document (pages 1 to 10000), as its page setup numbers pages.
void PrintOpenedDocument();
// Runs the macro file of option M once, when its document opens, and forgets it.
void RunStartupMacroFile();
void RunMenuCommand(const std::u16string& name);
void QuitApplication();

}  // namespace klib
