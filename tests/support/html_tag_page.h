#pragma once
// Hand-made parser output for tests of the HTML model: a small markup turned into a block's text
// and its HtmlTagStream, the way the parser leaves them.
//   <tag a=v b="x y">   a start event at the current position
//   </tag>              its end event
//   <tag a=v/>          start and end at one position
//   <*tag a=v>{text}    a solid: start event, one kSolidUnit, end event; {text} (optional)
//                       becomes the event's content
//   <+tag a=v>          a solid whose elements follow: start event, kSolidUnit; its end
//                       event comes with </tag>
//   <!--text-->         a comment kept as a solid, its text the content
// Everything else is text; '\n' is the paragraph end.

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "platform/modules/html/html_model_records.h"
#include "platform/modules/html/html_tag_stream.h"

namespace plat::html::testing {

struct HtmlTagPage {
    std::u16string text;
    HtmlTagStream stream;
};

inline HtmlTagPage MakeHtmlTagPage(std::u16string_view markup) {
    HtmlTagPage page;
    auto position = [&page] { return static_cast<uint32_t>(page.text.size()); };
    auto event = [&page](HtmlTagEventKind kind, uint32_t at, std::string name) -> HtmlTagEvent& {
        HtmlTagEvent made;
        made.kind = kind;
        made.position = at;
        made.name = std::move(name);
        made.firstAttribute = static_cast<uint32_t>(page.stream.attributes.size());
        return page.stream.events.emplace_back(std::move(made));
    };
    size_t i = 0;
    while (i < markup.size()) {
        if (markup.substr(i, 4) == u"<!--") {
            const size_t close = markup.find(u"-->", i);
            HtmlTagEvent& start = event(HtmlTagEventKind::kStart, position(), "#comment");
            start.content = static_cast<int32_t>(page.stream.contents.size());
            page.stream.contents.emplace_back(markup.substr(i + 4, close - i - 4));
            page.text += kSolidUnit;
            event(HtmlTagEventKind::kEnd, position(), "#comment");
            i = close + 3;
            continue;
        }
        if (markup[i] != u'<') {
            page.text += markup[i++];
            continue;
        }
        const size_t close = markup.find(u'>', i);
        std::u16string_view tag = markup.substr(i + 1, close - i - 1);
        i = close + 1;
        if (tag.front() == u'/') {
            event(HtmlTagEventKind::kEnd, position(), std::string(tag.begin() + 1, tag.end()));
            continue;
        }
        const bool open = tag.front() == u'+';
        const bool solid = open || tag.front() == u'*';
        if (solid) tag.remove_prefix(1);
        const bool empty = tag.back() == u'/';
        if (empty) tag.remove_suffix(1);
        const size_t nameEnd = std::min(tag.find(u' '), tag.size());
        HtmlTagEvent& start = event(HtmlTagEventKind::kStart, position(), std::string(tag.begin(), tag.begin() + nameEnd));
        const std::string name = start.name;
        // Attributes: name=value, name="value", or a bare name.
        size_t a = nameEnd;
        while (a < tag.size()) {
            while (a < tag.size() && tag[a] == u' ') ++a;
            if (a >= tag.size()) break;
            const size_t equals = tag.find_first_of(u"= ", a);
            HtmlAttribute attribute;
            const size_t nameStop = std::min(equals, tag.size());
            attribute.name.assign(tag.begin() + a, tag.begin() + nameStop);
            a = nameStop;
            if (a < tag.size() && tag[a] == u'=') {
                ++a;
                const bool quoted = a < tag.size() && tag[a] == u'"';
                const size_t stop = quoted ? tag.find(u'"', a + 1) : std::min(tag.find(u' ', a), tag.size());
                attribute.value = tag.substr(quoted ? a + 1 : a, stop - (quoted ? a + 1 : a));
                a = quoted ? stop + 1 : stop;
            }
            page.stream.attributes.push_back(std::move(attribute));
            ++start.attributeCount;
        }
        if (solid) {
            if (i < markup.size() && markup[i] == u'{') {
                const size_t contentEnd = markup.find(u'}', i);
                start.content = static_cast<int32_t>(page.stream.contents.size());
                page.stream.contents.emplace_back(markup.substr(i + 1, contentEnd - i - 1));
                i = contentEnd + 1;
            }
            page.text += kSolidUnit;
        }
        if ((solid && !open) || empty) event(HtmlTagEventKind::kEnd, position(), name);
    }
    return page;
}

// A data block holding the page: a C-heap copy of the text and the stream under a new handle.
// The receiver frees it (FreeHtmlTestBlock).
inline HtmlDataBlock MakeHtmlTestBlock(const HtmlTagPage& page) {
    HtmlDataBlock block;
    if (!page.text.empty()) {
        block.text = static_cast<char16_t*>(std::malloc((page.text.size() + 1) * sizeof(char16_t)));
        std::memcpy(block.text, page.text.c_str(), (page.text.size() + 1) * sizeof(char16_t));
        block.length = static_cast<uint32_t>(page.text.size());
    }
    auto datum = std::make_unique<HtmlTagStreamDatum>();
    datum->stream = page.stream;
    block.tagData[0] = TheHtmlTagData().Add(std::move(datum));
    return block;
}

inline void FreeHtmlTestBlock(HtmlDataBlock& block) {
    std::free(block.text);
    for (const uint32_t handle : block.tagData) static_cast<void>(TheHtmlTagData().Release(handle));
    block = HtmlDataBlock();
}

}  // namespace plat::html::testing
