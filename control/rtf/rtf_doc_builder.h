#pragma once
// The back half of the RTF reader: receives the parser's events and writes the native
// document into a text store and a font table: text runs with their character records,
// paragraph attribute blocks, page breaks and column layouts of sections, and ruby and evenly
// spaced fields.
// Table rows become ruled-line rows (CRtfTableBuilder).

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "control/rtf/rtf_events.h"
#include "control/rtf/rtf_table_builder.h"
#include "control/textstore/text_attr_record.h"

namespace vlk {

class CFontTable;
class CTextStore;

class CRtfDocBuilder final : public IRtfEvents {
public:
    // Text goes in front of the store's end; fonts are found or added in fonts.
    CRtfDocBuilder(CTextStore& store, CFontTable& fonts);

    void OnFontTable(const std::vector<RtfFontEntry>& fonts) override;
    void OnColourTable(const std::vector<uint32_t>& colours) override;
    void OnText(std::u16string_view text, const RtfStates& states) override;
    void OnSpecial(char16_t unit, const RtfStates& states) override;
    void OnSection() override;
    void OnRuby(std::u16string_view base, std::u16string_view ruby, int32_t alignment, const RtfStates& states) override;
    void OnEvenSpacing(std::u16string_view base, int32_t widthPoints, const RtfStates& states) override;
    void OnCell(const RtfStates& states) override;
    void OnRow(const RtfRowState& row, const RtfStates& states) override;

    // False once an insertion into the store fell short (the rest of that run is lost).
    bool Complete() const { return complete_; }

private:
    CTextAttrRecord RecordOf(const RtfCharState& character) const;
    // Inserts units with one record; the units inserted.
    int32_t Insert(std::u16string_view units, const CTextAttrRecord& record);
    // Before the first text of a paragraph or section.
    void BeginText(const RtfStates& states);
    void StartSection(const RtfStates& states);
    void StartParagraph(const RtfStates& states);
    // Before the first text of a table row, or of the first paragraph after an unended row.
    void FollowTable(const RtfStates& states);
    void EndParagraph();
    // Wraps the last length units inserted in a field with them as parameter 0 and, when given,
    // second as parameter 1 in the record.
    void WrapInField(int32_t length, uint16_t kind, uint32_t flags, uint16_t word, uint16_t baseFlags,
                     std::u16string_view second, uint16_t secondFlags, const CTextAttrRecord& record);

    CTextStore& store_;
    CFontTable& fonts_;
    int32_t insertAt_ = 0;
    std::unordered_map<int32_t, uint16_t> fontIds_;  // RTF font number to font id
    std::vector<uint32_t> colours_;
    CRtfTableBuilder table_{store_, colours_};
    bool paragraphPending_ = true;
    bool sectionPending_ = true;
    bool firstSection_ = true;
    RtfPage pageInForce_;
    int32_t directionInForce_ = 0;
    int32_t columnsInForce_ = 1;
    bool complete_ = true;
};

}  // namespace vlk
