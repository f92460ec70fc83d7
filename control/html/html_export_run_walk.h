#pragma once
// The walk behind AddRuns and AddRangeRuns (html_export_runs.h): one paragraph of a text store,
// edited in place, described to the model at the text's positions plus a base (0 for the
// builder's working text; the range's place in the cell text for a copy of a cell's range).
// html_export_runs.cpp holds the walk and its run ranges, html_export_items.cpp the in-text
// items.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "control/html/html_export_runs.h"
#include "control/textstore/text_attr_record.h"
#include "control/textstore/text_field_access.h"

namespace vlk {

class CFontTable;
class ITextDocument;

// The font table and document of the export's texts; null without them.
[[nodiscard]] CFontTable* HtmlExportFonts(const HtmlExportSession& session);
[[nodiscard]] ITextDocument* HtmlExportDocument(const HtmlExportSession& session);
// The run state of a character with the record (unit picks its script's font).
[[nodiscard]] HtmlRunState RunStateOf(HtmlRunContext& context, const CTextAttrRecord& record, char16_t unit);

class CHtmlRunWalk {
public:
    // text is context.Text (the builder's working text) or, for a cell, the copy of one of its
    // ranges, which stands at sourceStart of context.Text and at base of the model's text.
    CHtmlRunWalk(HtmlRunContext& context, CTextStore& text, const plat::html::HtmlCharStyle& defaults, int32_t base,
                 int32_t sourceStart, bool cell);
    CHtmlRunWalk(const CHtmlRunWalk&) = delete;
    CHtmlRunWalk& operator=(const CHtmlRunWalk&) = delete;

    // Walks [start, end] (end inclusive; it moves with the units removed and inserted).
    [[nodiscard]] bool Walk(int32_t start, int32_t& end, HtmlRunResult& result);

private:
    enum Range { kStyleRange, kSizeRange, kColourRange, kFaceRange, kRangeCount };
    // What one item did to the walk.
    struct ItemStep {
        int32_t next = 0;         // where the walk goes on
        bool character = false;   // it counts as a character (its first unit's record)
        bool nonText = false;     // it is not text (for the paragraph start)
    };

    // ---- the model's text ----
    [[nodiscard]] bool Remove(int32_t pos, int32_t n);
    [[nodiscard]] bool Insert(int32_t pos, std::u16string_view units, const CTextAttrRecord& record);
    [[nodiscard]] bool MarkNonChar(int32_t pos, int32_t n);
    [[nodiscard]] bool AddSolid(int32_t pos, int32_t type, std::initializer_list<plat::ModuleWord> words);
    [[nodiscard]] plat::ModuleWord At(int32_t pos) const { return base_ + pos; }

    // The unit and record at pos, read a slice at a time; false outside the text.
    [[nodiscard]] bool ReadUnit(int32_t pos, char16_t& unit, CTextAttrRecord& record);

    // ---- run ranges ----
    [[nodiscard]] bool Character(int32_t pos, const CTextAttrRecord& record, char16_t unit);
    [[nodiscard]] bool CloseRange(Range range, const HtmlRunState& state, int32_t last);
    [[nodiscard]] bool CloseAll(int32_t last);

    // ---- items (html_export_items.cpp) ----
    [[nodiscard]] bool Item(int32_t pos, ItemStep& step);
    [[nodiscard]] bool Field(int32_t pos, int32_t kind, int32_t length, ItemStep& step);
    // Removes the field's code and keeps the texts of its visible parameters: the units that
    // stay; -1 when the field cannot be measured or the text refuses.
    [[nodiscard]] int32_t StripField(int32_t pos);
    [[nodiscard]] bool Ruby(int32_t pos, ItemStep& step);
    [[nodiscard]] bool LineField(int32_t pos, int32_t kind, int32_t length, ItemStep& step);
    [[nodiscard]] bool Leader(int32_t pos, int32_t length, ItemStep& step);
    [[nodiscard]] bool Note(int32_t pos, int32_t length, ItemStep& step);
    [[nodiscard]] bool Hyperlink(int32_t pos, ItemStep& step);
    [[nodiscard]] bool Placeholder(int32_t pos, int32_t length, ItemStep& step);
    [[nodiscard]] bool EmbeddedObject(int32_t pos, int32_t length, int32_t frame);
    [[nodiscard]] bool ClickableMap(int32_t pos, int32_t frame);
    [[nodiscard]] bool KeptElement(int32_t pos, int32_t kind, int32_t length, ItemStep& step);
    // The item at pos stands as a solid: its units non-character, or in a cell one unit in its
    // place; the units it then takes.
    [[nodiscard]] bool SolidInPlace(int32_t pos, int32_t length, char16_t cellUnit, int32_t& taken);

    HtmlRunContext& context_;
    CTextStore& text_;
    CTextFieldAccess fields_;
    plat::html::HtmlCharStyle defaults_;
    int32_t base_;
    int32_t sourceStart_;
    bool cell_;

    // The slice of the text read last, dropped by every edit.
    static constexpr int32_t kSliceUnits = 256;
    std::array<char16_t, kSliceUnits> sliceUnits_{};
    std::array<CTextAttrRecord, kSliceUnits> sliceRecords_{};
    int32_t sliceStart_ = 0;
    int32_t sliceCount_ = 0;

    CTextAttrRecord record_ = CTextAttrRecord::Blank();
    HtmlRunState state_{};
    std::array<int32_t, kRangeCount> starts_{};
    int32_t end_ = 0;
    int32_t removed_ = 0;          // net units removed before the walk's position
    bool onlyNonText_ = true;      // nothing but items that are not text so far
    int32_t leadingNonText_ = 0;
    bool rule_ = false;
};

}  // namespace vlk
