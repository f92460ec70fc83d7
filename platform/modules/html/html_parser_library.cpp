/*
 * Offers the HTML parser as a table of functions that take and return machine words, with 0 for
 * failure. A handle leads to a parser object that holds the rules, the last parse, the selected
 * block and the tree of the last checked source. Rules must be loaded before a parse, and a block
 * selected after it, before data can be fetched. The functions that build markup from blocks need
 * a valid handle but use nothing the parser holds.
 */
#include "platform/modules/html/html_parser_library.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "platform/modules/html/html_gumbo_tree.h"
#include "platform/modules/html/html_model_handouts.h"
#include "platform/modules/html/html_model_records.h"
#include "platform/modules/html/html_page_assembler.h"
#include "platform/modules/html/html_page_flattener.h"
#include "platform/modules/html/html_parser_rules.h"
#include "platform/modules/html/html_tag_data.h"
#include "platform/util/handle_table.h"
#include "platform/util/utf16_string.h"

namespace plat::html {
namespace {

// page is null until a parse succeeds, and block is 0 until one is selected; GetHtmlData needs
// both. The rules outlast parses and DeleteContents.
struct HtmlParser {
    std::optional<HtmlParserRules> rules;
    std::unique_ptr<FlattenedHtmlPage> page;
    uint32_t block = 0;
    // The source last checked and its tree, kept for the parse that follows the check.
    std::u16string checkedSource;
    // Set and cleared together with checkedSource; a null tree means that the stored source must
    // not be relied on.
    std::unique_ptr<HtmlGumboTree> checkedTree;
};

HandleTable<std::unique_ptr<HtmlParser>>& Parsers() {
    static HandleTable<std::unique_ptr<HtmlParser>> parsers;
    return parsers;
}

// Runs visit on the parser behind the handle, with 0 as the result for an unknown one. Running out
// of memory also becomes 0 here, so the entries need no handler of their own; other exceptions
// pass through.
template <typename Visit>
ModuleWord WithParser(ModuleWord handle, Visit visit) {
    return Parsers().With(static_cast<uintptr_t>(handle), ModuleWord{0},
                          [&](std::unique_ptr<HtmlParser>& parser) -> ModuleWord {
                              try {
                                  return visit(*parser);
                              } catch (const std::bad_alloc&) {
                                  return 0;
                              }
                          });
}

// The zero-terminated text at pointer when its terminator lies within bound units.
std::optional<std::u16string_view> TerminatedText(ModuleWord pointer, size_t bound) {
    const auto* text = reinterpret_cast<const char16_t*>(pointer);
    if (!text) return std::nullopt;
    // Reads up to bound + 1 units, so a text of exactly bound units still passes if its terminator
    // follows. The view points into the caller's memory and holds only during the call.
    for (size_t length = 0; length <= bound; ++length)
        if (text[length] == 0) return std::u16string_view(text, length);
    return std::nullopt;
}

// The tree of source: the one just checked when the source is the same, else a new parse.
std::unique_ptr<HtmlGumboTree> TreeOf(HtmlParser& parser, std::u16string_view source) {
    std::unique_ptr<HtmlGumboTree> tree;
    // Compares the text and not its address, since a caller may reuse its buffer for another page.
    // The tree is moved out, so a second parse of the same source builds a new one.
    if (parser.checkedTree && parser.checkedSource == source) tree = std::move(parser.checkedTree);
    parser.checkedTree.reset();
    parser.checkedSource.clear();
    return tree ? std::move(tree) : HtmlGumboTree::Parse(source);
}

// Any value other than the first two gives the body, so callers must rule out 0 beforehand.
const HtmlTagStream& StreamOf(const FlattenedHtmlPage& page, uint32_t block) {
    return block == kHeadBlock ? page.head : block == kBodyAttributesBlock ? page.bodyAttributes : page.body;
}

// There is no handle to look up yet, so WithParser cannot be used and memory failure is caught
// here.
ModuleWord InitializeParser(std::span<const ModuleWord>) {
    try {
        return static_cast<ModuleWord>(Parsers().Add(std::make_unique<HtmlParser>()));
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

ModuleWord TerminateParser(std::span<const ModuleWord> arguments) {
    return Parsers().Remove(static_cast<uintptr_t>(arguments[0])) ? 1 : 0;
}

ModuleWord SetRuleFile(std::span<const ModuleWord> arguments) {
    return WithParser(arguments[0], [&](HtmlParser& parser) -> ModuleWord {
        const auto path = TerminatedText(arguments[1], kMaxRuleFilePathUnits);
        if (!path || path->empty()) return 0;
        // Loads into a local first, so a file that fails leaves the earlier rules in force. A page
        // already parsed is not laid out again; new rules take effect at the next HP_ParseHtml.
        std::optional<HtmlParserRules> rules = HtmlParserRules::Load(std::filesystem::path(Utf16ToUtf8(*path)));
        if (!rules) return 0;
        parser.rules = std::move(rules);
        return 1;
    });
}

ModuleWord CheckHtmlType(std::span<const ModuleWord> arguments) {
    auto* type = reinterpret_cast<int32_t*>(arguments[2]);
    // Cleared before the handle is looked up, so an unknown handle also leaves 0 there. The
    // pointer may be null if only the result is wanted.
    if (type) *type = 0;
    return WithParser(arguments[0], [&](HtmlParser& parser) -> ModuleWord {
        const auto source = TerminatedText(arguments[1], kMaxHtmlSourceUnits);
        if (!source) return 0;
        // Drops the old tree before parsing, so two trees are not held at once and a failed check
        // leaves nothing to reuse.
        parser.checkedTree.reset();
        parser.checkedSource.clear();
        std::unique_ptr<HtmlGumboTree> tree = HtmlGumboTree::Parse(*source);
        if (!tree) return 0;
        const int32_t found = ClassifyHtmlPage(*tree);
        if (type) *type = found;
        // The source is copied before the tree is stored: if the copy runs out of memory,
        // checkedTree is still null and TreeOf will not use the entry.
        parser.checkedSource = *source;
        parser.checkedTree = std::move(tree);
        return found != 0 ? 1 : 0;
    });
}

ModuleWord ParseHtml(std::span<const ModuleWord> arguments) {
    return WithParser(arguments[0], [&](HtmlParser& parser) -> ModuleWord {
        // The earlier parse goes first, so after a failure there is no old page to fetch by
        // mistake. The block selection goes too, and HP_ChangeBlock must be called again after
        // each parse.
        parser.page.reset();
        parser.block = 0;
        const auto source = TerminatedText(arguments[1], kMaxHtmlSourceUnits);
        // Returns before TreeOf, so a call without rules leaves the checked tree in place for a
        // later try.
        if (!source || !parser.rules) return 0;
        const std::unique_ptr<HtmlGumboTree> tree = TreeOf(parser, *source);
        if (!tree) return 0;
        // The tree is freed on return; only the flattened page stays with the parser.
        parser.page = std::make_unique<FlattenedHtmlPage>(FlattenHtmlPage(*tree, *parser.rules));
        return 1;
    });
}

ModuleWord ChangeBlock(std::span<const ModuleWord> arguments) {
    return WithParser(arguments[0], [&](HtmlParser& parser) -> ModuleWord {
        const ModuleWord block = arguments[1];
        // The whole machine word is compared before it is narrowed, so a large value whose low 32
        // bits match a block is refused.
        if (block != kHeadBlock && block != kBodyAttributesBlock && block != kBodyTextBlock) return 0;
        parser.block = static_cast<uint32_t>(block);
        return 1;
    });
}

ModuleWord GetHtmlData(std::span<const ModuleWord> arguments) {
    auto* data = reinterpret_cast<HtmlDataBlock*>(arguments[1]);
    if (!data) return 0;
    *data = {};
    return WithParser(arguments[0], [&](HtmlParser& parser) -> ModuleWord {
        if (!parser.page || parser.block == 0) return 0;
        auto datum = std::make_unique<HtmlTagStreamDatum>();
        // A copy, so the parser keeps its page, the same block can be fetched again, and a later
        // parse does not change what was handed out.
        datum->stream = StreamOf(*parser.page, parser.block);
        const std::u16string_view text = parser.block == kBodyTextBlock ? std::u16string_view(parser.page->bodyText)
                                                                        : std::u16string_view();
        char16_t* copy = nullptr;
        if (!text.empty()) {
            // One unit more than the text for the terminator, which length does not count: "ab"
            // takes 6 bytes and reports 2.
            copy = static_cast<char16_t*>(std::malloc((text.size() + 1) * sizeof(char16_t)));
            if (!copy) return 0;
            std::memcpy(copy, text.data(), text.size() * sizeof(char16_t));
            copy[text.size()] = 0;
        }
        // The block is filled only after this has succeeded; on a 0 handle the copy is freed and
        // the caller's block stays cleared.
        const uint32_t handle = TheHtmlTagData().Add(std::move(datum));
        if (handle == 0) {
            std::free(copy);
            return 0;
        }
        data->text = copy;
        data->length = static_cast<uint32_t>(text.size());
        data->tagData[0] = handle;
        return 1;
    });
}

ModuleWord DeleteContents(std::span<const ModuleWord> arguments) {
    return WithParser(arguments[0], [](HtmlParser& parser) -> ModuleWord {
        parser.page.reset();
        parser.block = 0;
        parser.checkedTree.reset();
        parser.checkedSource.clear();
        return 1;
    });
}

// Hands a made page out as a C-heap text and its length in units.
ModuleWord HandOutPage(const std::optional<std::u16string>& page, ModuleWord textOut, ModuleWord lengthOut) {
    auto* text = reinterpret_cast<char16_t**>(textOut);
    auto* length = reinterpret_cast<int32_t*>(lengthOut);
    // The length goes out as an int32_t, so a longer page is refused instead of being reported
    // with a wrong size. The out pointers must have passed OutPointers.
    if (!page || page->size() > INT32_MAX) return 0;
    *text = HeapText(*page);
    if (*text == nullptr) return 0;
    *length = static_cast<int32_t>(page->size());
    return 1;
}

// Both pointers are checked before either is written. Clearing them up front lets every later
// failure return without touching them.
bool OutPointers(ModuleWord text, ModuleWord length) {
    if (text == 0 || length == 0) return false;
    *reinterpret_cast<char16_t**>(text) = nullptr;
    *reinterpret_cast<int32_t*>(length) = 0;
    return true;
}

// HP_MakeHtmlEx (parser, head, body attributes, body, char16_t** text, int32_t* length)
ModuleWord MakeHtmlEx(std::span<const ModuleWord> arguments) {
    const auto* head = reinterpret_cast<const HtmlDataBlock*>(arguments[1]);
    const auto* attributes = reinterpret_cast<const HtmlDataBlock*>(arguments[2]);
    const auto* body = reinterpret_cast<const HtmlDataBlock*>(arguments[3]);
    // OutPointers comes first in the chain so that the results are cleared even when one of the
    // blocks is null.
    if (!OutPointers(arguments[4], arguments[5]) || !head || !attributes || !body) return 0;
    return WithParser(arguments[0], [&](HtmlParser&) -> ModuleWord {
        return HandOutPage(AssembleHtmlPage(*head, *attributes, *body), arguments[4], arguments[5]);
    });
}

// HP_MakePartHtml (parser, body, char16_t** text, int32_t* length)
ModuleWord MakePartHtml(std::span<const ModuleWord> arguments) {
    const auto* body = reinterpret_cast<const HtmlDataBlock*>(arguments[1]);
    // Same order as in MakeHtmlEx: the outputs are cleared before the body is tested.
    if (!OutPointers(arguments[2], arguments[3]) || !body) return 0;
    return WithParser(arguments[0], [&](HtmlParser&) -> ModuleWord {
        return HandOutPage(AssembleHtmlPart(*body), arguments[2], arguments[3]);
    });
}

// The number is the argument count. The functions index their arguments without checking the span,
// so it must cover the highest index each one uses.
constexpr ModuleEntry kParserEntries[] = {
    {"HP_InitializeParser", 0, &InitializeParser},
    {"HP_TerminateParser", 1, &TerminateParser},
    {"HP_SetRuleFile", 2, &SetRuleFile},
    {"HP_ChangeBlock", 2, &ChangeBlock},
    {"HP_ParseHtml", 2, &ParseHtml},
    {"HP_GetHtmlData", 2, &GetHtmlData},
    {"HP_MakeHtmlEx", 6, &MakeHtmlEx},
    {"HP_DeleteContents", 1, &DeleteContents},
    {"HP_MakePartHtml", 4, &MakePartHtml},
    {"HP_CheckHtmlType", 3, &CheckHtmlType},
};

}  // namespace

std::u16string_view InstalledParserRuleFile() {
    // Converted once on first use and kept until the program ends, so the returned view stays
    // valid.
    static const std::u16string path = Utf8ToUtf16(KELTO_HTML_RULE_FILE);
    return path;
}

bool EnsureParserLibraryRegistered(ModuleTable& table) {
    return table.EnsureRegistered({kParserLibraryName, kParserEntries});
}

}  // namespace plat::html
