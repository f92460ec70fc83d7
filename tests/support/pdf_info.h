#pragma once
// What poppler's pdfinfo reads from a PDF file: its page count and the size of its pages, for
// tests of the PDF that printing writes.

#include <stdio.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace test_support {

struct PdfInfo {
    bool Read = false;  // pdfinfo ran and reported both values
    int Pages = 0;
    double Width = 0;   // points
    double Height = 0;
};

inline bool PdfInfoAvailable() { return std::system("command -v pdfinfo >/dev/null 2>&1") == 0; }

inline PdfInfo ReadPdfInfo(const std::filesystem::path& file) {
    std::string out;
    if (FILE* pipe = ::popen(("pdfinfo '" + file.string() + "' 2>/dev/null").c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
        ::pclose(pipe);
    }
    PdfInfo info;
    const size_t pages = out.find("Pages:");
    const size_t size = out.find("Page size:");
    info.Read = pages != std::string::npos && size != std::string::npos &&
                std::sscanf(out.c_str() + pages, "Pages: %d", &info.Pages) == 1 &&
                std::sscanf(out.c_str() + size, "Page size: %lf x %lf", &info.Width, &info.Height) == 2;
    return info;
}

}  // namespace test_support
