// The text of a document through the record streams of a version-5/6 storage and back into
// another document: characters, tabs, paragraphs, character looks, paragraph settings, value
// fields and footnotes come back as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "control/core/shell/engine_result_codes.h"
#include "control/fieldhandlers/numeral_field_handler.h"
#include "control/fieldhandlers/value_field_data.h"
#include "control/fields/numeral_formatter.h"
#include "control/layout/line_records.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/area_layout.h"
#include "control/layout/pages/layout_manager.h"
#include "control/links/abstract_range_table.h"
#include "control/links/footnote_manager.h"
#include "control/styles/font_table.h"
#include "control/textstore/attr_block.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/para_attr_data.h"
#include "control/textstore/text_field_access.h"
#include "platform/base/clock.h"
#include "platform/storage/memory_storage.h"
#include "platform/util/utf16_string.h"
#include "tests/control/document/filed_document.h"
#include "tests/control/document/fixed_document_environment.h"

namespace vlk {
namespace {

using document_test::FiledDocument;

// Builds a document in memory, saves it in two formats, loads each into a fresh document and
// compares what the texts hold. TextBuilder appends characters, settings blocks and fields;
// ReadContents turns a text back into a plain TextContents value, and ExpectSameContents compares
// two of those. The fixture ties them together: ExpectRoundTrip reads the source before any save,
// then checks body and footnotes for both formats. LaidOutFields adds a second view, the widths
// that fields get from the layout, for the test where equal text alone would not show a cut field.
constexpr int32_t kStoredTextV5 = 3;
constexpr int32_t kStoredTextV6 = 4;
// ParagraphEnd() takes the address of this constant to make a one-character view.
constexpr char16_t kParagraphEnd = 13;

// Builds text at the end of one of the document's texts.
class TextBuilder {
public:
    // A constructor cannot hold a fatal gtest assertion, so a missing store is reported but does
    // not stop the test here.
    TextBuilder(CDocumentModel& model, uint16_t storeId) {
        EXPECT_TRUE(model.GetTextStores()->GetStore(storeId, store_));
        fields_.Init(store_, &model);
    }

    // The store's last unit stays last: everything is inserted in front of it, and ReadContents
    // stops before it too. The value moves with each insertion, so callers keep a copy when they
    // need the place where something began.
    int32_t End() const { return store_->GetCount() - 1; }
    CTextFieldAccess& Fields() { return fields_; }

    // The store takes one look record for each UTF-16 unit, so the single record is repeated to
    // the length of the text.
    void Text(std::u16string_view text, const CTextAttrRecord& looks = CTextAttrRecord::Blank()) {
        const std::vector<CTextAttrRecord> records(text.size(), looks);
        ASSERT_EQ(store_->InsertCharsWithAttrs(End(), static_cast<int32_t>(text.size()), text.data(), records.data()),
                  static_cast<int32_t>(text.size()));
    }
    void ParagraphEnd() { Text(std::u16string_view(&kParagraphEnd, 1)); }

    // The paragraph settings block at the end, with {key, values} entries.
    void ParagraphBlock(const std::vector<std::pair<uint16_t, std::u16string>>& keys) {
        // The block is created at the end of the text and then grows in place as each key is set;
        // text added afterwards follows it.
        CAttrBlock block(store_);
        int32_t length = 0, delta = 0;
        ASSERT_EQ(block.Create(End(), length), 1);
        for (const auto& [key, values] : keys) {
            // The strings serve as arrays of 16-bit numbers. The count comes from size(), so zeros
            // among the values are kept and do not end the list.
            ASSERT_EQ(block.SetValue(key, static_cast<int32_t>(values.size()), values.data(), delta), 1) << key;
        }
    }

    // A field as the field commands put it at a position: its result (key 0), a display name
    // (key 2) when given, and its code (key 1).
    void Field(uint16_t kind, const std::vector<char16_t>& data, uint32_t attributes, std::u16string_view result,
               std::u16string_view code, std::u16string_view name = {}) {
        // Kept because inserting the field moves End(); the name and the code must be added to the
        // field that starts here, not at the new end.
        const int32_t at = End();
        // The width word is 0 and the attributes go through AtPositionAttributes. A field of fixed
        // width therefore cannot be made with this method; the tests that need one call
        // InsertField themselves.
        ASSERT_GT(fields_.InsertField(at, kind, value_field::AtPositionAttributes(attributes), 0, data.data(),
                                      static_cast<int32_t>(data.size()), value_field::kResultKey,
                                      CTextFieldAccess::kVisibleParam, static_cast<int32_t>(result.size()),
                                      result.data(), nullptr, nullptr),
                  0);
        // Without a name no parameter is added, and ReadContents then gives an empty name.
        if (!name.empty()) {
            ASSERT_GT(fields_.InsertParam(at, value_field::kNameKey, 0, static_cast<int32_t>(name.size()), name.data(),
                                          nullptr, nullptr),
                      0);
        }
        ASSERT_GT(fields_.InsertParam(at, value_field::kCodeKey, 0, static_cast<int32_t>(code.size()), code.data(),
                                      nullptr, nullptr),
                  0);
    }
    // A linked field as the footnote command puts it.
    void LinkedField(uint16_t kind, uint32_t attributes, uint16_t word, int16_t id, std::u16string_view result) {
        // The link id is the field's whole data, one unit long. The cast keeps its 16 bits, and
        // the last test casts the unit back to int16_t to look the link up.
        const auto data = static_cast<char16_t>(id);
        ASSERT_GT(fields_.InsertField(End(), kind, attributes, word, &data, 1, 0, CTextFieldAccess::kVisibleParam,
                                      static_cast<int32_t>(result.size()), result.data(), nullptr, nullptr),
                  0);
    }

private:
    // Borrowed from the model's text stores and not released here, so the builder must not outlive
    // its model.
    CTextStore* store_ = nullptr;
    // Works on the same store as Text(), so fields and characters can be appended in turn.
    CTextFieldAccess fields_;
};

// What a text holds, read back for comparison: the text as it shows (a field as its kind and
// result, a paragraph settings block as its alignment and indents, another item as its type),
// the looks of each shown character, and each field's kind, data, result and display name.
// Field codes and flags are not compared: the stored items keep neither.
struct TextContents {
    std::u16string shown;
    // Holds entries for plain characters only. Fields, settings blocks and other items add text to
    // the shown string but no looks, so an index here is not an index into that string.
    std::vector<CTextAttrRecord> looks;
    struct FieldContents {
        uint16_t kind = 0;
        std::vector<char16_t> data;
        std::u16string result;
        std::u16string name;
    };
    // In text order, which lets two texts be compared field by field by index.
    std::vector<FieldContents> fields;
};

// Reads at most 128 units. A negative count from GetParamText becomes an empty string, so a field
// without the parameter compares as having empty text.
std::u16string ParamText(CTextFieldAccess& fields, int32_t pos, int32_t key) {
    std::array<char16_t, 128> text{};
    const int32_t n = fields.GetParamText(pos, key, text.data(), static_cast<int32_t>(text.size()), nullptr);
    return std::u16string(text.data(), static_cast<size_t>(std::max(n, 0)));
}

// The digits and a minus sign are ASCII, so widening each char gives valid UTF-16: -20 becomes
// u"-20".
std::u16string Decimal(int32_t value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

// Walks the text once, testing each position for a field, then a settings block, then another
// item, and taking it as a plain character if none fits. A text that does not exist gives empty
// contents, so a document without footnotes compares equal to another without them.
TextContents ReadContents(CDocumentModel& model, uint16_t storeId) {
    TextContents contents;
    CTextStore* store = nullptr;
    if (!model.GetTextStores()->FindStore(storeId, store) || store == nullptr) return contents;
    CTextFieldAccess fields(store, &model);
    const int32_t end = store->GetCount() - 1;
    for (int32_t pos = 0; pos < end;) {
        char16_t unit = 0;
        CTextAttrRecord looks;
        EXPECT_TRUE(store->GetCharAndAttr(pos, unit, looks));
        if (fields.IsFieldAt(pos)) {
            TextContents::FieldContents field;
            field.kind = fields.GetFieldKind(pos);
            // The buffer must have its full size before GetFieldData fills it; a negative length
            // is taken as no data.
            field.data.resize(static_cast<size_t>(std::max(fields.GetFieldDataLength(pos), 0)));
            static_cast<void>(fields.GetFieldData(pos, field.data.data(), static_cast<int32_t>(field.data.size())));
            field.result = ParamText(fields, pos, 0);
            field.name = ParamText(fields, pos, 2);
            // The field also leaves a mark in the shown text, so a field that moved among the
            // characters is noticed even when its data is intact. Kind 7 with the result "1", for
            // example, would show as "<field 7:1>".
            contents.shown += u"<field " + Decimal(field.kind) + u":" + field.result + u">";
            contents.fields.push_back(field);
            const int32_t next = fields.SkipFieldAndParams(pos);
            EXPECT_GT(next, pos);
            // A failed expectation does not stop the loop, so the position is moved on by at least
            // one unit; otherwise a bad skip would loop forever. The block and item branches guard
            // their lengths in the same way.
            pos = std::max(next, pos + 1);
            continue;
        }
        // Attach gives 1 where a settings block can be read; at other positions the walk goes on
        // to the next test.
        if (CAttrBlock block(store); block.Attach(pos) == 1) {
            CParaAttrData data{};
            EXPECT_EQ(ReadParaAttrBlock(block, *store, data), 1);
            contents.shown += u"<paragraph " + Decimal(data.Alignment);
            // Indents are written out only when their switch is set, so indents that were never
            // set differ from indents set to zero.
            if (CParaAttrData::GetSwitch(data.Switches1, CParaAttrData::kIndentShift) != CParaAttrData::kSwitchUnset) {
                for (const int16_t indent : data.Indents) contents.shown += u" " + Decimal(indent);
            }
            contents.shown += u">";
            pos += std::max(block.Length(), 1);
            continue;
        }
        // Items that are neither fields nor settings blocks start with a unit from 0x1C to 0x1F.
        // They are stepped over whole, so their type is compared but not their contents.
        if (unit >= 0x1C && unit <= 0x1F) {
            const int32_t length = fields.GetItemLength(pos);
            contents.shown += u"<item " + Decimal(unit) + u">";
            pos += std::max(length, 1);
            continue;
        }
        contents.shown.push_back(unit);
        contents.looks.push_back(looks);
        ++pos;
    }
    return contents;
}

void ExpectSameContents(const TextContents& loaded, const TextContents& saved) {
    // Converted to UTF-8 so that a failure message shows readable text. The check is non-fatal, so
    // the fields are still compared after a difference.
    EXPECT_EQ(plat::Utf16ToUtf8(loaded.shown), plat::Utf16ToUtf8(saved.shown));
    // Fatal, because the loop below uses one index for both lists.
    ASSERT_EQ(loaded.fields.size(), saved.fields.size());
    for (size_t i = 0; i < saved.fields.size(); ++i) {
        SCOPED_TRACE(saved.fields[i].kind);
        EXPECT_EQ(loaded.fields[i].kind, saved.fields[i].kind);
        if (saved.fields[i].kind == CFootnoteManager::kMarkKind || saved.fields[i].kind == CFootnoteManager::kAreaKind) {
            // A footnote's link number may move to another slot; the test checks that mark and
            // note still name one link.
        } else if (saved.fields[i].kind == numeral_field::kKind) {
            // The digit positions beyond the integer count are not kept.
            EXPECT_EQ(numeral_field::ValueText(loaded.fields[i].data), numeral_field::ValueText(saved.fields[i].data));
            // The first six units stand before the digits, which the tests write from unit 6 on;
            // unit 5 is the one set for the negative numeral. Both data vectors must hold at least
            // six units.
            EXPECT_TRUE(std::equal(saved.fields[i].data.begin(), saved.fields[i].data.begin() + 6,
                                   loaded.fields[i].data.begin(), loaded.fields[i].data.begin() + 6));
        } else {
            EXPECT_EQ(loaded.fields[i].data, saved.fields[i].data);
        }
        EXPECT_EQ(plat::Utf16ToUtf8(loaded.fields[i].result), plat::Utf16ToUtf8(saved.fields[i].result));
        EXPECT_EQ(plat::Utf16ToUtf8(loaded.fields[i].name), plat::Utf16ToUtf8(saved.fields[i].name));
    }
    // Nothing is lost by returning quietly: each plain character adds one unit to the shown text
    // and one look, so a different count normally goes with a shown text that has already failed
    // above.
    if (loaded.looks.size() != saved.looks.size()) return;
    for (size_t i = 0; i < saved.looks.size(); ++i) {
        // The flags come last in the message because std::hex stays in force for the numbers after
        // it.
        EXPECT_TRUE(loaded.looks[i] == saved.looks[i])
            << "character " << i << " size " << loaded.looks[i].CharSize << "/" << saved.looks[i].CharSize
            << " font " << loaded.looks[i].Font << "/" << saved.looks[i].Font << " flags " << std::hex
            << loaded.looks[i].Flags << "/" << saved.looks[i].Flags;
    }
}

// How a field laid out by its kind stands in the laid-out body: its advance and whether its
// text was cut at its width.
struct FieldExtent {
    // The sum over all items of the field, since a field may be laid out as more than one.
    int32_t advance = 0;
    // True as soon as one of the field's items was cut.
    bool cut = false;
};

// The fields of the body laid out by their kind, in text order.
std::vector<FieldExtent> LaidOutFields(CDocumentModel& model) {
    CALayoutManager& manager = *model.GetLayoutManager();
    // The layout is reset first, so LayoutAll works from the text as it stands now and not from an
    // earlier result.
    EXPECT_EQ(manager.ResetLayout(0), 1);
    EXPECT_EQ(manager.LayoutAll(), 1);
    CAAreaLayout& area = *manager.GetMainArea();
    // Keyed by text position for two reasons: items with the same position add up to one field,
    // and a std::map gives the fields back in text order, which the caller needs to find the last
    // one.
    std::map<int32_t, FieldExtent> byPosition;
    for (int32_t n = 0; n < area.Table().LineCount(); ++n) {
        // The items have to be loaded for each line before the area's item array is read; a line
        // that loads none is skipped.
        if (area.Table().LoadItems(n) == 0) continue;
        CALineItemArray* items = area.GetItemArray();
        for (int32_t i = 0; items != nullptr && i < items->ItemCount; ++i) {
            const CALineItem& item = *items->GetItem(i);
            // Plain characters and fields not marked as laid out by their kind are left out, so
            // the result can be shorter than the list of fields in the text.
            if ((item.Flags & item_flag::kFieldItem) == 0) continue;
            FieldExtent& extent = byPosition[item.Pos];
            extent.advance += item.FullAdvance();
            extent.cut = extent.cut || (item.Flags & item_flag::kCutAtWidth) != 0;
        }
    }
    std::vector<FieldExtent> extents;
    for (const auto& [pos, extent] : byPosition) extents.push_back(extent);
    return extents;
}

class StoredTextRoundTrip : public ::testing::Test {
protected:
    CDocumentModel& Source() { return *GetDocumentModel(*source_.GetControl()); }

    // The source saved in the format and loaded into a new document; the loaded document.
    void SaveAndLoad(int32_t format, FiledDocument& target) {
        // A new storage for each call keeps the streams of one format out of the other. It is
        // released on return, so callers examine the loaded document after its storage is gone.
        // The target comes in as a parameter because fatal assertions need a void function.
        plat::ComPtr<plat::IStorage> storage;
        ASSERT_FALSE(plat::Failed(plat::CreateMemoryStorage(storage.Out())));
        ASSERT_EQ(Source().SaveToStorage(storage.Get(), format, 0), engine_result::kOk);
        ASSERT_EQ(GetDocumentModel(*target.GetControl())->LoadFromStorage(storage.Get(), format, 0),
                  engine_result::kOk);
    }

    // The round trip in both formats: the body and the footnote text come back as they were.
    void ExpectRoundTrip() {
        // Read before the first save, so the loaded documents are measured against the text as it
        // was built, even if saving were to change the source.
        const TextContents body = ReadContents(Source(), CDocTextStores::kBodyStoreId);
        const TextContents notes = ReadContents(Source(), CDocTextStores::kFootnoteStoreId);
        for (const int32_t format : {kStoredTextV5, kStoredTextV6}) {
            SCOPED_TRACE(format);
            // A new document for each format, so the second load does not start from the text of
            // the first.
            FiledDocument target;
            ASSERT_NO_FATAL_FAILURE(SaveAndLoad(format, target));
            CDocumentModel& loaded = *GetDocumentModel(*target.GetControl());
            {
                SCOPED_TRACE("body");
                ExpectSameContents(ReadContents(loaded, CDocTextStores::kBodyStoreId), body);
            }
            {
                SCOPED_TRACE("footnotes");
                ExpectSameContents(ReadContents(loaded, CDocTextStores::kFootnoteStoreId), notes);
            }
        }
    }

    // A footnote as the footnote command puts it: its mark at the end of the body, its number
    // and text (with the looks) at the end of the footnote text.
    void AddFootnote(TextBuilder& body, std::u16string_view text, const CTextAttrRecord& looks = CTextAttrRecord::Blank()) {
        constexpr uint32_t kMarkAttributes = 0x100187;
        constexpr uint32_t kNoteAttributes = 0x300D87;
        CFootnoteManager& footnotes = *Source().GetFootnoteSettings(0);
        // The order matters. The link must exist before positions are given to it, and each
        // position is taken before its field goes in, because the insertion moves the end. The
        // same id is stored in the note's field and in the mark's field, which is what ties the
        // two together.
        const int16_t id = footnotes.AllocLinkId();
        ASSERT_EQ(footnotes.CreateLink(id, 0, 0, 0), 1);
        TextBuilder notes(Source(), CDocTextStores::kFootnoteStoreId);
        const int32_t notePlace = notes.End();
        notes.LinkedField(CFootnoteManager::kAreaKind, kNoteAttributes, 0, id, u"*1");
        notes.Text(text, looks);
        // Each note ends its own paragraph, so the next call starts a new one behind it.
        notes.ParagraphEnd();
        ASSERT_EQ(footnotes.SetAreaPosition(id, notePlace), 1);
        const int32_t markPlace = body.End();
        body.LinkedField(CFootnoteManager::kMarkKind, kMarkAttributes, 0xFFFF, id, u"1");
        // Gives the link the place of its mark, the last step that joins body and note. Since both
        // texts are only appended to, the positions recorded for earlier footnotes stay right.
        ASSERT_EQ(footnotes.Relink(id, markPlace, CFootnoteManager::kMarkKind, body.Fields(), false), 1);
    }

    // Declared before the source document so that it is set up first and torn down last, around
    // the document's whole life.
    document_test::FixedDocumentEnvironment environment_;
    FiledDocument source_;
};

// Covers full-width and half-width characters side by side, tabs inside, at the start and at the
// end of a paragraph, and a last paragraph with no end mark.
TEST_F(StoredTextRoundTrip, JapaneseTextWithTabsAndParagraphs) {
    TextBuilder body(Source(), CDocTextStores::kBodyStoreId);
    body.Text(u"全角の漢字とｶﾀｶﾅ、ABC と ＡＢＣ１２３\t後ろ");
    body.ParagraphEnd();
    body.ParagraphEnd();  // an empty paragraph
    body.Text(u"\t三段落目\t");
    body.ParagraphEnd();
    body.Text(u"最後");
    ExpectRoundTrip();
}

// The body opens with an empty paragraph and closes with two paragraph ends in a row, so a load
// that drops or merges empty paragraphs at either edge changes the shown text.
TEST_F(StoredTextRoundTrip, EmptyParagraphsAtTheStartAndTheEnd) {
    TextBuilder body(Source(), CDocTextStores::kBodyStoreId);
    body.ParagraphEnd();
    body.Text(u"ﾊﾝｶｸ　全角の空白");
    body.ParagraphEnd();
    body.ParagraphEnd();
    ExpectRoundTrip();
}

TEST_F(StoredTextRoundTrip, CharacterLooks) {
    CFontTable& fonts = *Source().GetFontTable();
    int16_t font = -1;
    // The looks refer to a font by its number in the document's font table, so the name has to be
    // entered there first.
    ASSERT_EQ(fonts.FindOrAddByName(font, u"IPAGothic,Regular"), 1);
    CTextAttrRecord bold = CTextAttrRecord::Blank();
    bold.SetBold(true);
    CTextAttrRecord large = CTextAttrRecord::Blank();
    // 12 points are 12 × 2540 / 72 = 423.3 hundredths of a millimetre, stored as 423.
    large.CharSize = 423;  // 12 points in hundredths of a millimetre
    large.SetAdjustment(true);  // an unset adjustment loads as on, the default
    CTextAttrRecord face = CTextAttrRecord::Blank();
    face.Font = static_cast<uint16_t>(font);
    // Assigning Font alone leaves the flags as they are, so the record is marked as not blank by
    // hand.
    face.Flags |= CTextAttrRecord::kNotBlank;

    CTextAttrRecord marked = CTextAttrRecord::Blank();
    marked.SetItalic(true);
    marked.SetUnderLine(1);
    marked.CharColor = 0x0000FF;  // red
    marked.Flags |= CTextAttrRecord::kNotBlank;

    TextBuilder body(Source(), CDocTextStores::kBodyStoreId);
    body.Text(u"普通");
    body.Text(u"太字", bold);
    body.Text(u"斜体ｱ", marked);
    body.Text(u"大きい", large);
    body.Text(u"書体Ab", face);
    // Face and bold together, right after the same face alone: here only one of the two looks
    // changes.
    CTextAttrRecord boldFace = face;
    boldFace.SetBold(true);
    body.Text(u"太い書体", boldFace);
    // Going back to plain text checks that the looks before it end where they should.
    body.Text(u"普通");
    ExpectRoundTrip();
}

TEST_F(StoredTextRoundTrip, ParagraphIndentsAndAlignment) {
    TextBuilder body(Source(), CDocTextStores::kBodyStoreId);
    constexpr uint16_t kAlignmentKey = 36;
    constexpr uint16_t kIndentsKey = 38;
    // Indents in half-width columns (unit 0): head 4, end 2, first line 6 and 0.
    body.ParagraphBlock({{kAlignmentKey, std::u16string(1, 2)}, {kIndentsKey, std::u16string{0, 4, 2, 6, 0}}});
    // Parentheses and braces differ in the blocks around this text: std::u16string(1, 2) is one
    // unit with the value 2, while the braced list is five separate values.
    body.Text(u"中央に寄せた段落");
    body.ParagraphEnd();
    body.ParagraphBlock({{kAlignmentKey, std::u16string(1, 0)}, {kIndentsKey, std::u16string{0, 1, 0, 0, 3}}});
    body.Text(u"次の段落");
    ExpectRoundTrip();
}

TEST_F(StoredTextRoundTrip, DateTimeNumeralAndInformationFields) {
    CDateFieldSettings date;
    date.InputWay = kInputWayStored;
    date.Format.PunctualMarkType = 3;
    const DateValue day{2024, 5, 17};
    CTimeFieldSettings time;
    time.InputWay = kInputWayStored;
    const TimeValue moment{13, 5, 9};
    CNumeralFieldSettings numeral;
    numeral.Format.IntegerDigit = 3;
    numeral.Format.DecimalDigit = 2;
    // Encoded without a value; the digits are then written straight into their units.
    std::vector<char16_t> number = numeral_field::Encode(numeral, {});
    // Integer digits start at unit 6 and decimals at unit 19. With three integer and two decimal
    // digits this reads 123.45.
    number[6] = 1, number[7] = 2, number[8] = 3, number[19] = 4, number[20] = 5;

    TextBuilder body(Source(), CDocTextStores::kBodyStoreId);
    body.Text(u"日付");
    // Data and shown text are made from the same settings and value, so the field is consistent
    // before it is saved.
    body.Field(value_field::kDateKind, value_field::EncodeDate(date, day),
               value_field::ClockAttributes(date.InputWay, false), value_field::DateText(date, day), u"DATE");
    body.Text(u"時刻");
    body.Field(value_field::kTimeKind, value_field::EncodeTime(time, moment),
               value_field::ClockAttributes(time.InputWay, false), value_field::TimeText(time, moment), u"TIME");
    body.ParagraphEnd();
    body.Field(numeral_field::kKind, number, numeral_field::kEditableAttributes,
               FormatNumeral(numeral.Format, numeral_field::ValueText(number)), u"NUM");
    body.Text(u"作成者は");
    // The one field here with a display name, so it also checks that the name comes back.
    body.Field(value_field::kDocInfoKind, value_field::EncodeDocInfo(0), value_field::kDocInfoComputedAttributes,
               u"山田", u"INFO", u"作成者");
    body.Text(u"です");
    ExpectRoundTrip();
}

TEST_F(StoredTextRoundTrip, DateAndTimeFieldsThatShowTheCurrentValue) {
    // 2026-12-18 09:30:15 UTC.
    plat::VirtualClock clock(1797586215000);
    // Stays installed to the end of the test, so building, saving and loading all see the same
    // moment. With a running clock, a field that takes the current value again on loading could
    // show another second.
    plat::ScopedClock installed(clock);
    const plat::SystemTime now = clock.LocalTime();
    CDateFieldSettings date;
    date.InputWay = kInputWayNow;
    const DateValue today{now.year, now.month, now.day};
    CTimeFieldSettings time;
    time.InputWay = kInputWayNow;
    const TimeValue moment{now.hour, now.minute, now.second};

    TextBuilder body(Source(), CDocTextStores::kBodyStoreId);
    body.Field(value_field::kDateKind, value_field::EncodeDate(date, today),
               value_field::ClockAttributes(date.InputWay, false), value_field::DateText(date, today), u"DATE");
    // A lone tab between the two fields leaves no ordinary text at either edge of the paragraph.
    body.Text(u"\t");
    body.Field(value_field::kTimeKind, value_field::EncodeTime(time, moment),
               value_field::ClockAttributes(time.InputWay, false), value_field::TimeText(time, moment), u"TIME");
    ExpectRoundTrip();
}

// A paragraph the select list's ranges cover (an unfolded paragraph) comes back covered, over
// its whole text; the paragraphs around it stay uncovered.
TEST_F(StoredTextRoundTrip, AParagraphCoveredByAnAbstractRange) {
    constexpr int16_t kKey = CAbstractRangeTable::kHiddenBySelectList;
    TextBuilder body(Source(), CDocTextStores::kBodyStoreId);
    body.Text(u"一段落目");
    body.ParagraphEnd();
    const int32_t start = body.End();
    body.Text(u"二段落目の本文");
    // The position of the paragraph end itself. The text has seven characters, so this is start +
    // 7, and the range must come back with exactly these two bounds.
    const int32_t breakAt = body.End();
    body.ParagraphEnd();
    body.Text(u"三段落目");
    ASSERT_EQ(Source().GetAbstractRangeTable(1)->AddRange(start, breakAt, kKey), 1);
    for (const int32_t format : {kStoredTextV5, kStoredTextV6}) {
        SCOPED_TRACE(format);
        FiledDocument target;
        ASSERT_NO_FATAL_FAILURE(SaveAndLoad(format, target));
        // Checked for null before use, so a load that made no range table fails here with a clear
        // message.
        CAbstractRangeTable* ranges = GetDocumentModel(*target.GetControl())->GetAbstractRangeTable(0);
        ASSERT_NE(ranges, nullptr);
        // Exactly one range: the uncovered paragraphs before and after must not add their own.
        ASSERT_EQ(ranges->RangeCount(kKey), 1);
        EXPECT_EQ(*ranges->GetRange(0, kKey), (AbstractRange{start, breakAt}));
    }
}

TEST_F(StoredTextRoundTrip, AParagraphWithoutSettingsAfterOneWithThem) {
    CDateFieldSettings date;
    date.InputWay = kInputWayStored;
    const DateValue day{2024, 5, 17};
    CTextAttrRecord bold = CTextAttrRecord::Blank();
    bold.SetBold(true);
    TextBuilder body(Source(), CDocTextStores::kBodyStoreId);
    // Key 36 is the alignment. The second paragraph gets no block, so alignment carried over from
    // the first would add a "<paragraph" entry to the shown text.
    body.ParagraphBlock({{36, std::u16string(1, 1)}});
    body.Field(value_field::kDateKind, value_field::EncodeDate(date, day),
               value_field::ClockAttributes(date.InputWay, false), value_field::DateText(date, day), u"DATE");
    // The tab is bold as well, while the tab in the next paragraph is plain, so looks are compared
    // on tabs too.
    body.Text(u"太字\t", bold);
    body.ParagraphEnd();
    body.Text(u"ab\tｱｲ");
    ExpectRoundTrip();
}

TEST_F(StoredTextRoundTrip, WidthRatiosAdjustmentOffAndANegativeNumeral) {
    CTextAttrRecord wide = CTextAttrRecord::Blank();
    // Twice the width at normal height; the two ratios differ, so mixing them up would be noticed.
    wide.CharHRatio = 200;
    wide.CharVRatio = 100;
    wide.Flags |= CTextAttrRecord::kNotBlank;
    CTextAttrRecord small = CTextAttrRecord::Blank();
    small.CharSize = 370;  // 10.5 points
    // Off is the case that must be stored explicitly, because an unset adjustment loads as on.
    small.SetAdjustment(false);
    CNumeralFieldSettings numeral;
    numeral.Format.IntegerDigit = 4;
    numeral.Format.CommaInsertion = 1;
    std::vector<char16_t> number = numeral_field::Encode(numeral, {});
    // Unit 5 makes the number negative and the digits follow from unit 6, giving -1234 with four
    // integer digits.
    number[5] = 1, number[6] = 1, number[7] = 2, number[8] = 3, number[9] = 4;
    TextBuilder body(Source(), CDocTextStores::kBodyStoreId);
    body.Text(u"横長", wide);
    body.Text(u"小さいabc", small);
    body.Field(numeral_field::kKind, number, numeral_field::kEditableAttributes,
               FormatNumeral(numeral.Format, numeral_field::ValueText(number)), u"NUM");
    body.Text(u"　");
    ExpectRoundTrip();
}

// A date field made over a range keeps its width (tenths of a pitch); two footnotes whose texts
// have looks and tabs.
TEST_F(StoredTextRoundTrip, AFixedWidthDateAndTwoFootnotes) {
    CDateFieldSettings date;
    date.InputWay = kInputWayStored;
    const DateValue day{2024, 5, 17};
    TextBuilder body(Source(), CDocTextStores::kBodyStoreId);
    const std::vector<char16_t> data = value_field::EncodeDate(date, day);
    const std::u16string result = value_field::DateText(date, day);
    CTextFieldAccess& fields = body.Fields();
    body.Text(u"範囲");
    // InsertField is called directly because TextBuilder::Field would pass a width of 0. Here the
    // word is 105, or 10.5 pitches, so the half pitch has to be kept as well. Bit 4 is cleared
    // from the attributes for the fixed width.
    ASSERT_GT(fields.InsertField(body.End(), value_field::kDateKind, value_field::kEditableAttributes & ~(1u << 4), 105, data.data(),
                                 static_cast<int32_t>(data.size()), 0, CTextFieldAccess::kVisibleParam,
                                 static_cast<int32_t>(result.size()), result.data(), nullptr, nullptr), 0);
    body.Text(u"後");

    CTextAttrRecord bold = CTextAttrRecord::Blank();
    bold.SetBold(true);
    // Two notes show that each mark still comes back in its place with text between and after
    // them. The first note has a tab inside its bold text.
    for (const std::u16string_view text : {u"脚注\t太", u"二つ目"}) {
        ASSERT_NO_FATAL_FAILURE(AddFootnote(body, text, bold));
        body.Text(u"文");
    }
    ExpectRoundTrip();
}

// Value fields put in at a position are as wide as their text, whose Latin characters lay out
// wider than half a character each; a field of a fixed width is wider than its text. The first
// come back as wide as their text, the last as wide as it was, and none is cut.
TEST_F(StoredTextRoundTrip, ValueFieldsShowTheirWholeTextAfterTheRoundTrip) {
    CDateFieldSettings date;
    date.InputWay = kInputWayStored;
    const DateValue day{2026, 12, 15};
    CTimeFieldSettings time;
    time.InputWay = kInputWayStored;
    const TimeValue moment{9, 5, 7};
    CNumeralFieldSettings numeral;
    numeral.Format.IntegerDigit = 5;
    numeral.Format.DecimalDigit = 2;
    std::vector<char16_t> number = numeral_field::Encode(numeral, {});
    // The digits 4, 5, 0, 0, 8 and the decimals 2, 5 make 45008.25, with zeros in the middle that
    // must not be dropped.
    number[6] = 4, number[7] = 5, number[8] = 0, number[9] = 0, number[10] = 8, number[19] = 2, number[20] = 5;
    // Data and text are kept because the same date goes in twice, once as wide as its text and
    // once with a fixed width.
    const std::vector<char16_t> dateData = value_field::EncodeDate(date, day);
    const std::u16string dateText = value_field::DateText(date, day);

    TextBuilder body(Source(), CDocTextStores::kBodyStoreId);
    body.Text(u"作成日：");
    body.Field(value_field::kDateKind, dateData, value_field::ClockAttributes(date.InputWay, false), dateText, u"DATE");
    body.Text(u"時刻");
    body.Field(value_field::kTimeKind, value_field::EncodeTime(time, moment),
               value_field::ClockAttributes(time.InputWay, false), value_field::TimeText(time, moment), u"TIME");
    body.Text(u"金額");
    body.Field(numeral_field::kKind, number, numeral_field::kEditableAttributes,
               FormatNumeral(numeral.Format, numeral_field::ValueText(number)), u"NUM");
    body.Text(u"作成者");
    body.Field(value_field::kDocInfoKind, value_field::EncodeDocInfo(0), value_field::kDocInfoComputedAttributes,
               u"Yamada Wm.", u"INFO", u"作成者");
    body.Text(u"幅");
    // 300 tenths are 30 columns, well beyond the length of the date text.
    constexpr uint16_t kThirtyColumns = 300;  // tenths of the half-width pitch
    ASSERT_GT(body.Fields().InsertField(body.End(), value_field::kDateKind, value_field::kEditableAttributes & ~(1u << 4),
                                        kThirtyColumns, dateData.data(), static_cast<int32_t>(dateData.size()), 0,
                                        CTextFieldAccess::kVisibleParam, static_cast<int32_t>(dateText.size()),
                                        dateText.data(), nullptr, nullptr),
              0);
    body.Text(u"後");
    // The source is laid out first to have the widths the loaded documents are measured against.
    const std::vector<FieldExtent> shown = LaidOutFields(Source());
    // Date, time, numeral, document information and the fixed-width date: all five must be laid
    // out by their kind.
    ASSERT_EQ(shown.size(), 5u);
    for (const FieldExtent& field : shown) EXPECT_FALSE(field.cut);
    // The fixed-width date was put in last, and LaidOutFields keeps text order. One thirtieth of
    // its advance is about one column, which is the tolerance used below.
    const FieldExtent& fixed = shown.back();

    for (const int32_t format : {kStoredTextV5, kStoredTextV6}) {
        SCOPED_TRACE(format);
        FiledDocument target;
        ASSERT_NO_FATAL_FAILURE(SaveAndLoad(format, target));
        const std::vector<FieldExtent> loaded = LaidOutFields(*GetDocumentModel(*target.GetControl()));
        // Fatal, because the comparison below takes the last entry and would otherwise match the
        // wrong field or an empty list.
        ASSERT_EQ(loaded.size(), shown.size());
        for (size_t i = 0; i < loaded.size(); ++i) EXPECT_FALSE(loaded[i].cut) << "field " << i;
        // The pitch spread may move the fixed width by less than a column.
        EXPECT_LT(std::abs(loaded.back().advance - fixed.advance), fixed.advance / 30);
    }
}

TEST_F(StoredTextRoundTrip, AFootnoteWithItsText) {
    TextBuilder body(Source(), CDocTextStores::kBodyStoreId);
    body.Text(u"注の付く語");
    ASSERT_NO_FATAL_FAILURE(AddFootnote(body, u"脚注の本文"));
    body.Text(u"の後");
    ExpectRoundTrip();

    // A separate round trip, because ExpectSameContents passes over the link numbers of footnote
    // fields. What is checked here is that mark and note still share one.
    FiledDocument target;
    ASSERT_NO_FATAL_FAILURE(SaveAndLoad(kStoredTextV6, target));
    CDocumentModel& loaded = *GetDocumentModel(*target.GetControl());
    const TextContents marks = ReadContents(loaded, CDocTextStores::kBodyStoreId);
    const TextContents numbers = ReadContents(loaded, CDocTextStores::kFootnoteStoreId);
    ASSERT_EQ(marks.fields.size(), 1u);
    ASSERT_FALSE(numbers.fields.empty());
    ASSERT_EQ(marks.fields[0].data.size(), 1u);
    // The note's field is the last one in the footnote text, whatever fields may stand before it.
    EXPECT_EQ(marks.fields[0].data, numbers.fields.back().data);
    FootnoteLink link;
    // Equal numbers are not enough: the number must also name a link that the loaded document's
    // footnote manager can read.
    EXPECT_EQ(loaded.GetFootnoteSettings(0)->ReadLink(static_cast<int16_t>(marks.fields[0].data[0]), link), 1);
}

}  // namespace
}  // namespace vlk
