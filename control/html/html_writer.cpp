// CHtmlWriter: the order of an HTML save, the placeholders of tables and the footnote block, the
// page's bytes and their write, the linked files (html_writer.h).

#include "control/html/html_writer.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <new>
#include <optional>
#include <string>

#include "control/core/runtime/runtime_library_entries.h"
#include "control/fileio/storage_calls.h"
#include "control/html/html_export_site.h"
#include "control/html/html_link_list.h"
#include "control/html/html_object_table.h"
#include "control/html/html_output_kind.h"
#include "control/html/html_page_builder.h"
#include "control/html/html_placeholder.h"
#include "control/html/html_table_converter.h"
#include "control/html/html_text_buffer.h"
#include "control/html/html_text_copy.h"
#include "control/links/footnote_link.h"
#include "control/links/footnote_manager.h"
#include "control/styles/layout_style_sheet.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_document.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_store.h"
#include "platform/base/exceptions.h"
#include "platform/text/code_page_932.h"
#include "platform/text/code_page_932_table.h"
#include "platform/util/local_file.h"
#include "platform/util/utf16_string.h"

namespace vlk {

namespace {

// The two top bits of the site's state flags, which Write saves and puts back.
constexpr uint32_t kModifiedStateBits = 0xC0000000u;
constexpr size_t kWriteChunkBytes = 4096;
constexpr int32_t kLinkedFileButtons = 1;
// Placeholders found this many replacements deep are only removed: a table inside the footnote
// block is the deepest the builders make.
constexpr int32_t kMaxReplaceDepth = 3;
// The field kinds whose results depend on the page layout.
constexpr uint16_t kLayoutFieldKinds[] = {10, 11, 14, 15};
constexpr int32_t kNoCreate = 1;
constexpr uint16_t kFootnoteNoteKind = 15;

// Handed to the object table as its release function; a handle of 0 has nothing to release.
void HtmlWriterReleaseTagData(uint32_t handle) {
    if (handle != 0) static_cast<void>(rtlib::HteGlobalFreeTagUniqueDataALL(handle));
}

bool HtmlWriterHasLayoutFields(CTextStore& text) {
    CTextFieldAccess fields(&text, nullptr);
    return std::any_of(std::begin(kLayoutFieldKinds), std::end(kLayoutFieldKinds), [&](uint16_t kind) {
        // Set back for each kind, because the search moves the position it is given.
        int32_t pos = 0;
        return fields.FindFieldOfKind(pos, -1, kind) != 0;
    });
}

// The page's name as the links and copies beside it are made from: a relative local path is
// taken from the working folder, where the save writes it.
std::u16string HtmlWriterPageName(std::u16string_view fileName, int32_t outputKind) {
    // Names of other output kinds, empty names and names starting with a slash stay as they are;
    // so does a name whose absolute form cannot be found.
    if (outputKind != 1 || fileName.empty() || fileName.front() == u'/') return std::u16string(fileName);
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(plat::Utf16ToUtf8(fileName), error);
    return error ? std::u16string(fileName) : plat::Utf8ToUtf16(absolute.lexically_normal().string());
}

void HtmlWriterAppendBuffer(const CHtmlTextBuffer& buffer, std::u16string& out) {
    out.reserve(out.size() + buffer.TotalLength());
    const char16_t* memory = nullptr;
    size_t length = 0;
    for (size_t i = 0; buffer.GetChunk(i, memory, length); ++i) out.append(memory, length);
}

// The code page 932 bytes of one character (a surrogate pair taken whole), or a character
// reference when it has none.
void HtmlWriterEncodeChar(const plat::Cp932Table* table, std::u16string_view text, size_t& at,
                          std::vector<uint8_t>& out) {
    const char16_t unit = text[at];
    if (table != nullptr && table->Code(unit) != plat::Cp932Table::kNoCode) {
        // A code such as 0x82A0 goes out as two bytes, the high one first; a code below 0x100 is a
        // single byte.
        const uint16_t code = table->Code(unit);
        if (code >= 0x100) out.push_back(static_cast<uint8_t>(code >> 8));
        out.push_back(static_cast<uint8_t>(code & 0xFF));
        return;
    }
    size_t length = 1;
    if (unit >= 0xD800 && unit < 0xDC00 && at + 1 < text.size() && text[at + 1] >= 0xDC00 && text[at + 1] < 0xE000) {
        length = 2;
    }
    if (const std::optional<std::string> bytes = plat::Utf16ToCp932(text.substr(at, length))) {
        out.insert(out.end(), bytes->begin(), bytes->end());
    } else {
        // The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600, written as &#128512;.
        const uint32_t point = length == 2 ? 0x10000u + ((unit - 0xD800u) << 10) + (text[at + 1] - 0xDC00u) : unit;
        const std::string reference = "&#" + std::to_string(point) + ";";
        out.insert(out.end(), reference.begin(), reference.end());
    }
    // Steps over the second half of a pair; the caller's loop adds the usual one.
    at += length - 1;
}

}  // namespace

// Only the site's address is kept, so the site must outlive the writer. The stores may be null, in
// which case Open fails.
CHtmlWriter::CHtmlWriter(IHtmlExportSite& site, CDocTextStores* stores) {
    session_.site = &site;
    session_.stores = stores;
    static_cast<void>(rtlib::HteInitValueForMake());
}

// Taken down in the reverse of the order in which Open builds: the builder holds a pointer to the
// table converter, and the session both were made with points to the object table.
CHtmlWriter::~CHtmlWriter() {
    mainBuilder_.reset();
    tables_.reset();
    if (objects_) objects_->Clear();
    objects_.reset();
    static_cast<void>(rtlib::HteInitValueForMake());
}

// Prepares one save: finds the body text, makes the object table, the table converter and the page
// builder, and starts the builder on the body. Each failure goes through the same undoing, which
// leaves body_ null so that Write refuses to run.
bool CHtmlWriter::Open(std::u16string_view fileName) {
    IHtmlExportSite& site = *session_.site;
    const auto fail = [&] {
        mainBuilder_.reset();
        tables_.reset();
        objects_.reset();
        session_.objects = nullptr;
        session_.links = nullptr;
        session_.fileName.clear();
        body_ = nullptr;
        return false;
    };
    session_.outputKind = GetHtmlOutputKind(&site.EngineSite(), fileName);
    CTextStore* body = nullptr;
    if (session_.outputKind == 0 || session_.stores == nullptr ||
        !session_.stores->FindStore(CDocTextStores::kBodyStoreId, body) || body == nullptr) {
        return fail();
    }
    try {
        objects_ = std::make_unique<CHtmlObjectTable>(&HtmlWriterReleaseTagData);
        // Set before the converter and the builder are made, since both receive the session.
        session_.objects = objects_.get();
        tables_ = std::make_unique<CHtmlTableConverter>(session_);
        mainBuilder_ = std::make_unique<CHtmlPageBuilder>(session_, tables_.get(), html_builder_mode::kBody);
        // Defaults first, as the result of ReadSettings is ignored and a site may fill in nothing.
        session_.settings = {};
        static_cast<void>(site.ReadSettings(session_.settings));
        session_.fileName = HtmlWriterPageName(fileName, session_.outputKind);
    } catch (const std::bad_alloc&) {
        return fail();
    } catch (const plat::CMemoryException&) {
        return fail();
    }
    if (!mainBuilder_->Begin(*body, session_.fileName)) return fail();
    // The list comes from the main builder, so this pointer is dropped together with it when Open
    // fails.
    session_.links = mainBuilder_->Links();
    session_.footnotePass = false;
    session_.layoutComplete = false;
    body_ = body;
    written_ = false;
    return true;
}

// Runs once for each successful Open. The page is built and encoded completely before the first
// byte goes to the stream, so a failed build leaves the stream untouched.
int32_t CHtmlWriter::Write(plat::IStream* data) {
    if (body_ == nullptr || written_) return html_write::kBuildFailed;
    // Set before the work starts, so a failed attempt cannot be repeated without a new Open.
    written_ = true;
    IHtmlExportSite& site = *session_.site;
    const uint32_t modified = site.StateFlags() & kModifiedStateBits;
    int32_t result = html_write::kBuildFailed;
    try {
        if (Build()) {
            // Must come before the encoding, which drops units below 32 and would lose the space
            // unit 6.
            PostProcessSpaces(output_);
            const std::vector<uint8_t> bytes = EncodePage(output_);
            if (!WriteBytesToStream(data, bytes)) {
                result = html_write::kStreamRefused;
            } else {
                result = html_write::kWritten;
                // A file left uncopied does not fail the save; the host is told.
                if (!CopyLinkedFiles()) {
                    static_cast<void>(site.FireInquireInstruction(kHtmlLinkedFileCopyFailed, kLinkedFileButtons));
                }
            }
        }
    } catch (const std::bad_alloc&) {
        result = html_write::kBuildFailed;
    } catch (const plat::CMemoryException&) {
        result = html_write::kBuildFailed;
    }
    session_.fileName.clear();
    // Empties the link list, so it has to follow the copying; it also runs after a failed build.
    CleanUpLinkedFiles();
    // Writing HTML is no change of the document, whatever the field refresh did.
    site.SetStateFlags((site.StateFlags() & ~kModifiedStateBits) | modified);
    return result;
}

// Brings the fields up to date, builds the page with placeholders in it, then fills them in. The
// recorded objects belong to this one page and are cleared on success, on failure and when an
// exception passes through.
bool CHtmlWriter::Build() {
    output_.clear();
    // The refreshes do not decide the result: a field left as it was still writes.
    RefreshFields(CDocTextStores::kBodyStoreId);
    if (FootnotesShown()) RefreshFields(CDocTextStores::kFootnoteStoreId);
    bool built = false;
    try {
        std::u16string page;
        built = mainBuilder_->BuildWhole(-1, -1, page);
        if (built && objects_->CountOf(kAllHtmlObjectKinds) > 0) {
            built = ReplacePlaceholders(page, output_, 0);
        } else if (built) {
            // Without recorded objects there is nothing to replace, so the page is moved without a
            // scan.
            output_ = std::move(page);
        }
    } catch (...) {
        objects_->Clear();
        throw;
    }
    objects_->Clear();
    return built;
}

void CHtmlWriter::RefreshFields(uint16_t textId) {
    CTextStore* text = nullptr;
    if (session_.stores == nullptr || !session_.stores->FindStore(textId, text) || text == nullptr) return;
    // Spares a text without such fields the cost of a complete layout.
    if (!HtmlWriterHasLayoutFields(*text)) return;
    // Numbers and pages come from the whole document's layout, made complete once per save.
    CompleteLayoutOnce(session_);
    static_cast<void>(session_.site->RefreshLinkedFields(textId));
}

// True only if the document has at least one footnote and its page layout has FootNote set.
bool CHtmlWriter::FootnotesShown() const {
    ITextDocument* document = session_.stores != nullptr ? session_.stores->GetTextDocument() : nullptr;
    if (document == nullptr) return false;
    const CFootnoteManager* notes = document->GetFootnoteSettings(kNoCreate);
    const CLayoutStyleSheet* styles = document->GetStyleSheet();
    return notes != nullptr && notes->GetCount() > 0 && styles != nullptr && styles->DocPageLayout().FootNote != 0;
}

// Copies the text to out and puts the built table or footnote block where each placeholder stood.
// A built text can hold placeholders itself, so it goes through the same method one level deeper.
// On failure out keeps what was added so far, and Write then does not use it.
bool CHtmlWriter::ReplacePlaceholders(std::u16string_view text, std::u16string& out, int32_t depth) {
    size_t copied = 0;
    for (int32_t pos = 0, at = 0; (at = FindFieldItem(text, pos, -1)) >= 0;) {
        HtmlPlaceholderData data;
        if (OutputFieldKind(text, at) != kHtmlPlaceholderKind || OutputItemLength(text, at) != kHtmlPlaceholderLength ||
            !ReadPlaceholderData(text, at, data)) {
            // Other fields are only stepped over; copied stays behind, so they go out unchanged
            // with the next stretch of text.
            pos = at + OutputItemLength(text, at);
            continue;
        }
        out.append(text.substr(copied, static_cast<size_t>(at) - copied));
        pos = at + kHtmlPlaceholderLength;
        // Moved past the placeholder before any decision about it, so that it disappears from the
        // output even when nothing takes its place.
        copied = static_cast<size_t>(pos);
        // The page is level 0, a footnote block 1 and a table in that block 2; a placeholder
        // inside that table's text would still be replaced, being read at level 2, and only those
        // at level 3 are dropped.
        if (depth >= kMaxReplaceDepth) continue;
        std::array<HtmlObjectWord, kMaxHtmlObjectWords> words{};
        CHtmlTextBuffer buffer;
        buffer.Init(kHtmlTextChunkUnits);
        if (data.kind == kHtmlTableObjectKind) {
            if (!objects_->Get(data.kind, data.key, words) ||
                tables_->WriteTable(HtmlWriterTableRecord::FromWords(words), buffer) != 1) {
                return false;
            }
        } else if (data.kind == kHtmlFootnoteBlockObjectKind) {
            if (!objects_->Get(data.kind, data.key, words) ||
                !WriteFootnoteBlock(static_cast<int32_t>(words[0]), static_cast<int32_t>(words[1]), buffer)) {
                return false;
            }
        } else {
            // Other objects went to the model as solids: their placeholder is only removed.
            continue;
        }
        std::u16string replacement;
        HtmlWriterAppendBuffer(buffer, replacement);
        if (!ReplacePlaceholders(replacement, out, depth + 1)) return false;
    }
    out.append(text.substr(copied));
    return true;
}

// Gathers the texts of footnotes first to last in a temporary store and lets a builder of its own
// turn them into HTML below a rule. The builder shares the session and the table converter with
// the main one, so tables in notes leave placeholders for ReplacePlaceholders.
bool CHtmlWriter::WriteFootnoteBlock(int32_t first, int32_t last, CHtmlTextBuffer& out) {
    session_.footnotePass = true;
    if (session_.stores == nullptr) return false;
    uint16_t id = 0;
    CTextStore* notes = nullptr;
    if (!session_.stores->CreateTempStore(7, id, notes) || notes == nullptr) return false;
    bool written = false;
    {
        // The inner block ends the builder's life before the store it reads is deleted.
        CHtmlPageBuilder builder(session_, tables_.get(), html_builder_mode::kFootnotes);
        static constexpr char16_t kRule[] = u"<HR>\n";
        // The order matters: the store must be filled before the builder starts on it, and the
        // rule must stand ahead of the notes.
        written = AppendFootnoteTexts(first, last, *notes) && builder.Begin(*notes, session_.fileName) &&
                  out.Append(std::size(kRule) - 1, kRule) == std::size(kRule) - 1 && builder.BuildPart(-1, -1, out);
    }
    static_cast<void>(session_.stores->DeleteStore(id));
    return written;
}

// Follows the footnote chain by position, counted from 0 with last included: first 2 and last 4
// take two steps and then copy three notes. A chain that ends early is no failure.
bool CHtmlWriter::AppendFootnoteTexts(int32_t first, int32_t last, CTextStore& to) {
    ITextDocument* document = session_.stores->GetTextDocument();
    CFootnoteManager* notes = document != nullptr ? document->GetFootnoteSettings(kNoCreate) : nullptr;
    CTextStore* text = nullptr;
    if (notes == nullptr || !session_.stores->FindStore(CDocTextStores::kFootnoteStoreId, text) || text == nullptr) {
        return false;
    }
    int16_t id = notes->GetFirst();
    for (int32_t i = 0; i < first && id >= 0; ++i) id = notes->GetNext(id);
    static constexpr char16_t kLineFeed = 10;
    // Leaves the end mark of the footnote text out of the last note.
    const int32_t textEnd = text->GetCount() - 1;
    CTextFieldAccess fields(text, document);
    // At most one step per footnote: a damaged chain cannot loop.
    for (int32_t number = first, steps = 0; number <= last && id >= 0 && steps < notes->GetCount(); ++number, ++steps) {
        FootnoteLink link;
        if (notes->ReadLink(id, link) == 0) return false;
        // A note runs from its number field to the next number field (the next note's, or the
        // closing one of the footnote text), its own paragraph end left out.
        const int32_t start = std::clamp(link.areaPosition, 0, textEnd);
        int32_t end = fields.SkipFieldAndParams(start);
        // The search starts behind the note's own number field, which it would otherwise find
        // again, and moves end to the next one. Without a next one the note runs to the end of the
        // text.
        if (end < start || fields.FindFieldOfKind(end, -1, kFootnoteNoteKind) == 0) end = textEnd;
        end = std::clamp(end, start, textEnd);
        char16_t final = 0;
        // One trailing break is dropped because a line feed is added after each note below;
        // keeping it would give two.
        if (end > start && text->GetChars(end - 1, 1, &final) == 1 && (final == 10 || final == 13)) --end;
        if (!AppendTextRange(*text, start, end, to) || to.InsertChars(to.GetCount() - 1, 1, &kLineFeed) != 1) {
            return false;
        }
        id = notes->GetNext(id);
    }
    return true;
}

// Works in place, since the write position never passes the read position. Pairs are taken from
// the left: five space units in a row become two wide spaces and one plain one.
void CHtmlWriter::PostProcessSpaces(std::u16string& text) {
    static constexpr char16_t kSpaceUnit = 6;
    size_t to = 0;
    for (size_t from = 0; from < text.size(); ++from) {
        if (text[from] != kSpaceUnit) {
            text[to++] = text[from];
        } else if (from + 1 < text.size() && text[from + 1] == kSpaceUnit) {
            text[to++] = u'\u3000';
            ++from;
        } else {
            text[to++] = u' ';
        }
    }
    text.resize(to);
}

std::vector<uint8_t> CHtmlWriter::EncodePage(std::u16string_view page) {
    const plat::Cp932Table* table = plat::Cp932Table::Get();
    std::vector<uint8_t> out;
    out.reserve(page.size() + page.size() / 2);
    for (size_t at = 0; at < page.size(); ++at) {
        const char16_t unit = page[at];
        switch (unit) {
            case 10: case 11: case 13: case 14: case 16: case 18:
                out.push_back('\r');
                out.push_back('\n');
                // Goes on with the page's next unit, not just out of the switch.
                continue;
            case 12:
                out.push_back('\f');
                out.push_back('\n');
                continue;
            case 9: out.push_back('\t'); continue;
            default: break;
        }
        // Control units without a case above, and 0xFFFF, leave no byte in the page.
        if (unit < 32 || unit == 0xFFFF) continue;
        HtmlWriterEncodeChar(table, page, at, out);
    }
    return out;
}

// An empty page succeeds even without a stream. 10000 bytes go as 4096, 4096 and 1808; a short
// write counts as failure, and the chunks before it stay written.
bool CHtmlWriter::WriteBytesToStream(plat::IStream* data, const std::vector<uint8_t>& bytes) {
    if (bytes.empty()) return true;
    if (data == nullptr) return false;
    for (size_t at = 0; at < bytes.size();) {
        const size_t n = std::min(kWriteChunkBytes, bytes.size() - at);
        uint32_t written = 0;
        if (plat::Failed(WriteStream(data, bytes.data() + at, static_cast<uint32_t>(n), &written)) || written != n) {
            return false;
        }
        at += n;
    }
    return true;
}

bool CHtmlWriter::CopyLinkedFiles() {
    CHtmlLinkList* links = session_.links;
    if (links == nullptr) return true;
    bool all = true;
    // Does not stop at a failure: each file is still tried, and one that fails only turns the
    // result false.
    for (int32_t i = 0; i < links->Count(); ++i) all &= links->CopyForExport(i);
    return all;
}

void CHtmlWriter::CleanUpLinkedFiles() {
    CHtmlLinkList* links = session_.links;
    if (links == nullptr) return;
    // The temporary files the export made (rendered pictures) go; the document's own stay.
    for (int32_t i = 0; i < links->Count(); ++i) {
        std::u16string source;
        std::u16string local;
        // Deletes only entries that carry a flag and have a local name.
        if (links->GetFlag(i) != 0 && links->GetNames(i, source, local) && !local.empty()) {
            static_cast<void>(plat::DeleteLocalFile(plat::Utf16ToUtf8(local)));
        }
    }
    links->Clear();
}

}  // namespace vlk
