// A page as the parser could leave it (text with paragraph ends and solid units, and any events
// over it, nested or not, with any attributes) set up in the HTML model, then any sequence of
// the reader's edits and queries. Every answer must lie inside the current text and every
// handed-out text and handle must be freeable.
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/common/fuzz_check.h"
#include "fuzz/support/field_items.h"
#include "platform/modules/html/html_table_datum.h"
#include "platform/modules/html/html_model_library.h"
#include "platform/modules/html/html_model_records.h"
#include "platform/modules/html/html_tag_stream.h"

namespace {

using namespace plat;
using namespace plat::html;
using kelto::fuzz::Check;

constexpr std::string_view kNames[] = {
    "p", "h1", "h3", "address", "dd", "dt", "dl", "ol", "ul", "menu", "li", "blockquote", "center", "div",
    "b", "i", "em", "strong", "font", "basefont", "a", "table", "tr", "td", "th", "map", "area", "applet",
    "param", "img", "hr", "embed", "marquee", "script", "style", "#comment", "custom", "span", "pre", "sup"};
// Names and values are drawn independently, so an attribute often gets a value of the wrong kind,
// such as a colour for colspan.
constexpr std::string_view kAttributes[] = {"align", "href", "name", "target", "type", "start", "value", "size",
                                            "color", "face", "width", "height", "usemap", "src", "colspan",
                                            "rowspan", "border", "bgcolor", "shape", "coords", "style", "nohref"};
// Beside ordinary values there are signed and percent sizes, an empty text and 99999999999, which
// does not fit in 32 bits.
constexpr std::u16string_view kValues[] = {u"center", u"right", u"#FF0000", u"+2", u"-9", u"50%", u"3", u"#m",
                                           u"m", u"x.gif", u"99999999999", u"a", u"I", u"1,2,3,4", u"",
                                           u"line-height:200%", u"circle", u"default", u"red", u"0"};

using Input = fuzz_support::ByteInput;

// Bytes beyond the table wrap round: for the 22 attribute names, byte 25 gives index 3, target.
template <size_t N, typename T>
const T& Pick(const T (&table)[N], uint8_t byte) {
    return table[byte % N];
}

// The page: text units, paragraph ends, solids and events from the bytes up to 0xFF.
void ReadPage(Input& input, std::u16string& text, HtmlTagStream& stream) {
    std::vector<std::string_view> open;
    while (!input.Empty() && text.size() < 4096 && stream.events.size() < 4096) {
        // The ranges are: below 0x40 a letter, to 0x4F a paragraph end, to 0x5F a solid, to 0xAF a
        // start event, and from 0xB0 an end event. 0xFF closes the page and leaves the remaining
        // bytes for the edits.
        const uint8_t byte = input.Byte();
        if (byte == 0xFF) break;
        if (byte < 0x40) {
            text += static_cast<char16_t>(u'a' + byte % 26);
            continue;
        }
        if (byte < 0x50) {
            text += kParagraphEnd;
            continue;
        }
        HtmlTagEvent event;
        // The position is the index the next unit will take, so events are stored in rising order
        // and one after the last unit stands at the text's length.
        event.position = static_cast<uint32_t>(text.size());
        if (byte >= 0xB0) {  // an end: of the innermost open element, or of any name
            event.kind = HtmlTagEventKind::kEnd;
            if (byte < 0xD0 && !open.empty()) {
                event.name = open.back();
                open.pop_back();
            } else {
                // Reached for bytes from 0xD0, and for lower ones when nothing is open. The name
                // need not match any start, which gives stray and crossing ends.
                event.name = Pick(kNames, byte);
            }
            stream.events.push_back(event);
            continue;
        }
        const bool solid = byte < 0x60;
        event.name = Pick(kNames, input.Byte());
        // All events share one attribute list, so each keeps its first index and a count; the
        // index must be taken before its attributes are appended.
        event.firstAttribute = static_cast<uint32_t>(stream.attributes.size());
        event.attributeCount = input.Byte() % 4;
        for (uint32_t i = 0; i < event.attributeCount; ++i) {
            stream.attributes.push_back({std::string(Pick(kAttributes, input.Byte())), std::u16string(Pick(kValues, input.Byte()))});
        }
        if (byte & 1) {
            // The content is named by its index, read before the append so that it is the index of
            // the new entry.
            event.content = static_cast<int32_t>(stream.contents.size());
            stream.contents.emplace_back(Pick(kValues, input.Byte()));
        }
        // Raised only after the real attributes are in place: an event with first index 4 and one
        // attribute then claims 4 to 6, which are a later event's attributes or lie beyond the
        // list.
        if (byte & 2) event.attributeCount += 2;  // counts past the stream's attributes
        stream.events.push_back(event);
        if (solid) {
            // The start event was placed before this unit was added, and the end reuses its
            // position, so both stand on the solid's own unit. A solid is closed here at once and
            // never joins the open elements.
            text += kSolidUnit;
            event.kind = HtmlTagEventKind::kEnd;
            stream.events.push_back(event);
        } else {
            open.push_back(event.name);
        }
    }
}

// Owns one model for one input. The destructor runs after the last step, so ending the model is
// checked even after the strangest series of edits.
class Model {
public:
    Model() {
        Check(EnsureHtmlModelLibraryRegistered(TheModuleTable()));
        module_ = TheModuleTable().Load(kHtmlModelLibraryName);
        Check(module_ != nullptr);
        handle_ = Call("HteInitialize", {});
        Check(handle_ != 0);
    }
    ~Model() {
        // The model must end before the library is freed, because the call finds its entry through
        // the module handle.
        Check(Call("HteTerminate", {handle_}) == 1);
        static_cast<void>(TheModuleTable().Free(module_));
    }
    ModuleWord Call(std::string_view name, std::initializer_list<ModuleWord> arguments) const {
        const ModuleEntry* entry = TheModuleTable().GetEntry(module_, name);
        Check(entry != nullptr);
        const std::vector<ModuleWord> words(arguments);
        const auto result = entry->Call(words);
        Check(result.has_value());
        return *result;
    }
    ModuleWord handle() const { return handle_; }

private:
    ModuleTable::Handle module_ = nullptr;
    ModuleWord handle_ = 0;
};

template <typename T>
ModuleWord W(T* pointer) {
    return reinterpret_cast<ModuleWord>(pointer);
}

// Freeing null does nothing, so callers may pass pointers that a query left unset.
void Free(char16_t* text) { std::free(text); }

constexpr int32_t kSolidTypes[] = {509, 400, 508, 506, 599, 500, 507, 512, 515, 516};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input input(data, size);
    // Declared before the model and so destroyed after it; the third block only borrows this
    // storage, and the text is not changed once the address is taken.
    std::u16string text;
    auto datum = std::make_unique<HtmlTagStreamDatum>();
    ReadPage(input, text, datum->stream);
    HtmlDataBlock blocks[3];
    blocks[2].text = text.data();
    blocks[2].length = static_cast<uint32_t>(text.size());
    blocks[2].tagData[0] = TheHtmlTagData().Add(std::move(datum));
    blocks[0].tagData[0] = blocks[2].tagData[0];  // the same events read as the head
    Model model;
    const ModuleWord m = model.handle();
    Check(model.Call("HteSetupDocument", {m, 1, W(&blocks[0]), W(&blocks[1]), W(&blocks[2])}) == 1);
    // Two blocks carry the same handle, so it is released once. This must come after the setup,
    // which reads the events through it, and the Check shows that the setup left it to the caller.
    Check(TheHtmlTagData().Release(blocks[2].tagData[0]));

    // A mirror of the model's text length, which no query here returns. It moves only when an edit
    // is answered with 1, and the range checks below are measured against it.
    int64_t length = static_cast<int64_t>(text.size());
    const auto inside = [&length](int64_t p) { return p >= 0 && p < length; };
    for (int steps = 0; !input.Empty() && steps < 2000; ++steps) {
        const uint8_t op = input.Byte();
        // Reaches one past the end on purpose: for length 10, byte 255 gives 255 * 11 / 256 = 10.
        // An empty text gives 0 without using a byte.
        const int64_t p = length > 0 ? input.Byte() * (length + 1) / 256 : 0;
        const int64_t count = input.Byte() % 24;
        switch (op % 12) {
            case 0:
                if (model.Call("HteInsertText", {m, p, count, 1}) == 1) length += count;
                break;
            case 1:
                if (model.Call("HteDeleteText", {m, p, count}) == 1) length -= count;
                break;
            case 2:
                if (model.Call("HteInsertRow", {m, p, count}) == 1) length += count;
                break;
            case 3: {  // the reader's solids pass, one solid
                const int32_t type = Pick(kSolidTypes, static_cast<uint8_t>(count));
                // Asks for the first solid of the type; -1 means there is none, and then the step
                // ends without an edit.
                const ModuleWord at = model.Call("HteGetSolidStartDP", {m, type, 0});
                Check(at == -1 || inside(at));
                if (at < 0) break;
                HtmlSolidRecord record;
                uint32_t handle = 0;
                Check(model.Call("HteGetSolid", {m, type, 0, W(&record), W(&handle)}) == 1);
                if (op & 0x10) Check(model.Call("HteGlobalFreeTagUniqueDataALL", {handle}) == 1);
                // A yes here commits the model: the following query must succeed and give an
                // element with at least one area.
                if (model.Call("HteDoesHaveClickableMapData", {m, 2, at}) == 1) {
                    const HtmlMapData* map = nullptr;
                    Check(model.Call("HteGetClickableMapData", {m, 2, at, W(&map), W(&handle)}) == 1);
                    Check(map != nullptr && map->element != nullptr && map->element->areas->count > 0);
                }
                char16_t *url = nullptr, *target = nullptr, *base = nullptr;
                static_cast<void>(model.Call("HteGetSolidHyperLinkData", {m, at, W(&url), W(&target), W(&base)}));
                Free(url), Free(target), Free(base);
                // The 18 new units push the solid to at + 18, where its unit is deleted once its
                // record is gone. With the solid at 5, units 5 to 22 are new and 23 is deleted, so
                // the length grows by 18 - 1 = 17.
                Check(model.Call("HteInsertText", {m, at, 18, 2}) == 1);
                Check(model.Call("HteRemoveSolid", {m, type, 0}) == 1);
                Check(model.Call("HteDeleteText", {m, at + 18, 1}) == 1);
                length += 17;
                break;
            }
            case 4: {  // the reader's table conversion, one table
                uint32_t handle = 0;
                int32_t start = 0, end = 0;
                if (model.Call("HteGetTableData", {m, 0, W(&handle), W(&start), W(&end)}) != 1) break;
                // The end is inclusive, so a table without text has its end one before its start,
                // such as start 7 and end 6.
                Check(start >= 0 && start <= end + 1 && end < length);
                const auto* table = TheHtmlTagData().FindAs<HtmlTableDatum>(handle);
                Check(table != nullptr);
                for (const auto& cell : table->cells) {
                    // Cell positions count from the table's start, not the page's: in a table at
                    // 10 to 19 a cell may end at 10 at most.
                    Check(cell.textStart >= 0 && cell.textStart <= cell.textEnd && cell.textEnd <= end - start + 1);
                    Check(cell.row + cell.rowSpan <= table->table.rows && cell.column + cell.columnSpan <= table->table.columns);
                }
                // An empty table has nothing to delete, but the row still goes in. For a table at
                // 10 to 19 the length changes by 19 - 10 = 9. The cells are checked before these
                // edits, while the positions still describe the text.
                if (end >= start) {
                    Check(model.Call("HteDeleteText", {m, start, end - start + 1}) == 1);
                    length -= end - start + 1;
                }
                Check(model.Call("HteInsertRow", {m, start, 19}) == 1);
                length += 19;
                break;
            }
            case 5: {
                HtmlParaInfo info;
                // The position may equal the length, so an answer of 1 there is an error. A
                // paragraph that is found must begin at or before the position asked for.
                if (model.Call("HteGetParaStyle", {m, p, W(&info)}) == 1) Check(inside(p) && info.start >= 0 && info.start <= p);
                static_cast<void>(model.Call("HteIsParaInnerTable", {m, p}));
                break;
            }
            case 6: {
                HtmlCharRecord record;
                if (model.Call("HteGetExtractCharAttr", {m, p, W(&record)}) == 1) {
                    // A position at the end of the text must be refused here too. The faces in the
                    // record belong to the caller, as do those of the separate query below.
                    Check(inside(p) && record.size >= 0 && record.size <= 7);
                    Free(record.faces);
                }
                char16_t* faces = nullptr;
                if (model.Call("HteGetCharFontFaceName", {m, p, W(&faces)}) == 1) Free(faces);
                break;
            }
            case 7: {
                const ModuleWord links = model.Call("HteGetHyperLinkCount", {m});
                int32_t start = 0, last = 0;
                char16_t *target = nullptr, *frame = nullptr, *base = nullptr;
                // Without links the query still runs with index 0, which tries the refusal. On
                // success the target must be there, while the frame and base may be null.
                if (model.Call("HteGetHyperLinkData", {m, links > 0 ? count % links : 0, W(&start), W(&last), W(&target), W(&frame), W(&base)}) == 1) {
                    Check(start >= 0 && start <= length && last < length && target != nullptr);
                    Free(target), Free(frame), Free(base);
                }
                break;
            }
            case 8: {
                HtmlDataBlock kept[3];
                Check(model.Call("HteGetHTB", {m, W(&kept[0]), W(&kept[1]), W(&kept[2])}) == 1);
                for (auto& block : kept) {
                    std::free(block.text);
                    // The copies are the caller's, both texts and handles. Release results are
                    // ignored, so a slot without a live handle does no harm.
                    for (const uint32_t handle : block.tagData) static_cast<void>(TheHtmlTagData().Release(handle));
                }
                break;
            }
            case 9: {
                char16_t* value = nullptr;
                // One pointer serves both queries, so each text is freed before the next call can
                // overwrite it.
                if (model.Call("HteGetTitleText", {m, W(&value)}) == 1) Free(value);
                if (model.Call("HteGetKeyWords", {m, W(&value)}) == 1) Free(value);
                char16_t *url = nullptr, *base = nullptr;
                if (model.Call("HteGetBackImage", {m, W(&url), W(&base)}) == 1) Free(url), Free(base);
                Check(model.Call("HteGetHtmlExpressPageWidth", {m}) >= 0);
                break;
            }
            // Takes ops with remainder 10 or 11. The counts are asked for types the page may not
            // contain, where zero is a valid answer.
            default:
                Check(model.Call("HteGetTableCount", {m}) >= 0);
                for (const int32_t type : kSolidTypes) Check(model.Call("HteGetSolidCount", {m, type}) >= 0);
                break;
        }
    }
    return 0;
}
