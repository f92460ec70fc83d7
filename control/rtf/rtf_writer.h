#pragma once
// The RTF writer: turns a document's body text, with its style sheet and font table, into Rich
// Text Format. It works in two passes: a walk of the text into a flat list of output items
// (runs, paragraph formats, breaks, sections, tables), then the header groups (fonts, the
// 27-colour table, the title, the document format) and the items as RTF words.
// Each run's text is written in the code page of its font (the title in code page 932), a
// character that would not read back as itself there as \uN; the text ends with the closing
// brace and its line end. A stream write that fails makes the whole write fail.

#include <cstdint>
#include <string>

#include "platform/storage/storage.h"

namespace vlk {

class CFontTable;
class CLayoutStyleSheet;
class CTextStore;
class ITextDocument;

// What the writer reads: the body text (required), its document model for the fields, and
// the style sheet and font table (null: the text's own values and fixed defaults).
struct RtfSource {
    CTextStore* Text = nullptr;
    ITextDocument* Model = nullptr;
    CLayoutStyleSheet* Styles = nullptr;
    const CFontTable* Fonts = nullptr;
};

class CRtfWriter {
public:
    // 1 when the whole document was written, else 0: no text or stream, memory ran out, or a
    // stream write failed. The title, when given, goes into the information group.
    [[nodiscard]] int32_t Write(const RtfSource& source, plat::IStream* stream, const std::u16string* title = nullptr);
};

}  // namespace vlk
