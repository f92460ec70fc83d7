#pragma once
// The first pass of the RTF writer: walks a text and turns it into the flat list of output
// items: text runs of equal format, paragraph formats, paragraph, page, column and line
// breaks, section changes, and ruled-line tables as rows and cells. A ruby outside a table
// becomes an EQ field; other fields show the text of their visible parameters.

#include <cstdint>
#include <string_view>
#include <vector>

#include "control/rtf/rtf_format.h"
#include "control/textstore/text_field_access.h"

namespace vlk {

class CConvAttrResolver;
class CRtfFontList;
class CRtfTableConverter;
class CTextStore;
class ITextDocument;
struct CTextAttrRecord;

class CRtfItemCollector {
public:
    CRtfItemCollector(CTextStore& text, ITextDocument* model, CConvAttrResolver& resolver, const CRtfFontList& fonts);

    // The items of the whole text; false when the text cannot be read (a memory shortage raises
    // std::bad_alloc, which the writer catches). Damaged items are dropped, the text around them
    // kept.
    [[nodiscard]] bool CollectBody(std::vector<RtfItem>& items);
    // The items of [start, end) of a table cell's text: runs, line breaks and paragraph ends.
    [[nodiscard]] bool CollectCell(int32_t start, int32_t end, std::vector<RtfItem>& items);

    // The page format of the document and its text width in 0.01 mm.
    RtfPageFormat PageFormat() const;

private:
    [[nodiscard]] bool Collect(int32_t start, int32_t end, bool inTable, std::vector<RtfItem>& items);
    // A run of characters from pos with equal records and script; returns its length (0 when
    // the text cannot be read).
    int32_t CollectRun(int32_t pos, int32_t end, std::vector<RtfItem>& items);
    // The ruled-line table whose first block is at pos, its items appended and pos moved behind
    // it; false (nothing appended) when it cannot be converted.
    [[nodiscard]] bool TableAt(CRtfTableConverter& tables, int32_t& pos, std::vector<RtfItem>& items);
    // The ruby field at pos as an EQ field: its marker, the runs of its base text and the end
    // marker, with pos moved behind the field; false (nothing appended) when it cannot be read.
    [[nodiscard]] bool RubyAt(int32_t& pos, std::vector<RtfItem>& items);
    // Runs of equal format of units with their records.
    void AppendRuns(std::u16string_view units, const CTextAttrRecord* records, std::vector<RtfItem>& items) const;
    RtfCharFormat RunFormat(const CTextAttrRecord& record, char16_t first) const;
    RtfParaFormat ParagraphFormat() const;
    // A layout item: a section or column change; false when none is made of it.
    bool LayoutChange(uint32_t kind, uint32_t value, std::vector<RtfItem>& items);

    CTextStore& text_;
    ITextDocument* model_;
    CConvAttrResolver& resolver_;
    const CRtfFontList& fonts_;
    CTextFieldAccess fields_;
    int32_t columns_ = 1;
};

}  // namespace vlk
