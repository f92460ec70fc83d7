/*
 * Turns a Gumbo parse tree into flat data: a UTF-16 text for the body, and streams of start and
 * end events whose positions are offsets into that text. A walk with its own stack asks the rules
 * which lists an element is on, and that decides whether it is dropped, stored as source, given a
 * separate content string or descended into. White space is held back as a pending state until
 * something after it settles it, so text, events and pending space must change in a fixed order.
 * The tree helpers also serve the page classification.
 */
#include "platform/modules/html/html_page_flattener.h"

#include <algorithm>
#include <vector>

#include "platform/modules/html/html_model_records.h"
#include "platform/text/char_width_class.h"
#include "platform/util/ascii_case.h"
#include "platform/util/utf16_string.h"

namespace plat::html {
namespace {

// LowerName cuts at this length, so two unknown element names or two attribute names alike in
// their first 64 bytes come out the same.
constexpr size_t kMaxNameBytes = 64;

// A no-break space is not in this set, so it counts as visible text and never collapses.
bool IsHtmlSpace(char32_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }


std::string LowerName(std::string_view name) {
    std::string lower(name.substr(0, kMaxNameBytes));
    std::transform(lower.begin(), lower.end(), lower.begin(), AsciiToLower<char>);
    return lower;
}

// Gumbo keeps a template's data in v.element too, so both node types may be read through it; for
// other types that union member is not the live one, hence the null.
const GumboElement* ElementOf(const GumboNode* node) {
    return node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE ? &node->v.element : nullptr;
}

// Null means the node type cannot have children, which the walks treat like a node whose children
// are used up.
const GumboVector* ChildrenOf(const GumboNode* node) {
    if (node->type == GUMBO_NODE_DOCUMENT) return &node->v.document.children;
    if (const GumboElement* element = ElementOf(node)) return &element->children;
    return nullptr;
}

const GumboNode* ChildAt(const GumboVector& children, size_t index) {
    return static_cast<const GumboNode*>(children.data[index]);
}

// The namespace test leaves out unknown tags inside SVG or MathML, so the "#unknown" rule does not
// reach them.
bool IsUnknownHtml(const GumboElement& element) {
    return element.tag == GUMBO_TAG_UNKNOWN && element.tag_namespace == GUMBO_NAMESPACE_HTML;
}

// The element's name in ASCII lower case.
std::string ElementName(const GumboElement& element) {
    // Gumbo has a fixed name only for tags it knows. For others the name is taken from the source:
    // gumbo_tag_from_original_text narrows the piece from the whole tag, such as <Foo a=1>, to
    // Foo, which LowerName makes foo.
    if (element.tag != GUMBO_TAG_UNKNOWN) return gumbo_normalized_tagname(element.tag);
    GumboStringPiece piece = element.original_tag;
    gumbo_tag_from_original_text(&piece);
    return LowerName(std::string_view(piece.data ? piece.data : "", piece.length));
}

bool HasAttribute(const GumboElement& element, std::string_view name) {
    for (size_t i = 0; i < element.attributes.length; ++i) {
        const auto* attribute = static_cast<const GumboAttribute*>(element.attributes.data[i]);
        if (EqualsNoCaseAscii<char>(attribute->name, name)) return true;
    }
    return false;
}

// Comments also store their text in v.text but are left out here, so TextUnder does not mix them
// into an element's content.
bool IsTextNode(const GumboNode* node) {
    return node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE || node->type == GUMBO_NODE_CDATA;
}

// Calls visit for each node under node, in document order, without recursion; visit answers
// false to end the walk.
template <typename Visit>
void ForEachNode(const GumboNode* node, Visit&& visit) {
    std::vector<std::pair<const GumboNode*, size_t>> stack{{node, 0}};
    while (!stack.empty()) {
        // These are references into the vector. The child index must be advanced before
        // emplace_back below, which may move the storage and leave both dangling until the next
        // round binds them again.
        auto& [at, next] = stack.back();
        const GumboVector* children = ChildrenOf(at);
        if (!children || next >= children->length) {
            stack.pop_back();
            continue;
        }
        const GumboNode* child = ChildAt(*children, next++);
        if (!visit(child)) return;
        if (ChildrenOf(child)) stack.emplace_back(child, 0);
    }
}

// The text of the text nodes under node, in document order.
std::string TextUnder(const GumboNode* node) {
    std::string text;
    ForEachNode(node, [&text](const GumboNode* child) {
        if (IsTextNode(child)) text.append(child->v.text.text);
        return true;
    });
    return text;
}

// Decodes one code point of UTF-8 at text[at], moving at past it; U+FFFD for a bad sequence.
char32_t NextCodePoint(std::string_view text, size_t& at) {
    // The caller must ensure at < text.size(). At least this byte is consumed on each call, so
    // loops over a text end even on bad input.
    const auto lead = static_cast<unsigned char>(text[at++]);
    if (lead < 0x80) return lead;
    const int trail = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (trail < 0 || lead > 0xF4) return 0xFFFD;
    // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three trail
    // bytes. For E3 81 82 the code goes 0x3, 0xC1, 0x3042.
    char32_t code = lead & (0x3F >> trail);
    for (int i = 0; i < trail; ++i) {
        // The byte that breaks the sequence is not consumed, so the next call starts with it and a
        // plain character after a cut sequence is kept.
        if (at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) return 0xFFFD;
        code = (code << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
    }
    return code;
}

// Writes a surrogate pair above U+FFFF: U+1F600 less 0x10000 is 0xF600, giving D83D and DE00. Lone
// surrogates and values past U+10FFFF, which NextCodePoint can return, become U+FFFD here.
void AppendCodePoint(std::u16string& text, char32_t code) {
    if (code >= 0x10000 && code <= 0x10FFFF) {
        code -= 0x10000;
        text.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
        text.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    } else if (code < 0x10000 && (code < 0xD800 || code > 0xDFFF)) {
        text.push_back(static_cast<char16_t>(code));
    } else {
        text.push_back(u'\uFFFD');
    }
}

// Text with white-space runs made one space and none at the ends.
std::u16string CollapseSpaces(std::string_view text) {
    std::u16string collapsed;
    bool space = false;
    for (size_t at = 0; at < text.size();) {
        const char32_t code = NextCodePoint(text, at);
        if (IsHtmlSpace(code)) {
            // A run only sets a flag, and only once something was written; the space itself goes
            // in ahead of the next character. So " a \n b " gives "a b", with nothing at either
            // end.
            space = !collapsed.empty();
            continue;
        }
        if (space) collapsed.push_back(u' ');
        space = false;
        AppendCodePoint(collapsed, code);
    }
    return collapsed;
}

// Holds the state of one walk: the target stream and text, the depth counters and the pending
// space. The tree and the rules are held by reference and must outlive it.
class Flattener {
public:
    Flattener(const HtmlGumboTree& tree, const HtmlParserRules& rules) : tree_(tree), rules_(rules) {}

    // The events of what node holds into stream; with text, the text too.
    void Walk(const GumboNode* node, HtmlTagStream& stream, std::u16string* text) {
        stream_ = &stream;
        text_ = text;
        std::vector<Frame> stack{{node, 0, 0, {}}};
        while (!stack.empty()) {
            Frame& frame = stack.back();
            const GumboVector* children = ChildrenOf(frame.node);
            if (!children || frame.next >= children->length) {
                // The bottom frame is the node passed in, which has no start event, so it must not
                // be given an end event either.
                if (stack.size() > 1) Leave(frame);
                stack.pop_back();
                continue;
            }
            const GumboNode* child = ChildAt(*children, frame.next++);
            // Enter may append events and text but does not touch the stack; frame is not used
            // after push_back, which may move it.
            if (std::optional<Frame> entered = Enter(child)) stack.push_back(*entered);
        }
        if (text_) EndParagraph();
        // Back to null, so that a later AddElement or head walk puts its events at position 0.
        text_ = nullptr;
    }

    // A start and an end event of the element at position 0, with its attributes.
    void AddElement(const GumboNode* node, HtmlTagStream& stream) {
        stream_ = &stream;
        const GumboElement& element = node->v.element;
        const size_t start = AddStart(element, ElementName(element));
        AddEnd(start);
    }

private:
    // What the element was found to be on entry, kept so that Leave undoes exactly the counters
    // EnterElement raised without asking the rules again.
    struct Roles {
        bool block = false, cell = false, pre = false, hidden = false;
    };
    struct Frame {
        const GumboNode* node;
        size_t next;        // the next child to enter
        size_t startEvent;  // the element's start event
        Roles roles;
        uint32_t textStart = 0;
    };
    enum class Pending : uint8_t { kNone, kSpace, kLineEnd };

    std::optional<Frame> Enter(const GumboNode* node) {
        switch (node->type) {
            case GUMBO_NODE_TEXT:
            case GUMBO_NODE_WHITESPACE:
            case GUMBO_NODE_CDATA:
                // Text in the head or inside a hidden element is dropped here, while the events
                // around it are still recorded.
                if (Shown()) AppendText(node->v.text.text);
                return std::nullopt;
            case GUMBO_NODE_COMMENT:
                if (rules_.Has(HtmlRuleList::kKept, "#comment"))
                    AddKept("#comment", nullptr, Utf8ToUtf16(node->v.text.text));
                return std::nullopt;
            case GUMBO_NODE_ELEMENT:
            case GUMBO_NODE_TEMPLATE:
                return EnterElement(node);
            case GUMBO_NODE_DOCUMENT:
                break;
        }
        return std::nullopt;
    }

    std::optional<Frame> EnterElement(const GumboNode* node) {
        const GumboElement& element = node->v.element;
        const std::string name = ElementName(element);
        const auto present = [&element](std::string_view attribute) { return HasAttribute(element, attribute); };
        const uint32_t lists = rules_.ListsOf(name, present);
        const auto in = [lists](HtmlRuleList list) { return (lists & HtmlParserRules::ListBit(list)) != 0; };
        // Tested before anything is written, so a skipped element leaves no event, ends no
        // paragraph and hides all it holds.
        if (in(HtmlRuleList::kSkip)) return std::nullopt;
        const bool keptUnknown = IsUnknownHtml(element) && (rules_.ListsOf("#unknown", present) &
                                                           HtmlParserRules::ListBit(HtmlRuleList::kKept)) != 0;
        // Kept wins over the roles below: the children are not walked, and the element does not
        // break the paragraph even if it is also listed as a block.
        if (in(HtmlRuleList::kKept) || keptUnknown) {
            AddKept(name, &element, InnerSource(element));
            return std::nullopt;
        }
        Roles roles{in(HtmlRuleList::kBlock), in(HtmlRuleList::kCell), in(HtmlRuleList::kPre)};
        // Comes before AddStart so that the start event lies at the beginning of the new
        // paragraph, not at the end of the old one.
        if (roles.block || roles.cell) EndParagraph();
        if (in(HtmlRuleList::kBreak)) {
            const size_t start = AddStart(element, name);
            // The paragraph end goes between the two events, so a shown break spans one unit.
            // Pending space is not flushed on this path, so PutParagraphEnd simply drops it.
            if (Shown()) PutParagraphEnd();
            AddEnd(start);
            return std::nullopt;
        }
        const bool solid = Shown() && in(HtmlRuleList::kSolid);
        // A space ahead of an inline element stays outside it (not part of a link's text).
        if (Shown()) FlushPendingSpace();
        const size_t start = AddStart(element, name);
        // After the start event and before the end event, so that the unit lies within the
        // element's range.
        if (solid) PutUnit(kSolidUnit);
        // Raw and content elements finish here: their text goes to the stream's contents instead
        // of the body text, and no frame is pushed, so Leave does not run for them.
        if (in(HtmlRuleList::kRaw)) return AddContent(start, RawText(node));
        if (in(HtmlRuleList::kContent)) return AddContent(start, CollapsedText(node));
        roles.hidden = in(HtmlRuleList::kHidden);
        if (roles.pre) ++preDepth_;
        // Raised only after the start event and a solid's unit are in, so hiding affects what the
        // element holds and not its own mark.
        if (roles.hidden) ++hiddenDepth_;
        // Position() is read after the flush and the solid unit, so textStart equals the later
        // position only if the contents added nothing.
        return Frame{node, 0, start, roles, Position()};
    }

    void Leave(const Frame& frame) {
        // The counters go down first, so that the paragraph end below is judged by the
        // surroundings of the element and not by its own hiding.
        if (frame.roles.pre) --preDepth_;
        if (frame.roles.hidden) --hiddenDepth_;
        // A cell needs an end of its own when it is empty or its last paragraph is still open.
        // With <td></td> the position equals textStart and one end is put in; with
        // <td><p>b</p></td> the P has already put it there.
        if (frame.roles.cell && Shown() && (Position() == frame.textStart || text_->back() != kParagraphEnd))
            PutParagraphEnd();
        else if (frame.roles.block || frame.roles.cell)
            EndParagraph();
        // Follows the paragraph end, so the element's range takes in the mark that closes its last
        // paragraph.
        AddEnd(frame.startEvent);
    }

    std::optional<Frame> AddContent(size_t start, std::u16string content) {
        // The index is taken before the push and so points at the string about to be added.
        stream_->events[start].content = static_cast<int32_t>(stream_->contents.size());
        stream_->contents.push_back(std::move(content));
        AddEnd(start);
        return std::nullopt;
    }

    // A kept element (or comment): a solid whose content is the markup it holds (a comment's
    // text).
    void AddKept(std::string_view name, const GumboElement* element, std::u16string source) {
        if (Shown()) FlushPendingSpace();
        HtmlTagEvent event;
        event.position = Position();
        event.name = std::string(name);
        if (element) AddAttributes(*element, event);
        stream_->events.push_back(std::move(event));
        if (Shown()) PutUnit(kSolidUnit);
        AddContent(stream_->events.size() - 1, std::move(source));
    }

    // Returns an index and not a pointer, since later events can make the vector move.
    size_t AddStart(const GumboElement& element, std::string name) {
        HtmlTagEvent event;
        event.position = Position();
        event.name = std::move(name);
        AddAttributes(element, event);
        stream_->events.push_back(std::move(event));
        return stream_->events.size() - 1;
    }

    void AddAttributes(const GumboElement& element, HtmlTagEvent& event) {
        // Attributes of all events in a stream share one array; an event owns the run from
        // firstAttribute on. That holds because nothing else is added to the array until the count
        // is taken.
        event.firstAttribute = static_cast<uint32_t>(stream_->attributes.size());
        for (size_t i = 0; i < element.attributes.length; ++i) {
            const auto* attribute = static_cast<const GumboAttribute*>(element.attributes.data[i]);
            std::u16string value = Utf8ToUtf16(attribute->value);
            value.resize(Utf16Prefix(value, kMaxHtmlAttributeUnits).size());
            stream_->attributes.push_back({LowerName(attribute->name), std::move(value)});
        }
        event.attributeCount = static_cast<uint32_t>(stream_->attributes.size() - event.firstAttribute);
    }

    void AddEnd(size_t start) {
        HtmlTagEvent event;
        event.kind = HtmlTagEventKind::kEnd;
        event.position = Position();
        event.name = stream_->events[start].name;
        stream_->events.push_back(std::move(event));
    }

    // Positions are counted in UTF-16 units, so a character outside the BMP moves them by two.
    uint32_t Position() const { return text_ ? static_cast<uint32_t>(text_->size()) : 0; }
    // Whether what is met now is shown: in the body, outside hidden elements.
    bool Shown() const { return text_ && hiddenDepth_ == 0; }

    // ---- text ----

    void AppendText(std::string_view text) {
        for (size_t at = 0; at < text.size();) {
            const char32_t code = NextCodePoint(text, at);
            if (preDepth_ > 0) {
                // Each line feed ends a paragraph without looking at what came before, so "a\n\nb"
                // keeps its blank line as an empty paragraph. Carriage returns and form feeds fall
                // through and are dropped.
                if (code == '\n')
                    PutParagraphEnd();
                else if (code == '\t' || code >= 0x20)
                    PutVisible(code);
            } else if (IsHtmlSpace(code)) {
                // Once a run holds a line feed it stays kLineEnd, whatever spaces follow. Spaces
                // at a paragraph's start are not even noted.
                if (!AtParagraphStart() && pending_ != Pending::kLineEnd)
                    pending_ = code == '\n' ? Pending::kLineEnd : Pending::kSpace;
            } else if (code >= 0x20) {
                PutVisible(code);
            }
        }
    }

    bool AtParagraphStart() const { return text_->empty() || text_->back() == kParagraphEnd; }

    void PutVisible(char32_t code) {
        if (code == 0x7F) return;
        const bool betweenFullWidth = IsFullWidthCode(last_) && IsFullWidthCode(code);
        // A pending line end between two full-width characters vanishes, while "a\nb" becomes "a
        // b". A pending plain space is written in either case.
        if (pending_ == Pending::kSpace || (pending_ == Pending::kLineEnd && !betweenFullWidth)) text_->push_back(u' ');
        pending_ = Pending::kNone;
        // The solid unit marks an element's place in the text, so the same character typed in the
        // page must not reach the text.
        if (code == kSolidUnit) code = 0xFFFD;
        AppendCodePoint(*text_, code);
        last_ = code;
        flushedSpace_ = kNoSpace;
    }

    // The space pending ahead of an element goes in before the element starts.
    void FlushPendingSpace() {
        // Either kind of pending space becomes a real one here, even a line end after a full-width
        // character. Its index is noted so that PutParagraphEnd can take it back.
        if (pending_ != Pending::kNone) {
            flushedSpace_ = text_->size();
            text_->push_back(u' ');
        }
        pending_ = Pending::kNone;
    }

    void PutUnit(char16_t unit) {
        text_->push_back(unit);
        last_ = unit;
        flushedSpace_ = kNoSpace;
    }

    // A paragraph end; a space put in ahead of elements that showed nothing goes again, so that
    // no paragraph ends in a space.
    void PutParagraphEnd() {
        pending_ = Pending::kNone;
        // True only while the flushed space is still the last unit. For "a <b></b><br>" the space
        // sits at 1 and the three events at 2; removing it moves them to 1, so none points past
        // the text.
        if (flushedSpace_ != kNoSpace && flushedSpace_ + 1 == text_->size()) {
            text_->pop_back();
            const auto end = static_cast<uint32_t>(text_->size());
            auto& events = stream_->events;
            // Positions do not fall along the stream, so the search from the back can stop at the
            // first event that is not past the new end.
            for (auto event = events.rbegin(); event != events.rend() && event->position > end; ++event)
                event->position = end;
        }
        PutUnit(kParagraphEnd);
    }

    // Ends the paragraph under way, if any.
    void EndParagraph() {
        // The test for a paragraph start is what keeps empty and nested blocks from adding empty
        // paragraphs.
        if (Shown() && !AtParagraphStart()) PutParagraphEnd();
        pending_ = Pending::kNone;
    }

    // ---- contents ----

    static std::u16string RawText(const GumboNode* node) { return Utf8ToUtf16(TextUnder(node)); }
    static std::u16string CollapsedText(const GumboNode* node) { return CollapseSpaces(TextUnder(node)); }

    // The page's bytes [from, to) as far as they lie within it, as UTF-16.
    std::u16string SliceOffsets(size_t from, size_t to) const {
        const std::string_view source = tree_.Source();
        // substr throws when it starts past the end, and to - from would wrap if to were smaller;
        // both cases give an empty text instead. An end past the source is cut by substr.
        if (from >= to || from >= source.size()) return {};
        return Utf8ToUtf16(source.substr(from, to - from));
    }

    // What the element holds as the page has it, between its start and end tags.
    std::u16string InnerSource(const GumboElement& element) const {
        // An empty original tag means that the parser supplied the element itself, so there is no
        // start tag to measure from.
        if (element.original_tag.length == 0) return {};
        // Gumbo's end_pos is where the end tag starts. For <b>hi</b> at offset 10 the slice runs
        // from 10 + 3 = 13 to 15, which is "hi".
        return SliceOffsets(element.start_pos.offset + element.original_tag.length, element.end_pos.offset);
    }

    const HtmlGumboTree& tree_;
    const HtmlParserRules& rules_;
    HtmlTagStream* stream_ = nullptr;
    std::u16string* text_ = nullptr;  // null in the head: no text, every event at 0
    static constexpr size_t kNoSpace = static_cast<size_t>(-1);
    size_t flushedSpace_ = kNoSpace;  // where FlushPendingSpace put a space nothing followed yet
    int preDepth_ = 0;
    int hiddenDepth_ = 0;
    Pending pending_ = Pending::kNone;
    char32_t last_ = 0;
};

// Looks only at direct children of the root and returns the first match, or null when there is no
// root element.
const GumboNode* RootChild(const HtmlGumboTree& tree, GumboTag tag) {
    const GumboNode* root = tree.Root();
    if (!root || root->type != GUMBO_NODE_ELEMENT) return nullptr;
    const GumboVector& children = root->v.element.children;
    for (size_t i = 0; i < children.length; ++i) {
        const GumboNode* child = ChildAt(children, i);
        if (child->type == GUMBO_NODE_ELEMENT && child->v.element.tag == tag) return child;
    }
    return nullptr;
}

}  // namespace

FlattenedHtmlPage FlattenHtmlPage(const HtmlGumboTree& tree, const HtmlParserRules& rules) {
    FlattenedHtmlPage page;
    Flattener flattener(tree, rules);
    if (const GumboNode* head = RootChild(tree, GUMBO_TAG_HEAD)) flattener.Walk(head, page.head, nullptr);
    if (const GumboNode* body = RootChild(tree, GUMBO_TAG_BODY)) {
        // The BODY tag gets a stream of its own because Walk records only what lies under the node
        // it is given.
        flattener.AddElement(body, page.bodyAttributes);
        flattener.Walk(body, page.body, &page.bodyText);
    }
    return page;
}

int32_t ClassifyHtmlPage(const HtmlGumboTree& tree) {
    // Gumbo adds elements that the source does not spell out, and these have an empty original
    // tag; only a FRAMESET written in the page counts.
    if (const GumboNode* frameSet = RootChild(tree, GUMBO_TAG_FRAMESET);
        frameSet && frameSet->v.element.original_tag.length > 0)
        return kHtmlTypeFrameSet;
    if (tree.Output().document->v.document.has_doctype) return kHtmlTypePage;
    bool found = false;
    ForEachNode(tree.Output().document, [&found](const GumboNode* node) {
        const GumboElement* element = ElementOf(node);
        // Plain text also gets a html, head and body from Gumbo, so an element counts only if it
        // has a tag in the source and a known name. "a < b" therefore gives 0.
        found = element && element->tag != GUMBO_TAG_UNKNOWN && element->original_tag.length > 0;
        return !found;
    });
    return found ? kHtmlTypePage : 0;
}

}  // namespace plat::html
