// Random documents through the HTML export's run walk: a text of characters with random
// records, paragraph ends, line breaks, fields of every kind the walk rewrites (with random
// flags, data and parameters), stray item units and attribute blocks, walked paragraph by
// paragraph (and the same text again as table-cell ranges), then the page made of it read back
// by gumbo. The walk never crashes, the paragraph ends it reports are where the text has them,
// the cell ranges leave the text as it was, and no text of the document becomes an element:
// only the fields that keep a page's own markup (kept elements, SCRIPT, STYLE) give SCRIPT
// elements.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "control/core/runtime/runtime_library_entries.h"
#include "control/html/html_export_runs.h"
#include "control/html/html_object_table.h"
#include "control/html/html_style_set.h"
#include "control/html/html_text_buffer.h"
#include "control/rtf/conv_attr_resolver.h"
#include "control/rtf/conv_text_walker.h"
#include "control/styles/font_default_records.h"
#include "control/styles/font_table.h"
#include "control/styles/layout_style_sheet.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_document.h"
#include "control/textstore/text_attr_record.h"
#include "control/textstore/text_store.h"
#include "fuzz/common/fuzz_check.h"
#include "fuzz/support/field_items.h"
#include "platform/modules/html/html_gumbo_tree.h"
#include "platform/modules/html/html_model_library.h"
#include "platform/modules/html/html_parser_library.h"
#include "platform/text/font_fixed_service.h"
#include "platform/text/font_service.h"

namespace {

using namespace vlk;
using kelto::fuzz::Check;
using fuzz_support::FieldParam;
using fuzz_support::MakeField;
namespace html = plat::html;

// Texts a document could hold; none is markup of the page.
constexpr std::u16string_view kTexts[] = {u"x.htm", u"</p><script>a()</script>", u"\" onclick=\"b()", u"mailto:a@b",
                                          u"&amp;", u"", u"漢字", u"<!--", u"-->", u"STYLE", u"SCRIPT"};
// The page's own markup, which kept elements hold.
constexpr std::u16string_view kSource[] = {u"<FORM></FORM>", u"go()", u"p {color: red}", u"", u"SCRIPT", u"STYLE"};
// Pick takes a byte modulo the 15 entries, so byte 24 gives entry 9, kind 74. Adding or moving an
// entry changes what stored inputs mean.
constexpr uint16_t kKinds[] = {5, 9, 21, 25, 48, 53, 71, 72, 73, 74, 75, 77, 65, 66, 14};

// N is deduced from the array, so the index stays in range for whatever table is passed. One byte
// reaches at most 256 entries.
template <size_t N, typename T>
const T& Pick(const T (&table)[N], uint8_t byte) {
    return table[byte % N];
}

// Built once, as a static of the entry function, and shared by the inputs that follow. The members
// exist before the constructor body runs. The font service is handed over by address, so this
// object has to stay where it is while the service is installed.
struct Libraries {
    Libraries() {
        plat::InstallFontService(&service);
        LoadDefaultFontDescriptions();
        Check(CreateHtmlStyleSet(styles, fonts) == 1);
        Check(plat::EnsureHtmlModelLibraryRegistered(plat::TheModuleTable()) &&
              html::EnsureParserLibraryRegistered(plat::TheModuleTable()));
    }
    plat::FixedFontService service;
    CFontTable fonts{nullptr};
    CLayoutStyleSheet styles;
};

// The first byte says which properties are set, and a property reads its own byte only when its
// bit is on, so the number of bytes used varies. Bit 0x40 is the value for both bold and italic:
// 0x04 sets bold off explicitly, 0x44 sets it on.
CTextAttrRecord RecordOf(fuzz_support::ByteInput& input, const Libraries& libraries) {
    CTextAttrRecord record = CTextAttrRecord::Blank();
    const uint8_t bits = input.Byte();
    if (bits & 1) record.CharSize = static_cast<uint16_t>(input.Byte() * 5);
    // The multiplication repeats the byte in three places, so 0x80 gives 0x808080.
    if (bits & 2) record.CharColor = input.Byte() * 0x10101u;
    if (bits & 4) record.SetBold((bits & 0x40) != 0);
    if (bits & 8) record.SetItalic((bits & 0x40) != 0);
    if (bits & 0x10) record.CharHRatio = record.CharVRatio = static_cast<uint8_t>(input.Byte() % 4 == 0 ? 50 : 100);
    if (bits & 0x20) record.BoldEdge = input.Byte();
    if (bits & 0x80) {
        // The style is written only when the lookup by name succeeds; otherwise the record keeps
        // the blank record's StyleFormatId.
        uint16_t id = kNoHtmlStyle;
        if (libraries.styles.GetTextStyleByName(CharElementName(1 + input.Byte() % 9), &id, nullptr) != 0) record.StyleFormatId = id;
    }
    // Set even when no property bit was on, so such a record still differs from the plain Blank()
    // one the caller uses for even bytes.
    record.Flags |= CTextAttrRecord::kNotBlank;
    return record;
}

// One field of the walk's kinds with random flags, data and parameters; kept elements hold
// the page's own markup, the others any text.
std::u16string RandomField(fuzz_support::ByteInput& input, uint16_t& kind) {
    kind = Pick(kKinds, input.Byte());
    // These three kinds have to match the test that counts markupFields in the entry function, or
    // the bound on SCRIPT elements at the end would no longer hold.
    const bool kept = kind == 74 || kind == 75 || kind == 77;
    // The byte is copied into both 16-bit halves, then the fixed bits are flipped. Byte 0 gives
    // 0x900004 and byte 0x94 gives 0x940094 ^ 0x900004 = 0x040090.
    const uint32_t flags = input.Byte() * 0x10001u ^ 0x900004u;
    std::u16string data;
    // Up to seven units below 20, so the data may itself hold values that IsBreak takes for
    // breaks.
    for (int32_t n = input.Byte() % 8; n > 0; --n) data.push_back(static_cast<char16_t>(input.Byte() % 20));
    std::u16string field = MakeField(kind, flags, data, {});
    for (int32_t n = input.Byte() % 4; n > 0; --n) {
        // Up to three parameters draw from keys 0 to 2 independently, so a key can occur twice in
        // one field.
        const auto key = static_cast<uint16_t>(input.Byte() % 3);
        const auto value = static_cast<uint16_t>(input.Byte());
        const std::u16string_view text = kept ? Pick(kSource, input.Byte()) : Pick(kTexts, input.Byte());
        // Builds a whole field around one parameter and drops its first 12 units, so that only the
        // rest is appended. The 12 has to follow MakeField's layout for empty data.
        field += MakeField(0, 0, u"", {FieldParam{key, value, std::u16string(text)}}).substr(12);
    }
    return field;
}

// Offers only the style sheet and the font table; the other lookups answer null. It holds a
// reference, so the Libraries object must outlive it.
class FuzzDocument final : public ITextDocument {
public:
    explicit FuzzDocument(Libraries& libraries) : libraries_(libraries) {}
    CDocTextStores* GetTextStores() const override { return nullptr; }
    CTextStore* FindTextStore(const AreaDescriptor&) override { return nullptr; }
    CTextPositionTable* GetPositionTable(int32_t) override { return nullptr; }
    CTextRangeTable* GetRangeTable(int32_t) override { return nullptr; }
    CLayoutStyleSheet* GetStyleSheet() const override { return &libraries_.styles; }
    CFontTable* GetFontTable() const override { return &libraries_.fonts; }
    CNumberingSettings* GetNumberingSettings(int32_t) override { return nullptr; }
    CPageRefManager* GetPageReferSettings(int32_t) override { return nullptr; }
    CFootnoteManager* GetFootnoteSettings(int32_t) override { return nullptr; }

private:
    Libraries& libraries_;
};

// Ends a range in the table-cell pass only; the body pass splits at line feeds alone.
bool IsBreak(char16_t unit) { return (unit >= 10 && unit <= 14) || unit == 18; }

// Walks the tree with its own stack rather than by recursion, so deep nesting in a page cannot
// exhaust the call stack. The onclick check covers each element visited, whatever tag is being
// counted: a quote in a document text that ended an attribute value early would show up there.
size_t ElementsOf(const std::u16string& page, GumboTag tag) {
    const auto tree = html::HtmlGumboTree::Parse(page);
    Check(tree != nullptr);
    size_t count = 0;
    std::vector<const GumboNode*> stack{tree->Root()};
    while (!stack.empty()) {
        const GumboNode* node = stack.back();
        stack.pop_back();
        // The node's v is a union, so v.element may be read only once the type is known.
        if (node->type != GUMBO_NODE_ELEMENT) continue;
        if (node->v.element.tag == tag) ++count;
        for (unsigned i = 0; i < node->v.element.attributes.length; ++i) {
            const auto* attribute = static_cast<const GumboAttribute*>(node->v.element.attributes.data[i]);
            Check(std::string_view(attribute->name) != "onclick");
        }
        for (unsigned i = 0; i < node->v.element.children.length; ++i) {
            stack.push_back(static_cast<const GumboNode*>(node->v.element.children.data[i]));
        }
    }
    return count;
}

// The store counts one unit past the text, hence the minus one here and in the loops below; an
// empty text has a count of 1.
std::u16string Units(CTextStore& text) {
    std::u16string units(static_cast<size_t>(text.GetCount() - 1), u'\0');
    Check(text.GetChars(0, text.GetCount() - 1, units.data()) == text.GetCount() - 1);
    return units;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Libraries libraries;
    fuzz_support::ByteInput input(data, size);

    CTextStore text(nullptr, 5, false);
    size_t markupFields = 0;  // kept elements carry the page's own markup, written as it was read
    // The size is tested before each insertion, so the last piece can carry the text past 2048.
    while (!input.Empty() && text.GetCount() < 2048) {
        const uint8_t byte = input.Byte();
        std::u16string units;
        // The byte's range picks the piece: 0x05 is below 0x30 and gives the letter f, while 0x30
        // to 0x5F give kana.
        if (byte < 0x60) units = std::u16string(1, static_cast<char16_t>(byte < 0x30 ? u'a' + byte % 26 : u'あ' + byte % 40));
        else if (byte < 0x70) units = u"\n";
        else if (byte < 0x78) units = u"\x10";
        else if (byte < 0x80) units = std::u16string(Pick(kTexts, input.Byte()));
        else if (byte < 0xC0) {
            uint16_t kind = 0;
            units = RandomField(input, kind);
            if (kind == 74 || kind == 75 || kind == 77) ++markupFields;
        }
        else if (byte < 0xD0) units = std::u16string{0x1C, static_cast<char16_t>(input.Byte() % 50), static_cast<char16_t>(input.Byte() % 16), 0};
        else units = std::u16string(1, static_cast<char16_t>(byte % 32));
        // The low bit of the byte that chose the piece also decides whether it gets a random
        // record, which is read after the piece's own bytes.
        const CTextAttrRecord record = byte & 1 ? RecordOf(input, libraries) : CTextAttrRecord::Blank();
        const std::vector<CTextAttrRecord> records(units.size(), record);
        Check(text.InsertCharsWithAttrs(text.GetCount() - 1, static_cast<int32_t>(units.size()), units.data(),
                                        records.data()) == static_cast<int32_t>(units.size()));
    }
    const std::u16string original = Units(text);

    FuzzDocument document(libraries);
    CDocTextStores stores(nullptr);
    stores.SetTextDocument(&document);
    CHtmlObjectTable objects;
    HtmlExportSession session;
    session.stores = &stores;
    session.objects = &objects;
    const plat::ModuleWord model = rtlib::HteInitialize();
    const plat::ModuleWord parser = rtlib::HP_InitializeParser();
    Check(model != 0 && parser != 0);
    CConvAttrResolver resolver(text, &libraries.styles);
    CConvTextWalker walker(text, nullptr);
    HtmlRunContext context{session, model, text, resolver, walker, 16000};

    // As table cells first: the ranges between paragraph ends, copied out.
    CHtmlTextBuffer cell;
    cell.Init();
    // Each range includes its break. With "ab\ncd" the count is 6 and the ranges are 0 to 3 and 3
    // to 5, the second flagged as last. The end always lies past the start, so the loop advances.
    for (int32_t a = 0; a < text.GetCount() - 1;) {
        int32_t e = a;
        while (e < text.GetCount() - 1 && !IsBreak(text.GetChar(e))) ++e;
        const int32_t end = std::min(e + 1, text.GetCount() - 1);
        static_cast<void>(AddRangeRuns(context, a, end, cell, end == text.GetCount() - 1));
        a = end;
    }
    // Compared now because the body walk below may remove units from this same text.
    Check(Units(text) == original);
    Check(rtlib::HteTerminate(model) == 1);

    // Then as the body's paragraphs.
    const plat::ModuleWord body = rtlib::HteInitialize();
    Check(body != 0);
    // Shares the text, resolver and walker with the first context; only the model is new.
    HtmlRunContext paragraphs{session, body, text, resolver, walker, 16000};
    // The check below lets a walk end at a - 1, which leaves the start where it was, so the walk
    // count is what bounds the loop.
    for (int32_t a = 0, walks = 0; a < text.GetCount() - 1 && walks < 4096; ++walks) {
        // Here e is the paragraph's last unit, not one past it: the line feed, or the text's last
        // unit when none follows.
        int32_t e = a;
        while (e < text.GetCount() - 2 && text.GetChar(e) != u'\n') ++e;
        const html::HtmlParaRecord record{1, 0, 10, 0, 0, 0};
        html::HtmlCharStyle defaults;
        if (!ParagraphCharDefaults(paragraphs, &record, defaults, a, e - 1)) break;
        HtmlRunResult result;
        // AddRuns moves end to the position in the changed text, while e keeps the old one for the
        // check. If a is 5, e is 10 and all six units are removed, end is 4 and 4 + 6 reaches 10.
        int32_t end = e;
        if (!AddRuns(paragraphs, defaults, a, end, result)) break;
        // The paragraph ends where it was told or, when an item reached past that, after it.
        Check(end >= a - 1 && end < text.GetCount() - 1 && end + result.Removed >= e);
        a = end + 1;
    }
    // Read again, since after removals the runs go with the changed text and not with the
    // original.
    const std::u16string walked = Units(text);
    html::HtmlDataBlock blocks[3];
    Check(rtlib::HteMakeHTML(body, walked.c_str(), static_cast<int32_t>(walked.size()), 0, &blocks[0], &blocks[1],
                             &blocks[2]) == 1);
    char16_t* out = nullptr;
    int32_t length = 0;
    Check(rtlib::HP_MakeHtmlEx(parser, &blocks[0], &blocks[1], &blocks[2], &out, &length) == 1);
    // The blocks' texts are the caller's to free, and only after the parser has joined them into
    // the page.
    for (auto& block : blocks) std::free(block.text);
    // Must come before the copy, where a negative length would turn into a huge size.
    Check(out != nullptr && length >= 0);
    std::u16string page(out, static_cast<size_t>(length));
    std::free(out);
    std::erase(page, u'\1');
    // An upper bound, not an equality: a kept field need not give a script, and the walk may have
    // stopped early.
    Check(ElementsOf(page, GUMBO_TAG_SCRIPT) <= markupFields);
    // Both handles are closed for each input, so they do not pile up in a process that runs many.
    Check(rtlib::HteTerminate(body) == 1);
    Check(rtlib::HP_TerminateParser(parser) == 1);
    return 0;
}
