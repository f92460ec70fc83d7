#pragma once
// `kelto --print OUT.pdf [--text FILE]`: a control with its engine loads a document (the UTF-8
// text file's paragraphs as its body, or a few pages of its own) and prints it through the
// control's document printer into the PDF.

#include <functional>
#include <string>

namespace khost::print {

struct PrintOptions {
    std::string pdfPath;
    std::string textPath;  // empty: the built-in text
    // The index in argv of the first start-up option ("/P" ...), or 0: the files of such a
    // command line are opened and printed by the system library's start-up (RunStartupPrint).
    int startupArgument = 0;
};

// The options after "--print"; false for a bad command line.
[[nodiscard]] bool ParsePrintOptions(int argc, char** argv, PrintOptions& options);

// Exit status 0 when the document printed, 1 when a step failed (with a line on stderr naming
// the printer's result code).
int RunPrint(const PrintOptions& options);

// Points the default printer at the PDF (a second printed document writes OUT-2.pdf, a third
// OUT-3.pdf, ...) and runs `startup`, which prints the files through the system library. Exit
// status 0 when the PDF was written, 1 when it was not.
int RunStartupPrint(const PrintOptions& options, const std::function<int()>& startup);

}  // namespace khost::print
