#pragma once
// CHtmlWriter: saves the document as an HTML page. It does not compose markup itself: the page
// builder (html_page_builder.h) describes the body text with its paragraph and character
// attributes to the HTML model and has the model and the parser make the page; the writer adds
// the order of the work, the replacement of the placeholders that stand for tables and the
// footnote block, the clean-up of the model's space units, the conversion to code page 932 and
// the chunked write, the copying of linked files and the result codes. One writer serves one
// save: Open, Write, destruction.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "control/fileio/format_transfer.h"
#include "control/html/html_export_session.h"

namespace vlk {

class CHtmlObjectTable;
class CHtmlPageBuilder;
class CHtmlTableConverter;
class CHtmlTextBuffer;
class CTextStore;
class IHtmlExportSite;

// Answers of CHtmlWriter::Write.
namespace html_write {
inline constexpr int32_t kWritten = 0;
inline constexpr int32_t kBuildFailed = 3;
inline constexpr int32_t kStreamRefused = 8;
}  // namespace html_write

// The message the host is asked with when a linked file could not be copied.
inline constexpr uint32_t kHtmlLinkedFileCopyFailed = 0x01010944;

class CHtmlWriter final : public IHtmlExport {
public:
    CHtmlWriter(IHtmlExportSite& site, CDocTextStores* stores);
    ~CHtmlWriter() override;
    CHtmlWriter(const CHtmlWriter&) = delete;
    CHtmlWriter& operator=(const CHtmlWriter&) = delete;

    // Ready to write the page stored under fileName: the object table, the table converter and
    // the main builder over the body. False (nothing kept) when the output kind cannot be told,
    // the document has no body or memory runs out.
    [[nodiscard]] bool Open(std::u16string_view fileName) override;
    // Builds the page and writes it to the stream (html_write answers); the document's modified
    // state is as before, whatever the answer.
    [[nodiscard]] int32_t Write(plat::IStream* data) override;

    HtmlExportSession& Session() { return session_; }

    // The model's space units: 6 6 becomes U+3000, a single 6 a space.
    static void PostProcessSpaces(std::u16string& text);
    // The page's bytes in code page 932: units 10, 11, 13, 14, 16 and 18 become CR LF, 12 FF LF,
    // the tab stays, other units below 32 and U+FFFF are dropped; a character code page 932 has
    // no form for is written as a character reference, so that nothing of the text is lost.
    [[nodiscard]] static std::vector<uint8_t> EncodePage(std::u16string_view page);
    // Writes the bytes in pieces of 4096; false at the first the stream refuses (or takes short).
    [[nodiscard]] static bool WriteBytesToStream(plat::IStream* data, const std::vector<uint8_t>& bytes);

private:
    [[nodiscard]] bool Build();
    void RefreshFields(uint16_t textId);
    // Whether the document has footnotes and its page layout shows them.
    [[nodiscard]] bool FootnotesShown() const;
    // The placeholders of text replaced, appended to out; those found in a replacement are
    // replaced in turn, down to kMaxReplaceDepth, below which they are only removed.
    [[nodiscard]] bool ReplacePlaceholders(std::u16string_view text, std::u16string& out, int32_t depth);
    [[nodiscard]] bool WriteFootnoteBlock(int32_t first, int32_t last, CHtmlTextBuffer& out);
    [[nodiscard]] bool AppendFootnoteTexts(int32_t first, int32_t last, CTextStore& to);
    // Copies every linked file; false when one could not be copied (all are attempted).
    [[nodiscard]] bool CopyLinkedFiles();
    void CleanUpLinkedFiles();

    HtmlExportSession session_;
    std::unique_ptr<CHtmlObjectTable> objects_;
    std::unique_ptr<CHtmlTableConverter> tables_;
    std::unique_ptr<CHtmlPageBuilder> mainBuilder_;
    CTextStore* body_ = nullptr;
    std::u16string output_;  // the page as the model made it, placeholders replaced
    bool written_ = false;   // Write was called since Open
};

}  // namespace vlk
