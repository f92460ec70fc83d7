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
#include <vector>

#include "control/html/html_export_session.h"
#include "control/html/html_placeholder_list.h"
#include "platform/modules/html/html_model_records.h"

namespace vlk {

class CConvAttrResolver;
class CConvTextWalker;
class CHtmlLinkList;
class CLayoutStyleSheet;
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

    // Appends markup to out without the model's filler units (1), in-text items (unit 0x1C)
    // copied whole by their length so that placeholders reach the writer.
    static void AppendWithoutFillers(std::u16string_view markup, std::u16string& out);

private:
    // A new model for the next build (the import's kept head with hold data); the working text
    // emptied.
    [[nodiscard]] bool NewModel(bool withHoldData);
    // [first, last] of the source with its records to the end of the working text.
    [[nodiscard]] bool CopySource(int32_t first, int32_t last);
    // Placeholders, tables, paragraphs, then the page (whole) or the body markup into buffer.
    [[nodiscard]] bool Build(bool whole, CHtmlTextBuffer* buffer);
    [[nodiscard]] bool CollectPlaceholders();
    [[nodiscard]] bool AddFootnoteBlock(std::vector<HtmlPlaceholderSlot>& list);
    [[nodiscard]] bool AddEmbeddedObjects(std::vector<HtmlPlaceholderSlot>& list);
    [[nodiscard]] bool AddNamedPositions(std::vector<HtmlPlaceholderSlot>& list);
    [[nodiscard]] bool WalkParagraphs();
    // The paragraph at a ending at e (its end unit): its record and runs; a and e move to the
    // start and end of the paragraph as the walk leaves it.
    [[nodiscard]] bool WalkParagraph(CConvAttrResolver& resolver, int32_t& a, int32_t& e);
    [[nodiscard]] bool RangeParagraphs(std::span<const HtmlTextRange> ranges, uint16_t pageStyle, bool cellMode,
                                       CHtmlTextBuffer& buffer);
    [[nodiscard]] bool AddEmptyRange(CConvAttrResolver& resolver, const HtmlTextRange& range, bool last,
                                     bool previousOpen);
    void WriteDocumentInfo();
    // The engine's page (whole) or body markup of text, width in 0.01 mm (0 none).
    [[nodiscard]] bool MakeMarkup(std::u16string_view text, int32_t width, bool whole, std::u16string& markup);
    [[nodiscard]] plat::ModuleWord Model() const;
    [[nodiscard]] CLayoutStyleSheet* Styles() const;
    void DropWorkingText();

    HtmlExportSession& session_;
    CHtmlTableConverter* tables_;
    int32_t mode_;
    CTextStore* source_ = nullptr;
    CTextStore* working_ = nullptr;
    uint16_t workingId_ = 0;
    bool ownsWorking_ = true;
    std::unique_ptr<CHtmlReader> engine_;
    std::unique_ptr<CConvTextWalker> walker_;
    std::u16string fileName_;
    int32_t copyFirst_ = 0;             // the source position the working text starts at
    std::u16string* output_ = nullptr;  // the page's output during a build
    uint32_t flags_ = 0;
    std::unique_ptr<CHtmlTextBuffer> partBuffer_;
};

// Flags of a build.
namespace html_builder_flag {
inline constexpr uint32_t kFootnoteBlock = 1u << 2;  // a footnote block has been registered
inline constexpr uint32_t kNonText = 1u << 3;        // a range has been marked non-character
}  // namespace html_builder_flag

}  // namespace vlk
