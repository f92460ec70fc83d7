// A page from the bytes (taken as UTF-8, ill-formed sequences as U+FFFD) through the HTML
// parser library as the reader calls it: the type check, the parse, the three blocks copied out
// and freed. The blocks' events must be in order, nested, and within their block's text.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/common/fuzz_check.h"
#include "platform/modules/html/html_model_records.h"
#include "platform/modules/html/html_parser_library.h"
#include "platform/modules/html/html_tag_data.h"
#include "platform/modules/html/html_tag_stream.h"
#include "platform/util/utf16_string.h"

namespace {

using namespace plat;
using namespace plat::html;
using kelto::fuzz::Check;

ModuleWord Call(ModuleTable::Handle module, std::string_view name, std::initializer_list<ModuleWord> arguments) {
    const ModuleEntry* entry = TheModuleTable().GetEntry(module, name);
    Check(entry != nullptr);
    return *entry->Call(std::span<const ModuleWord>(arguments.begin(), arguments.size()));
}

ModuleWord Word(const void* pointer) { return reinterpret_cast<ModuleWord>(pointer); }

// Checks one block and takes it over: its events are released and its text freed at the end, so
// the caller must not use the record afterwards.
void CheckBlock(const HtmlDataBlock& data, size_t sourceLength) {
    // The bound leaves room for units the parser adds: ten source units allow 22, and an empty
    // page allows two.
    Check(data.length <= 2 * sourceLength + 2);
    const auto* datum = TheHtmlTagData().FindAs<HtmlTagStreamDatum>(data.tagData[0]);
    Check(datum != nullptr);
    // Points at the names inside the stream, which stays valid because the events are not changed
    // during the walk.
    std::vector<const std::string*> open;
    uint32_t last = 0;
    for (const HtmlTagEvent& event : datum->stream.events) {
        Check(event.position >= last && event.position <= data.length);
        last = event.position;
        // The size is cast to signed so that a negative content index passes; compared as
        // unsigned, it would become huge and fail.
        Check(event.content < static_cast<int32_t>(datum->stream.contents.size()));
        Check(event.firstAttribute + event.attributeCount <= datum->stream.attributes.size());
        if (event.kind == HtmlTagEventKind::kStart) {
            open.push_back(&event.name);
        } else {
            // An end must close the innermost open element, so crossing events fail as well as
            // stray ones.
            Check(!open.empty() && *open.back() == event.name);
            open.pop_back();
        }
    }
    Check(open.empty());
    // Must follow the walk, since the datum and the names held in the stack belong to this handle.
    Check(TheHtmlTagData().Release(data.tagData[0]));
    std::free(data.text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = EnsureParserLibraryRegistered(TheModuleTable());
    Check(registered);
    const std::u16string source = Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(data), size));
    const ModuleTable::Handle module = TheModuleTable().Load(kParserLibraryName);
    Check(module != nullptr);
    const ModuleWord parser = Call(module, "HP_InitializeParser", {});
    Check(parser != 0);
    const std::u16string rules(InstalledParserRuleFile());
    // The rule file is set before any page is checked or parsed.
    Check(Call(module, "HP_SetRuleFile", {parser, Word(rules.c_str())}) == 1);
    int32_t type = -1;
    const ModuleWord isHtml = Call(module, "HP_CheckHtmlType", {parser, Word(source.c_str()), Word(&type)});
    // The answer and the type must agree: a page that is not HTML leaves type 0, and an HTML page
    // is one of the two known types.
    Check((isHtml == 0 && type == 0) || (isHtml == 1 && (type == kHtmlTypePage || type == kHtmlTypeFrameSet)));
    Check(Call(module, "HP_ParseHtml", {parser, Word(source.c_str())}) == 1);
    for (const uint32_t block : {kHeadBlock, kBodyAttributesBlock, kBodyTextBlock}) {
        // HP_GetHtmlData has no block argument; it reads the block selected here.
        Check(Call(module, "HP_ChangeBlock", {parser, block}) == 1);
        HtmlDataBlock record;
        Check(Call(module, "HP_GetHtmlData", {parser, Word(&record)}) == 1);
        // Only the body text block may carry text; the other two give events alone.
        Check(block == kBodyTextBlock || record.text == nullptr);
        CheckBlock(record, source.size());
    }
    // The contents go first, then the parser, and the module last, since both calls still need it.
    Check(Call(module, "HP_DeleteContents", {parser}) == 1);
    Check(Call(module, "HP_TerminateParser", {parser}) == 1);
    Check(TheModuleTable().Free(module));
    return 0;
}
