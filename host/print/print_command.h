#pragma once
// `kelto --print OUT.pdf [--text FILE]`: a control with its engine loads a document (the UTF-8
// text file's paragraphs as its body, or a few pages of its own) and prints it through the
// control's document printer into the PDF.

#include <string>

namespace khost::print {

struct PrintOptions {
    std::string pdfPath;
    std::string textPath;  // empty: the built-in text
};

// The options after "--print"; false for a bad command line.
[[nodiscard]] bool ParsePrintOptions(int argc, char** argv, PrintOptions& options);

// Exit status 0 when the document printed, 1 when a step failed (with a line on stderr naming
// the printer's result code).
int RunPrint(const PrintOptions& options);

}  // namespace khost::print
