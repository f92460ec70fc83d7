#pragma once
// Reading an RTF stream into a native document: the parser (rtf_parser.h) feeds the builder
// (rtf_doc_builder.h), which writes the text, its formatting and its fields into the body text
// store and the font table of the document being made. The caller saves that document when the
// read succeeds; on failure the document is to be dropped.

#include <cstdint>

#include "control/rtf/rtf_page_setup.h"

namespace plat {
class IStream;
}

namespace vlk {

class CFontTable;
class CTextStore;

inline constexpr int32_t kRtfImported = 1;
inline constexpr int32_t kRtfImportNoMemory = -7;  // groups closed that were never opened, no memory, text the store did not take
inline constexpr int32_t kRtfImportBadData = -28;  // every other fault of the RTF

// pageSetup, when given, receives the document's page setup after a successful read.
[[nodiscard]] int32_t ImportRtf(plat::IStream* source, CTextStore& body, CFontTable& fonts,
                                RtfPageSetup* pageSetup = nullptr);

// The result of a parse code (rtf_parser.h).
[[nodiscard]] int32_t RtfImportResult(int32_t parseCode);

}  // namespace vlk
