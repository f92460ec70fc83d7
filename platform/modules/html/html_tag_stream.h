#pragma once
// What the parser leaves behind a data block for the model: the page's elements as a stream of
// events over the block's text, held under a tag-data handle (html_tag_data.h). The parser
// decides the text (what is shown, where paragraphs end, where a solid stands); the model
// decides what the elements mean (styles, attributes, links, tables, solids).
//
// Every element the page holds appears once as a start event and once as an end event at the
// positions between which its text lies (an empty element: start and end at one position), in
// document order, properly nested (the parser's tree). A solid's start event sits at the
// position of its kSolidUnit. Elements whose text is not shown (SCRIPT, STYLE, comments kept,
// TITLE) carry that text as the event's content.
//
// How the parser lays the page out (html_page_flattener.h has the whole of it): the head
// block's stream holds the events of what the HEAD element holds, all at position 0; the
// body-attributes block's stream holds one BODY start event with the body's attributes and its
// end event; the body-text block's stream holds the events of what the BODY holds. A solid
// spans its unit (its end event one position on; an anchor's also spans its text); a block
// element spans its paragraphs, including the paragraph end that ends its last one; a BR spans
// its paragraph end. A kept element (a solid standing for markup the document keeps as it is)
// carries the markup it holds as its content, a kept comment its text; the elements an APPLET
// holds (its PARAMs) come as events behind its unit, their text not shown. Each block's first
// tag-data handle (HtmlDataBlock::tagData[0]) holds its stream as an HtmlTagStreamDatum; the
// other five are 0.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/modules/html/html_tag_data.h"

namespace plat::html {

struct HtmlAttribute {
    std::string name;       // ASCII lower case
    std::u16string value;   // character references decoded
};

enum class HtmlTagEventKind : uint8_t { kStart, kEnd };

struct HtmlTagEvent {
    HtmlTagEventKind kind = HtmlTagEventKind::kStart;
    uint32_t position = 0;       // in the block's text
    std::string name;            // ASCII lower case: "p", "h1", "font", "#comment" for a comment
    uint32_t firstAttribute = 0;  // into HtmlTagStream::attributes (start events)
    uint32_t attributeCount = 0;
    int32_t content = -1;         // into HtmlTagStream::contents; -1 none
};

struct HtmlTagStream {
    std::vector<HtmlTagEvent> events;
    std::vector<HtmlAttribute> attributes;
    std::vector<std::u16string> contents;
};

// A stream as it is held under a tag-data handle of a data block. The model reads the first of
// a block's six handles that holds one.
struct HtmlTagStreamDatum : HtmlTagDatum {
    HtmlTagStream stream;
};

}  // namespace plat::html
