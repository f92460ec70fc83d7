/*
 * Turns a text, with the paragraphs, character runs, solids and maps recorded for it, into markup
 * for a document's head, body attributes and body. Records are collected first, and Insert and
 * Delete shift their positions, so edits must be reported in the order they happen to the text.
 * Make then lets Maker walk the text once from front to back, opening and closing blocks and
 * inline elements as recorded ranges start and end, and copies the three results to the C heap. A
 * picture must be added before its map is set, and the counter behind generated map names is
 * shared by all models of the process.
 */
#include "platform/modules/html/html_model_maker.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <set>

#include "platform/modules/html/html_model_handouts.h"

namespace plat::html {
namespace {

// Atomic because models on different threads may draw names from it; the increment in SetMap hands
// each caller a different number until a reset.
std::atomic<uint32_t> gMapNumber{0};

// In UTF-16 units, 268435456 of them, for one output string. Writer::Raw reports reaching past it
// as bad_alloc, which Make turns into a false result.
constexpr size_t kMaxMarkupUnits = size_t{256} << 20;
// Bounds the BLOCKQUOTE nesting, as a left indent is written as one nested element per step.
constexpr int kMaxIndentSteps = 16;
constexpr char16_t kPlaceholderKind = 73;

// With joinAtPosition a value equal to position stays, so the new units fall behind it; without it
// the value moves on with the unit it marks.
void MoveForInsert(int64_t& at, int64_t position, int64_t count, bool joinAtPosition) {
    if (at > position || (at == position && !joinAtPosition)) at += count;
}
// A value behind the deleted units moves back by count. One inside them goes to the unit before
// the gap when it is a range's last, otherwise to the unit that now stands at position.
void MoveForDelete(int64_t& at, int64_t position, int64_t count, bool isLast) {
    if (at >= position + count) at -= count;
    else if (at >= position) at = isLast ? position - 1 : position;
}

// Units inserted at a range's first position or inside it become part of it, while units put right
// behind its last do not. Inserting 3 units into [5, 9] gives [5, 12] at position 5, [8, 12] at
// position 4 and leaves [5, 9] at position 10.
void InsertInto(HtmlMakeRange& range, int64_t position, int64_t count) {
    MoveForInsert(range.first, position, count, true);
    MoveForInsert(range.last, position, count, false);
}
// Deleting 4 units at 3 turns [5, 9] into [3, 5], the three units that survive. Deleting the whole
// of [5, 9] leaves [5, 4], and last being one less than first is how an emptied range is
// recognised later.
void DeleteFrom(HtmlMakeRange& range, int64_t position, int64_t count) {
    MoveForDelete(range.first, position, count, false);
    MoveForDelete(range.last, position, count, true);
}

// Appends to a string it does not own, so that string must outlive the writer. Text, Unit and the
// text form of Attribute escape what they write; Raw and Ascii do not.
class Writer {
public:
    explicit Writer(std::u16string& out) : out_(out) {}
    void Raw(std::u16string_view text) {
        // Checked before appending, so a refused text leaves the output as it was.
        if (out_.size() + text.size() > kMaxMarkupUnits) throw std::bad_alloc();
        out_.append(text);
    }
    void Ascii(std::string_view text) {
        for (const char c : text) out_.push_back(static_cast<char16_t>(c));
    }
    void Number(int64_t value) { Ascii(std::to_string(value)); }
    // Text of the document: nothing in it becomes markup.
    void Text(std::u16string_view text, bool quotes) {
        for (const char16_t unit : text) Unit(unit, quotes);
    }
    // A double quote needs escaping just inside an attribute value, where it would end the value;
    // in running text it goes out as it is.
    void Unit(char16_t unit, bool quotes) {
        switch (unit) {
            case u'&': Ascii("&amp;"); break;
            case u'<': Ascii("&lt;"); break;
            case u'>': Ascii("&gt;"); break;
            case u'"':
                if (quotes) Ascii("&quot;");
                else out_.push_back(unit);
                break;
            default: out_.push_back(unit);
        }
    }
    void Attribute(std::string_view name, std::u16string_view value) {
        Ascii(" ");
        Ascii(name);
        Ascii("=\"");
        Text(value, true);
        Ascii("\"");
    }
    void Attribute(std::string_view name, int64_t value) {
        Ascii(" ");
        Ascii(name);
        Ascii("=\"");
        Number(value);
        Ascii("\"");
    }
    // Takes red in the high byte, 0xRRGGBB, and writes six digits by taking one nibble at a time
    // from bit 20 down to bit 0.
    void Colour(std::string_view name, int32_t rgb) {
        static constexpr char kHex[] = "0123456789ABCDEF";
        std::string text = "#";
        for (int shift = 20; shift >= 0; shift -= 4) text.push_back(kHex[(rgb >> shift) & 15]);
        Ascii(" ");
        Ascii(name);
        Ascii("=\"");
        Ascii(text);
        Ascii("\"");
    }
    // A COLORREF 0x00BBGGRR as #RRGGBB.
    void ColourRef(std::string_view name, int32_t bgr) {
        // Swaps the outer bytes and keeps green in place: 0x000080FF, red FF and green 80, becomes
        // 0xFF8000 and is written as #FF8000.
        Colour(name, ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF));
    }
    std::u16string& out() { return out_; }

private:
    std::u16string& out_;
};

constexpr std::array<std::pair<int32_t HtmlCharStyle::*, std::string_view>, 15> kStyleTags{{
    {&HtmlCharStyle::bold, "B"},    {&HtmlCharStyle::cite, "CITE"},     {&HtmlCharStyle::code, "CODE"},
    {&HtmlCharStyle::dfn, "DFN"},   {&HtmlCharStyle::em, "EM"},         {&HtmlCharStyle::italic, "I"},
    {&HtmlCharStyle::kbd, "KBD"},   {&HtmlCharStyle::samp, "SAMP"},     {&HtmlCharStyle::strike, "S"},
    {&HtmlCharStyle::strong, "STRONG"}, {&HtmlCharStyle::superscript, "SUP"}, {&HtmlCharStyle::subscript, "SUB"},
    {&HtmlCharStyle::tt, "TT"},     {&HtmlCharStyle::underline, "U"},   {&HtmlCharStyle::var, "VAR"},
}};

// An unknown code gives an empty name, on which Align writes no attribute at all.
std::string_view AlignName(ModuleWord code) {
    switch (code) {
        case 1: return "top";
        case 3: return "middle";
        case 5: return "center";
        case 7: return "bottom";
        case 9: return "baseline";
        case 10: return "left";
        case 11: return "right";
        default: return {};
    }
}

// Elements 3 to 8 map to H1 to H6 by subtracting 3, so 5 gives H3. List elements 12 to 19 share
// LI, since the kind of list is told by the container around them, and any number without a case
// becomes P.
std::string_view BlockTag(int32_t element) {
    static constexpr std::string_view kHeadings[] = {"H1", "H2", "H3", "H4", "H5", "H6"};
    if (element >= 3 && element <= 8) return kHeadings[element - 3];
    switch (element) {
        case 9: return "ADDRESS";
        case 10: return "DD";
        case 11: return "DT";
        case 20: return "DIV";
        default: return element >= 12 && element <= 19 ? "LI" : "P";
    }
}

// The list or definition list a paragraph element stands in; 0 none.
int32_t ContainerOf(int32_t element) {
    // Both halves of a definition list answer 10, so DT and DD paragraphs that follow each other
    // share one DL. The list elements answer themselves, so going from 12 to 13 ends one list and
    // starts another.
    if (element == 10 || element == 11) return 10;
    return element >= 12 && element <= 19 ? element : 0;
}

// Holds the state of one pass over the text: the runs covering the current unit, the inline
// elements written so far, the open block and the list around it. Run is meant for a single call,
// as nothing resets the sets of runs or the list of elements at its start.
class Maker {
public:
    Maker(const HtmlMakeState& state, std::u16string_view text, std::u16string& body, std::u16string& head)
        : state_(state), text_(text), w_(body), head_(head) {}

    void Run() {
        // Indices are sorted in place of the records because the state is const and because a
        // run's index also tells which of several overlapping runs was added last.
        std::vector<size_t> paragraphs(state_.paragraphs.size());
        for (size_t i = 0; i < paragraphs.size(); ++i) paragraphs[i] = i;
        std::stable_sort(paragraphs.begin(), paragraphs.end(), [&](size_t a, size_t b) {
            return state_.paragraphs[a].first.first < state_.paragraphs[b].first.first;
        });
        std::vector<size_t> runs;
        for (size_t i = 0; i < state_.runs.size(); ++i) {
            // Ranges emptied by deletions, such as [5, 4], stay in the state and are dropped here.
            // Empty paragraphs need no such filter, since the loop passes over those that end
            // before p.
            if (state_.runs[i].range.first <= state_.runs[i].range.last) runs.push_back(i);
        }
        std::stable_sort(runs.begin(), runs.end(),
                         [&](size_t a, size_t b) { return state_.runs[a].range.first < state_.runs[b].range.first; });
        std::vector<size_t> solids(state_.solids.size());
        for (size_t i = 0; i < solids.size(); ++i) solids[i] = i;
        std::stable_sort(solids.begin(), solids.end(),
                         [&](size_t a, size_t b) { return state_.solids[a].position < state_.solids[b].position; });

        size_t nextParagraph = 0, nextRun = 0, nextSolid = 0;
        const int64_t length = static_cast<int64_t>(text_.size());
        // Goes one step past the last unit, so that solids standing at the end of the text are
        // written and the ranges reaching it are closed.
        for (int64_t p = 0; p <= length;) {
            bool changed = false;
            // Ended runs leave before new ones enter. The set is ordered by last position, so
            // looking at its front is enough. A run's last unit still belongs to it, hence the
            // strict comparison.
            while (!ending_.empty() && ending_.begin()->first < p) {
                active_[state_.runs[ending_.begin()->second].kind].erase(ending_.begin()->second);
                ending_.erase(ending_.begin());
                changed = true;
            }
            while (nextRun < runs.size() && state_.runs[runs[nextRun]].range.first <= p) {
                const auto& run = state_.runs[runs[nextRun]];
                // A placeholder moves p by many units at once, so a run may have started and ended
                // in between; such a run is passed over.
                if (run.range.last >= p) {
                    active_[run.kind].insert(runs[nextRun]);
                    ending_.insert({run.range.last, runs[nextRun]});
                    changed = true;
                }
                ++nextRun;
            }
            // A block closes on the first unit behind its range. For the text "ab" plus a
            // paragraph end with the paragraph [0, 1], that is at p = 2, before the paragraph end
            // is handled.
            if (open_ >= 0 && state_.paragraphs[open_].first.last < p) CloseBlock();
            // A block made for stray text gives way as soon as a recorded paragraph is due,
            // otherwise that paragraph could not open.
            if (open_ == kImplicit && nextParagraph < paragraphs.size() &&
                state_.paragraphs[paragraphs[nextParagraph]].first.first <= p) {
                CloseBlock();
            }
            if (open_ == kNone) {
                while (nextParagraph < paragraphs.size() && state_.paragraphs[paragraphs[nextParagraph]].first.first <= p) {
                    const size_t candidate = paragraphs[nextParagraph++];
                    // Paragraphs that overlap are not nested. With [0, 4] and [3, 8], the second
                    // waits while the first is open and then opens at 5 for its remaining units.
                    // Nothing opens at p == length, where no unit is left to fill a block.
                    if (state_.paragraphs[candidate].first.last >= p && p < length) {
                        OpenBlock(static_cast<int64_t>(candidate), state_.paragraphs[candidate].second);
                        changed = true;
                        break;
                    }
                }
            }
            // Anchors go before a link that starts here (links do not nest), other solids inside
            // the ranges that start here.
            const auto due = [&](size_t index) { return state_.solids[index].position <= p || p == length; };
            // Walks the due solids without moving nextSolid; the second loop below goes over the
            // same ones, leaves the anchors out and moves the index on. Each solid is thereby
            // written once.
            for (size_t i = nextSolid; i < solids.size() && due(solids[i]); ++i) {
                const HtmlMakeSolid& solid = state_.solids[solids[i]];
                if (solid.words.words[solid_word::kType] == kSolidAnchor) Solid(solid);
            }
            // At the end of the text this closes the inline elements before the remaining solids
            // are written.
            if (changed || p == length) Restate(p == length);
            for (; nextSolid < solids.size() && due(solids[nextSolid]); ++nextSolid) {
                const HtmlMakeSolid& solid = state_.solids[solids[nextSolid]];
                if (solid.words.words[solid_word::kType] != kSolidAnchor) Solid(solid);
            }
            if (p == length) break;
            // A rule or a solid with a block of its own closes the inline elements. They are
            // opened again here, before the next unit, even though no range has changed.
            if (!inlineOpen_) Restate(false);
            // The filler replaces the text unit one for one, and neither escaping nor the opening
            // of a block applies to it.
            if (!active_[HtmlMakeState::kNonChar].empty()) {
                w_.out().push_back(1);
                ++p;
                continue;
            }
            const char16_t unit = text_[p];
            // The length test keeps the reads up to p + 4 inside the text.
            if (unit == 0x1C && p + 4 < length) {
                // A placeholder (field item of kind 73) goes out whole for the writer, which
                // replaces or removes it; any other unit 0x1C is text.
                const int64_t itemLength = text_[p + 2] | (int64_t{text_[p + 3]} << 16);
                // The length comes from two units, low half first, and counts the whole item: 20
                // and 0 mean 20 units. It must fit in the rest of the text before the closing unit
                // is looked up with it, and it is at least 12, so p moves forward.
                if (itemLength >= 12 && itemLength <= length - p && text_[p + 1] == 0 && text_[p + 4] == kPlaceholderKind &&
                    text_[p + itemLength - 1] == 0x1F) {
                    w_.Raw(text_.substr(p, itemLength));
                    p += itemLength;
                    continue;
                }
            }
            // A paragraph end finishes a block made for stray text. Inside a recorded paragraph it
            // is a line break, since there the range decides where the block ends, and outside any
            // block it is a plain newline.
            if (unit == kParagraphEnd && open_ == kImplicit) {
                CloseBlock();
            } else if (unit == kParagraphEnd) {
                w_.Ascii(open_ >= 0 ? "<BR>\n" : "\n");
            } else {
                // Text outside every paragraph given still stands in a paragraph of its own.
                if (open_ == kNone) {
                    OpenBlock(kImplicit, HtmlParaRecord{});
                    // OpenBlock leaves the inline elements closed, and while no block was open
                    // Restate wrote none, so runs already covering this unit must be opened now.
                    Restate(false);
                }
                w_.Unit(unit, false);
            }
            ++p;
        }
        // Closed from the inside out, so the markup stays nested. Each call does nothing when
        // there is nothing left to close.
        CloseInline();
        CloseBlock();
        CloseContainer();
    }

private:
    // The run in force for each kind, as an index into state_.runs, or -1 for none.
    struct Inline {
        int64_t link = -1, size = -1, colour = -1, face = -1, style = -1;
        bool operator==(const Inline&) const = default;
    };

    // The highest index is the run added last, so a later setting wins where runs of one kind
    // overlap, and the earlier one shows again when the later one ends. Styles are not merged
    // either: the later run's whole style counts.
    int64_t Top(int kind) const { return active_[kind].empty() ? -1 : static_cast<int64_t>(*active_[kind].rbegin()); }

    // Brings the open inline elements in line with the runs active at the current unit. At the end
    // of the text, or with no block open, the wanted state is empty and everything open is closed.
    void Restate(bool atEnd) {
        Inline next;
        if (!atEnd && open_ != kNone) {
            next = {Top(HtmlMakeState::kLink), Top(HtmlMakeState::kSize), Top(HtmlMakeState::kColour),
                    Top(HtmlMakeState::kFace), Top(HtmlMakeState::kStyle)};
        }
        if (next == current_ && inlineOpen_) return;
        // Elements that stay open are kept: only those from the first change on are closed
        // and opened again.
        std::vector<Element> wanted = ElementsOf(next);
        // Compares the written start tags, not the run indices, so two neighbouring runs with
        // equal values do not break the element. If a bold link changes colour, A stays open while
        // FONT and B are closed and opened again.
        size_t kept = 0;
        while (kept < wanted.size() && kept < elements_.size() && wanted[kept].open == elements_[kept].open) ++kept;
        CloseElementsFrom(kept);
        for (size_t i = kept; i < wanted.size(); ++i) {
            w_.Raw(wanted[i].open);
            elements_.push_back(std::move(wanted[i]));
        }
        current_ = next;
        inlineOpen_ = true;
    }

    struct Element {
        // The complete start tag with its attributes, which also serves as the element's identity
        // in Restate.
        std::u16string open;
        std::string close;
    };
    // Builds the elements from the outside in: A, then one FONT for size, colour and face
    // together, then the style tags in table order.
    std::vector<Element> ElementsOf(const Inline& state) const {
        std::vector<Element> elements;
        const auto add = [&](auto write, std::string close) {
            Element element;
            Writer w(element.open);
            write(w);
            element.close = std::move(close);
            elements.push_back(std::move(element));
        };
        if (state.link >= 0) {
            add([&](Writer& w) {
                const auto& link = state_.runs[state.link];
                w.Ascii("<A");
                w.Attribute("HREF", link.text);
                if (!link.target.empty()) w.Attribute("TARGET", link.target);
                w.Ascii(">");
            }, "</A>");
        }
        if (state.size >= 0 || state.colour >= 0 || state.face >= 0) {
            add([&](Writer& w) {
                w.Ascii("<FONT");
                if (state.size >= 0) w.Attribute("SIZE", state_.runs[state.size].value);
                if (state.colour >= 0) w.ColourRef("COLOR", state_.runs[state.colour].value);
                if (state.face >= 0) w.Attribute("FACE", state_.runs[state.face].text);
                w.Ascii(">");
            }, "</FONT>");
        }
        if (state.style >= 0) {
            const HtmlCharStyle& style = state_.runs[state.style].style;
            for (const auto& styleTag : kStyleTags) {
                if (style.*styleTag.first == 0) continue;
                const std::string tag(styleTag.second);
                add([tag](Writer& w) { w.Ascii("<" + tag + ">"); }, "</" + tag + ">");
            }
        }
        return elements;
    }
    // Closes from the innermost element outwards until kept of them are left.
    void CloseElementsFrom(size_t kept) {
        while (elements_.size() > kept) {
            w_.Ascii(elements_.back().close);
            elements_.pop_back();
        }
    }
    void CloseInline() {
        CloseElementsFrom(0);
        // Tells Restate that its remembered state is no longer on the page, so even an unchanged
        // set of runs is written again.
        inlineOpen_ = false;
        current_ = {};
    }

    // Expects no block to be open. The list around the previous paragraph stays open while the
    // container is the same, which is how consecutive items end up in one list.
    void OpenBlock(int64_t index, const HtmlParaRecord& record) {
        CloseInline();
        const int32_t container = ContainerOf(record.element);
        if (container != container_) {
            CloseContainer();
            container_ = container;
            if (container == 10) w_.Ascii("<DL>\n");
            else if (container >= 12 && container <= 16) {
                static constexpr std::string_view kTypes[] = {"1", "a", "A", "i", "I"};
                w_.Ascii("<OL TYPE=\"");
                // Elements 12 to 16 pick the numbering style by position, so 14 gives TYPE="A".
                w_.Ascii(kTypes[container - 12]);
                w_.Ascii("\">\n");
            } else if (container != 0) {
                static constexpr std::string_view kLists[] = {"<UL>\n", "<MENU>\n", "<DIR>\n"};
                w_.Ascii(kLists[container - 17]);
            }
        }
        // Paragraphs in a list get no indent of their own. Others are clamped, so a negative
        // indent gives no BLOCKQUOTE and 40 gives 16.
        indent_ = container == 0 ? std::clamp(record.leftIndent, 0, kMaxIndentSteps) : 0;
        for (int i = 0; i < indent_; ++i) w_.Ascii("<BLOCKQUOTE>");
        open_ = index;
        // Kept as a copy, because the record may be a temporary and is needed again for the end
        // tag and for reopening the block behind a solid.
        record_ = record;
        BlockTag();
    }
    // Separate from OpenBlock so that Solid can reopen the same paragraph without touching its
    // list or indent.
    void BlockTag() {
        const HtmlParaRecord& record = record_;
        w_.Ascii("<");
        w_.Ascii(html::BlockTag(record.element));
        // List items carry no alignment, and for other paragraphs just centre and right are
        // written.
        if (ContainerOf(record.element) == 0) {
            if (record.alignment == kAlignCentre) w_.Ascii(" ALIGN=\"center\"");
            else if (record.alignment == kAlignRight) w_.Ascii(" ALIGN=\"right\"");
        }
        w_.Ascii(">");
    }
    void BlockEnd() {
        w_.Ascii("</");
        w_.Ascii(html::BlockTag(record_.element));
        w_.Ascii(">");
    }
    // The BLOCKQUOTEs were opened outside the paragraph tag, so they close after it. The list
    // stays open, as the next paragraph may continue it.
    void CloseBlock() {
        if (open_ == kNone) return;
        CloseInline();
        BlockEnd();
        for (int i = 0; i < indent_; ++i) w_.Ascii("</BLOCKQUOTE>");
        w_.Ascii("\n");
        open_ = kNone;
        indent_ = 0;
    }
    void CloseContainer() {
        static constexpr std::string_view kEnds[] = {"</UL>\n", "</MENU>\n", "</DIR>\n"};
        if (container_ == 10) w_.Ascii("</DL>\n");
        else if (container_ >= 12 && container_ <= 16) w_.Ascii("</OL>\n");
        else if (container_ >= 17) w_.Ascii(kEnds[container_ - 17]);
        container_ = 0;
    }

    // A text that was null when the solid was added has no entry, so it reads as empty here, the
    // same as an empty one.
    static std::u16string_view TextOf(const HtmlMakeSolid& solid, int word) {
        for (const auto& [at, text] : solid.texts) {
            if (at == word) return text;
        }
        return {};
    }
    // A value of zero or less writes nothing. Unit 2 marks a percentage: 50 with unit 2 gives 50%,
    // with another unit plain 50.
    void Size(Writer& w, std::string_view name, ModuleWord value, ModuleWord unit) {
        if (value <= 0) return;
        w.Ascii(" ");
        w.Ascii(name);
        w.Ascii("=\"");
        w.Number(value);
        if (unit == 2) w.Ascii("%");
        w.Ascii("\"");
    }
    void Align(Writer& w, ModuleWord code) {
        const std::string_view name = AlignName(code);
        if (!name.empty()) w.Ascii(" ALIGN=\"" + std::string(name) + "\"");
    }

    void Solid(const HtmlMakeSolid& solid) {
        namespace sw = solid_word;
        const auto& words = solid.words.words;
        const auto type = static_cast<int32_t>(words[sw::kType]);
        // Markup kept for the head is gathered apart from the body and leaves the open elements
        // alone. Make adds it at the end of the head.
        if (type == kSolidKept && words[sw::kKeptHead] == 1) {
            head_.Raw(TextOf(solid, sw::kKeptText));
            head_.Ascii("\n");
            return;
        }
        // Needs an open block, because the paragraph has to be closed around the DIV and reopened
        // after it; without one the solid is written in place.
        const bool own = solid.blockAlignment >= 0 && open_ != kNone;
        // Blocks of their own and rules end the open inline elements; the others stand inside
        // them (an anchor only outside a link).
        if (own || type == kSolidRule || (type == kSolidAnchor && current_.link >= 0)) CloseInline();
        if (own) {
            BlockEnd();
            w_.Ascii("\n<DIV");
            Align(w_, solid.blockAlignment);
            w_.Ascii(">");
        }
        switch (type) {
            case kSolidAnchor:
                w_.Ascii("<A");
                w_.Attribute("NAME", TextOf(solid, sw::kAnchorName));
                w_.Ascii("></A>");
                break;
            case kSolidLineBreak: w_.Ascii("<BR>\n"); break;
            case kSolidNote: {
                std::u16string note(TextOf(solid, sw::kNoteText));
                // A double hyphen may not stand inside an HTML comment, so a space goes between
                // the two: "a--b" becomes "a- -b". The search resumes at the same place, which
                // also splits longer rows of hyphens.
                for (size_t at = note.find(u"--"); at != std::u16string::npos; at = note.find(u"--", at)) note.insert(at + 1, u" ");
                // A hyphen at the very end would run into the closing mark, so it gets a space
                // behind it.
                if (!note.empty() && note.back() == u'-') note.push_back(u' ');
                w_.Ascii("<!--NOTE:");
                w_.Raw(note);
                w_.Ascii("-->");
                break;
            }
            case kSolidRule:
                w_.Ascii("<HR");
                Align(w_, words[sw::kAlignment]);
                Size(w_, "WIDTH", words[sw::kRuleWidth], words[sw::kRuleWidthUnit]);
                if (words[sw::kRuleSize] > 0) w_.Attribute("SIZE", words[sw::kRuleSize]);
                if (words[sw::kRuleNoShade] == 1) w_.Ascii(" NOSHADE");
                // Solid colours are written in the byte order they have, red in the high byte,
                // unlike the COLORREF values of character runs. A value outside 0 to 0xFFFFFF
                // means no attribute.
                if (words[sw::kRuleColour] >= 0 && words[sw::kRuleColour] <= 0xFFFFFF) w_.Colour("COLOR", static_cast<int32_t>(words[sw::kRuleColour]));
                w_.Ascii(">\n");
                break;
            case kSolidPicture: Picture(solid); break;
            case kSolidPlugIn:
                w_.Ascii("<EMBED");
                w_.Attribute("SRC", TextOf(solid, sw::kPlugInSource));
                Size(w_, "WIDTH", words[sw::kWidth], words[sw::kWidthUnit]);
                Size(w_, "HEIGHT", words[sw::kHeight], words[sw::kHeightUnit]);
                Align(w_, words[sw::kAlignment]);
                w_.Ascii(">");
                break;
            case kSolidApplet:
                w_.Ascii("<APPLET");
                w_.Attribute("CODE", TextOf(solid, sw::kAppletCode));
                if (!TextOf(solid, sw::kAppletCodeBase).empty()) w_.Attribute("CODEBASE", TextOf(solid, sw::kAppletCodeBase));
                Size(w_, "WIDTH", words[sw::kWidth], words[sw::kWidthUnit]);
                Size(w_, "HEIGHT", words[sw::kHeight], words[sw::kHeightUnit]);
                Align(w_, words[sw::kAlignment]);
                w_.Ascii(">");
                // The parameters are markup themselves, so they are not escaped.
                w_.Raw(TextOf(solid, sw::kAppletParams));
                w_.Ascii("</APPLET>");
                break;
            case kSolidMarquee: Marquee(solid); break;
            case kSolidScript:
            case kSolidStyle: {
                const std::string_view tag = type == kSolidScript ? "SCRIPT" : "STYLE";
                w_.Ascii("<");
                w_.Ascii(tag);
                const std::u16string_view attributes = TextOf(solid, sw::kScriptAttributes);
                if (!attributes.empty()) w_.Ascii(" ");
                w_.Raw(attributes);
                w_.Ascii(">");
                w_.Raw(TextOf(solid, sw::kScriptContent));
                w_.Ascii("</");
                w_.Ascii(tag);
                w_.Ascii(">\n");
                break;
            }
            case kSolidKept: w_.Raw(TextOf(solid, sw::kKeptText)); break;
            default: break;
        }
        // Reopens the paragraph with the record it had. Its inline elements follow when the next
        // unit is written.
        if (own) {
            w_.Ascii("</DIV>\n");
            BlockTag();
        }
    }

    void Picture(const HtmlMakeSolid& solid) {
        namespace sw = solid_word;
        const auto& words = solid.words.words;
        w_.Ascii("<IMG");
        const std::u16string_view movie = TextOf(solid, sw::kMovieSource);
        // A movie source takes the place of the picture source; the two are not written together.
        if (!movie.empty()) w_.Attribute("DYNSRC", movie);
        else w_.Attribute("SRC", TextOf(solid, sw::kPictureSource));
        Size(w_, "WIDTH", words[sw::kWidth], words[sw::kWidthUnit]);
        Size(w_, "HEIGHT", words[sw::kHeight], words[sw::kHeightUnit]);
        Align(w_, words[sw::kAlignment]);
        // An index of -1 means the picture has no map. With one, the MAP element follows directly
        // behind the IMG that names it.
        const HtmlMakeMap* map = solid.map >= 0 ? &state_.maps[solid.map] : nullptr;
        if (map != nullptr) w_.Attribute("USEMAP", u"#" + map->name);
        w_.Ascii(">");
        if (map == nullptr) return;
        w_.Ascii("<MAP");
        w_.Attribute("NAME", map->name);
        w_.Ascii(">");
        static constexpr std::string_view kShapes[] = {"rect", "rect", "circle", "poly", "default"};
        for (const auto& area : map->areas) {
            w_.Ascii("<AREA SHAPE=\"");
            // Shapes outside 1 to 4 fall back to entry 0, which is a rectangle.
            w_.Ascii(kShapes[area.shape >= 1 && area.shape <= 4 ? area.shape : 0]);
            w_.Ascii("\"");
            if (!area.coords.empty()) w_.Attribute("COORDS", area.coords);
            if (area.noLink) w_.Ascii(" NOHREF");
            else w_.Attribute("HREF", area.link);
            if (!area.target.empty()) w_.Attribute("TARGET", area.target);
            w_.Ascii(">");
        }
        w_.Ascii("</MAP>");
    }

    void Marquee(const HtmlMakeSolid& solid) {
        namespace sw = solid_word;
        const auto& words = solid.words.words;
        static constexpr std::string_view kBehaviours[] = {"scroll", "slide", "alternate"};
        w_.Ascii("<MARQUEE");
        if (words[sw::kMarqueeBehaviour] >= 1 && words[sw::kMarqueeBehaviour] <= 3) {
            w_.Ascii(" BEHAVIOR=\"" + std::string(kBehaviours[words[sw::kMarqueeBehaviour] - 1]) + "\"");
        }
        if (words[sw::kMarqueeDirection] == 2) w_.Ascii(" DIRECTION=\"right\"");
        if (words[sw::kMarqueeAmount] > 0) w_.Attribute("SCROLLAMOUNT", words[sw::kMarqueeAmount]);
        if (words[sw::kMarqueeDelay] > 0) w_.Attribute("SCROLLDELAY", words[sw::kMarqueeDelay]);
        // Negative counts are written too; just zero counts as not given.
        if (words[sw::kMarqueeLoop] != 0) w_.Attribute("LOOP", words[sw::kMarqueeLoop]);
        Size(w_, "WIDTH", words[sw::kMarqueeWidth], words[sw::kMarqueeWidthUnit]);
        Size(w_, "HEIGHT", words[sw::kMarqueeHeight], words[sw::kMarqueeHeightUnit]);
        Align(w_, words[sw::kAlignment]);
        const ModuleWord back = words[sw::kMarqueeBackColour], fore = words[sw::kMarqueeForeColour];
        if (back >= 0 && back <= 0xFFFFFF) w_.Colour("BGCOLOR", static_cast<int32_t>(back));
        w_.Ascii(">");
        // The text colour is set by a FONT inside the marquee, which must be closed before the
        // marquee is.
        const bool coloured = fore >= 0 && fore <= 0xFFFFFF;
        if (coloured) {
            w_.Ascii("<FONT");
            w_.Colour("COLOR", static_cast<int32_t>(fore));
            w_.Ascii(">");
        }
        w_.Text(TextOf(solid, sw::kMarqueeText), false);
        if (coloured) w_.Ascii("</FONT>");
        w_.Ascii("</MARQUEE>");
    }

    const HtmlMakeState& state_;
    std::u16string_view text_;
    Writer w_;
    Writer head_;
    // One set of run indices per kind, holding the runs that cover the current unit. The ordering
    // makes the run added last the final element, which Top relies on.
    std::array<std::set<size_t>, HtmlMakeState::kRunKinds> active_;
    // The active runs as pairs of last position and index, ordered by where they end. An entry
    // here must have its match in active_, as both are added and removed together.
    std::set<std::pair<int64_t, size_t>> ending_;
    std::vector<Element> elements_;  // the inline elements open, outermost first
    // Describes the elements on the page just while inlineOpen_ is true.
    Inline current_;
    bool inlineOpen_ = false;
    // Both are negative, so testing open_ >= 0 tells a recorded paragraph, whose value is an
    // index, from the two special states.
    static constexpr int64_t kNone = -1, kImplicit = -2;
    int64_t open_ = kNone;  // the paragraph given, or kImplicit
    HtmlParaRecord record_;
    int32_t container_ = 0;
    // The number of BLOCKQUOTEs open around the block, needed to close as many.
    int indent_ = 0;
};

// Sets the name in the META element and nothing else, as the blocks themselves are UTF-16. Code 4
// is announced as UTF-8, and 0, 1 and unknown codes as Shift_JIS.
std::string_view CharsetName(int32_t codeSet) {
    switch (codeSet) {
        case 2: return "ISO-2022-JP";
        case 3: return "EUC-JP";
        case 4: return "UTF-8";
        default: return "Shift_JIS";
    }
}

// On failure the block is left with a null text. On success it owns a C-heap copy, with the length
// counted in UTF-16 units.
bool PutBlock(HtmlDataBlock& block, const std::u16string& text) {
    block = HtmlDataBlock{};
    block.text = HeapText(text);
    if (block.text == nullptr) return false;
    block.length = static_cast<uint32_t>(text.size());
    return true;
}

}  // namespace

// Names the words of a record that hold text pointers. An empty list is a valid type without
// texts, while the single value -1 marks an unknown type, which AddSolid refuses.
std::vector<int> SolidTextWords(int32_t type) {
    namespace sw = solid_word;
    switch (type) {
        case kSolidAnchor: return {sw::kAnchorName};
        case kSolidNote: return {sw::kNoteText};
        case kSolidScript:
        case kSolidStyle: return {sw::kScriptAttributes, sw::kScriptContent};
        case kSolidKept: return {sw::kKeptText};
        case kSolidPicture: return {sw::kPictureSource, sw::kMovieSource};
        case kSolidPlugIn: return {sw::kPlugInSource};
        case kSolidApplet: return {sw::kAppletCode, sw::kAppletCodeBase, sw::kAppletParams};
        case kSolidMarquee: return {sw::kMarqueeText};
        case kSolidLineBreak:
        case kSolidRule: return {};
        default: return {-1};
    }
}

// The next generated name is "map1" again, so a reset between two documents gives both the same
// names.
void ResetMakeValues() { gMapNumber = 0; }

namespace {

int64_t ReachOf(const std::pair<HtmlMakeRange, HtmlParaRecord>& paragraph) { return paragraph.first.last; }
int64_t ReachOf(const HtmlMakeRun& run) { return run.range.last; }
int64_t ReachOf(const HtmlMakeSolid& solid) { return solid.position; }

template <typename Item>
void AddReach(std::vector<int64_t>& reach, const Item& item) {
    // Stores the furthest end among this item and those before it: ends of 9, 4 and 12 give 9, 9
    // and 12. The values never fall from one item to the next, which lets EditSuffix stop its
    // search early.
    reach.push_back(reach.empty() ? ReachOf(item) : std::max(reach.back(), ReachOf(item)));
}

}  // namespace

// Items before the last whose reach lies before position - 1 stay as they are; the others get
// edit, and their reach is counted again.
template <typename Item, typename Edit>
void HtmlMakeState::EditSuffix(std::vector<Item>& items, std::vector<int64_t>& reach, int64_t position, Edit edit) {
    // Searches from the end, so an edit near the end of a long document touches few items. The
    // margin of one unit takes in emptied ranges, whose first lies one past their last.
    size_t from = items.size();
    while (from > 0 && reach[from - 1] >= position - 1) --from;
    for (size_t i = from; i < items.size(); ++i) {
        edit(items[i]);
        // Counted from the item before, which is either untouched or already updated, so the loop
        // must run forwards.
        reach[i] = i == 0 ? ReachOf(items[i]) : std::max(reach[i - 1], ReachOf(items[i]));
    }
}

// Items and their reach share an index, so anything added to the list must add its reach as well.
void HtmlMakeState::AddParagraph(HtmlMakeRange range, const HtmlParaRecord& record) {
    paragraphs.emplace_back(range, record);
    AddReach(paragraphReach_, paragraphs.back());
}

void HtmlMakeState::AddRun(HtmlMakeRun run) {
    runs.push_back(std::move(run));
    AddReach(runReach_, runs.back());
}

// Where two runs meet, inserted units join the later one: 2 units at 5 turn [0, 4] and [5, 9] into
// [0, 4] and [5, 11]. A solid at the position moves behind the new units.
void HtmlMakeState::Insert(int64_t position, int64_t count) {
    EditSuffix(paragraphs, paragraphReach_, position, [&](auto& paragraph) { InsertInto(paragraph.first, position, count); });
    EditSuffix(runs, runReach_, position, [&](HtmlMakeRun& run) { InsertInto(run.range, position, count); });
    EditSuffix(solids, solidReach_, position,
               [&](HtmlMakeSolid& solid) { MoveForInsert(solid.position, position, count, false); });
}

// Nothing is removed from the lists. Ranges wholly inside the deleted units become empty, and
// solids there gather at position and are still written.
void HtmlMakeState::Delete(int64_t position, int64_t count) {
    EditSuffix(paragraphs, paragraphReach_, position, [&](auto& paragraph) { DeleteFrom(paragraph.first, position, count); });
    EditSuffix(runs, runReach_, position, [&](HtmlMakeRun& run) { DeleteFrom(run.range, position, count); });
    EditSuffix(solids, solidReach_, position,
               [&](HtmlMakeSolid& solid) { MoveForDelete(solid.position, position, count, false); });
}

bool HtmlMakeState::AddSolid(int64_t position, const HtmlSolidRecord& record) {
    const auto type = static_cast<int32_t>(record.words[solid_word::kType]);
    const std::vector<int> textWords = SolidTextWords(type);
    // Refused before anything is stored, so a failed call leaves the state unchanged.
    if (textWords.size() == 1 && textWords[0] < 0) return false;
    HtmlMakeSolid solid;
    solid.position = position;
    solid.words = record;
    for (const int word : textWords) {
        const auto* text = reinterpret_cast<const char16_t*>(record.words[word]);
        // The pointer belongs to the caller and may not outlive the call, so it is cleared in the
        // copied record, and the text is kept as a string under its word index.
        solid.words.words[word] = 0;
        if (text != nullptr) solid.texts.emplace_back(word, std::u16string(text));
    }
    solids.push_back(std::move(solid));
    AddReach(solidReach_, solids.back());
    return true;
}

bool HtmlMakeState::SetMap(int64_t position, const HtmlMapData& map) {
    HtmlMakeSolid* picture = nullptr;
    // Searched from the end, so of several pictures at one position the one added last gets the
    // map.
    for (auto solid = solids.rbegin(); solid != solids.rend() && picture == nullptr; ++solid) {
        if (solid->position == position && solid->words.words[solid_word::kType] == kSolidPicture) picture = &*solid;
    }
    if (picture == nullptr) return false;
    HtmlMakeMap made;
    if (map.element != nullptr && map.element->name != nullptr) made.name = map.element->name;
    // The picture refers to its map by name, so a map without one gets a generated name, such as
    // "map1" for the first.
    if (made.name.empty()) {
        const std::string name = "map" + std::to_string(++gMapNumber);
        made.name.assign(name.begin(), name.end());
    }
    const HtmlMapAreaList* list = map.element != nullptr ? map.element->areas : nullptr;
    // A map without an area list is still kept and is written as an empty MAP element.
    if (list != nullptr && list->entries != nullptr) {
        for (int32_t i = 0; i < list->count; ++i) {
            const HtmlMapAreaEntry& entry = list->entries[i];
            HtmlModelMapArea area;
            area.shape = entry.shape;
            area.noLink = entry.noLink != 0;
            if (entry.coords != nullptr) area.coords = entry.coords;
            if (entry.link != nullptr) area.link = entry.link;
            if (entry.target != nullptr) area.target = entry.target;
            made.areas.push_back(std::move(area));
        }
    }
    maps.push_back(std::move(made));
    // An index rather than a pointer, since the vector may move its elements when it grows.
    picture->map = static_cast<int32_t>(maps.size() - 1);
    return true;
}

bool HtmlMakeState::Make(std::u16string_view text, const std::u16string* otherTitle, const std::u16string* otherKeywords,
                         HtmlDataBlock& head, HtmlDataBlock& bodyAttributes, HtmlDataBlock& body) const {
    // A title set on this state wins over the one handed in, and with neither no TITLE is written.
    // Keywords work the same way.
    if (hasTitle) otherTitle = &title;
    if (hasKeywords) otherKeywords = &keywords;
    try {
        std::u16string headText, attributeText, bodyText, keptHead;
        // Must run before the head is put together, because the walk also fills keptHead.
        Maker(*this, text, bodyText, keptHead).Run();
        Writer h(headText);
        if (otherTitle != nullptr) {
            h.Ascii("<TITLE>");
            // Escaped like document text, so a title with "<" in it cannot open an element.
            h.Text(*otherTitle, false);
            h.Ascii("</TITLE>\n");
        }
        h.Ascii("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=");
        h.Ascii(CharsetName(codeSet));
        h.Ascii("\">\n");
        if (otherKeywords != nullptr) {
            h.Ascii("<META NAME=\"keywords\"");
            h.Attribute("CONTENT", *otherKeywords);
            h.Ascii(">\n");
        }
        h.Raw(keptHead);
        Writer a(attributeText);
        // Negative means not set; 0 is black and is written.
        if (backColour >= 0) a.ColourRef("BGCOLOR", backColour);
        if (textColour >= 0) a.ColourRef("TEXT", textColour);
        if (!backImage.empty()) a.Attribute("BACKGROUND", backImage);
        HtmlDataBlock made[3];
        if (!PutBlock(made[0], headText) || !PutBlock(made[1], attributeText) || !PutBlock(made[2], bodyText)) {
            // Blocks already filled are released here, as the caller never gets to see them.
            for (auto& block : made) std::free(block.text);
            return false;
        }
        // The caller's blocks are assigned after all three copies succeeded, so a failed call
        // leaves them untouched.
        head = made[0];
        bodyAttributes = made[1];
        body = made[2];
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace plat::html
