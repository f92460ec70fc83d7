#pragma once
// CHtmlReader: the HTML engine object of one import. The file load reads the page into the body
// text store as plain text; the reader hands that text to the parser library (vlhp, HP_ entries),
// which splits it into three data blocks, builds the HTML model library's document (zirev32,
// Hte entries) from them and puts the model's body text in place of the page. Build then walks
// the model and rebuilds what the text stands for, pass by pass: solids (embedded elements)
// become placeholders, paragraphs get their styles, list numbers and attributes, characters
// their attributes, links become fields, tables become placeholders and then ruled-line tables,
// and the remaining placeholders become their objects. Every change to the body text is
// reported to the model, so its positions stay those of the text.
//
// The libraries are reached only through the run-time library table (rtlib::); what the reader
// needs of the document above its layer goes through IHtmlImportSite.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "control/fileio/format_transfer.h"
#include "control/html/html_import_session.h"
#include "control/html/html_object_cell.h"
#include "platform/modules/html/html_model_records.h"

namespace vlk {

class CHtmlLinkList;
class CHtmlObjectTable;
class CTextPositionTable;
class CTextStore;
class IHtmlImportSite;
struct HtmlSolidObject;

// Answers of CHtmlReader::Init.
namespace html_init {
inline constexpr int32_t kFailed = 0;
inline constexpr int32_t kReady = 1;
inline constexpr int32_t kLibraryFailed = 4;
}  // namespace html_init

// Answers of CHtmlReader::Load.
namespace html_load {
inline constexpr int32_t kFailed = 0;
inline constexpr int32_t kParsed = 1;
inline constexpr int32_t kFrameSet = 2;
inline constexpr int32_t kObjectsOnly = 3;
inline constexpr int32_t kNotHtml = 5;
}  // namespace html_load

class CHtmlReader final : public IHtmlImport {
public:
    // The kinds of the units reported to the model as inserted.
    static constexpr int32_t kModelText = 1;
    static constexpr int32_t kModelPlaceholderText = 2;
    static constexpr int32_t kModelListNumberText = 3;
    static constexpr int32_t kMaxListLetters = 20;

    explicit CHtmlReader(IHtmlImportSite& site);
    // Frees the object table, the link list and the blocks, then ends the parser and the model.
    ~CHtmlReader() override;
    CHtmlReader(const CHtmlReader&) = delete;
    CHtmlReader& operator=(const CHtmlReader&) = delete;

    // The object table, the rule file of the option "RULE", the parser and the model.
    [[nodiscard]] int32_t Init() override;
    // Parses the body's page and puts the model's body text in its place (html_load answers).
    [[nodiscard]] int32_t Load() override;
    // The passes over the parsed text, in order; false at the first that fails.
    [[nodiscard]] bool Build() override;
    // Fetches the linked files and sets up the controls.
    [[nodiscard]] bool ResolveObjects() override;
    // Frees what the conversion holds: the link list's cells, the object table's entries.
    void FreeImportData() override;

    // The number text of a list item of element kind 12-19 for its number (the counter + 1):
    // decimal, letters (bijective base 26, at most kMaxListLetters), Roman numerals (from 1000
    // in decimal), each with "."; kinds 17-19 "・". Empty for any other kind.
    [[nodiscard]] static std::u16string ListNumberText(int32_t kind, int32_t number);

    HtmlImportSession& Session() { return session_; }

    // ---- the export's side (html_reader_make.cpp) ----
    // The model the export describes a text to; 0 before Init or after a failed NewModel.
    [[nodiscard]] plat::ModuleWord Model() const { return session_.model; }
    // Ends the model (when there is one) and makes a new, empty one; false when none is made.
    [[nodiscard]] bool NewModel();
    // Hands the hold data of the document's last HTML read to the model, so that what the read
    // kept of the file (its head) is written again: the model's answer, 1 without hold data.
    [[nodiscard]] int32_t SetupFromHoldData();
    // The whole page of the text (length units; width in 0.01 mm, 0 for none) as the model and
    // the parser make it: 1 with out a C-heap UTF-16 text (the caller's to free) of outLength
    // units, or 0 with out null.
    [[nodiscard]] int32_t MakeHtml(const char16_t* text, int32_t length, int32_t width, char16_t*& out,
                                   int32_t& outLength);
    // The same for the body markup alone (table cells, the footnote block).
    [[nodiscard]] int32_t MakePartHtml(const char16_t* text, int32_t length, int32_t width, char16_t*& out,
                                       int32_t& outLength);

private:
    // Frees a block's text and its tag-data handles and empties it.
    static void FreeBlock(plat::html::HtmlDataBlock& block);
    // HteMakeHTML, then the parser's page (whole) or body markup.
    [[nodiscard]] int32_t MakeMarkup(const char16_t* text, int32_t length, int32_t width, bool whole, char16_t*& out,
                                     int32_t& outLength);

    // Load's steps.
    [[nodiscard]] bool ParseBlocks(const char16_t* source);
    [[nodiscard]] bool KeepHoldData();
    [[nodiscard]] bool ReadDocumentInfo();
    // What the import takes of the HTML options, the style set, the page layout, the linked-file
    // list and the object step (html_reader_links.cpp).
    [[nodiscard]] std::optional<std::u16string> ReadRuleOption();
    [[nodiscard]] bool CreateStyleSet();
    void ReadPageMetrics();
    [[nodiscard]] bool AddBackgroundImage(const std::u16string& url);
    [[nodiscard]] bool ResolveLinkedObjects();
    void FreeLinkedFiles();
    // Build's passes (html_reader_*.cpp).
    [[nodiscard]] bool ConvertSolids();
    [[nodiscard]] bool ConvertSolidType(int32_t type);
    // The hyperlink of the solid at p, resolved and made relative to the document.
    [[nodiscard]] bool SolidLink(int32_t p, HtmlSolidObject& object);
    // False for a link of a scheme that names no file (mailto:, news: ...).
    [[nodiscard]] bool IsLinkWithFile(std::u16string_view url);
    [[nodiscard]] bool ApplyParagraphs();
    [[nodiscard]] bool ApplyCharacters();
    [[nodiscard]] bool ConvertLinks();
    [[nodiscard]] bool ConvertTables();
    [[nodiscard]] bool BuildTables();
    [[nodiscard]] bool BuildObjects();
    [[nodiscard]] bool RemovePlaceholders();
    // The paragraph at p outside tables: its style and attributes.
    [[nodiscard]] bool ApplyParagraphStyle(int32_t p, const plat::html::HtmlParaInfo& info);
    // The ruled-line table of kind-3 entry key built at pos: the units it takes, -1 on failure.
    [[nodiscard]] int32_t BuildTableAt(int32_t pos, int32_t key);
    // The object of a placeholder's cell words built at q, right behind the placeholder.
    [[nodiscard]] bool BuildObjectAt(int32_t kind, std::span<const HtmlObjectWord> words, int32_t q);
    // Inserts the number text of a list item at pos and reports it to the model: its length, 0
    // for none, -1 when the text refuses it.
    [[nodiscard]] int32_t InsertListNumber(int32_t pos, int32_t kind, int32_t number);
    // Deletes count units at pos from the body and from the model.
    [[nodiscard]] bool DeleteText(int32_t pos, int32_t count);
    // Inserts units at pos of the body and reports them to the model as `kind`.
    [[nodiscard]] bool InsertText(int32_t pos, std::u16string_view units, int32_t kind);
    void FreeBlocks();
    // The document's mark table; null when the document keeps no marks.
    [[nodiscard]] CTextPositionTable* MarkTable();

    IHtmlImportSite& site_;
    plat::ModuleWord parser_ = 0;
    std::unique_ptr<CHtmlObjectTable> objects_;
    std::unique_ptr<CHtmlLinkList> links_;
    HtmlImportSession session_;
    std::array<plat::html::HtmlDataBlock, 3> blocks_{};
};

}  // namespace vlk
