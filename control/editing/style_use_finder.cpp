// The style-use finder (see style_use_finder.h).

#include "control/editing/style_use_finder.h"

#include <algorithm>
#include <array>
#include <vector>

#include "control/editing/para_attr_commands.h"
#include "control/editing/style_para_cursor.h"
#include "control/textstore/text_accessor.h"
#include "control/textstore/text_attr_record.h"

namespace vlk {

namespace {

constexpr uint16_t kNoStyle = 0xFFFF;
// The records of a paragraph are read this many at a time.
constexpr int32_t kRecordChunk = 1024;

}  // namespace

int CStyleUseFinder::Begin(CStyleParaCursorEx& cursor, const uint16_t* ids, int32_t first, int32_t last) {
    cursor_ = &cursor;
    ids_ = ids;
    first_ = std::max(first, 0);
    last_ = last;
    current_ = first_;
    found_ = -1;
    static_cast<void>(cursor.SeekPara(first_));  // lays the text out as far as the first line
    return 1;
}

bool CStyleUseFinder::Remember(uint16_t id) {
    if (ids_ == nullptr) return false;
    // The list ends at its first 0, so an id of 0 can never be found.
    for (const uint16_t* entry = ids_; *entry != 0; ++entry) {
        if (*entry == id) {
            found_ = id;
            return true;
        }
    }
    return false;
}

int CStyleUseFinder::FindNext() {
    // Setting the current line to -1 makes the end lasting: later calls stop here until Begin sets
    // a new start.
    if (cursor_ == nullptr || ids_ == nullptr || ids_[0] == 0 || current_ < 0) {
        current_ = -1;
        return 0;
    }
    CParaTable& table = cursor_->GetTable();
    for (int32_t line = current_; line >= 0 && (last_ < 0 || line <= last_) && table.EnsurePara(line) != 0;) {
        // The group queries below work on the cursor's current line, so the cursor has to reach
        // this line first.
        if (cursor_->SeekPara(line) != line) break;
        const int32_t groupFirst = std::max(cursor_->GetGroupFirstPara(), 0);
        const int32_t groupLast = cursor_->GetGroupLastPara();
        if (cursor_->SeekPara(groupFirst) < 0) break;
        if (TestPara(*cursor_) != 0) {
            // The walk does not step past a hit: calling FindNext again tests this same paragraph,
            // so searching on takes a Begin with a later first line.
            current_ = groupFirst;
            return 1;
        }
        if (groupLast < line) break;  // a damaged group never loops
        line = groupLast + 1;
    }
    current_ = -1;
    return 0;
}

int CParaStyleUseFinder::TestPara(CStyleParaCursorEx& cursor) {
    std::array<char16_t, 1> id{};
    int32_t count = 0;
    static_cast<void>(cursor.GetParaAttr(para_key::kStyle, id.data(), static_cast<int32_t>(id.size()), count));
    // The count tells whether the entry was delivered at all; without this check a failed read
    // would be judged by the zero the array starts with.
    if (count < 1 || id[0] == kNoStyle) return 0;
    return Remember(id[0]) ? 1 : 0;
}

int CCharStyleUseFinder::TestChar(CStyleParaCursorEx& cursor, int32_t index) {
    CTextAccessor* text = cursor.GetTextAccessor();
    CTextAttrRecord record;
    if (text == nullptr || !text->GetCharAttr(index, record) || record.StyleFormatId == kNoStyle) return 0;
    return Remember(record.StyleFormatId) ? 1 : 0;
}

int CCharStyleUseFinder::TestPara(CStyleParaCursorEx& cursor) {
    CTextAccessor* text = cursor.GetTextAccessor();
    if (text == nullptr) return 0;
    CParaTable& table = cursor.GetTable();
    // The current line is the group's first one, because FindNext moved the cursor there; the
    // units up to the end of the group's last line are then read as one run.
    const int32_t first = table.GetParaStart(cursor.GetCurrentPara());
    const int32_t groupLast = cursor.GetGroupLastPara();
    const int32_t end = table.GetParaStart(groupLast) + table.GetParaLength(groupLast);  // without the end mark
    if (first < 0 || end <= first) return 0;
    std::vector<CTextAttrRecord> records(static_cast<size_t>(std::min(end - first, kRecordChunk)));
    // The buffer is sized for the largest chunk and reused: 2500 units are read as 1024, 1024 and
    // 452. The walk ends at the first listed style.
    for (int32_t start = first; start < end; start += kRecordChunk) {
        const int32_t n = std::min(end - start, kRecordChunk);
        if (text->GetCharAttrs(start, n, records.data()) != n) return 0;
        for (int32_t k = 0; k < n; ++k) {
            const uint16_t id = records[static_cast<size_t>(k)].StyleFormatId;
            if (id != kNoStyle && Remember(id)) return 1;
        }
    }
    return 0;
}

}  // namespace vlk
