#pragma once
// The words poppler's pdftotext -bbox finds on the pages of a PDF file, with their boxes in
// points from the page's top left, for tests of the text that drawing puts into a PDF.

#include <stdio.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace test_support {

struct PdfWord {
    int page = 0;  // from 0
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    std::string text;  // UTF-8
};

inline bool PdfToTextAvailable() { return std::system("command -v pdftotext >/dev/null 2>&1") == 0; }

// Every word of every page in reading order; empty when pdftotext cannot read the file.
inline std::vector<PdfWord> ReadPdfWords(const std::filesystem::path& file) {
    std::string out;
    if (FILE* pipe = ::popen(("pdftotext -bbox '" + file.string() + "' - 2>/dev/null").c_str(), "r")) {
        char buffer[4096];
        size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
        ::pclose(pipe);
    }
    std::vector<PdfWord> words;
    int page = -1;
    for (size_t at = 0; at < out.size();) {
        const size_t pageTag = out.find("<page ", at), wordTag = out.find("<word ", at);
        if (wordTag == std::string::npos) break;
        if (pageTag != std::string::npos && pageTag < wordTag) {
            ++page;
            at = pageTag + 1;
            continue;
        }
        PdfWord word;
        word.page = page;
        const size_t close = out.find('>', wordTag), end = out.find("</word>", wordTag);
        if (close == std::string::npos || end == std::string::npos) break;
        if (std::sscanf(out.c_str() + wordTag, "<word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\"", &word.xMin,
                        &word.yMin, &word.xMax, &word.yMax) == 4) {
            word.text = out.substr(close + 1, end - close - 1);
            words.push_back(word);
        }
        at = end + 1;
    }
    return words;
}

}  // namespace test_support
