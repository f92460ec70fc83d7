#pragma once
// The writer's side of the HTML model: what the export describes of one text (paragraphs,
// character ranges, links, solids, maps, document information) and the markup made of it.
// Ranges are inclusive [first, last] positions of the export's working text; the export's
// inserts and deletes move them (Insert, Delete). Make writes three data blocks: the head's
// elements, the BODY element's attributes and the body's markup; the parser's HP_MakeHtmlEx
// puts them together as a page (html_page_assembler.h). Every text the export gives is escaped;
// kept elements, SCRIPT, STYLE and applet parameters are the page's own markup and go out as
// they are. Units marked non-character come out as filler units 1; placeholders (field items
// of kind 73: unit 0x1C, 0, the length in units 2-3, the kind in unit 4, ending in 0x1F) pass
// through whole for the writer to replace.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/modules/html/html_model_document.h"
#include "platform/modules/html/html_model_records.h"

namespace plat::html {

struct HtmlMakeRange {
    int64_t first = 0, last = -1;
};

struct HtmlMakeRun {
    HtmlMakeRange range;
    int kind = 0;  // HtmlMakeState::RunKind
    HtmlCharStyle style;
    int32_t value = 0;  // size or colour
    std::u16string text, target;  // face or link URL, link target
};

struct HtmlMakeSolid {
    int64_t position = 0;
    HtmlSolidRecord words;                                // texts below, not the pointers
    std::vector<std::pair<int, std::u16string>> texts;    // (word, text)
    int32_t blockAlignment = -1;                          // HteIndependentSolid, -1 none
    int32_t map = -1;                                     // into maps
};

struct HtmlMakeMap {
    std::u16string name;
    std::vector<HtmlModelMapArea> areas;
};

class HtmlMakeState {
public:
    enum RunKind { kStyle, kSize, kColour, kFace, kLink, kNonChar, kRunKinds };

    std::vector<std::pair<HtmlMakeRange, HtmlParaRecord>> paragraphs;
    std::vector<HtmlMakeRun> runs;
    std::vector<HtmlMakeSolid> solids;
    std::vector<HtmlMakeMap> maps;
    std::u16string title, keywords, backImage;
    bool hasTitle = false, hasKeywords = false;
    int32_t backColour = -1, textColour = -1;
    int32_t codeSet = 0;

    void Clear() { *this = HtmlMakeState(); }
    void AddParagraph(HtmlMakeRange range, const HtmlParaRecord& record);
    void AddRun(HtmlMakeRun run);
    // The export's edits of its text: every range and solid after them moves; an insertion at
    // a range's first unit or inside it joins the range. The export describes its text in order
    // and edits where it stands, so an edit looks only at the items added last that reach it.
    void Insert(int64_t position, int64_t count);
    void Delete(int64_t position, int64_t count);

    // Copies a solid record with its texts (the words this type holds texts in); false for a
    // type that is no solid.
    bool AddSolid(int64_t position, const HtmlSolidRecord& record);
    // Copies a clickable map for the picture at position; false when there is none there.
    bool SetMap(int64_t position, const HtmlMapData& map);

    // The three blocks of the page of text [0, length); texts on the C heap. The title and the
    // keywords given here (null: none) stand where the export set none. False when memory runs
    // out (nothing handed out then).
    bool Make(std::u16string_view text, const std::u16string* otherTitle, const std::u16string* otherKeywords,
              HtmlDataBlock& head, HtmlDataBlock& bodyAttributes, HtmlDataBlock& body) const;

private:
    template <typename Item, typename Edit>
    static void EditSuffix(std::vector<Item>& items, std::vector<int64_t>& reach, int64_t position, Edit edit);

    // Per list: the highest last position (solids: position) among the items up to each one.
    std::vector<int64_t> paragraphReach_, runReach_, solidReach_;
};

// The words of a solid record that hold texts, by type.
[[nodiscard]] std::vector<int> SolidTextWords(int32_t type);

// The library-wide make values (HteInitValueForMake): the numbering of map names.
void ResetMakeValues();

}  // namespace plat::html
