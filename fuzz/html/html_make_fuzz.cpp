// Any sequence of the export's calls on the HTML model (ranges, runs, links, solids, maps, edits,
// document information) over any text, then the page made of it and read back by gumbo: the
// calls never crash, and no text the export hands in becomes an element of the page (only the
// SCRIPT solids it adds give SCRIPT elements).
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/common/fuzz_check.h"
#include "fuzz/support/field_items.h"
#include "platform/modules/html/html_gumbo_tree.h"
#include "platform/modules/html/html_model_library.h"
#include "platform/modules/html/html_model_records.h"
#include "platform/modules/html/html_parser_library.h"

namespace {

using namespace plat;
using namespace plat::html;
using kelto::fuzz::Check;

// Texts the export could hand in; none is the page's own markup.
constexpr std::u16string_view kTexts[] = {u"x.htm", u"</p><script>a()</script>", u"\" onclick=\"b()", u"'><script>",
                                          u"&amp;", u"", u"MS Gothic", u"<!--", u"-->", u"a--b-", u"</marquee><script>"};
// The page's own markup (kept elements, SCRIPT and STYLE contents, applet parameters).
constexpr std::u16string_view kSource[] = {u"<FORM></FORM>", u"go()", u"p {color: red}", u"<PARAM NAME=p VALUE=1>", u""};
// Case 7 below compares against most of these to choose which record words hold texts; 504, 508
// and 12345 match none of its tests, so their records carry small numbers only.
constexpr int32_t kSolidTypes[] = {400, 504, 506, 508, 509, 500, 507, 512, 515, 516, 599, 12345};

using Input = fuzz_support::ByteInput;

// The remainder keeps the index inside the table for any byte: with the eleven entries of kTexts,
// byte 200 gives 200 % 11 = 2. The result refers into the table itself, so it must not be used
// after a table local to a case goes away.
template <size_t N, typename T>
const T& Pick(const T (&table)[N], uint8_t byte) {
    return table[byte % N];
}

// Only the address travels in the word, so whatever it points to must outlive the library call.
// That is why texts are first put in named strings and not passed as temporaries.
template <typename T>
ModuleWord W(T* pointer) {
    return reinterpret_cast<ModuleWord>(pointer);
}

class Libraries {
public:
    Libraries() {
        // Both names must be in the module table before Load can find them.
        Check(EnsureHtmlModelLibraryRegistered(TheModuleTable()) && EnsureParserLibraryRegistered(TheModuleTable()));
        model_ = TheModuleTable().Load(kHtmlModelLibraryName);
        parser_ = TheModuleTable().Load(kParserLibraryName);
        Check(model_ != nullptr && parser_ != nullptr);
    }
    ~Libraries() {
        static_cast<void>(TheModuleTable().Free(model_));
        static_cast<void>(TheModuleTable().Free(parser_));
    }
    ModuleWord Hte(std::string_view name, std::initializer_list<ModuleWord> arguments) const { return Call(model_, name, arguments); }
    ModuleWord Hp(std::string_view name, std::initializer_list<ModuleWord> arguments) const { return Call(parser_, name, arguments); }

private:
    // Looks the entry up by name on each call, so a misspelt name fails a Check at once. The
    // library's own answer is passed back unjudged, because a refusal is a normal outcome for most
    // of the random calls below.
    static ModuleWord Call(ModuleTable::Handle module, std::string_view name, std::initializer_list<ModuleWord> arguments) {
        const ModuleEntry* entry = TheModuleTable().GetEntry(module, name);
        Check(entry != nullptr);
        const std::vector<ModuleWord> words(arguments);
        const auto result = entry->Call(words);
        Check(result.has_value());
        return *result;
    }
    ModuleTable::Handle model_ = nullptr, parser_ = nullptr;
};

// The SCRIPT elements of a page.
size_t ScriptsOf(const std::u16string& page) {
    const auto tree = HtmlGumboTree::Parse(page);
    Check(tree != nullptr);
    size_t scripts = 0;
    // An explicit stack takes the place of recursion, so a deeply nested page cannot use up the
    // call stack here. The order of the visit does not affect the count.
    std::vector<const GumboNode*> stack{tree->Root()};
    while (!stack.empty()) {
        const GumboNode* node = stack.back();
        stack.pop_back();
        // v is a union whose element member is valid only for element nodes, so the type is tested
        // before anything in it is read.
        if (node->type != GUMBO_NODE_ELEMENT) continue;
        if (node->v.element.tag == GUMBO_TAG_SCRIPT) ++scripts;
        for (unsigned i = 0; i < node->v.element.attributes.length; ++i) {
            const auto* attribute = static_cast<const GumboAttribute*>(node->v.element.attributes.data[i]);
            // One of kTexts closes a double quote and goes on with onclick. If such a text were
            // written unescaped into an attribute value, gumbo would report an attribute of that
            // name, so its presence anywhere means that text got out of its value.
            Check(std::string_view(attribute->name) != "onclick");
        }
        for (unsigned i = 0; i < node->v.element.children.length; ++i) stack.push_back(static_cast<const GumboNode*>(node->v.element.children.data[i]));
    }
    return scripts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Static, so the two libraries are loaded for the first input and shared by later ones; the
    // model and parser handles below are made anew for each input.
    static const Libraries libraries;
    Input input(data, size);
    const ModuleWord m = libraries.Hte("HteInitialize", {});
    const ModuleWord parser = libraries.Hp("HP_InitializeParser", {});
    Check(m != 0 && parser != 0);

    std::u16string text;
    // Leading bytes build the text and 0xFF ends it, leaving the rest for the calls. The limit is
    // tested before each addition and an item adds four units, so the text can reach 515 units.
    while (!input.Empty() && text.size() < 512) {
        const uint8_t byte = input.Byte();
        if (byte == 0xFF) break;
        if (byte < 0x80) text += static_cast<char16_t>(u'a' + byte % 26);
        else if (byte < 0x90) text += kParagraphEnd;
        else if (byte < 0xA0) text += kSolidUnit;
        else if (byte < 0xB0) text += u"<&\"'>"[byte % 5];
        else if (byte < 0xC0) text += std::u16string{0x1C, 0, static_cast<char16_t>(input.Byte() % 12), 0};  // an item, any length
        else text += static_cast<char16_t>(byte % 32);
    }
    // Scales a byte over the text with one step outside at each end: for 100 units, byte 0 gives
    // -1 and byte 255 gives 255 * 102 / 256 - 1 = 100. The size is read at each call, so positions
    // follow the edits of case 10.
    const auto position = [&]() -> ModuleWord { return static_cast<ModuleWord>(input.Byte()) * static_cast<ModuleWord>(text.size() + 2) / 256 - 1; };
    size_t scriptSolids = 0;
    for (int steps = 0; !input.Empty() && steps < 400; ++steps) {
        const uint8_t op = input.Byte();
        // The last position runs from one before the first to fourteen after it, so reversed
        // ranges occur too: first 10 gives 9 to 24.
        const ModuleWord first = position(), last = first + input.Byte() % 16 - 1;
        const std::u16string_view some = Pick(kTexts, input.Byte());
        const std::u16string someText(some);
        // The remainder picks the call, while the high bits of the same byte switch optional
        // arguments on or off in cases 5, 9 and 10.
        switch (op % 14) {
            case 0: {
                constexpr int32_t kAlignments[] = {10, 5, 11, 0};
                // A braced list is evaluated from left to right, so the input bytes are taken in a
                // fixed order and a saved input replays the same way.
                const HtmlParaRecord record{input.Byte() % 24, 0, Pick(kAlignments, input.Byte()), input.Byte() % 40 - 2, 0, 0};
                static_cast<void>(libraries.Hte("HteSetParaStyle", {m, first, last, W(&record)}));
                break;
            }
            case 1: {
                HtmlCharStyle style;
                // The flags are reached by index from bold, so fifteen of them must lie side by
                // side in one type. Eight are written from a rotating start: bits 0x0D sets
                // indexes 13, 0 and 1 and clears 14 and 2 to 5.
                auto* flags = &style.bold;
                const uint8_t bits = input.Byte();
                for (int i = 0; i < 8; ++i) flags[(bits + i) % 15] = (bits >> i) & 1;
                static_cast<void>(libraries.Hte("HteSetCharStyle", {m, first, last, W(&style)}));
                break;
            }
            case 2: static_cast<void>(libraries.Hte("HteSetCharSize", {m, first, last, input.Byte() % 10 - 1})); break;
            // Byte 0 gives -1; the others give a grey less one, such as 0x010100 for byte 1.
            case 3: static_cast<void>(libraries.Hte("HteSetCharColor", {m, first, last, input.Byte() * 0x10101 - 1})); break;
            case 4: static_cast<void>(libraries.Hte("HteSetCharFontFaceName", {m, first, last, W(someText.c_str())})); break;
            case 5: {
                const std::u16string target(Pick(kTexts, input.Byte()));
                static_cast<void>(libraries.Hte("HteSetHyperLink", {m, first, last, W(someText.c_str()), (op & 0x80) ? W(target.c_str()) : 0}));
                break;
            }
            case 6: static_cast<void>(libraries.Hte("HteSetNonCharRange", {m, first, last})); break;
            case 7: {
                HtmlSolidRecord record;
                const int32_t type = Pick(kSolidTypes, input.Byte());
                record.words[0] = type;
                // Every word first gets a number from -1 to 6; the loop after it then overwrites
                // the text words with addresses, so this order must stay.
                for (size_t i = 1; i < record.words.size(); ++i) record.words[i] = input.Byte() % 8 - 1;
                const std::u16string source(Pick(kSource, input.Byte()));
                for (const int word : {1, 2, 8, 9, 10, 11, 14, 15}) {
                    // Texts stand only in the words the type keeps texts in; others hold numbers.
                    const bool sourceWord = (type == 599 && word == 2) || ((type == 515 || type == 516) && (word == 1 || word == 2)) ||
                                            (type == 500 && word == 10);
                    const bool textWord = (type == 400 && word == 2) || (type == 506 && word == 1) || (type == 509 && (word == 11 || word == 14)) ||
                                          (type == 507 && word == 8) || (type == 500 && (word == 8 || word == 9)) || (type == 512 && word == 15);
                    // For type 500, word 10 gets markup from kSource while 8 and 9 get the outside
                    // text. No kSource entry contains a SCRIPT tag, so markup passed this way
                    // cannot raise the script count by itself.
                    if (sourceWord) record.words[word] = W(source.c_str());
                    else if (textWord) record.words[word] = W(someText.c_str());
                }
                if (type == 599) record.words[1] = input.Byte() & 1;
                // Only accepted solids count. The total is an upper bound, since later edits may
                // remove a solid again, and the final test therefore uses at most, not equal.
                if (libraries.Hte("HteAddSolid", {m, first, type, W(&record)}) == 1 && type == 515) ++scriptSolids;
                break;
            }
            case 8: static_cast<void>(libraries.Hte("HteIndependentSolid", {m, first, Pick(kSolidTypes, input.Byte()), input.Byte() % 12})); break;
            case 9: {
                const std::u16string coords(Pick(kTexts, input.Byte()));
                HtmlMapAreaEntry entries[2] = {{1, coords.c_str(), someText.c_str(), 0, input.Byte() % 6, 0, 0, someText.c_str()},
                                               {2, nullptr, nullptr, 1, 4, 0, 0, nullptr}};
                // The count is 0 to 2 and so never passes the two entries. The second entry has
                // null texts, which covers areas without coordinates or link.
                HtmlMapAreaList areas{input.Byte() % 3, entries};
                HtmlMapElement element{511, (op & 0x80) ? someText.c_str() : nullptr, (op & 0x40) ? &areas : nullptr, 0};
                HtmlMapData map;
                map.element = (op & 0x20) ? &element : nullptr;
                static_cast<void>(libraries.Hte("HteSetClickableMapData", {m, first, W(&map)}));
                break;
            }
            case 10: {
                const ModuleWord count = input.Byte() % 8 - 1;
                // Op 136 (0x88) inserts and op 10 deletes, both being 10 modulo 14. The local text
                // changes only when the model accepts the edit, because HteMakeHTML later gets
                // this text and the model's positions must still fit it.
                if (op & 0x80) {
                    if (libraries.Hte("HteInsertText", {m, first, count, 1}) == 1) text.insert(std::min<size_t>(first, text.size()), static_cast<size_t>(count), u'+');
                } else if (libraries.Hte("HteDeleteText", {m, first, count}) == 1 && static_cast<size_t>(first) < text.size()) {
                    // The test above keeps erase from throwing on a position past the end, and
                    // erase itself cuts a count that runs beyond the text.
                    text.erase(static_cast<size_t>(first), static_cast<size_t>(count));
                }
                break;
            }
            case 11: {
                constexpr std::string_view kNames[] = {"HteSetTitleText", "HteSetKeyWords", "HteSetBackImage"};
                static_cast<void>(libraries.Hte(Pick(kNames, input.Byte()), {m, W(someText.c_str())}));
                break;
            }
            case 12: {
                constexpr std::string_view kNames[] = {"HteSetBackColor", "HteSetTextColor", "HteSetCharSet"};
                static_cast<void>(libraries.Hte(Pick(kNames, input.Byte()), {m, input.Byte() * 0x10101 - 2}));
                break;
            }
            default: static_cast<void>(libraries.Hte("HteInitValueForMake", {})); break;
        }
    }
    HtmlDataBlock blocks[3];
    // The length is passed separately because the text can contain zero units, at which a
    // terminated string would seem to end.
    Check(libraries.Hte("HteMakeHTML", {m, W(text.c_str()), static_cast<ModuleWord>(text.size()), 0, W(&blocks[0]), W(&blocks[1]), W(&blocks[2])}) == 1);
    char16_t* out = nullptr;
    int32_t length = 0;
    Check(libraries.Hp("HP_MakeHtmlEx", {parser, W(&blocks[0]), W(&blocks[1]), W(&blocks[2]), W(&out), W(&length)}) == 1);
    Check(out != nullptr && length >= 0);
    Check(ScriptsOf(std::u16string(out, static_cast<size_t>(length))) <= scriptSolids);
    // The page belongs to the caller and must be freed here, since the next call writes its own
    // result into the same pointer.
    std::free(out);
    Check(libraries.Hp("HP_MakePartHtml", {parser, W(&blocks[2]), W(&out), W(&length)}) == 1);
    std::free(out);
    // The block texts are freed only now because both page-making calls read the third block.
    for (auto& block : blocks) std::free(block.text);
    static_cast<void>(scriptSolids);
    Check(libraries.Hte("HteTerminate", {m}) == 1);
    Check(libraries.Hp("HP_TerminateParser", {parser}) == 1);
    return 0;
}
