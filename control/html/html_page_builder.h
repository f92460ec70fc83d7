#pragma once
// CHtmlPageBuilder: turns one text of the document into HTML through an HTML engine object
// (CHtmlReader: the model and the parser). It copies the text into a working text store,
// inserts placeholders for what is not text (embedded objects, named text positions, the
// footnote block; the table converter inserts those of tables), describes every paragraph and
// character run to the model (html_export_runs.h), and asks the model and the parser for the
// HTML. The writer uses one builder for the body and one for the footnote block; the table
// converter owns one (mode 4) for the text of cells and for rules.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "control/html/html_export_session.h"
#include "platform/modules/html/html_model_records.h"

namespace vlk {

class CConvTextWalker;
class CHtmlReader;
class CHtmlTableConverter;
class CHtmlTextBuffer;
class CTextStore;

// A range of a text: [first, end).
struct HtmlTextRange {
    int32_t First = 0;
    int32_t End = 0;
};

namespace html_builder_mode {
inline constexpr int32_t kBody = 0;
inline constexpr int32_t kFootnotes = 1;
inline constexpr int32_t kNoTables = 4;  // the table converter's own builder
}  // namespace html_builder_mode

class CHtmlPageBuilder {
public:
    // tables: the writer's table converter, or null (the builder is then in mode 4).
    CHtmlPageBuilder(HtmlExportSession& session, CHtmlTableConverter* tables, int32_t mode);
    ~CHtmlPageBuilder();
    CHtmlPageBuilder(const CHtmlPageBuilder&) = delete;
    CHtmlPageBuilder& operator=(const CHtmlPageBuilder&) = delete;

    // A new working text, field access and walker, and a new engine made ready; false when
    // the engine cannot be made ready.
    [[nodiscard]] bool Begin(CTextStore& source, std::u16string_view fileName);
    // The whole page of [first, last] of the source (-1: its start, its last unit) appended to
    // output, placeholders kept for the writer.
    [[nodiscard]] bool BuildWhole(int32_t first, int32_t last, std::u16string& output);
    // The body markup alone of [first, last], appended to buffer (the footnote block).
    [[nodiscard]] bool BuildPart(int32_t first, int32_t last, CHtmlTextBuffer& buffer);
    // The body markup of ranges of the source, appended to buffer: with cellMode one table
    // cell, else ordinary paragraphs; pageStyle the page-layout style in force at them.
    [[nodiscard]] bool BuildRanges(std::span<const HtmlTextRange> ranges, CHtmlTextBuffer& buffer,
                                   uint16_t pageStyle, bool cellMode);
    // A horizontal rule (alignment code, width in percent, size, colour 0x00BBGGRR) appended
    // to buffer.
    [[nodiscard]] bool BuildRule(int32_t alignment, int32_t widthPercent, int32_t size, uint32_t colour,
                                 CHtmlTextBuffer& buffer);

    // The builder's linked-file list (its engine's); null before Begin.
    [[nodiscard]] CHtmlLinkList* Links() const;
    // The width of the text area in 0.01 mm, from the document's page layout.
    [[nodiscard]] int32_t TextWidth() const;

private:
    HtmlExportSession& session_;
    CHtmlTableConverter* tables_;
    int32_t mode_;
};

}  // namespace vlk
