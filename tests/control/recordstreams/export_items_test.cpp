/*
 * Checks how fields, paragraph attributes and text in a text store become the bytes of a saved
 * document, down to exact sizes and offsets. The fixture lays fields or an attribute block into
 * the store, binds the reader to that store and the writer to the stored-text buffers, and then
 * asks the export context to export. A field goes through ExportField; a paragraph start goes
 * through TakeParagraphItems, which reads, and then BeginParagraph, which writes the header. The
 * context carries state between calls: the reader's position, the bytes written, the count of cut
 * items and a result code. The plain TEST cases need no store and check the value conversions and
 * the column fitting alone.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "control/layout/line_records.h"
#include "control/links/footnote_manager.h"
#include "control/links/named_range_table.h"
#include "control/links/note_table.h"
#include "control/records/stored_field_values.h"
#include "control/records/stored_paragraph_entries.h"
#include "control/records/stored_text_buffers.h"
#include "control/recordstreams/text_export_context.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/text_layout_style.h"
#include "control/textstore/attr_block.h"
#include "control/textstore/code32_item.h"
#include "control/textstore/text_document.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_store.h"
#include "platform/base/exceptions.h"

namespace vlk {

namespace {

// A document that answers null for what the tests do not supply. The style sheet, footnotes, notes
// and named ranges are owned here and stay null until a test creates them, so a test selects a
// missing-table path simply by leaving the member unset.
class FootnoteDocument final : public ITextDocument {
public:
    CDocTextStores* GetTextStores() const override { return nullptr; }
    CTextStore* FindTextStore(const AreaDescriptor&) override { return nullptr; }
    CTextPositionTable* GetPositionTable(int32_t) override { return nullptr; }
    CTextRangeTable* GetRangeTable(int32_t) override { return nullptr; }
    CLayoutStyleSheet* GetStyleSheet() const override { return sheet.get(); }
    CFontTable* GetFontTable() const override { return nullptr; }
    CNumberingSettings* GetNumberingSettings(int32_t) override { return nullptr; }
    CPageRefManager* GetPageReferSettings(int32_t) override { return nullptr; }
    CFootnoteManager* GetFootnoteSettings(int32_t) override { return footnotes.get(); }
    CNoteTable* GetNoteTable(int32_t) override { return notes.get(); }
    CNamedRangeTable* GetNamedRangeTable(int32_t) override { return namedRanges.get(); }

    std::unique_ptr<CFootnoteManager> footnotes;
    std::unique_ptr<CNoteTable> notes;
    std::unique_ptr<CNamedRangeTable> namedRanges;
    std::unique_ptr<CLayoutStyleSheet> sheet;
};

// A text store, stored-text buffers and an export context whose reader and writer are bound
// to them, as the export walk binds them.
class ExportItems : public ::testing::Test {
protected:
    // The context is built from pass_ after the document pointer and the style callback are in
    // place. Its reader and writer are not attached here: a test has to call Bind, directly or
    // through StartWithBlock, before it exports.
    ExportItems() : store_(nullptr, 0, false) {
        EXPECT_TRUE(buffers_.Prepare());
        pass_.document = &document_;
        // Only style id 0x20 has a stored number, 3; other ids give 0xFFFF. Expected headers that
        // contain the entry 0, 1, 3 get their 3 from here.
        pass_.storedTextStyleNumber = [](uint16_t id) { return id == 0x20 ? uint16_t{3} : uint16_t{0xFFFF}; };
        context_ = std::make_unique<CTextExportContext>(pass_, 4, 0);
    }

    // A field of the kind with its data, value and flags and one slot of the text; its length.
    int32_t AddField(uint16_t kind, std::vector<char16_t> data, uint16_t value = 0, uint32_t flags = 0x4,
                     std::u16string_view text = u"") {
        CTextFieldAccess fields(&store_, &document_);
        // Inserting in front of the store's last unit makes successive calls lay their fields one
        // after another in call order, behind an attribute block or text already there.
        const int32_t at = store_.GetCount() - 1;
        const char16_t none = 0;
        // An empty text is passed as length 0 together with a pointer to a real unit, so the call
        // does not depend on what data() of an empty view returns.
        const int32_t length = fields.InsertField(at, kind, flags, value, data.data(), static_cast<int32_t>(data.size()),
                                                  0, 0, static_cast<int32_t>(text.size()),
                                                  text.empty() ? &none : text.data(), nullptr, nullptr);
        // A failed insertion is only recorded and the bad length still goes back to the caller,
        // since a function that returns a value cannot use the ASSERT macros.
        EXPECT_GT(length, 0);
        return length;
    }

    // The document's style sheet holds one text style, id 0x20 (stored number 3), set by edit.
    template <class Edit>
    void UseParagraphStyle(Edit edit) {
        // Replaces any earlier sheet, so a loop can call this once per case without the styles
        // adding up. The function returns void because ASSERT needs it; a failed ASSERT leaves
        // this helper only, and the calling test goes on.
        document_.sheet = std::make_unique<CLayoutStyleSheet>();
        CTextLayoutStyle style;
        ResetTextLayoutStyle(style);
        edit(style);
        uint16_t id = 0;
        // The id has to come out as 0x20, because the fixture's style callback knows no other id
        // and the tests name 0x20 in their keys.
        ASSERT_EQ(document_.sheet->AddTextStyle(style, u"段落", &id, 0x20), 0);
        ASSERT_EQ(id, 0x20);
    }

    using Keys = std::vector<std::pair<uint16_t, std::vector<char16_t>>>;
    // Empties the store, starts it with an attribute block of the keys and binds a new context
    // to it: the block's length.
    int32_t StartWithBlock(const Keys& keys) {
        // Store, buffers and context are all renewed so that a loop's cases cannot see each
        // other's keys or bytes. The new context starts unattached, which is why Bind follows its
        // creation. SetValue's delta is ignored: the length is read from the block at the end,
        // after all keys are in.
        store_.Clear();
        EXPECT_TRUE(buffers_.Prepare());
        CAttrBlock block(&store_);
        int32_t length = 0, delta = 0;
        EXPECT_EQ(block.Create(0, length), 1);
        for (const auto& [key, values] : keys) {
            EXPECT_EQ(block.SetValue(key, static_cast<int32_t>(values.size()), values.data(), delta), 1);
        }
        context_ = std::make_unique<CTextExportContext>(pass_, 4, 0);
        Bind();
        return block.Length();
    }

    // Attaches the writer to the shared buffers and the reader to the store at readerAt. A
    // position other than 0 lets a test start at a later field or item and skip what lies before
    // it.
    void Bind(int32_t readerAt = 0) {
        ASSERT_TRUE(context_->Writer().Attach(buffers_.bytes.get(), buffers_.words.get()));
        ASSERT_TRUE(context_->Reader().Attach(&store_, readerAt));
    }

    // Copies everything written since the writer was attached, not just the last export. A test
    // that exports several fields therefore remembers the earlier size and reads the new item from
    // that offset.
    std::vector<uint8_t> Stored() {
        CStoredTextWriter& writer = context_->Writer();
        std::vector<uint8_t> bytes(writer.Tell());
        EXPECT_EQ(writer.CopyBytes(0, bytes), bytes.size());
        return bytes;
    }

    // Words are stored low byte first: 0x1E, 0x05 reads as 0x051E. Access goes through at(), so an
    // item that is too short throws std::out_of_range instead of being read past its end.
    static uint16_t U16(const std::vector<uint8_t>& bytes, size_t at) {
        return static_cast<uint16_t>(bytes.at(at) | (bytes.at(at + 1) << 8));
    }
    // Joins two words, the low one first: the bytes 27 40 00 00 give 0x4027.
    static uint32_t U32(const std::vector<uint8_t>& bytes, size_t at) {
        return U16(bytes, at) | (uint32_t{U16(bytes, at + 2)} << 16);
    }

    // pass_ points at document_, and context_ is attached to store_ and buffers_. Members are
    // destroyed in reverse order, so context_ has to stay last to go before the objects it uses.
    FootnoteDocument document_;
    StoredTextPass pass_;
    CTextStore store_;
    StoredTextBuffers buffers_;
    std::unique_ptr<CTextExportContext> context_;
};

// The field is consumed although it writes nothing: both the returned length and the reader's
// position cover all of it, so a following export would start behind it.
TEST_F(ExportItems, AFieldWithoutAStoredFormLeavesNothingAndTheExportGoesOn) {
    const int32_t length = AddField(44, {1, 2, 3});
    Bind();
    EXPECT_EQ(context_->ExportField(length), length);
    EXPECT_EQ(context_->Reader().Tell(), length);
    EXPECT_TRUE(Stored().empty());
}

// The manager exists here, and the link value 0xFFFF is what leads to the NOTE text and link
// number 0. The next test removes the manager instead.
TEST_F(ExportItems, AFootnoteNumberWithoutALinkWritesNoteInItsItem) {
    document_.footnotes = std::make_unique<CFootnoteManager>();
    const int32_t length = AddField(15, {0xFFFF});
    Bind();
    EXPECT_EQ(context_->ExportField(length), length);
    const std::vector<uint8_t> bytes = Stored();
    // The layout that later tests build on: 12 bytes of item header, 18 of extended part, then a
    // 12-byte result header and its text. The result header thus starts at 30 and the text at 42.
    ASSERT_EQ(bytes.size(), 12u + 18u + 12u + 4u);
    // Item header, extended part, result header, result text: in stored order.
    EXPECT_EQ(bytes[0], 0x1E);
    EXPECT_EQ(bytes[1], 5);
    // The item's length covers all 46 bytes, while the length in the result header further down
    // covers only itself and its text, 12 + 4 = 16.
    EXPECT_EQ(U16(bytes, 2), bytes.size());
    EXPECT_EQ(U16(bytes, 4), 4) << "the width of NOTE";
    EXPECT_EQ(U16(bytes, 6), 15);
    EXPECT_EQ(U32(bytes, 8), 0x4027u);
    EXPECT_EQ(U32(bytes, 12), 0x1902u);
    EXPECT_EQ(U16(bytes, 26), 0) << "link number 0";
    EXPECT_EQ(bytes[30], 0x1E);
    EXPECT_EQ(bytes[31], 0x80);
    EXPECT_EQ(U16(bytes, 32), 16);
    EXPECT_EQ(U16(bytes, 38), 66);
    EXPECT_EQ(std::string(bytes.begin() + 42, bytes.end()), "NOTE");
}

// document_.footnotes is left null, so the field's link 3 has no manager to be looked up in. The
// export reports this with an exception, unlike a missing link, which gives NOTE.
TEST_F(ExportItems, AFootnoteFieldWithoutTheFootnoteManagerFailsTheSave) {
    const int32_t length = AddField(15, {3});
    Bind();
    EXPECT_THROW(context_->ExportField(length), plat::CArchiveException);
}

TEST_F(ExportItems, ANumeralFieldBecomesAStoredNumeralItem) {
    std::vector<char16_t> data(24, 0);
    data[1] = 0xFFFF;
    data[3] = 0x2000;            // the 2-bit field at bits 13-14 as the load renumbers it: 1
    data[4] = 3 | (5 << 4);      // 3 integer and 5 fraction digits
    data[6] = 1, data[7] = 2, data[8] = 3;
    // Integer digits lie in units 6 to 18 as values, and -48 marks an unused place, being a NUL
    // character less '0'. Here 1, 2, 3 are followed by ten unused places, and the stored block
    // puts them in front as zeros: ten zeros and 123 make the 13 digits expected below.
    for (int i = 9; i <= 18; ++i) data[i] = static_cast<char16_t>(-48);
    // The fraction digits start at unit 19. The remaining units up to 23 are 0, so five digits,
    // 45000, are stored.
    data[19] = 4, data[20] = 5;
    const int32_t length = AddField(50, data, 100);
    Bind();
    EXPECT_EQ(context_->ExportField(length), length);
    const std::vector<uint8_t> bytes = Stored();
    // 30 bytes of headers, a 28-byte body and a result header without text, so the body starts at
    // 30 and the result header at 58.
    ASSERT_EQ(bytes.size(), 30u + 28u + 12u);
    EXPECT_EQ(bytes[1], 7);
    EXPECT_EQ(U16(bytes, 4), 10) << "value 100 in tenths";
    EXPECT_EQ(U16(bytes, 6), 19);
    EXPECT_EQ(U32(bytes, 8), 0x4229u | 0x100u);
    EXPECT_EQ(U32(bytes, 12), 0x20000u);
    EXPECT_EQ(U16(bytes, 28), 28) << "body length";
    // Unit 4 is 3 | (5 << 4) = 0x53 and lands in the high half of the word. The low half is 0
    // because the 1 at bits 13-14 of unit 3 is turned back to the stored numbering.
    EXPECT_EQ(U32(bytes, 32), 0x530000u) << "bits 13-14 back to 0, digit counts from unit 4";
    const std::string block(bytes.begin() + 36, bytes.begin() + 58);
    EXPECT_EQ(block, std::string("\0" "0000000000123" "\0" "45000" "\0\0", 22));
    EXPECT_EQ(U16(bytes, 58 + 8), 64) << "the result header's looks values";
}

// Bits 1-2 of unit 0 tell the kinds of date apart: 2 is fixed, 4 is today's. Bit 0 marks a
// numbered field, so 3 is the fixed value with a number; it loses the 0x100 item flag and gains
// 0x10000 in the extended flags.
TEST_F(ExportItems, ADateFieldBecomesAStoredDateItem) {
    struct Case {
        char16_t unit0;
        uint32_t itemFlags, extendedFlags, format;
    };
    const Case cases[] = {
        {2, 0x4229 | 0x100, 0x20000, 0x11234},             // a fixed date
        {4, 0x4229, 0x20000 | 0x100, 0x11234 | (1u << 17)},  // today's date
        {3, 0x4229, 0x30000, 0x11234},                       // numbered
    };
    int32_t at = 0;
    for (const Case& c : cases) {
        std::vector<char16_t> data(16, 0);
        // Units 3 and 4 form the format word, low half first: 0x1234 and 1 give 0x11234. Year,
        // month and day come from units 5, 10 and 13 and are stored as text, with the day 8 padded
        // to 08.
        data[0] = c.unit0, data[1] = 7, data[3] = 0x1234, data[4] = 1, data[5] = 2026, data[10] = 12, data[13] = 8;
        at += AddField(51, data, 120);
    }
    Bind();
    int32_t offset = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.unit0));
        // The argument serves as an upper bound here, not as the field's own length. The size
        // check below shows that one call writes one item, and the final reader position shows
        // that the three calls together take the three fields.
        const int32_t consumed = context_->ExportField(1000);
        const std::vector<uint8_t> all = Stored();
        // Stored() returns the earlier items as well, so the current one is cut out from where the
        // previous export ended.
        const std::vector<uint8_t> bytes(all.begin() + offset, all.end());
        ASSERT_EQ(bytes.size(), 30u + 18u + 12u);
        EXPECT_GT(consumed, 0);
        EXPECT_EQ(U16(bytes, 6), 20);
        EXPECT_EQ(U32(bytes, 8), c.itemFlags);
        EXPECT_EQ(U32(bytes, 12), c.extendedFlags);
        EXPECT_EQ(U16(bytes, 26), 7) << "the field's number";
        EXPECT_EQ(U32(bytes, 32), c.format);
        EXPECT_EQ(std::string(bytes.begin() + 36, bytes.begin() + 48), std::string("2026\0" "12\0" "08\0\0", 12));
        offset = static_cast<int32_t>(all.size());
    }
    EXPECT_EQ(context_->Reader().Tell(), at);
}

// Unit 0 is the link type, 10 here. The displayed text is empty, so keeping it writes no bytes,
// and the cut-item count is the only trace the field leaves.
TEST_F(ExportItems, AnUnresolvableCodedLinkKeepsItsTextAndIsReported) {
    const int32_t length = AddField(34, {10, 0, u'A', u'B', u'C'});
    Bind();
    EXPECT_EQ(context_->ExportField(length), length);
    EXPECT_TRUE(Stored().empty()) << "the empty displayed text, no item";
    EXPECT_EQ(context_->CutItemCount(), 1);
}

// With type 3 the link does get an item. Its 104-byte body begins with the type word at 30 and the
// link string follows at 32, ended by a NUL.
TEST_F(ExportItems, AHyperlinkOfAnotherTypeStoresItsLinkString) {
    const int32_t length = AddField(34, {3, 0, u'w', u'w', u'w'});
    Bind();
    EXPECT_EQ(context_->ExportField(length), length);
    const std::vector<uint8_t> bytes = Stored();
    ASSERT_EQ(bytes.size(), 30u + 104u + 12u);
    EXPECT_EQ(U16(bytes, 6), 34);
    EXPECT_EQ(U32(bytes, 8), 0x422Du);
    EXPECT_EQ(U16(bytes, 30), 3);
    EXPECT_EQ(std::string(bytes.begin() + 32, bytes.begin() + 36), std::string("www\0", 4));
    EXPECT_EQ(context_->CutItemCount(), 0);
}

TEST_F(ExportItems, AHyperlinkResultWiderThan31ColumnsIsCutAndReported) {
    const std::u16string forty(40, u'A');
    const int32_t length = AddField(34, {3, 0, u'w'}, 0, 0x4, forty);
    Bind();
    EXPECT_EQ(context_->ExportField(length), length);
    const std::vector<uint8_t> bytes = Stored();
    // The cut text ends the item: 30 of headers and 104 of body put the result header at 134 and
    // its text at 146. The header's length is 12 + 31 = 43, counted after the cut.
    ASSERT_EQ(bytes.size(), 30u + 104u + 12u + 31u);
    EXPECT_EQ(U16(bytes, 4), 31) << "item width";
    EXPECT_EQ(U16(bytes, 134 + 2), 12 + 31) << "result length";
    EXPECT_EQ(std::string(bytes.begin() + 146, bytes.end()), std::string(31, 'A'));
    EXPECT_EQ(context_->CutItemCount(), 1);
}

// Values are in tenths of a column, so 30 allows 3 columns and 20 allows 2. ABCDE becomes ABC,
// while 12345 becomes two equals signs, since a number with digits missing would read as another
// number.
TEST_F(ExportItems, ResultsWiderThanTheirItem) {
    // A character field keeps the whole characters that fit; a numeral gives "=" of its width.
    const int32_t character = AddField(49, {0, 0xFFFF}, 30, 0x4, u"ABCDE");
    std::vector<char16_t> numeral(24, 0);
    numeral[1] = 0xFFFF;
    const int32_t value = AddField(50, numeral, 20, 0x4, u"12345");
    Bind();
    EXPECT_EQ(context_->ExportField(character), character);
    std::vector<uint8_t> bytes = Stored();
    ASSERT_EQ(bytes.size(), 30u + 12u + 3u);
    EXPECT_EQ(U16(bytes, 6), 18);
    EXPECT_EQ(std::string(bytes.end() - 3, bytes.end()), "ABC");
    const size_t at = bytes.size();
    EXPECT_EQ(context_->ExportField(value), value);
    bytes = Stored();
    ASSERT_EQ(bytes.size(), at + 30u + 28u + 12u + 2u);
    EXPECT_EQ(std::string(bytes.end() - 2, bytes.end()), "==");
}

// Slot 0 holds AB and slot 1, added by InsertParam, holds xyz. The returned lengths are summed
// because ExportField consumes the field with both slots.
TEST_F(ExportItems, ATwinFieldStoresItsSecondSlotFirst) {
    int32_t length = AddField(5, {}, 0, 0x4, u"AB");
    CTextFieldAccess fields(&store_, &document_);
    length += fields.InsertParam(0, 1, 0, 3, u"xyz", nullptr, nullptr);
    Bind();
    EXPECT_EQ(context_->ExportField(length), length);
    const std::vector<uint8_t> bytes = Stored();
    // Only a lower bound is checked, because size codes around slot 1's text take extra bytes.
    ASSERT_GE(bytes.size(), 30u + 12u + 3u + 12u + 2u);
    EXPECT_EQ(U16(bytes, 2), bytes.size());
    EXPECT_GE(U16(bytes, 4), 2) << "the wider result";
    EXPECT_EQ(U16(bytes, 6), 5);
    EXPECT_EQ(U32(bytes, 8), 0x128u);
    EXPECT_EQ(U32(bytes, 12), 4u);
    EXPECT_EQ(bytes[16], 1);
    EXPECT_EQ(U16(bytes, 30 + 6), 1) << "slot 1's result header first";
    // Slot 0's header is found through the length stored in slot 1's result header, as the size
    // codes make that length no fixed number. Its own length is then 12 + 2 = 14.
    const size_t slot0 = 30 + U16(bytes, 30 + 2);
    EXPECT_EQ(U16(bytes, slot0 + 6), 0);
    EXPECT_EQ(U16(bytes, slot0 + 2), 14);
    EXPECT_EQ(std::string(bytes.end() - 2, bytes.end()), "AB");
    EXPECT_EQ(bytes[slot0 - 1], 'z') << "slot 1's text, at size code 17, before slot 0's header";
}

// The item stores the note's id plus 1. The orphan field names id + 1 in a table that holds a
// single note, so it is consumed without adding a byte.
TEST_F(ExportItems, ANoteFieldStoresItsAnnotatorAndWindow) {
    document_.notes = std::make_unique<CNoteTable>();
    const int32_t id = document_.notes->AddNote(u"Taro");
    ASSERT_GE(id, 0);
    ASSERT_EQ(document_.notes->SetWindowSize(id, 300, 200), 1);
    const int32_t length = AddField(25, {static_cast<char16_t>(id)}, 0, 0x4, u"N");
    const int32_t orphan = AddField(25, {static_cast<char16_t>(id + 1)}, 0, 0x4, u"N");
    Bind();
    EXPECT_EQ(context_->ExportField(length), length);
    const std::vector<uint8_t> bytes = Stored();
    // The body is 73 bytes: the annotator's name starts at 0, and the window's width and height
    // follow as 4-byte values at 65 and 69.
    ASSERT_EQ(bytes.size(), 30u + 73u + 12u + 1u);
    EXPECT_EQ(U16(bytes, 6), 27);
    EXPECT_EQ(U32(bytes, 12), 0x80002u);
    EXPECT_EQ(U16(bytes, 26), id + 1);
    EXPECT_EQ(std::string(bytes.begin() + 30, bytes.begin() + 35), std::string("Taro\0", 5));
    EXPECT_EQ(U32(bytes, 30 + 65), 300u);
    EXPECT_EQ(U32(bytes, 30 + 69), 200u);
    EXPECT_EQ(context_->ExportField(orphan), orphan) << "a note the table lacks is skipped";
    EXPECT_EQ(Stored().size(), bytes.size());
}

// Two different field kinds, 54 and 51, end up as the same stored kind with a 322-byte body. The
// displayed value lies at body offset 50, byte 80 of the first item, and its length, 3 for abc, at
// body offset 42.
TEST_F(ExportItems, DocumentInformationAndLastPrintDatesBecomeKind37) {
    int32_t info = AddField(54, {0, 0, 0, 0, 1, 0}, 100, 0x4, u"abc");
    CTextFieldAccess fields(&store_, &document_);
    info += fields.InsertParam(0, 1, 0, 7, u"DOCINFO", nullptr, nullptr);
    info += fields.InsertParam(0, 2, 0, 7, u"ﾌｫﾙﾀﾞ名", nullptr, nullptr);
    std::vector<char16_t> date(16, 0);
    date[0] = 6;  // bits 1-2 both set: the last print
    // The value 40 allows 4 columns for ten characters. The result keeps three of them and ends in
    // >, giving 202>, and the item flags gain 0x8000.
    const int32_t lastPrint = AddField(51, date, 40, 0x4, u"2026/12/18");
    Bind();
    EXPECT_EQ(context_->ExportField(info), info);
    std::vector<uint8_t> bytes = Stored();
    ASSERT_EQ(bytes.size(), 30u + 322u + 12u + 3u);
    EXPECT_EQ(U16(bytes, 6), 37);
    EXPECT_EQ(U32(bytes, 8), 0x4329u) << "a fixed value";
    EXPECT_EQ(U16(bytes, 4), 10);
    EXPECT_EQ(std::string(bytes.begin() + 32, bytes.begin() + 41), "\xC3\xDE\xA8\xDA\xB8\xC4\xD8\x96\xBC");
    EXPECT_EQ(bytes[30 + 36], 4);
    EXPECT_EQ(U16(bytes, 30 + 42), 3);
    EXPECT_EQ(std::string(bytes.begin() + 80, bytes.begin() + 83), "abc");
    const size_t at = bytes.size();
    EXPECT_EQ(context_->ExportField(lastPrint), lastPrint);
    bytes = Stored();
    ASSERT_EQ(bytes.size(), at + 30u + 322u + 12u + 4u);
    EXPECT_EQ(U32(bytes, at + 8), 0x4229u | 0x8000u) << "cut to its width";
    EXPECT_EQ(std::string(bytes.end() - 4, bytes.end()), "202>");
    EXPECT_EQ(std::string(bytes.begin() + at + 32, bytes.begin() + at + 44),
              "\x91\x4F\x89\xF1\x88\xF3\x8D\xFC\x93\xFA\x95\x74");
}

// Colours take two units each, low half first: units 0-1 give 0x000000FF and units 3-4 give
// 0x00FF0000, stored as the indexes 5 and 6. Unit 69 holds two body bytes, low first, so 0x0201 is
// stored as 1 and then 2.
TEST_F(ExportItems, ADecoratedRunWritesItsItemBeforeTheRun) {
    std::vector<char16_t> data(74, 0);
    data[0] = 0x00FF;  // red
    data[2] = 3;       // style value
    data[4] = 0x00FF;  // blue
    data[5] = u'a', data[6] = u'b';
    data[69] = 0x0201, data[73] = 0x09;
    const int32_t length = AddField(65, data, 0, 0x4, u"XY");
    Bind();
    EXPECT_EQ(context_->ExportField(length), length);
    const std::vector<uint8_t> bytes = Stored();
    // The item ends after 30 + 73 = 103 bytes, and its length field says so. The run's two
    // characters come after it and are not counted.
    ASSERT_EQ(bytes.size(), 30u + 73u + 2u);
    EXPECT_EQ(bytes[1], 3);
    EXPECT_EQ(U16(bytes, 2), 103) << "headers and body; the run follows";
    EXPECT_EQ(U16(bytes, 6), 25);
    EXPECT_EQ(U32(bytes, 8), 0x40021u);
    EXPECT_EQ(U32(bytes, 12), 0x40000u);
    EXPECT_EQ(std::string(bytes.begin() + 30, bytes.begin() + 33), std::string("ab\0", 3));
    EXPECT_EQ(bytes[30 + 64], 1);
    EXPECT_EQ(bytes[30 + 65], 2);
    EXPECT_EQ(bytes[30 + 73 - 1], 9);
    EXPECT_EQ(std::string(bytes.end() - 2, bytes.end()), "XY");
    // The writer keeps one attribute word beside each stored byte, so the same offset serves both.
    // Bits 16-18 hold the text colour index, bits 19-21 the second colour and the bits from 24 the
    // style: 5, 6 and 3 give 0x3350000 under the mask.
    std::vector<uint32_t> words(bytes.size());
    ASSERT_EQ(context_->Writer().ReadWordsAt(0, words), words.size());
    EXPECT_EQ(words[0] & 0x0FFF0000u, (5u << 16) | (6u << 19) | (3u << 24)) << "the run's colours and style";
    EXPECT_EQ(words[0] & 0x6000u, 0x6000u);
    EXPECT_NE(words[103] & 0x4000u, 0u) << "the run's characters carry the run bit";
}

// The value 20 leaves 2 columns, enough for AB, and 10 leaves 1. This kind is not cut like a
// character field: the export throws, and the context still holds the result code -180 afterwards.
TEST_F(ExportItems, AKind7ResultWiderThanItsItemFailsTheSave) {
    const int32_t fits = AddField(7, {}, 20, 0x4, u"AB");
    const int32_t wide = AddField(7, {}, 10, 0x4, u"AB");
    Bind();
    EXPECT_EQ(context_->ExportField(fits), fits);
    EXPECT_EQ(Stored().size(), 12u + 12u + 2u);
    EXPECT_THROW(context_->ExportField(wide), plat::CException);
    EXPECT_EQ(context_->Result(), -180);
}

// The result is a count of bytes to keep, although the limit is in columns.
TEST(StoredResultFit, KeepsWholeCharactersWithinTheColumns) {
    const std::vector<uint8_t> forty(40, 'A');
    EXPECT_EQ(StoredResultFit(forty, 31), 31u);
    EXPECT_EQ(StoredResultFit(forty, 40), 40u);
    // A double byte counts 2 columns; cut before the one that passes the limit.
    const std::vector<uint8_t> doubles{0x82, 0xA0, 0x82, 0xA2, 0x82, 0xA4};
    // Two characters use 4 of the 5 columns and a third would need 6, so 4 bytes stay and no
    // character is split.
    EXPECT_EQ(StoredResultFit(doubles, 5), 4u);
    // A size code 1 makes the next double byte count 1 column, and the code goes with it.
    const std::vector<uint8_t> half{'A', 0x12, 0x01, 0x00, 0x82, 0xA0, 'B'};
    // A takes 1 column and the halved double byte 1 more, which fills the limit of 2 after 1 + 3 +
    // 2 = 6 bytes. With a limit of 1 only A fits, and the size code is dropped along with the
    // character it applies to.
    EXPECT_EQ(StoredResultFit(half, 2), 6u);
    EXPECT_EQ(StoredResultFit(half, 1), 1u);
    // A size code 2 makes it count 4; a code cut short ends the walk.
    const std::vector<uint8_t> wide{0x12, 0x02, 0x00, 0x82, 0xA0, 0x12, 0x01};
    // The doubled character needs 4 columns, so with 3 nothing is kept, not even its size code.
    // With 10 it fits in 5 bytes, and the incomplete code at the end is left out.
    EXPECT_EQ(StoredResultFit(wide, 3), 0u);
    EXPECT_EQ(StoredResultFit(wide, 10), 5u);
}

TEST(StoredFieldValues, TimeBlocksAndColourIndexes) {
    std::vector<char16_t> data(25, 0);
    data[0] = 4, data[3] = 0x7FF | (5 << 12), data[4] = 13, data[11] = 7, data[18] = 59;
    // Bits 0-10 of unit 3 keep their place, and the 5 at bit 12 moves up to bit 16. Bit 11 is
    // clear in unit 3 but set in the stored word.
    EXPECT_EQ(TimeFormatWord(data), 0x7FFu | (1u << 11) | (5u << 16));
    const auto block = TimeValueBlock(data);
    // Units 4, 11 and 18 each become six digits and a NUL; 3 x 7 bytes and one more NUL make the
    // 22.
    EXPECT_EQ(std::string(block.begin(), block.end()), std::string("000013\0" "000007\0" "000059\0\0", 22));
    // Colours carry red in the lowest byte, so 0x000000FF is red and 0x00FF0000 is blue. White
    // gives index 0.
    EXPECT_EQ(StoredColorIndexOf(0x000000FF), 5u);   // red
    EXPECT_EQ(StoredColorIndexOf(0x00FF0000), 6u);   // blue
    EXPECT_EQ(StoredColorIndexOf(0x00FFFFFF), 0u);
    EXPECT_EQ(StoredColorIndexOf(0x0000FFFF), 1u);   // yellow
}

// The converted words equal two fifths of the input with bit 15 set: 720 gives 288 = 0x120 and 100
// gives 40 = 0x28. Code 8 uses the second argument and code 9 the third; code 3 is stored as it is
// and ignores the 55. A pitch outside the stored range gives no value, so callers must test for
// one.
TEST(StoredParagraphEntries, PitchAndSizeWords) {
    EXPECT_EQ(StoredPitchWordOf(720), 0x8120);
    EXPECT_FALSE(StoredPitchWordOf(100).has_value());
    EXPECT_FALSE(StoredPitchWordOf(5000).has_value());
    EXPECT_EQ(StoredSizeWordOf(8, 100, 0), 0x8028);
    EXPECT_EQ(StoredSizeWordOf(9, 0, 100), 0x8028);
    EXPECT_EQ(StoredSizeWordOf(3, 55, 0), 3);
    EXPECT_EQ(StoredSizeWordOf(12, 55, 0), 0);
}

TEST(StoredParagraphEntries, IndentColumns) {
    struct Case {
        const char* name;
        std::array<int16_t, 5> values;  // unit, head a, end b, first c, last d
        std::array<uint8_t, 2> first;   // {c, a}
        std::array<uint8_t, 2> last;    // {d, b}
    };
    // The values come as a, b, c, d but are returned in the pairs {c, a} and {d, b}. With a half
    // pitch of 100, unit 1 turns 400, 200, 600, 100 into 4, 2, 6, 1; unit 0 takes the values as
    // columns already. The limit of 255 keeps each result within its byte.
    const Case cases[] = {
        {"columns kept", {0, 4, 2, 6, 1}, {6, 4}, {1, 2}},
        {"unit 1 divides by the half pitch", {1, 400, 200, 600, 100}, {6, 4}, {1, 2}},
        {"negative values are none", {0, -4, 2, -6, 1}, {0, 0}, {1, 2}},
        {"wide values stop at 255", {0, 400, 0, 300, 0}, {255, 255}, {0, 0}},
    };
    for (const Case& c : cases) {
        const StoredIndentColumns columns = StoredIndentColumnsOf(c.values, 100);
        EXPECT_EQ(columns.first, c.first) << c.name;
        EXPECT_EQ(columns.last, c.last) << c.name;
    }
}

// An entry is its code, the length of its data and the data. The last argument of PutHeaderEntry
// asks for replacement only, and 0 is returned when there is no entry to replace.
TEST_F(ExportItems, HeaderEntriesStaySortedAndReplaceTheirCode) {
    Bind();
    const std::array<uint8_t, 4> code5{5, 2, 1, 2};
    const std::array<uint8_t, 3> code0{0, 1, 9};
    const std::array<uint8_t, 4> code5Again{5, 2, 3, 4};
    EXPECT_EQ(context_->PutHeaderEntry(0, code5, {}, true), 0) << "replace-only without a header";
    EXPECT_TRUE(Stored().empty());
    EXPECT_EQ(context_->PutHeaderEntry(0, code5, {}, false), 1);
    EXPECT_EQ(context_->PutHeaderEntry(0, code0, {}, false), 1);
    EXPECT_EQ(context_->PutHeaderEntry(0, code5Again, {}, false), 1);
    // Code 0 was added second but stands first, and the second code 5 took the place of the first.
    // The length 11 counts the 4 header bytes and the entries of 3 and 4 bytes.
    EXPECT_EQ(Stored(), (std::vector<uint8_t>{0x1F, 0, 11, 0, 0, 1, 9, 5, 2, 3, 4}));
    const std::array<uint8_t, 3> code7{7, 1, 1};
    EXPECT_EQ(context_->PutHeaderEntry(0, code7, {}, true), 0) << "replace-only without that code";
}

TEST_F(ExportItems, AttributeKeysBecomeHeaderEntries) {
    CAttrBlock block(&store_);
    int32_t length = 0;
    ASSERT_EQ(block.Create(0, length), 1);
    int32_t delta = 0;
    const char16_t pitch[] = {720};
    const char16_t sizes[] = {8, 100, 3, 0};
    const char16_t off[] = {0};
    const char16_t on[] = {1};
    const char16_t style[] = {0x20};
    ASSERT_EQ(block.SetValue(0, 1, style, delta), 1);
    ASSERT_EQ(block.SetValue(1, 1, pitch, delta), 1);
    ASSERT_EQ(block.SetValue(32, 4, sizes, delta), 1);
    ASSERT_EQ(block.SetValue(45, 1, on, delta), 1);
    ASSERT_EQ(block.SetValue(46, 1, off, delta), 1);
    const char16_t rank[] = {3, 0xFFFB};
    ASSERT_EQ(block.SetValue(80, 2, rank, delta), 1);
    ASSERT_EQ(block.SetValue(130, 2, u"Ab", delta), 1);
    Bind();
    // Reading the block only collects its keys; the header is written by BeginParagraph, so the
    // two calls must come in this order.
    EXPECT_EQ(context_->TakeParagraphItems(), block.Length());
    CALayoutLine line;
    context_->BeginParagraph(line);
    // Entries are sorted by stored code, not by key. Words go low byte first, so 0x8028 appears as
    // 0x28, 0x80. The rank 3 is stored as 8 - 3 = 5. The header length is 4 + 3 + 6 + 3 + 3 + 5 +
    // 4 = 28.
    EXPECT_EQ(Stored(), (std::vector<uint8_t>{0x1F, 0, 28, 0,      //
                                              0, 1, 3,                 // key 0: the stored style number
                                              4, 4, 0x28, 0x80, 3, 0,  // key 32
                                              7, 1, 5,                 // key 80: 8 - rank
                                              10, 1, 1,                // key 45; key 46 = 0 gives none
                                              13, 3, 0, 0x20, 0x81,    // keys 1 and 2
                                              130, 2, 'A', 'b'}));
}

TEST_F(ExportItems, TheParagraphsStyleGivesCodeZeroWithoutKeyZeroAndCodeNineFromItsKeepField) {
    struct Case {
        const char* name;
        Keys keys;
        uint8_t keepField;  // the style's field of key 46, 255 unset
        std::vector<uint8_t> header;
    };
    // Key 80 carries a rank and a style id, and that id supplies code 0 when key 0 is absent. Code
    // 9 comes from the style's keep field, unless the field is 255 or the paragraph has key 46
    // itself. In the last case style 0x30 is not in the sheet, so neither code 0 nor code 9
    // appears and the length is 4 + 3 = 7.
    const Case cases[] = {
        {"the rank's style, its keep field set", {{80, {3, 0x20}}}, 1, {0x1F, 0, 13, 0, 0, 1, 3, 7, 1, 5, 9, 1, 1}},
        {"the rank's style, its keep field off", {{80, {3, 0x20}}}, 0, {0x1F, 0, 13, 0, 0, 1, 3, 7, 1, 5, 9, 1, 0}},
        {"the rank's style, its keep field unset", {{80, {3, 0x20}}}, 255, {0x1F, 0, 10, 0, 0, 1, 3, 7, 1, 5}},
        {"key 46 met with 0 gives no code 9", {{0, {0x20}}, {46, {0}}}, 1, {0x1F, 0, 7, 0, 0, 1, 3}},
        {"key 0 and the keep field", {{0, {0x20}}}, 1, {0x1F, 0, 10, 0, 0, 1, 3, 9, 1, 1}},
        {"a rank style the table lacks keeps code 7 only", {{80, {3, 0x30}}}, 1, {0x1F, 0, 7, 0, 7, 1, 5}},
    };
    for (const Case& c : cases) {
        // The sheet is rebuilt for each case before the new context is made, as the keep field
        // differs from case to case.
        UseParagraphStyle([&](CTextLayoutStyle& style) { style.ContentLine = c.keepField; });
        const int32_t block = StartWithBlock(c.keys);
        EXPECT_EQ(context_->TakeParagraphItems(), block);
        CALayoutLine line;
        context_->BeginParagraph(line);
        EXPECT_EQ(Stored(), c.header) << c.name;
    }
}

TEST_F(ExportItems, ALineFeedLeavesTheDecorationInParagraphsWithOwnTabsOrStyleSpacing) {
    struct Case {
        const char* name;
        bool ownTabs;       // key 42 in the paragraph's block
        uint8_t styleGap;   // the paragraph style's own line gap, 255 none
        bool keepsRunBits;  // the line feed's bytes carry the run bits
    };
    const Case cases[] = {
        {"plain paragraph", false, 255, true},
        {"own tab stops", true, 255, false},
        {"a style with its own line gap", false, 1, false},
    };
    for (const Case& c : cases) {
        UseParagraphStyle([&](CTextLayoutStyle& style) { style.StyleFlag11 = c.styleGap; });
        Keys keys{{0, {0x20}}};
        if (c.ownTabs) keys.push_back({42, {0, 1, 0, 400}});
        const int32_t block = StartWithBlock(keys);
        // The field is added after the reader was bound and lands behind the block.
        // TakeParagraphItems therefore leaves the reader standing on it.
        std::vector<char16_t> data(74, 0);
        data[2] = 3;
        const int32_t field = AddField(65, data, 0, 0x4, u"X\n");
        ASSERT_EQ(context_->TakeParagraphItems(), block);
        CALayoutLine line;
        context_->BeginParagraph(line);
        EXPECT_EQ(context_->ExportField(field), field) << c.name;
        const std::vector<uint8_t> bytes = Stored();
        ASSERT_GE(bytes.size(), 2u);
        // The line feed is stored as two bytes, the first being 0xFE, so the last two bytes belong
        // to it and not to X.
        ASSERT_EQ(bytes[bytes.size() - 2], 0xFE) << c.name;
        std::vector<uint32_t> words(2);
        ASSERT_EQ(context_->Writer().ReadWordsAt(static_cast<uint32_t>(bytes.size() - 2), words), 2u);
        EXPECT_EQ((words[0] & 0x4000u) != 0, c.keepsRunBits) << c.name;
    }
}

// Keys collected for one paragraph must be dropped when the next one begins. If key 45 were kept,
// a second header with code 10 would appear after the two break bytes.
TEST_F(ExportItems, AParagraphWithoutABlockTakesNoKeysOfTheOneBefore) {
    CAttrBlock block(&store_);
    int32_t length = 0, delta = 0;
    ASSERT_EQ(block.Create(0, length), 1);
    const char16_t on[] = {1};
    ASSERT_EQ(block.SetValue(45, 1, on, delta), 1);
    ASSERT_EQ(store_.InsertChars(block.Length(), 2, u"ab"), 2);
    Bind();
    ASSERT_EQ(context_->TakeParagraphItems(), block.Length());
    CALayoutLine line;
    context_->BeginParagraph(line);
    context_->Writer().PutByte(0xFE);
    context_->Writer().PutByte('A');
    // One unit past the block is the b, where no block stands, so nothing is taken and
    // BeginParagraph writes no header.
    context_->Reader().Seek(block.Length() + 1);  // the next paragraph starts without a block
    EXPECT_EQ(context_->TakeParagraphItems(), 0);
    context_->BeginParagraph(line);
    EXPECT_EQ(Stored(), (std::vector<uint8_t>{0x1F, 0, 7, 0, 10, 1, 1, 0xFE, 'A'}));
}

TEST_F(ExportItems, ACode32ItemAtAParagraphStartBecomesItsObjectEntry) {
    CCode32Item code32(&store_);
    int32_t itemLength = 0;
    ASSERT_EQ(code32.Insert(0, 0, 2, 0, nullptr, 0, itemLength), 1);
    CAttrBlock block(&store_);
    int32_t length = 0, delta = 0;
    ASSERT_EQ(block.Create(itemLength, length), 1);
    const char16_t on[] = {1};
    ASSERT_EQ(block.SetValue(45, 1, on, delta), 1);
    // This item goes in front of the one with mode 2, and itemLength now holds its length. Binding
    // the reader there starts the export at the earlier item; the check that follows relies on
    // both items being equally long.
    ASSERT_EQ(code32.Insert(0, 0, 3, 0, nullptr, 0, itemLength), 1);  // a column mode above 2, first
    Bind(itemLength);
    EXPECT_EQ(context_->TakeParagraphItems(), itemLength + block.Length());
    CALayoutLine line;
    context_->BeginParagraph(line);
    EXPECT_EQ(Stored(), (std::vector<uint8_t>{0x1F, 0, 11, 0, 3, 2, 1, 2, 10, 1, 1}));
    // Going back to the start puts the reader on the item with mode 3, which is refused while the
    // items are being read, before a header is begun.
    context_->Reader().Seek(0);
    EXPECT_THROW(context_->TakeParagraphItems(), plat::CException);
    EXPECT_EQ(context_->Result(), -170);
}

// The pitch 100 has no stored form, as the pitch test shows. Taking the keys still succeeds; the
// exception comes when BeginParagraph converts them for the header.
TEST_F(ExportItems, ALinePitchOutsideTheStoredRangeFailsTheParagraph) {
    CAttrBlock block(&store_);
    int32_t length = 0, delta = 0;
    ASSERT_EQ(block.Create(0, length), 1);
    const char16_t pitch[] = {100};
    ASSERT_EQ(block.SetValue(1, 1, pitch, delta), 1);
    Bind();
    static_cast<void>(context_->TakeParagraphItems());
    CALayoutLine line;
    EXPECT_THROW(context_->BeginParagraph(line), plat::CException);
}

// Taking paragraph items stops at the first field that does not belong to the paragraph level,
// leaving it for ExportField. The reader must stand exactly behind the named range.
TEST_F(ExportItems, ParagraphLevelNamedRangesWaitForTheHeader) {
    const int32_t range = AddField(69, {1, 2, 1}, 0, 0x20004);
    const int32_t text = AddField(44, {});
    Bind();
    EXPECT_EQ(context_->TakeParagraphItems(), range) << "the named range is taken, the next field is not";
    EXPECT_EQ(context_->Reader().Tell(), range);
    static_cast<void>(text);
}

// The key is slot 0 and the reading slot 1, yet the reading is stored first, as the item's body.
// The item's length is 30 + 4 = 34, and the key's three bytes lie outside it, marked in their
// attribute words with bit 0x4000.
TEST_F(ExportItems, APageIndexFieldStoresItsReadingThenItsKeyAsARun) {
    int32_t length = AddField(17, {1, 0, 1, 0, 0}, 0, 0x3A7, u"KEY");
    CTextFieldAccess fields(&store_, &document_);
    const std::u16string reading = u"yomi";
    length += fields.InsertParam(0, 1, 0, static_cast<int32_t>(reading.size()), reading.data(), nullptr, nullptr);
    Bind();
    EXPECT_EQ(context_->ExportField(length), length);
    EXPECT_EQ(context_->Reader().Tell(), length);
    const std::vector<uint8_t> bytes = Stored();
    ASSERT_EQ(bytes.size(), 30u + 4u + 3u);
    EXPECT_EQ(bytes[1], 3) << "an item with a reading";
    EXPECT_EQ(U16(bytes, 2), 34) << "no result: the key follows the item";
    EXPECT_EQ(U16(bytes, 6), 17);
    EXPECT_EQ(U32(bytes, 8), 0x40020u);
    EXPECT_EQ(U32(bytes, 12), 0x40000u);
    EXPECT_EQ(U16(bytes, 26), 0xFFFF);
    EXPECT_EQ(U16(bytes, 28), 4);
    EXPECT_EQ(std::string(bytes.begin() + 30, bytes.begin() + 34), "yomi");
    EXPECT_EQ(std::string(bytes.begin() + 34, bytes.end()), "KEY");
    std::vector<uint32_t> words(bytes.size());
    ASSERT_EQ(context_->Writer().ReadWordsAt(0, words), words.size());
    for (size_t i = 34; i < words.size(); ++i) EXPECT_NE(words[i] & 0x4000u, 0u) << "key byte " << i;
    EXPECT_EQ(words[30] & 0x4000u, 0u) << "the reading is no key text";
}

// In the store the range follows the carriage return, but its item has to be written before the
// two break bytes. The single byte for a comes first, so the item starts at 1 and its fields lie
// one byte later than in the other tests. The second range names an item number the table never
// gave out.
TEST_F(ExportItems, ANamedRangeRightAfterABreakCodeGoesInFrontOfIt) {
    document_.namedRanges = std::make_unique<CNamedRangeTable>();
    const uint16_t name = document_.namedRanges->FindOrAddName(u"r", true);
    const uint16_t item = document_.namedRanges->AddItem(name);
    ASSERT_GT(document_.namedRanges->PrepareNamedRanges(), 0);
    ASSERT_EQ(store_.InsertChars(0, 2, u"a\r"), 2);
    const int32_t length = AddField(69, {name, item, 1}, 0, 0x40586, u" ");
    AddField(69, {name, static_cast<char16_t>(item + 5), 1}, 0, 0x40586, u" ");
    Bind();
    EXPECT_EQ(context_->ExportSpan(store_.GetCount() - 1), store_.GetCount() - 1);
    const std::vector<uint8_t> bytes = Stored();
    ASSERT_EQ(bytes.size(), 1u + 30u + 2u) << "a range the table does not number leaves nothing";
    EXPECT_EQ(bytes[0], 'a');
    EXPECT_EQ(bytes[1], 0x1E);
    EXPECT_EQ(bytes[2], 1);
    EXPECT_EQ(U16(bytes, 3), 30);
    EXPECT_EQ(U16(bytes, 7), 23);
    EXPECT_EQ(U32(bytes, 9), 0x20u);
    EXPECT_EQ(U32(bytes, 13), 0x100102u) << "placed in front of the break code";
    EXPECT_EQ(U16(bytes, 27), 1) << "the range's number in the named-range records";
    EXPECT_EQ(bytes[31], 0xFE);
    EXPECT_EQ(bytes[32], 'I');
    static_cast<void>(length);
}

// The fixture's footnotes stay null here as well, but kind 12 carries its number 3 into the item
// without looking up a manager, whereas kind 15 throws. Its text writes no result, so the item is
// the headers alone.
TEST_F(ExportItems, APageReferenceTargetNeedsNoFootnotes) {
    const int32_t length = AddField(12, {3}, 0, 0x4, u" ");
    Bind();
    EXPECT_EQ(context_->ExportField(length), length);
    const std::vector<uint8_t> bytes = Stored();
    ASSERT_EQ(bytes.size(), 30u) << "no result";
    EXPECT_EQ(bytes[1], 1);
    EXPECT_EQ(U16(bytes, 6), 12);
    EXPECT_EQ(U32(bytes, 12), 0x1902u);
    EXPECT_EQ(U16(bytes, 26), 3);
}

TEST_F(ExportItems, ListLinkFieldsWithoutTheirTableFailTheSave) {
    for (const uint16_t kind : {10, 11, 13}) {
        SCOPED_TRACE(kind);
        // Fields of earlier rounds stay in the store, so the new field's position is noted before
        // it is added and the reader is bound there. Binding anew also moves the reader off the
        // field whose export threw.
        const int32_t at = store_.GetCount() - 1;
        const int32_t length = AddField(kind, {0}, 0, 0x4, u"1");
        Bind(at);
        EXPECT_THROW(context_->ExportField(length), plat::CArchiveException);
    }
}

}  // namespace
}  // namespace vlk
