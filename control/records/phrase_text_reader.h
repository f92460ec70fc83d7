#pragma once
// Converts the stored text of one phrase of a phrase file (one field of the file's record body,
// read by CStoredFieldReader) into units of a text store: characters with the fonts and sizes of
// their attribute codes, paragraph headers skipped, items of kinds 5, 7, 9 and 34 as field items
// (kind 8 as a marked run, every other kind skipped whole). Fonts named by the text are
// registered through the caller's registrar (the document's font table).
//
// Stored text comes from a file: every length is checked against the text it lies in, items
// nest at most 64 deep, and a damaged phrase fails Convert with nothing left in the store.

#include <cstdint>
#include <functional>
#include <string>

#include "control/records/stored_text_reader.h"
#include "control/records/text_unit_cursors.h"
#include "platform/text/font_description.h"
#include "platform/text/font_numbering.h"

namespace vlk {

class CRecordFields;
class CTextStore;

// The document font id of a font description, added when new; -1 when it cannot be had.
using PhraseFontRegistrar = std::function<int16_t(const plat::FontDescription&)>;

class CPhraseTextReader {
public:
    static constexpr int32_t kMaxItemNesting = 64;

    explicit CPhraseTextReader(plat::FontNumbering& numbering = plat::TheFontNumbering());
    ~CPhraseTextReader();
    CPhraseTextReader(const CPhraseTextReader&) = delete;
    CPhraseTextReader& operator=(const CPhraseTextReader&) = delete;

    // Binds phrase field `field` of the record body and the store (writing before its end
    // mark): 1 when both bind, else 0 with nothing bound.
    [[nodiscard]] int Open(const CRecordFields* body, uint16_t field, CTextStore* store, PhraseFontRegistrar fonts);
    // The phrase name (CStoredFieldReader::ReadName).
    [[nodiscard]] int ReadName(std::u16string& name, size_t maximum) const;
    // Converts the whole phrase, then unbinds both: 1, or 0 for a damaged phrase, a failed write
    // or exhausted memory, with the units written so far taken out of the store again.
    [[nodiscard]] int Convert();

private:
    // Each converts from the reader position and answers the stored bytes consumed.
    // A step may not reach more than room bytes.
    uint32_t ConvertRun(uint32_t n);
    uint32_t SkipParagraphHeader(uint32_t room);
    uint32_t ConvertItem(uint32_t room);
    uint32_t ConvertChar(uint32_t room);
    // Kind 5: the field with the second result in slot 0 and the first one, without its size
    // codes, in slot 1.
    void ConvertTwinResult(uint32_t start, uint32_t length);
    void ConvertTabItem(uint16_t width);
    void ConvertKind7(uint32_t start, uint32_t length, uint16_t width);
    void ConvertMarkedRun(uint32_t start, uint32_t length);
    void ConvertHyperlink(uint32_t start, uint32_t length);
    // The document font of a description, or -1.
    int16_t RegisterFont(const plat::FontDescription& description) const;

    plat::FontNumbering& numbering_;
    PhraseFontRegistrar fonts_;
    CTextStore* store_ = nullptr;  // while open
    uint32_t flags_ = 0;  // kInMarkedRun, kInTwinResult
    int32_t depth_ = 0;
    CStoredFieldReader reader_;
    CTextUnitWriter writer_;
};

}  // namespace vlk
