/*
 * Turns a page's plain text and the stream of tag events that goes with it into a document model
 * of character runs, paragraphs, links, tables, image maps and solids. BuildHtmlModel resets the
 * document, keeps the head blocks, reads the page-wide settings and then hands the body to a
 * ModelBuilder. The builder walks the events in text order with a stack of frames, where each
 * opened element copies its parent's state and changes it, so that closing the element brings the
 * old state back. Paragraphs and runs are cut from whatever state is on top of the stack, which
 * makes the order inside Run essential: paragraphs that start before an event must be taken before
 * that event is applied. Image maps are tied to pictures last, since a map may come after the
 * picture that uses it.
 */
#include "platform/modules/html/html_model_builder.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>
#include <unordered_map>

#include "platform/modules/html/html_model_values.h"

namespace plat::html {
namespace {

// Elements whose text the page shows: they never stand for a solid of their own, even when
// their text begins with one.
constexpr std::array<std::string_view, 96> kTextElements{
    "a", "abbr", "acronym", "address", "article", "aside", "b", "basefont", "bdi", "bdo", "big", "blink",
    "blockquote", "body", "br", "caption", "center", "cite", "code", "col", "colgroup", "dd", "del", "details",
    "dfn", "dir", "div", "dl", "dt", "em", "fieldset", "figcaption", "figure", "font", "footer", "form", "h1",
    "h2", "h3", "h4", "h5", "h6", "head", "header", "hgroup", "html", "i", "ins", "kbd", "label", "legend",
    "li", "listing", "main", "map", "area", "mark", "menu", "nav", "nobr", "noscript", "ol", "p", "pre", "q",
    "s", "samp", "section", "small", "span", "strike", "strong", "sub", "summary", "sup", "table", "tbody",
    "td", "tfoot", "th", "thead", "tr", "tt", "u", "ul", "var", "xmp", "param", "object", "ruby", "rb", "rt",
    "rp", "wbr", "time", "meta"};

// The comparison is exact, so the lower-case names in the table match only lower-case event names.
bool IsTextElement(std::string_view name) {
    return std::find(kTextElements.begin(), kTextElements.end(), name) != kTextElements.end();
}

// Several names may share a flag: "s", "strike" and "del" all set kCharStrike, so the model can't
// tell them apart afterwards.
struct PhraseFlag {
    std::string_view name;
    uint16_t flag;
};
constexpr std::array<PhraseFlag, 17> kPhraseFlags{{
    {"b", kCharBold}, {"strong", kCharStrong}, {"i", kCharItalic}, {"em", kCharEm}, {"u", kCharUnderline},
    {"s", kCharStrike}, {"strike", kCharStrike}, {"sup", kCharSuperscript}, {"sub", kCharSubscript},
    {"tt", kCharTt}, {"code", kCharCode}, {"kbd", kCharKbd}, {"samp", kCharSamp}, {"var", kCharVar},
    {"cite", kCharCite}, {"dfn", kCharDfn}, {"del", kCharStrike},
}};

// Returns 3 for h1 up to 8 for h6, and 0 for anything else. "h3" gives 3 + ('3' - '1') = 5.
// Callers use the 0 as "not a heading".
int32_t HeadingCode(std::string_view name) {
    if (name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6') return 3 + (name[1] - '1');
    return 0;
}

// Copies the text, so the model doesn't depend on the caller's buffer, and cuts it after
// kMaxModelText units.
std::u16string Clip(std::u16string_view text) { return std::u16string(text.substr(0, std::min(text.size(), kMaxModelText))); }

// Whatever closes when an element's end event comes.
enum class Closer : uint8_t { kNone, kLink, kTable, kCell };

// The state in force inside one open element. Start copies the parent's frame and then alters the
// copy, so every field is inherited unless it is reset there; name, closer and data are set anew
// for each element. Lists, items, maps and applets are held as indexes because the vectors behind
// them may move their contents as they grow.
struct Frame {
    std::string_view name;
    Closer closer = Closer::kNone;
    int32_t data = -1;  // the closer's index
    // characters
    uint16_t flags = 0;
    int8_t size = 0;
    int32_t colour = -1;
    int32_t face = -1;
    // blocks
    int32_t element = 0;     // 0: none given
    // Alignment -1 lets TakeParagraph fall back to left, while an explicit alignment is inherited
    // by nested blocks until one of them gives its own.
    int32_t alignment = -1;  // -1: none given
    int32_t left = 0, right = 0;
    bool wide = false;
    int32_t list = -1;  // innermost list (into lists_)
    int32_t item = -1;  // innermost LI (into items_)
    int32_t tableDepth = 0;
    bool inLink = false;
    int32_t map = -1;     // open MAP (into document maps)
    int32_t applet = -1;  // open APPLET (into the applet solids)
};

// Shared by all items of one list, so a number set on one item carries on to the items after it.
// Codes 12 to 16 are the numbered kinds; the rest have no counter.
struct ListState {
    int32_t kind = 17;  // element code of its items
    int64_t next = 1;   // number of its next item
};
// One LI element. The counter is zero-based, one less than the item's number, and given turns true
// once a paragraph has taken the item's code, so later paragraphs of the same item don't get a
// second mark.
struct ItemState {
    int32_t code = 17;
    int32_t counter = 0;
    bool given = false;
};

// Used for one pass: construct it and call Run once. It borrows the text and the stream, which
// must both stay alive until Run returns; the document must already be reset.
class ModelBuilder {
public:
    ModelBuilder(HtmlModelDocument& document, std::u16string_view text, const HtmlTagStream* stream)
        : doc_(document), text_(text), stream_(stream) {}

    void Run();

private:
    using Attributes = std::span<const HtmlAttribute>;
    [[nodiscard]] Attributes AttributesOf(const HtmlTagEvent& event) const;
    [[nodiscard]] static const std::u16string* Find(Attributes attributes, std::string_view name);
    [[nodiscard]] std::u16string_view ContentOf(const HtmlTagEvent& event) const;

    void Start(const HtmlTagEvent& event, uint32_t position);
    void End(std::string_view name, uint32_t position);
    void Close(const Frame& frame, uint32_t position);
    void ApplyCharacters(Frame& frame, Attributes attributes);
    void ApplyBlock(Frame& frame, std::string_view name, Attributes attributes);
    void StartTablePart(Frame& frame, std::string_view name, Attributes attributes, uint32_t position);
    void MaybeSolid(const HtmlTagEvent& event, Frame& frame, Attributes attributes, uint32_t position);
    HtmlModelSolid& AddSolid(int32_t type, uint32_t position);
    void TakeRun(uint32_t position);
    void TakeParagraph(uint32_t first, uint32_t end);
    void ResolveMaps();

    HtmlModelDocument& doc_;
    std::u16string_view text_;
    const HtmlTagStream* stream_;
    // Entry 0 is the root frame that Run puts there. End never pops it, so back() is valid during
    // the whole walk.
    std::vector<Frame> stack_;
    size_t overflow_ = 0;  // elements past kMaxModelNesting still open
    // Lists and items are only ever added, never removed, so an index in a frame stays valid after
    // inner lists have closed.
    std::vector<ListState> lists_;
    std::vector<ItemState> items_;
    std::unordered_map<std::u16string, int32_t> faceIndex_;
    std::unordered_map<std::u16string, int32_t> mapIndex_;
    // Signed and wider than a position so that -1 lies before position 0 and the very first unit
    // can still be claimed.
    int64_t lastClaimed_ = -1;  // the last solid unit given to a solid
    // Kept outside the frames: a BASEFONT goes on affecting the FONT elements that follow it, even
    // after its own frame is gone.
    int32_t baseFontSize_ = 3;
    // The outermost table being read.
    struct TableBuild {
        std::vector<int32_t> busyUntil;  // per column: the first row not covered by a row span
        int32_t row = -1, column = 0;
        int32_t rowColour = -1, rowAlignment = -1;
    } table_;
};

// Both the first index and the count are cut to the size of the shared attribute list, so an event
// whose range runs past the end gives a shorter or empty span. With 10 attributes, a first of 8
// and a count of 5 give the last 2.
ModelBuilder::Attributes ModelBuilder::AttributesOf(const HtmlTagEvent& event) const {
    const size_t size = stream_->attributes.size();
    const size_t first = std::min<size_t>(event.firstAttribute, size);
    return Attributes(stream_->attributes).subspan(first, std::min<size_t>(event.attributeCount, size - first));
}

// The first of several attributes with the same name wins. Null means the attribute is absent,
// which callers rely on to tell it from one present with an empty value, such as "noshade". The
// pointer leads into the stream's own storage.
const std::u16string* ModelBuilder::Find(Attributes attributes, std::string_view name) {
    for (const auto& attribute : attributes) {
        if (attribute.name == name) return &attribute.value;
    }
    return nullptr;
}

// A negative or too large content index gives an empty view, so callers need no check of their
// own.
std::u16string_view ModelBuilder::ContentOf(const HtmlTagEvent& event) const {
    if (event.content < 0 || static_cast<size_t>(event.content) >= stream_->contents.size()) return {};
    return stream_->contents[static_cast<size_t>(event.content)];
}

void ModelBuilder::ApplyCharacters(Frame& frame, Attributes attributes) {
    for (const auto& phrase : kPhraseFlags) {
        if (frame.name == phrase.name) frame.flags |= phrase.flag;
    }
    if (frame.name == "basefont") {
        if (const auto* size = Find(attributes, "size")) {
            // The base handed to the parser here is 3, not the current baseFontSize_, so
            // successive BASEFONT elements don't build on each other. FONT sizes below are read
            // against baseFontSize_ instead.
            if (const auto value = ParseHtmlFontSize(*size, 3)) baseFontSize_ = *value;
        }
        return;
    }
    if (frame.name != "font") return;
    if (const auto* size = Find(attributes, "size")) {
        // An unreadable size, like an unreadable colour below, leaves the value inherited from the
        // enclosing element.
        if (const auto value = ParseHtmlFontSize(*size, baseFontSize_)) frame.size = static_cast<int8_t>(*value);
    }
    if (const auto* colour = Find(attributes, "color")) {
        if (const auto value = ParseHtmlColour(*colour)) frame.colour = *value;
    }
    if (const auto* face = Find(attributes, "face"); face != nullptr && !face->empty()) {
        const std::u16string name = Clip(*face);
        // The candidate index is the number of faces before the insertion, which is where
        // push_back puts a new one. A face seen before keeps its old index, so faces and
        // faceIndex_ must grow together.
        const auto [found, added] = faceIndex_.try_emplace(name, static_cast<int32_t>(doc_.faces.size()));
        if (added) doc_.faces.push_back(name);
        frame.face = found->second;
    }
}

// Alters the inherited block state for one element. The tests are independent and several may
// apply, but the caps at the end must come last, since the indents are raised above them.
void ModelBuilder::ApplyBlock(Frame& frame, std::string_view name, Attributes attributes) {
    const bool aligns = name == "p" || name == "div" || HeadingCode(name) != 0;
    if (name == "p") frame.element = 1;
    if (const int32_t heading = HeadingCode(name)) frame.element = heading;
    if (name == "address") frame.element = 9;
    if (name == "dt") frame.element = 11;
    if (name == "dd") {
        frame.element = 10;
        ++frame.left;
    }
    if (name == "blockquote") {
        ++frame.left;
        ++frame.right;
    }
    if (name == "center") frame.alignment = kAlignCentre;
    // An align that can't be read leaves the alignment of the enclosing block.
    if (aligns) {
        if (const auto* align = Find(attributes, "align")) {
            if (const auto value = ParseBlockAlignment(*align)) frame.alignment = *value;
        }
    }
    if (const auto* style = Find(attributes, "style"); style != nullptr && HasWideLineHeight(*style)) frame.wide = true;

    if (name == "ol" || name == "ul" || name == "menu" || name == "dir") {
        ListState list;
        // Gives 17 for UL, 18 for MENU, 19 for DIR and 12 for OL; the type letter below then moves
        // OL to 13 through 16. Its case matters: "a" is 13 and "A" is 14.
        list.kind = name == "ul" ? 17 : name == "menu" ? 18 : name == "dir" ? 19 : 12;
        if (name == "ol") {
            if (const auto* type = Find(attributes, "type"); type != nullptr && type->size() == 1) {
                const char16_t c = (*type)[0];
                list.kind = c == u'a' ? 13 : c == u'A' ? 14 : c == u'i' ? 15 : c == u'I' ? 16 : 12;
            }
            if (const auto* start = Find(attributes, "start")) {
                if (const auto value = ParseHtmlInteger(*start, 1, 1'000'000'000)) list.next = *value;
            }
        }
        ++frame.left;
        // The index is taken before the push, so it names the new list. Items inside find it
        // through their inherited frame.
        frame.list = static_cast<int32_t>(lists_.size());
        lists_.push_back(list);
        frame.element = 0;  // text of the list outside its items is a plain paragraph
    }
    if (name == "li") {
        if (frame.list < 0) {  // an item outside a list counts as one of an unordered list
            frame.list = static_cast<int32_t>(lists_.size());
            lists_.push_back({});
        }
        // The reference is taken only after the possible push above, which could move the vector's
        // contents.
        ListState& list = lists_[static_cast<size_t>(frame.list)];
        ItemState item;
        item.code = list.kind;
        if (list.kind >= 12 && list.kind <= 16) {
            if (const auto* value = Find(attributes, "value")) {
                // A value renumbers the list from this item on: with value 9 the counter becomes 8
                // and the next item, lacking a value, gets counter 9.
                if (const auto number = ParseHtmlInteger(*value, 1, 1'000'000'000)) list.next = *number;
            }
            // With start 5 the first item gets counter 4 and next becomes 6. The cap keeps the
            // 64-bit number inside the counter's 32 bits.
            item.counter = static_cast<int32_t>(std::min<int64_t>(list.next - 1, 0x7FFF'FFFF));
            ++list.next;
        }
        frame.item = static_cast<int32_t>(items_.size());
        items_.push_back(item);
        // Drops a heading or other element inherited from outside the item; its later paragraphs
        // then count as plain ones.
        frame.element = 0;
    }
    // Deep nesting would otherwise push the indent on without end. The cap applies to the frame
    // itself, so children start from the capped value.
    frame.left = std::min(frame.left, kMaxIndentSteps);
    frame.right = std::min(frame.right, kMaxIndentSteps);
}

// Builds the grid of the outermost table only. A nested table just raises tableDepth, which makes
// its rows and cells fail the depth test below, so its text stays in the outer cell that holds it.
void ModelBuilder::StartTablePart(Frame& frame, std::string_view name, Attributes attributes, uint32_t position) {
    if (name == "table") {
        ++frame.tableDepth;
        if (frame.tableDepth != 1) return;
        HtmlModelTable table;
        table.first = position;
        if (const auto* border = Find(attributes, "border")) {
            // A border attribute without a readable number still asks for a border, hence 1 and
            // not 0.
            table.attributes.border = ParseHtmlInteger(*border, 0, 100).value_or(1);
        }
        if (const auto* colour = Find(attributes, "bordercolor")) table.attributes.borderColour = ParseHtmlColour(*colour).value_or(-1);
        if (const auto* colour = Find(attributes, "bgcolor")) table.attributes.backColour = ParseHtmlColour(*colour).value_or(-1);
        if (const auto* width = Find(attributes, "width")) {
            const HtmlLength length = ParseHtmlLength(*width);
            table.attributes.width = length.value;
            table.attributes.widthUnit = length.unit;
            // Only widths of unit 1 count here; expressPageWidth keeps the widest of them, and
            // pictures in MaybeSolid add theirs to the same maximum.
            if (length.unit == 1) doc_.expressPageWidth = std::max(doc_.expressPageWidth, length.value);
        }
        frame.closer = Closer::kTable;
        frame.data = static_cast<int32_t>(doc_.tables.size());
        doc_.tables.push_back(std::move(table));
        // Clears the row, the column and the row spans left by the previous table. One TableBuild
        // is enough because no second outermost table can open while this one is still on the
        // stack.
        table_ = TableBuild();
        return;
    }
    if (frame.tableDepth != 1 || frame.closer != Closer::kNone) return;
    // The open table is the last in the list, as nested tables are not added.
    HtmlModelTable& table = doc_.tables.back();
    if (name == "tr") {
        // Starts at -1, so the first TR makes row 0. The row stops at kMaxTableRows, where cells
        // are refused below.
        table_.row = std::min(table_.row + 1, kMaxTableRows);
        table_.column = 0;
        // Row defaults must not leak into the next row, so they are cleared before this row's
        // attributes are read.
        table_.rowColour = -1;
        table_.rowAlignment = -1;
        if (const auto* colour = Find(attributes, "bgcolor")) table_.rowColour = ParseHtmlColour(*colour).value_or(-1);
        if (const auto* align = Find(attributes, "align")) table_.rowAlignment = ParseBlockAlignment(*align).value_or(-1);
        return;
    }
    if (name != "td" && name != "th") return;
    if (table_.row < 0) table_.row = 0;  // a cell before any row opens the first
    if (table_.row >= kMaxTableRows) return;
    auto& busy = table_.busyUntil;
    // Skips columns still covered by a row span from above. If the cell at row 0, column 0 has
    // rowspan 2, busy[0] is 2; on row 1 that is greater than 1, so the first cell moves to column
    // 1. On row 2 the column is free again.
    int32_t column = table_.column;
    while (column < static_cast<int32_t>(busy.size()) && busy[static_cast<size_t>(column)] > table_.row) ++column;
    // No closer is set for a refused cell, so its text remains in the document without a grid
    // entry.
    if (column >= kMaxTableColumns) return;
    HtmlModelCell cell;
    cell.first = position;
    cell.end = position;
    HtmlTableCellModel& grid = cell.grid;
    grid.row = table_.row;
    grid.column = column;
    if (const auto* span = Find(attributes, "colspan")) grid.columnSpan = ParseHtmlInteger(*span, 1, kMaxColumnSpan).value_or(1);
    if (const auto* span = Find(attributes, "rowspan")) grid.rowSpan = ParseHtmlInteger(*span, 1, kMaxRowSpan).value_or(1);
    // Cuts a span that would run past the last allowed column; since column is below
    // kMaxTableColumns, at least one column is left.
    grid.columnSpan = std::min(grid.columnSpan, kMaxTableColumns - column);
    if (const auto* width = Find(attributes, "width")) {
        const HtmlLength length = ParseHtmlLength(*width);
        grid.width = length.value;
        grid.widthUnit = length.unit;
    }
    grid.backColour = table_.rowColour;
    // The cell's own colour comes first, then the row's; an unreadable cell colour falls back to
    // the row's as well.
    if (const auto* colour = Find(attributes, "bgcolor")) grid.backColour = ParseHtmlColour(*colour).value_or(grid.backColour);
    grid.header = name == "th" ? 1 : 0;
    // The order of choice is the cell's align, the row's align, then centre for TH and left for
    // TD. The cell's own align is applied on the next line.
    grid.alignment = table_.rowAlignment >= 0 ? table_.rowAlignment : grid.header != 0 ? kAlignCentre : kAlignLeft;
    if (const auto* align = Find(attributes, "align")) grid.alignment = ParseBlockAlignment(*align).value_or(grid.alignment);
    // New columns get 0, which no row number is below, so they count as free. The resize must come
    // before the writes that follow.
    if (busy.size() < static_cast<size_t>(column + grid.columnSpan)) busy.resize(static_cast<size_t>(column + grid.columnSpan), 0);
    for (int32_t c = column; c < column + grid.columnSpan; ++c) busy[static_cast<size_t>(c)] = table_.row + grid.rowSpan;
    table_.column = column + grid.columnSpan;
    frame.closer = Closer::kCell;
    // Close uses this index to set the cell's end; until then the cell is empty, with its end
    // equal to its start.
    frame.data = static_cast<int32_t>(table.cells.size());
    table.cells.push_back(cell);
}

// Adds a solid at the position and marks that unit as taken, so that no other element at the same
// position can claim it. Callers fill in the returned solid at once, before adding another.
HtmlModelSolid& ModelBuilder::AddSolid(int32_t type, uint32_t position) {
    auto* list = doc_.SolidList(type);
    HtmlModelSolid solid;
    solid.position = position;
    solid.words[solid_word::kType] = type;
    list->push_back(std::move(solid));
    lastClaimed_ = position;
    return list->back();
}

namespace {

void SetText(HtmlModelSolid& solid, int word, std::u16string_view text) { solid.texts.emplace_back(word, Clip(text)); }

// Fills four words in a row: width, width unit, height, height unit. The constant passed as
// widthWord must therefore be the first of four adjacent ones, as kWidth and kMarqueeWidth are
// used. A missing attribute writes the default HtmlLength.
void SetSize(HtmlModelSolid& solid, const std::u16string* width, const std::u16string* height, int widthWord) {
    const HtmlLength w = width != nullptr ? ParseHtmlLength(*width) : HtmlLength{};
    const HtmlLength h = height != nullptr ? ParseHtmlLength(*height) : HtmlLength{};
    solid.words[static_cast<size_t>(widthWord)] = w.value;
    solid.words[static_cast<size_t>(widthWord + 1)] = w.unit;
    solid.words[static_cast<size_t>(widthWord + 2)] = h.value;
    solid.words[static_cast<size_t>(widthWord + 3)] = h.unit;
}

// The attributes as source text: name="value" with spaces between.
std::u16string SourceOf(std::span<const HtmlAttribute> attributes) {
    std::u16string source;
    for (const auto& attribute : attributes) {
        // Tested before each attribute, so the result can pass the limit by one whole attribute;
        // SetText clips what it stores.
        if (source.size() > kMaxModelText) break;
        if (!source.empty()) source += u' ';
        source.append(attribute.name.begin(), attribute.name.end());
        source += u"=\"";
        for (const char16_t c : attribute.value) {
            // A quote inside a value would end it early, so a value of 5" becomes 5&quot; between
            // the outer quotes.
            if (c == u'"') source += u"&quot;"; else source += c;
        }
        source += u'"';
    }
    return source;
}

}  // namespace

// Lets an element claim the solid unit at its position, if there is one there that is still free.
// Returning without AddSolid leaves the unit for a later event at the same position: in a link
// around a picture, the A passes and the IMG claims the unit.
void ModelBuilder::MaybeSolid(const HtmlTagEvent& event, Frame& frame, Attributes attributes, uint32_t position) {
    if (position >= text_.size() || text_[position] != kSolidUnit || static_cast<int64_t>(position) <= lastClaimed_) return;
    const std::string_view name = event.name;
    const auto text = [&attributes](std::string_view attribute) -> std::u16string_view {
        const auto* value = Find(attributes, attribute);
        return value != nullptr ? std::u16string_view(*value) : std::u16string_view();
    };
    const auto alignment = [&]() { return static_cast<ModuleWord>(ParseSolidAlignment(text("align"))); };
    using namespace solid_word;
    if (name == "img") {
        HtmlModelSolid& solid = AddSolid(kSolidPicture, position);
        solid.words[kAlignment] = alignment();
        SetSize(solid, Find(attributes, "width"), Find(attributes, "height"), kWidth);
        if (solid.words[kWidthUnit] == 1) {
            doc_.expressPageWidth = std::max(doc_.expressPageWidth, static_cast<int32_t>(solid.words[kWidth]));
        }
        if (Find(attributes, "src") != nullptr) SetText(solid, kPictureSource, text("src"));
        if (Find(attributes, "dynsrc") != nullptr) SetText(solid, kMovieSource, text("dynsrc"));
        std::u16string_view map = text("usemap");
        // A usemap of "#nav" is stored as "nav", the form in which ResolveMaps compares it with
        // the map names.
        if (!map.empty() && map.front() == u'#') map.remove_prefix(1);
        if (!map.empty()) SetText(solid, kMapName, map);
        return;
    }
    if (name == "a") {
        // An A with an href is handled as a link in Start, even when it has a name too; only a
        // pure anchor becomes a solid.
        if (Find(attributes, "name") == nullptr || Find(attributes, "href") != nullptr) return;
        SetText(AddSolid(kSolidAnchor, position), kAnchorName, text("name"));
        return;
    }
    if (name == "hr") {
        HtmlModelSolid& solid = AddSolid(kSolidRule, position);
        solid.words[kAlignment] = alignment();
        const HtmlLength width = ParseHtmlLength(text("width"));
        solid.words[kRuleWidth] = width.value;
        solid.words[kRuleWidthUnit] = width.unit;
        solid.words[kRuleSize] = ParseHtmlInteger(text("size"), 0, 100).value_or(0);
        solid.words[kRuleNoShade] = Find(attributes, "noshade") != nullptr ? 1 : 0;
        // Colours go into solid words through SwapRedBlue, unlike those of runs and tables, which
        // are stored as ParseHtmlColour returns them.
        solid.words[kRuleColour] = SwapRedBlue(ParseHtmlColour(text("color")).value_or(-1));
        return;
    }
    if (name == "applet" || name == "embed") {
        HtmlModelSolid& solid = AddSolid(name == "applet" ? kSolidApplet : kSolidPlugIn, position);
        solid.words[kAlignment] = alignment();
        SetSize(solid, Find(attributes, "width"), Find(attributes, "height"), kWidth);
        if (name == "embed") {
            SetText(solid, kPlugInSource, text("src"));
            return;
        }
        SetText(solid, kAppletCode, text("code"));
        if (Find(attributes, "codebase") != nullptr) SetText(solid, kAppletCodeBase, text("codebase"));
        // The empty entry has to exist already, because Start adds each PARAM by appending to it
        // and creates none itself.
        SetText(solid, kAppletParams, u"");
        // Written to the caller's frame, which is pushed after this call, so the PARAM elements
        // inside inherit the index.
        frame.applet = static_cast<int32_t>(doc_.SolidList(kSolidApplet)->size() - 1);
        return;
    }
    if (name == "marquee") {
        HtmlModelSolid& solid = AddSolid(kSolidMarquee, position);
        solid.words[kAlignment] = alignment();
        const std::u16string_view behaviour = text("behavior");
        // Missing or unknown words fall to 1 here and in the direction below.
        solid.words[kMarqueeBehaviour] = EqualsNoCase(behaviour, "slide") ? 2 : EqualsNoCase(behaviour, "alternate") ? 3 : 1;
        solid.words[kMarqueeDirection] = EqualsNoCase(text("direction"), "right") ? 2 : 1;
        solid.words[kMarqueeAmount] = ParseHtmlInteger(text("scrollamount"), 0, 10000).value_or(6);
        solid.words[kMarqueeDelay] = ParseHtmlInteger(text("scrolldelay"), 0, 100000).value_or(85);
        const int32_t loop = ParseHtmlInteger(text("loop"), -1, 100000).value_or(-1);
        // Zero, negative and unreadable counts all become -1; a count of 5 stays 5.
        solid.words[kMarqueeLoop] = loop <= 0 ? -1 : loop;
        SetSize(solid, Find(attributes, "width"), Find(attributes, "height"), kMarqueeWidth);
        solid.words[kMarqueeBackColour] = SwapRedBlue(ParseHtmlColour(text("bgcolor")).value_or(-1));
        // A marquee's text colour is the one in force around it, set by an enclosing FONT, since
        // frame holds the inherited colour.
        solid.words[kMarqueeForeColour] = SwapRedBlue(frame.colour);
        SetText(solid, kMarqueeText, ContentOf(event));
        return;
    }
    if (name == "script" || name == "style") {
        HtmlModelSolid& solid = AddSolid(name == "script" ? kSolidScript : kSolidStyle, position);
        SetText(solid, kScriptAttributes, SourceOf(attributes));
        SetText(solid, kScriptContent, ContentOf(event));
        return;
    }
    if (name == "#comment") {
        const std::u16string_view content = ContentOf(event);
        if (StartsWithNoCase(content, "note:")) {
            // The 5 is the length of "note:". The comment text "Note:  call back" is stored as
            // "call back", without the leading spaces.
            std::u16string_view note = content.substr(5);
            while (!note.empty() && note.front() == u' ') note.remove_prefix(1);
            SetText(AddSolid(kSolidNote, position), kNoteText, note);
            return;
        }
        HtmlModelSolid& solid = AddSolid(kSolidKept, position);
        SetText(solid, kKeptText, u"<!--" + Clip(content) + u"-->");
        return;
    }
    // These elements leave the unit unclaimed, so that an element inside them at the same position
    // can still take it.
    if (IsTextElement(name)) return;
    // Any other element is kept as rebuilt source. The end tag is written only when the event
    // carries content, so one without content yields just its start tag.
    HtmlModelSolid& solid = AddSolid(kSolidKept, position);
    std::u16string source = u"<";
    source.append(name.begin(), name.end());
    const std::u16string attributeText = SourceOf(attributes);
    if (!attributeText.empty()) source += u' ' + attributeText;
    source += u'>';
    if (const std::u16string_view content = ContentOf(event); !content.empty()) {
        source += content;
        source += u"</";
        source.append(name.begin(), name.end());
        source += u'>';
    }
    SetText(solid, kKeptText, source);
}

// Opens one element. The inherited frame is adjusted first, then links, maps and solids are made
// from it, and it is pushed last, because these steps still write to it.
void ModelBuilder::Start(const HtmlTagEvent& event, uint32_t position) {
    if (stack_.size() >= kMaxModelNesting) {
        // Elements beyond the limit get no frame and leave no trace in the model; End counts them
        // off before it closes any frame.
        ++overflow_;
        return;
    }
    const Attributes attributes = AttributesOf(event);
    Frame frame = stack_.back();
    frame.name = event.name;
    // Without this reset the child would inherit the parent's closer and end the parent's link,
    // cell or table at its own end.
    frame.closer = Closer::kNone;
    frame.data = -1;
    ApplyCharacters(frame, attributes);
    ApplyBlock(frame, frame.name, attributes);
    StartTablePart(frame, frame.name, attributes, position);
    // Links never nest: inLink is inherited by everything inside, so an inner A with an href adds
    // nothing. The open link is thus the last in doc_.links, which Close relies on.
    if (frame.name == "a" && !frame.inLink && frame.closer == Closer::kNone) {
        if (const auto* href = Find(attributes, "href")) {
            HtmlModelLink link;
            link.first = position;
            link.target = Clip(*href);
            if (const auto* target = Find(attributes, "target")) link.frameTarget = Clip(*target);
            frame.inLink = true;
            frame.closer = Closer::kLink;
            frame.data = static_cast<int32_t>(doc_.links.size());
            doc_.links.push_back(std::move(link));
        }
    }
    if (frame.name == "map") {
        HtmlModelMap map;
        if (const auto* name = Find(attributes, "name")) map.name = Clip(*name);
        frame.map = static_cast<int32_t>(doc_.maps.size());
        doc_.maps.push_back(std::move(map));
    }
    // An AREA counts only inside an open MAP, whose index it inherits; past kMaxMapAreas further
    // areas are dropped.
    if (frame.name == "area" && frame.map >= 0) {
        auto& areas = doc_.maps[static_cast<size_t>(frame.map)].areas;
        if (areas.size() < kMaxMapAreas) {
            HtmlModelMapArea area;
            const auto* shape = Find(attributes, "shape");
            // A missing shape counts as "rect", while one that is present but unknown gets code 0.
            const std::u16string_view shapeText = shape != nullptr ? std::u16string_view(*shape) : u"rect";
            area.shape = EqualsNoCase(shapeText, "rect") || EqualsNoCase(shapeText, "rectangle") ? 1
                         : EqualsNoCase(shapeText, "circle") || EqualsNoCase(shapeText, "circ") ? 2
                         : EqualsNoCase(shapeText, "poly") || EqualsNoCase(shapeText, "polygon") ? 3
                         : EqualsNoCase(shapeText, "default") ? 4 : 0;
            if (const auto* coords = Find(attributes, "coords")) area.coords = Clip(*coords).substr(0, 8192);
            if (const auto* href = Find(attributes, "href")) area.link = Clip(*href);
            if (const auto* target = Find(attributes, "target")) area.target = Clip(*target);
            area.noLink = Find(attributes, "nohref") != nullptr || Find(attributes, "href") == nullptr;
            areas.push_back(std::move(area));
        }
    }
    if (frame.name == "param" && frame.applet >= 0) {
        auto& applet = (*doc_.SolidList(kSolidApplet))[static_cast<size_t>(frame.applet)];
        for (auto& [word, text] : applet.texts) {
            // Once the collected text has passed kMaxModelText no more PARAM elements are added,
            // which bounds its growth for an applet with very many of them.
            if (word != solid_word::kAppletParams || text.size() > kMaxModelText) continue;
            text += u"<PARAM " + SourceOf(attributes) + u">";
        }
    }
    MaybeSolid(event, frame, attributes, position);
    stack_.push_back(frame);
}

// Ends whatever the frame opened, at the given text position. Frames must be closed from the top
// of the stack down, so cells are finished before their table.
void ModelBuilder::Close(const Frame& frame, uint32_t position) {
    switch (frame.closer) {
        case Closer::kLink: {
            HtmlModelLink& link = doc_.links[static_cast<size_t>(frame.data)];
            link.end = position;
            // Removing the last link is right because no other link can have been added while this
            // one was open.
            if (link.end <= link.first) doc_.links.pop_back();  // no text: no link
            break;
        }
        case Closer::kCell: {
            HtmlModelCell& cell = doc_.tables.back().cells[static_cast<size_t>(frame.data)];
            uint32_t end = std::max(position, cell.first);
            // A closing paragraph end is left out of the cell: with first 10, position 15 and a
            // paragraph end at 14, the cell ends at 14. An empty cell is left alone.
            if (end > cell.first && text_[end - 1] == kParagraphEnd) --end;
            cell.end = end;
            break;
        }
        case Closer::kTable: {
            HtmlModelTable& table = doc_.tables.back();
            uint32_t end = std::max(position, table.first);
            // The last cell's paragraph end belongs to the table.
            if (end < text_.size() && (end == table.first || text_[end - 1] != kParagraphEnd) && text_[end] == kParagraphEnd) ++end;
            table.end = end;
            const int32_t rows = std::max(table_.row + 1, 0);
            table.attributes.rows = rows;
            int32_t columns = 0;
            for (auto& cell : table.cells) {
                // Row spans can be checked only now that the row count is known. A span of 5 from
                // row 1 in a table of 3 rows becomes 2; as each cell's row is below the row count,
                // the span stays at least 1.
                cell.grid.rowSpan = std::min(cell.grid.rowSpan, rows - cell.grid.row);
                cell.end = std::min(cell.end, end);
                columns = std::max(columns, cell.grid.column + cell.grid.columnSpan);
            }
            table.attributes.columns = columns;
            table.attributes.cellCount = static_cast<int32_t>(table.cells.size());
            // A table that covers no text is dropped along with its cells; it is the last one, as
            // no other outermost table could open meanwhile.
            if (table.end <= table.first) doc_.tables.pop_back();
            break;
        }
        case Closer::kNone:
            break;
    }
}

// Finds the innermost open element of that name and closes it with everything opened inside it.
// With root, p, b and i open, the end of p stops at index 1 and closes i, b and p in that order,
// leaving the root.
void ModelBuilder::End(std::string_view name, uint32_t position) {
    if (overflow_ > 0) {
        --overflow_;
        return;
    }
    size_t at = stack_.size();
    while (at > 1 && stack_[at - 1].name != name) --at;
    if (at <= 1) return;  // not open: a stray end
    while (stack_.size() >= at) {
        Close(stack_.back(), position);
        stack_.pop_back();
    }
}

// Records the character state of the top frame from this position on, only if it differs from the
// last run. A run has no end of its own and lasts until the next one starts. Run seeds the list,
// so there is a last run to compare with.
void ModelBuilder::TakeRun(uint32_t position) {
    const Frame& top = stack_.back();
    HtmlModelCharRun run{position, top.flags, top.size, top.colour, top.face};
    HtmlModelCharRun& last = doc_.runs.back();
    if (last.flags == run.flags && last.size == run.size && last.colour == run.colour && last.face == run.face) return;
    // The last run would cover no text if another began at the same place, so it is replaced. The
    // replacement may then equal the run before it, in which case the two are merged.
    if (last.start == position) {
        last = run;
        if (doc_.runs.size() > 1) {
            const HtmlModelCharRun& before = doc_.runs[doc_.runs.size() - 2];
            if (before.flags == run.flags && before.size == run.size && before.colour == run.colour && before.face == run.face) {
                doc_.runs.pop_back();
            }
        }
        return;
    }
    doc_.runs.push_back(run);
}

// Makes one paragraph from the state on top of the stack, so it must be called once all events at
// its start, and none after it, have been applied. The range includes the closing paragraph end,
// if there is one.
void ModelBuilder::TakeParagraph(uint32_t first, uint32_t end) {
    const Frame& top = stack_.back();
    HtmlModelParagraph paragraph;
    paragraph.first = first;
    paragraph.end = end;
    HtmlParaRecord& record = paragraph.record;
    record.element = top.element != 0 ? top.element : 1;
    bool listItem = false;
    if (top.item >= 0 && !items_[static_cast<size_t>(top.item)].given) {
        ItemState& item = items_[static_cast<size_t>(top.item)];
        // Only the item's first paragraph gets the list code and counter; a second paragraph in an
        // OL item becomes element 1, or 20 inside a table.
        item.given = true;
        record.element = item.code;
        paragraph.listCounter = item.counter;
        listItem = true;
    }
    if (!listItem) {
        // True when the paragraph holds a claimed solid and nothing else but its paragraph end, so
        // its length is 1 or 2.
        const bool onlySolid = end - first >= 1 && text_[first] == kSolidUnit && lastClaimed_ == first &&
                               (end - first == 1 || (end - first == 2 && text_[first + 1] == kParagraphEnd));
        const auto isFrameSolid = [first, this](int32_t type) {
            const auto* list = doc_.SolidList(type);
            // Checking the last solid of the list is enough: units are claimed in rising order,
            // and none beyond this paragraph's first unit can match.
            return !list->empty() && list->back().position == first;
        };
        if (top.tableDepth > 0 || (onlySolid && record.element == 1 &&
                                   (isFrameSolid(kSolidPicture) || isFrameSolid(kSolidApplet) ||
                                    isFrameSolid(kSolidPlugIn) || isFrameSolid(kSolidMarquee)))) {
            // Inside a table this replaces even a heading's code; outside, only a plain paragraph
            // made up of such a solid gets it. The first paragraph of a list item keeps its list
            // code in both cases.
            record.element = 20;
        }
    }
    record.alignment = top.alignment >= 0 ? top.alignment : kAlignLeft;
    record.leftIndent = top.left;
    record.rightIndent = top.right;
    record.wideSpacing = top.wide ? 1 : 0;
    doc_.paragraphs.push_back(paragraph);
}

// Runs after the whole text is read, so pictures may refer to maps that come later. Among maps of
// the same name the first with areas wins; an empty one is passed over. Names are compared
// exactly, including case, and a picture without a match keeps its map unset.
void ModelBuilder::ResolveMaps() {
    for (size_t i = 0; i < doc_.maps.size(); ++i) {
        if (!doc_.maps[i].areas.empty()) mapIndex_.try_emplace(doc_.maps[i].name, static_cast<int32_t>(i));
    }
    for (auto& picture : *doc_.SolidList(kSolidPicture)) {
        for (const auto& [word, text] : picture.texts) {
            if (word != solid_word::kMapName) continue;
            if (const auto found = mapIndex_.find(text); found != mapIndex_.end()) picture.map = found->second;
        }
    }
}

// Walks the events by position, interleaving paragraphs, elements and runs. Without a stream it
// still cuts the text into paragraphs, all with the root frame's state.
void ModelBuilder::Run() {
    const uint32_t length = static_cast<uint32_t>(text_.size());
    stack_.assign(1, Frame{});
    doc_.runs.assign(1, HtmlModelCharRun{});
    // Paragraph starts: 0 and behind every paragraph end.
    std::vector<uint32_t> starts;
    if (length > 0) starts.push_back(0);
    // Stops one short of the end, so a paragraph end as the last unit opens no empty paragraph
    // behind it. Written as i + 1 < length, the test also holds for an empty text, where length -
    // 1 would wrap round.
    for (uint32_t i = 0; i + 1 < length; ++i) {
        if (text_[i] == kParagraphEnd) starts.push_back(i + 1);
    }
    size_t next = 0;  // the next paragraph to take
    // Takes the paragraphs that start before the position, using the state before its events. If P
    // ends and H1 starts at 3, where the second paragraph also starts, the first is taken with P's
    // state now and the second later, with H1's.
    const auto takeBefore = [&](uint32_t position) {
        for (; next < starts.size() && starts[next] < position; ++next) {
            TakeParagraph(starts[next], next + 1 < starts.size() ? starts[next + 1] : length);
        }
    };
    if (stream_ != nullptr) {
        const auto& events = stream_->events;
        uint32_t position = 0;
        for (size_t i = 0; i < events.size();) {
            // Positions are cut to the text's length and never go back: an event placed earlier
            // than the one before it is handled at the current position.
            position = std::max(position, std::min(events[i].position, length));
            takeBefore(position);
            // Every event at this position, then the state the unit there has.
            for (; i < events.size() && std::min(events[i].position, length) <= position; ++i) {
                if (events[i].kind == HtmlTagEventKind::kStart) Start(events[i], position); else End(events[i].name, position);
            }
            // Called once per position, after all its events, so elements that open and close at
            // the same place leave no run behind.
            TakeRun(position);
        }
    }
    // Takes the remaining paragraphs before the open elements are closed below, since those
    // elements still apply to them.
    takeBefore(length + 1);
    while (stack_.size() > 1) {  // elements left open end with the text
        Close(stack_.back(), length);
        stack_.pop_back();
    }
    ResolveMaps();
}

// Collects page-wide settings from one stream. Values already in the document are not overwritten,
// so when it is called for several streams, the earlier call takes precedence.
void ReadHead(HtmlModelDocument& doc, const HtmlTagStream& stream) {
    for (const auto& event : stream.events) {
        if (event.kind != HtmlTagEventKind::kStart) continue;
        const size_t first = std::min<size_t>(event.firstAttribute, stream.attributes.size());
        const auto attributes = std::span(stream.attributes).subspan(first, std::min<size_t>(event.attributeCount, stream.attributes.size() - first));
        const auto find = [&attributes](std::string_view name) -> const std::u16string* {
            for (const auto& attribute : attributes) {
                if (attribute.name == name) return &attribute.value;
            }
            return nullptr;
        };
        if (event.name == "title" && !doc.hasTitle) {
            if (event.content >= 0 && static_cast<size_t>(event.content) < stream.contents.size()) {
                doc.title = Clip(stream.contents[static_cast<size_t>(event.content)]);
            }
            // Set even when the event has no content, so an empty first title still keeps a later
            // one from being used.
            doc.hasTitle = true;
        } else if (event.name == "meta" && !doc.hasKeywords) {
            const auto* name = find("name");
            const auto* content = find("content");
            if (name != nullptr && content != nullptr && EqualsNoCase(*name, "keywords")) {
                doc.keywords = Clip(*content);
                doc.hasKeywords = true;
            }
        } else if (event.name == "base" && doc.base.empty()) {
            // An empty href leaves the base empty, so a later BASE can still fill it.
            if (const auto* href = find("href")) doc.base = Clip(*href);
        } else if (event.name == "body") {
            // Below 0 means not yet set. An unreadable colour leaves -1, so another BODY event may
            // still supply one.
            if (const auto* colour = find("bgcolor"); colour != nullptr && doc.backColour < 0) doc.backColour = ParseHtmlColour(*colour).value_or(-1);
            if (const auto* colour = find("text"); colour != nullptr && doc.textColour < 0) doc.textColour = ParseHtmlColour(*colour).value_or(-1);
            if (const auto* image = find("background"); image != nullptr && doc.backImage.empty()) doc.backImage = Clip(*image);
        }
    }
}

// Stores the block's raw text and its tag streams with the document. The length comes from the
// block, so the text needn't end in a zero. A null block leaves the entry as Reset made it.
void Keep(HtmlKeptBlock& kept, const HtmlDataBlock* block) {
    if (block == nullptr) return;
    if (block->text != nullptr) kept.text.assign(block->text, block->length);
    for (const uint32_t handle : block->tagData) {
        if (const auto* datum = TheHtmlTagData().FindAs<HtmlTagStreamDatum>(handle)) kept.streams.push_back(datum->stream);
    }
}

}  // namespace

// Returns the first tag stream attached to the block, or null if there is none. The pointer leads
// into the shared tag data, so it is good only as long as that entry exists.
const HtmlTagStream* StreamOfBlock(const HtmlDataBlock& block) {
    for (const uint32_t handle : block.tagData) {
        if (const auto* datum = TheHtmlTagData().FindAs<HtmlTagStreamDatum>(handle)) return &datum->stream;
    }
    return nullptr;
}

// Any of the three blocks may be null; without a body the model has no paragraphs but still gets
// the head's settings. Returns false only for a body that is too long.
bool BuildHtmlModel(HtmlModelDocument& document, const HtmlDataBlock* head, const HtmlDataBlock* bodyAttributes,
                    const HtmlDataBlock* body) {
    const uint32_t length = body != nullptr && body->text != nullptr ? body->length : 0;
    // Emptied before the length check, so a refused page leaves an empty document and not the
    // previous one's contents.
    document.Reset(0);
    if (length > HtmlPositionMap::kMaxLength) return false;
    document.Reset(length);
    // The body's own block is not kept: the export makes the body anew, and a second copy of a
    // large page's body would double what the import holds.
    Keep(document.kept[0], head);
    Keep(document.kept[1], bodyAttributes);
    // The order sets the precedence, as ReadHead keeps the first value found: the head comes
    // before the body attributes, and the body's own events are read last.
    for (const HtmlDataBlock* block : {head, bodyAttributes, body}) {
        if (block == nullptr) continue;
        if (const HtmlTagStream* stream = StreamOfBlock(*block); stream != nullptr && block != body) ReadHead(document, *stream);
    }
    const HtmlTagStream* stream = body != nullptr ? StreamOfBlock(*body) : nullptr;
    if (stream != nullptr) ReadHead(document, *stream);  // a BODY element among the body's events
    // With no text the view is built on an empty literal, so body is not touched when it is null.
    ModelBuilder(document, std::u16string_view(length > 0 ? body->text : u"", length), stream).Run();
    return true;
}

}  // namespace plat::html
