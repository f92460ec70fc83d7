// The index table written into the body text and taken out again.

#include "control/editing/index_table_generator.h"

#include <map>
#include <new>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "control/editing/edit_public.h"
#include "control/editing/linked_field_area.h"
#include "control/editing/para_cursor.h"
#include "control/editing/text_pos.h"
#include "control/links/page_index_manager.h"
#include "control/textstore/field_link_tables.h"
#include "control/textstore/text_accessor.h"
#include "control/textstore/text_field_access.h"

namespace vlk {

namespace {

constexpr char16_t kIndexLineBreak = u'\n';
constexpr char16_t kPageSeparator = u',';
constexpr char16_t kBeforePages = u'\t';
// A sub-entry's line starts with a full-width space under its main entry's word.
constexpr char16_t kSubEntryIndent = u'\u3000';
constexpr uint16_t kSubEntryLevel = 2;

// One line of the table: a word with the pages of its entries, each once, in list order.
struct IndexWordLine {
    std::u16string word;
    std::vector<uint16_t> pages;
    std::set<uint16_t> seenPages;
    std::vector<size_t> subEntries;  // lines of the sub-entries under a main entry's word

    void AddPage(uint16_t page) {
        if (page > 0 && seenPages.insert(page).second) pages.push_back(page);
    }
};

void AppendIndexLine(std::u16string& lines, const IndexWordLine& line, bool subEntry) {
    if (subEntry) lines += kSubEntryIndent;
    lines += line.word;
    for (size_t p = 0; p < line.pages.size(); ++p) {
        lines += p == 0 ? kBeforePages : kPageSeparator;
        for (const char unit : std::to_string(line.pages[p])) lines += static_cast<char16_t>(unit);
    }
    lines += kIndexLineBreak;
}

}  // namespace

std::u16string CIndexTableGenerator::EntryLines(const std::vector<PageIndexEntry>& entries) {
    // The entries of one word make one line, a sub-entry's word one line under its main
    // entry's word; the lines keep the order in which their words first come.
    std::vector<IndexWordLine> lines;
    std::vector<size_t> mains;
    std::map<std::u16string, size_t> mainOfWord;
    std::map<int32_t, size_t> mainOfNumber;
    // The line of a sub-entry's word under the line of its main entry.
    std::map<std::pair<size_t, std::u16string>, size_t> subOfWord;
    for (const PageIndexEntry& entry : entries) {
        if (entry.word.empty()) continue;
        const auto parent = entry.level == kSubEntryLevel ? mainOfNumber.find(entry.parent) : mainOfNumber.end();
        size_t at = lines.size();
        if (parent == mainOfNumber.end()) {
            const auto [found, added] = mainOfWord.try_emplace(entry.word, lines.size());
            at = found->second;
            if (added) {
                lines.push_back({entry.word, {}, {}, {}});
                mains.push_back(at);
            }
            mainOfNumber[entry.number] = at;
        } else {
            const auto [found, added] = subOfWord.try_emplace({parent->second, entry.word}, lines.size());
            at = found->second;
            if (added) {
                lines[parent->second].subEntries.push_back(at);
                lines.push_back({entry.word, {}, {}, {}});
            }
        }
        lines[at].AddPage(entry.pageValue);
    }
    std::u16string text;
    for (const size_t main : mains) {
        AppendIndexLine(text, lines[main], false);
        for (const size_t sub : lines[main].subEntries) AppendIndexLine(text, lines[sub], true);
    }
    return text;
}

void CIndexTableGenerator::RefreshEntryPages(CParaCursor& cursor) {
    CTextFieldAccess* fields = SelectedTextFields(cursor);
    if (fields == nullptr) return;
    const int32_t last = cursor.GetTextAccessor()->GetLength() - 1;
    for (int32_t pos = 0; pos <= last; ++pos) {
        if (fields->FindNextFieldOfClass(pos, last, CTextFieldAccess::kComputedResult) == 0) break;
        if (fields->GetFieldKind(pos) != CPageIndexManager::kFieldKind || cursor.SeekCharIndex(pos) < 0) continue;
        // The update of an entry's field tells the index its place, page and word; the text stays.
        FieldResultReport report;
        report.page = cursor.GetCurParaPage() + 1;
        static_cast<void>(fields->UpdateFieldResult(pos, report));
    }
}

int32_t CIndexTableGenerator::TestIndexAt(CEditPublic& edit, const CTextPos& position) {
    if (const int32_t code = LinkedFieldAreaRefusal(position, edit.GetLayoutState(), linked_field_area::kFootnote)) {
        return code;
    }
    CParaCursor cursor(edit.GetLayoutState());
    if (cursor.SelectText(position.TextId) == 0 || cursor.SeekPara(position.Line) != position.Line) return kTableFailure;
    if (cursor.IsLineFlagged400(position.Item) != 0) return kProtectedLine;
    return cursor.GetTable().TestParaBit3(position.Line) != 0 ? kInMarkerParagraph : 0;
}

int32_t CIndexTableGenerator::InsertIndex() {
    SetRefusal(0);
    try {
        CParaCursor cursor(Edit().GetLayoutState());
        int32_t at = 0;
        int32_t firstLine = 0;
        if (!FindTablePlace(cursor, at, firstLine)) return 0;
        if (index_ == nullptr || index_->Count(index_->GetCurrentList()) == 0 || HasTable()) return 0;

        StoreUndoStep();
        RefreshEntryPages(cursor);
        index_->Sort();
        const std::u16string lines = EntryLines(index_->Entries(index_->GetCurrentList()));
        const auto length = static_cast<int32_t>(lines.size());
        if (cursor.InsertChars(at, length, lines.data(), true) != length) return 0;
        if (EncloseInMarkers(cursor, at, length) < 0) return 0;
        Finish(cursor, firstLine);
        return 1;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

}  // namespace vlk
