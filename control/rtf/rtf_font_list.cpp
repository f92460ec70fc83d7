/*
 * Copies the fonts of a document's font table into a list sorted by id and writes that list as the
 * RTF \fonttbl group. Load must run first; the lookups and Write then only read the list. A font's
 * index is its RTF number: Write puts it after \f, and NumberOf finds it again from the document
 * id. While the list is empty, the lookups give -1, null and the Japanese code page.
 */
#include "control/rtf/rtf_font_list.h"

#include <algorithm>
#include <string_view>

#include "control/rtf/rtf_out_stream.h"
#include "control/styles/font_table.h"
#include "platform/text/code_page.h"

namespace vlk {

namespace {

// The faces that the maker's logical names stand for.
std::u16string_view FaceFor(std::u16string_view face) {
    if (face == u"ｼｽﾃﾑ明朝") return u"ＭＳ 明朝";
    if (face == u"ｼｽﾃﾑｺﾞｼｯｸ") return u"ＭＳ ゴシック";
    if (face == u"ｼｽﾃﾑ欧文") return u"Times New Roman";
    return face;
}

// The family is the high four bits; Write takes the pitch from the low two. 0x12 gives \froman
// here and \fprq2 there.
std::string_view FamilyWord(uint8_t pitchAndFamily) {
    switch (pitchAndFamily >> 4) {
        case 1: return "\\froman";
        case 2: return "\\fswiss";
        case 3: return "\\fmodern";
        case 4: return "\\fscript";
        case 5: return "\\fdecor";
        default: return "\\fnil";
    }
}

}  // namespace

void CRtfFontList::Load(const CFontTable* fonts) {
    entries_.clear();
    if (fonts == nullptr) return;
    const uint32_t count = fonts->GetCount();
    // Ids may have gaps, so the loop counts the fonts found, not the ids tried; kMaxEntries ends
    // it when descriptions cannot be read.
    for (int32_t id = 0; id < static_cast<int32_t>(CFontTable::kMaxEntries) && entries_.size() < count; ++id) {
        Entry entry;
        entry.Id = static_cast<int16_t>(id);
        if (!fonts->GetDescription(entry.Id, entry.Description)) continue;
        entry.Face = FaceFor(entry.Description.FaceName());
        entries_.push_back(std::move(entry));
    }
}

int32_t CRtfFontList::NumberOf(int16_t id) const {
    // The binary search needs the ascending ids that Load produces. With ids 0, 2 and 5, id 5
    // gives 2, while id 3 stops at the entry of 5 and gives -1.
    const auto found = std::lower_bound(entries_.begin(), entries_.end(), id,
                                        [](const Entry& entry, int16_t wanted) { return entry.Id < wanted; });
    return found != entries_.end() && found->Id == id ? static_cast<int32_t>(found - entries_.begin()) : -1;
}

const plat::FontDescription* CRtfFontList::DescriptionOf(int16_t id) const {
    const int32_t number = NumberOf(id);
    // Points into the list, so the next Load invalidates it.
    return number >= 0 ? &entries_[static_cast<size_t>(number)].Description : nullptr;
}

uint32_t CRtfFontList::CodePageOf(int32_t number) const {
    const size_t index = static_cast<size_t>(std::max(number, 0));
    return index < entries_.size() ? plat::TextCodePageOfCharSet(entries_[index].Description.charSet) : plat::kJapaneseCodePage;
}

bool CRtfFontList::Write(CRtfOutStream& out) const {
    out.WriteText("{\\fonttbl");
    for (size_t number = 0; number < entries_.size(); ++number) {
        const Entry& entry = entries_[number];
        out.WriteText("{\\f");
        out.WriteNumber(static_cast<int64_t>(number));
        out.WriteText(FamilyWord(entry.Description.pitchAndFamily));
        out.WriteText("\\fprq");
        out.WriteNumber(entry.Description.pitchAndFamily & 3);
        out.WriteText("\\fcharset");
        out.WriteNumber(entry.Description.charSet);
        out.WriteText(" ");
        // A name holding \ { } or ; would end the entry early: escaped.
        out.WriteWideText(entry.Face, CodePageOf(static_cast<int32_t>(number)), CRtfOutStream::kEscape | CRtfOutStream::kFontName);
        out.WriteText(";}");
    }
    return out.WriteText("}", CRtfOutStream::kAppendLineEnd);
}

}  // namespace vlk
