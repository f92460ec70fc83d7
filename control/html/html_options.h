#pragma once
// The HTML conversion's machine-wide settings (HKEY_LOCAL_MACHINE
// "SOFTWARE\VizaRidire\Common\HTML": "RULE" the parser's rule file, "HTMLCNVTFOLDER" the folder
// of downloaded linked files, "DOWNLOADMETHOD" 1 to fetch nothing), the document's HTML code
// set, and which link schemes name no file.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vlk {

inline constexpr std::u16string_view kHtmlOptionsKey = u"SOFTWARE\\VizaRidire\\Common\\HTML";
inline constexpr std::u16string_view kHtmlRuleValue = u"RULE";
inline constexpr std::u16string_view kHtmlConvertFolderValue = u"HTMLCNVTFOLDER";
inline constexpr std::u16string_view kHtmlDownloadMethodValue = u"DOWNLOADMETHOD";
// DOWNLOADMETHOD: fetch no linked file and ask nothing about failed fetches. Any other value
// (or none) fetches.
inline constexpr uint32_t kHtmlDownloadNothing = 1;
// The byte limits of the two path values, as UTF-16 with the terminator.
inline constexpr size_t kHtmlRuleByteLimit = 620;
inline constexpr size_t kHtmlConvertFolderByteLimit = 310;
// The most bytes a text value may take in code page 932, terminator included.
inline constexpr size_t kHtmlOptionReadBuffer = 1024;

// A string value (REG_SZ only; an expandable string is refused) up to its first NUL, taken when
// it fits the read buffer as code page 932 and, as UTF-16 with its terminator, byteLimit. 1 with
// out set; 0 with out untouched for a missing key or value, another type or a text too long.
[[nodiscard]] int32_t ReadHtmlOptionString(std::u16string_view name, std::u16string& out, size_t byteLimit);
// A REG_DWORD value: 1 with out set; 0 with out untouched otherwise.
[[nodiscard]] int32_t ReadHtmlOptionDword(std::u16string_view name, uint32_t& out);

// The code of the document's HTML code-set name: "ShiftJIS" 1, "JIS" 2, "EUC" 3, "Unicode" 4,
// anything else 0 (names compared without regard to ASCII case).
int32_t GetHtmlCodeSet(std::u16string_view codeSetName);

// 0 for an empty URL and for one that begins with "mailto:", "news:", "telnet:", "https:",
// "gopher:", "nntp:" or "wais:" (prefixes compared without regard to ASCII case, as schemes
// are); 1 for every other URL (http, ftp, file and relative ones), which may name a file.
int32_t IsLinkSchemeWithoutFile(std::u16string_view url);

}  // namespace vlk
