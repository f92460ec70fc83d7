// The style tables against the style sheet: registering the loaded styles, and building the
// tables from the sheet before a save.
#include <algorithm>
#include <new>
#include <string>

#include "control/core/shell/engine_result_codes.h"
#include "control/recordstreams/style_tables.h"
#include "control/settingsrecords/settings_codes.h"
#include "control/settingsrecords/short_style_names.h"
#include "control/styles/decoration_stores.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/page_layout_style.h"
#include "control/styles/text_layout_style.h"

namespace vlk {
namespace {

namespace sr = settings_records;

// Offset of the name field in a working record. The used flag at byte 0 lies before it, so writing
// a name leaves the flag alone.
constexpr size_t kNameAt = 4;
constexpr uint16_t kStylesFlagsCode = 3;  // a style import registers no styles

// A page-style name keeps its spaces in the stored field as control bytes: U+0020 as 0x0A,
// U+3000 as 0x0B; a loaded name gets them back.
std::u16string StoredPageStyleName(std::u16string_view name) {
    // Each character is replaced by one other, so the length stays the same: "A B" becomes "A",
    // U+000A, "B".
    std::u16string out(name);
    std::replace(out.begin(), out.end(), u' ', u'\n');
    std::replace(out.begin(), out.end(), u'\u3000', u'\v');
    return out;
}

// Undoes StoredPageStyleName. Every U+000A and U+000B in the loaded name turns into a space,
// wherever it came from.
std::u16string LoadedPageStyleName(std::u16string_view name) {
    std::u16string out(name);
    std::replace(out.begin(), out.end(), u'\n', u' ');
    std::replace(out.begin(), out.end(), u'\v', u'\u3000');
    return out;
}

// A document printed two pages a sheet splits each sheet into left and right (1) or top and
// bottom (2) halves. A loaded page style takes the document's split when its paper lies the
// same way as the document's, and the other split when the paper is turned.
void AlignDoublePrint(CPageLayoutStyle& style, const CDocPageLayout& doc) {
    // With any other value in the document the style keeps the DoublePrint it was read with.
    if (doc.DoublePrint != 1 && doc.DoublePrint != 2) return;
    // The comparison is strict, so square paper counts as upright.
    const bool sameWay = (style.PaperWidth > style.PaperHeight) == (doc.PaperWidth > doc.PaperHeight);
    // Taking the value from 3 swaps 1 and 2. For a document of 210 x 297 with split 1, a style of
    // 297 x 210 gets 3 - 1 = 2.
    style.DoublePrint = sameWay ? doc.DoublePrint : static_cast<uint8_t>(3 - doc.DoublePrint);
}

// The span refers to the record's own bytes, so writing through it changes the record.
template <size_t Size>
std::span<uint8_t, sr::kStyleNameFieldSize> NameField(sr::Record<Size>& record) {
    return std::span(record).template subspan<kNameAt, sr::kStyleNameFieldSize>();
}

// The text holds only ASCII digits and perhaps a minus sign, so widening each char gives the right
// UTF-16.
std::u16string DecimalText(int32_t value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

// The rank whose built-in display name this is; 0 when none.
int32_t RankOfDisplayName(std::u16string_view name) {
    // Ranks start at 1, which leaves 0 free to mean that no rank has the name.
    for (int32_t rank = 1; rank <= CLayoutStyleSheet::kRankNameCount; ++rank) {
        if (CLayoutStyleSheet::RankDisplayName(rank) == name) return rank;
    }
    return 0;
}

// Whether a style of the sheet would be stored other than as the loaded record: the stored
// form is what a frame's style can be compared by.
bool DiffersInRecord(const CTextLayoutStyle& style, const sr::TextStyleRecord& loaded, const CDocPageLayout& page,
                     const CDocSerializer& serializer) {
    sr::TextStyleRecord record{};
    // The record writer takes a serializer it may change, so it gets a copy and the caller's stays
    // as it was.
    CDocSerializer scratch = serializer;
    // A style that cannot be written counts as different. Otherwise only the last
    // kTextStyleLayoutSize bytes are compared, so the name and the used flag do not matter.
    return sr::WriteTextStyleRecord(record, style, page, scratch) != sr::kOk ||
           !std::equal(loaded.end() - kTextStyleLayoutSize, loaded.end(), record.end() - kTextStyleLayoutSize);
}

// The styles one registration added, taken out again when a later one fails.
class AddedStyles {
public:
    // The sheet is held by reference and must outlive this object. Each id goes in after its style
    // has been added, and any return before Keep takes those styles out again.
    AddedStyles(CLayoutStyleSheet& sheet, bool pageStyles) : sheet_(sheet), pageStyles_(pageStyles) {}
    ~AddedStyles() {
        for (const uint16_t id : ids_) {
            // undoing a half-done registration; a style already gone needs nothing more
            static_cast<void>(pageStyles_ ? sheet_.RemovePageStyle(id) : sheet_.RemoveTextStyle(id));
        }
    }
    AddedStyles(const AddedStyles&) = delete;
    AddedStyles& operator=(const AddedStyles&) = delete;

    void Add(uint16_t id) { ids_.push_back(id); }
    // Called once the whole registration has succeeded. With the list empty the destructor removes
    // nothing.
    void Keep() { ids_.clear(); }

private:
    CLayoutStyleSheet& sheet_;
    bool pageStyles_;
    std::vector<uint16_t> ids_;
};

// The stored name of a style: its exact code page 932 form, or a short one unique within the
// list; -32 when neither can be made.
template <size_t Size>
int32_t PutName(sr::CShortNameList& names, std::u16string_view name, sr::Record<Size>& record) {
    // The table builders reserve all names before the first call here, so the list already knows
    // the names still to come when it makes a short one.
    std::string bytes;
    if (names.MakeShortName(name, bytes) == sr::CShortNameList::kFailed) return engine_result::kOtherFailure;
    sr::PutStyleNameField(NameField(record), bytes);
    return engine_result::kOk;
}

template <size_t Size>
void KeepIds(StyleTable<Size>& table, const std::vector<uint16_t>& ids) {
    // Only the high word changes; the low word keeps the stored position. An entry with position 3
    // whose style got the id 7 becomes 0x00070003. `ids` must be in table order and no longer than
    // the table.
    for (size_t k = 0; k < ids.size(); ++k) table.idMap[k] = uint32_t{ids[k]} << 16 | (table.idMap[k] & 0xFFFF);
}

}  // namespace

int32_t CStyleTables::RegisterPageStyles(CLayoutStyleSheet& sheet, const CDocSerializer& serializer,
                                         const sr::PageSettingDocument& document) {
    // When nothing is registered the high words keep kNoStyleId, so looking up a loaded style's id
    // finds none.
    if (pass_.flagsCode == kStylesFlagsCode || page_.Count() == 0) return engine_result::kOk;
    try {
        const CDocPageLayout& defaults = sheet.DocPageLayout();
        AddedStyles added(sheet, true);
        std::vector<uint16_t> ids;
        ids.reserve(page_.Count());
        // Each record adds exactly one id or ends the registration, which keeps `ids` in step with
        // the table.
        for (const sr::PageStyleRecord& record : page_.records) {
            CPageLayoutStyle style{};
            ResetPageLayoutStyle(style, 0, 0, 0);
            std::u16string name;
            if (const int32_t result = sr::ReadPageStyleRecord(record, style, name, defaults, serializer, &document);
                result != sr::kOk) {
                if (document.stores != nullptr) {
                    // the style was never added: its stores go with it
                    static_cast<void>(ReleaseHeaderFooterStores(style.HeaderFooter, *document.stores));
                }
                return result;
            }
            // Has to come before AddPageStyle, which hands the style to the sheet.
            AlignDoublePrint(style, defaults);
            uint16_t id = 0;
            // The sheet picks the id and returns it in `id`. Any result but 0 ends the
            // registration, and `added` then removes the page styles that went in before.
            if (sheet.AddPageStyle(style, LoadedPageStyleName(name), &id, CLayoutStyleSheet::kAnyStyleId) != 0) {
                return engine_result::kOtherFailure;
            }
            added.Add(id);
            ids.push_back(id);
        }
        // The table takes the ids only when all styles are in. After a failure its high words are
        // as they were, and no entry names a style that was taken out again.
        KeepIds(page_, ids);
        added.Keep();
        return engine_result::kOk;
    } catch (const std::bad_alloc&) {
        return engine_result::kNoMemory;
    }
}

int32_t CStyleTables::RegisterTextStyleRecords(CLayoutStyleSheet& sheet, const CDocSerializer& serializer,
                                               std::optional<int32_t> frameNumber) {
    if (pass_.flagsCode == kStylesFlagsCode || text_.Count() == 0) return engine_result::kOk;
    try {
        AddedStyles added(sheet, false);
        std::vector<uint16_t> ids;
        ids.reserve(text_.Count());
        // Each record ends up with one id: that of a built-in style, of a style added now, or of
        // one the sheet already has under that name.
        for (const sr::TextStyleRecord& record : text_.records) {
            CTextLayoutStyle style{};
            ResetTextLayoutStyle(style);
            std::u16string name;
            if (const int32_t result = sr::ReadTextStyleRecord(record, style, name, serializer); result != sr::kOk) {
                return result;
            }
            uint16_t id = 0;
            // A built-in name picks the sheet's style by rank and the layout read from the record
            // is not passed on. The id is not given to `added`, so a later failure does not remove
            // the built-in style.
            if (const int32_t rank = RankOfDisplayName(name); rank != 0) {
                if (sheet.AddBuiltinTextStyle(rank, nullptr, &id, nullptr) != 1) return engine_result::kOtherFailure;
                ids.push_back(id);
                continue;
            }
            const int32_t result = sheet.AddTextStyle(style, name, &id, CLayoutStyleSheet::kAnyStyleId);
            if (result == 0) {
                added.Add(id);
            } else if (result != -1) {
                // A result of -1 is not a failure: the style is then looked up by name in the
                // sheet. Any other non-zero result ends the registration.
                return engine_result::kOtherFailure;
            } else {
                CTextLayoutStyle existing{};
                if (sheet.GetTextStyleByName(name, &id, &existing) == 0) return engine_result::kOtherFailure;
                // The name for a frame's own variant, such as "Body12" for style "Body" in frame
                // 12.
                const std::u16string frameName = frameNumber ? name + DecimalText(*frameNumber) : std::u16string();
                uint16_t frameId = 0;
                // The variant is made only when a frame number is given, the stored layouts differ
                // and the longer name fits. If one of these fails, or the sheet refuses the
                // variant, the record shares the existing style and `id` stays that style's.
                if (frameNumber && DiffersInRecord(existing, record, sheet.DocPageLayout(), serializer) &&
                    frameName.size() <= CLayoutStyleSheet::kMaxStyleNameLength &&
                    sheet.AddTextStyle(style, frameName, &frameId, CLayoutStyleSheet::kAnyStyleId) == 0) {
                    added.Add(frameId);
                    id = frameId;
                }
            }
            ids.push_back(id);
        }
        KeepIds(text_, ids);
        added.Keep();
        return engine_result::kOk;
    } catch (const std::bad_alloc&) {
        return engine_result::kNoMemory;
    }
}

int32_t CStyleTables::BuildPageStyleTable(const CLayoutStyleSheet& sheet, CDocSerializer& serializer) {
    const size_t count = sheet.GetPageStyleCount();
    // Refused before anything is built, so page_ keeps its earlier content.
    if (count > kMaxStoredStyles) return engine_result::kUnkeptFeature187;
    try {
        StyleTable<sr::kPageStyleRecordSize> table;
        table.records.reserve(count);
        table.idMap.reserve(count);
        std::vector<CPageLayoutStyle> styles(count);
        std::vector<std::u16string> names(count);
        std::vector<uint16_t> ids(count);
        sr::CShortNameList shortNames;
        // A first pass over all styles, because every name must be reserved before PutName makes
        // the first stored name below.
        for (size_t i = 0; i < count; ++i) {
            if (sheet.GetPageStyleAt(i, &ids[i], &styles[i], &names[i]) == 0) return engine_result::kOtherFailure;
            // Changed before it is reserved, so that the list holds the same form PutName asks for
            // later.
            names[i] = StoredPageStyleName(names[i]);
            shortNames.Reserve(names[i]);
        }
        for (size_t i = 0; i < count; ++i) {
            sr::PageStyleRecord record{};
            if (const int32_t result = sr::WritePageStyleRecord(record, styles[i], sheet.DocPageLayout(), serializer,
                                                                sheet.GetTextStores());
                result != sr::kOk) {
                return result;
            }
            // Sets the used flag after the record writer has filled the record. ReadStyleBody
            // skips a record in which this byte is 0.
            record[0] = 1;
            if (const int32_t result = PutName(shortNames, names[i], record); result != engine_result::kOk) {
                return result;
            }
            table.records.push_back(record);
            // The words are the other way round than after a load: the stored number from 1 is
            // high and the sheet's id low. The first style with the id 5 gives 0x00010005.
            table.idMap.push_back(static_cast<uint32_t>(i + 1) << 16 | ids[i]);
        }
        page_ = std::move(table);
        return engine_result::kOk;
    } catch (const std::bad_alloc&) {
        return engine_result::kOtherFailure;
    }
}

int32_t CStyleTables::BuildTextStyleTable(const CLayoutStyleSheet& sheet, CDocSerializer& serializer) {
    try {
        struct Entry {
            uint16_t id = 0;
            CTextLayoutStyle style{};
            std::u16string name;
        };
        std::vector<Entry> ordinary;
        std::vector<Entry> special;
        sr::CShortNameList shortNames;
        // Sorts the styles into the two groups and reserves all their names before any record is
        // made.
        for (size_t i = 0; i < sheet.GetTextStyleCount(); ++i) {
            Entry entry;
            if (sheet.GetTextStyleAt(i, &entry.id, &entry.style, &entry.name) == 0) {
                return engine_result::kOtherFailure;
            }
            shortNames.Reserve(entry.name);
            (CStyleTables::IsSpecialTextStyle(entry.id) ? special : ordinary).push_back(std::move(entry));
        }
        // Only the ordinary styles are limited here. WriteTextStyles checks the total again with
        // the special styles that are in use.
        if (ordinary.size() > kMaxStoredStyles) return engine_result::kUnkeptFeature191;

        StyleTable<sr::kTextStyleRecordSize> table;
        table.records.reserve(ordinary.size() + special.size());
        table.idMap.reserve(ordinary.size() + special.size());
        // Ordinary styles come first, so their numbers run without a gap whichever special styles
        // are written. Three ordinary and two special styles get 1 to 3 and 4 to 5.
        for (const std::vector<Entry>* group : {&ordinary, &special}) {
            for (const Entry& entry : *group) {
                sr::TextStyleRecord record{};
                if (const int32_t result =
                        sr::WriteTextStyleRecord(record, entry.style, sheet.DocPageLayout(), serializer);
                    result != sr::kOk) {
                    return result;
                }
                record[0] = 1;
                if (const int32_t result = PutName(shortNames, entry.name, record); result != engine_result::kOk) {
                    return result;
                }
                // The count is taken before either list grows, so the first entry gets the number
                // 1, which is also its stored position.
                table.idMap.push_back(static_cast<uint32_t>(table.Count() + 1) << 16 | entry.id);
                table.records.push_back(record);
            }
        }
        // Replaces the old table only when every record has been made; an earlier return leaves
        // text_ untouched.
        text_ = std::move(table);
        return engine_result::kOk;
    } catch (const std::bad_alloc&) {
        return engine_result::kNoMemory;
    }
}

}  // namespace vlk
