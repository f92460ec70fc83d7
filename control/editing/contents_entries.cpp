// The contents entries of the laid-out body text (see contents_entries.h).

#include "control/editing/contents_entries.h"

#include <algorithm>
#include <new>

#include "control/areas/text_area_context.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_view_site.h"
#include "control/editing/linked_field_area.h"
#include "control/editing/para_cursor.h"
#include "control/editing/para_table.h"
#include "control/editing/text_pos.h"
#include "control/links/document_start_page.h"
#include "control/textstore/text_field_access.h"

namespace vlk {

namespace {

// The draft block's mark bit that shows comment lines.
constexpr uint32_t kCommentLinesShown = 0x400;

struct GroupRank {
    int32_t rank = -1;  // -1 when it cannot be read
    bool commentLine = false;
};

// The outline rank of the paragraph group starting at line first, and whether it is a comment
// line.
GroupRank RankOfGroup(CParaCursor& cursor, int32_t first) {
    CALayoutKey key;
    int32_t page = 0;
    if (cursor.GetParaKeyOf(first, key, page) == 0) return {};
    AreaContextPtr context = cursor.MakeParaContext(key, page, first, -1);
    if (context == nullptr) return {};
    return {context->GetRankLevel(), context->GetCommentLine() != 0};
}

// Whether comment lines make entries: in the print view, and in the draft view that shows them.
bool CommentLinesMakeEntries(const IEditViewSite& view) {
    const int32_t screen = view.ActiveTileScreenType();
    return screen == IEditViewSite::kPrintScreen ||
           (screen == IEditViewSite::kDraftScreen && (view.ActiveTileDraftMarks() & kCommentLinesShown) != 0);
}

// The shown text of [start, end) without its line ends and breaks.
std::u16string GroupText(CTextFieldAccess& fields, int32_t start, int32_t end) {
    std::u16string text(static_cast<size_t>(end - start), u'\0');
    int32_t stop = 0;
    const int32_t n = fields.ExtractPlainTextLines(start, end, text.data(), false, stop);
    text.resize(static_cast<size_t>(std::clamp(n, 0, end - start)));
    std::erase(text, u'\n');
    return text;
}

}  // namespace

std::vector<ContentsEntry> CollectContentsEntries(CEditPublic& edit) {
    std::vector<ContentsEntry> entries;
    try {
        CParaCursor cursor(edit.GetLayoutState());
        if (cursor.SelectText(CTextPos::kBodyText) == 0) return entries;
        CTextFieldAccess* fields = SelectedTextFields(cursor);
        if (fields == nullptr) return entries;
        const int32_t startPage = DocumentStartPageNumber(&edit.GetControl());
        const bool commentLines = CommentLinesMakeEntries(edit.ViewSite());
        CParaTable& table = cursor.GetTable();
        // The lines are laid out as the walk reaches them.
        int32_t isLast = 0;
        for (int32_t line = 0; table.IsPastEnd(line, isLast) == 0;) {
            // A line the cursor cannot stand on (an item paragraph) or steps back from (a line of
            // a group met already) is passed over.
            const int32_t at = cursor.SeekPara(line);
            const int32_t groupLast = at >= 0 ? cursor.GetGroupLastPara() : -1;
            if (at != line || groupLast < line) {
                ++line;
                continue;
            }
            const GroupRank group = RankOfGroup(cursor, line);
            if (group.rank >= 1 && group.rank <= contents_table::kLevels && (!group.commentLine || commentLines)) {
                const int32_t start = table.GetParaStart(line);
                const int32_t end = table.GetParaEnd(groupLast);
                if (start >= 0 && end > start) {
                    entries.push_back({GroupText(*fields, start, end), startPage + cursor.GetParaPage(line), group.rank});
                }
            }
            line = groupLast + 1;
        }
    } catch (const std::bad_alloc&) {
        entries.clear();
    }
    return entries;
}

}  // namespace vlk
