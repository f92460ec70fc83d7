// The view and edit style streams of a whole document: the records its style sheet, its view
// state and its control write, what a load takes back, and the records kept for the document.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "control/fileio/style_record_streams.h"
#include "control/styles/area_format.h"
#include "platform/storage/memory_storage.h"
#include "platform/util/byte_order.h"
#include "tests/control/view/panes/style_stream_document.h"

namespace {

using namespace plat;
using namespace vlk;
using Bytes = std::vector<uint8_t>;

constexpr char16_t kViewName[] = u"DocumentViewStyles";
constexpr char16_t kEditName[] = u"DocumentEditStyles";
// Under this code an edit save writes record 0x2007 and a load reads it. Under code 5 the save
// leaves it out and the load passes it over.
constexpr int32_t kCurrentCode = 6;
constexpr int32_t kWholeLoad = 0;
// Passed in the same argument as kWholeLoad. With it, a load takes the page layout but neither the
// view settings nor unknown records.
constexpr int32_t kFormatsOnly = 3;

// Builds one record: a two-byte tag, a four-byte length and the body, with both numbers
// big-endian. The length counts the body alone, so Record(0x1234, {1, 2, 3}) gives the nine bytes
// 12 34 00 00 00 03 01 02 03. Tests that damage a length rely on it lying at offsets 2 to 5.
Bytes Record(uint16_t tag, const Bytes& body) {
    Bytes out;
    BigEndianAppender append(out);
    append.Append(tag);
    append.Append(static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// Puts the four-byte stream header, two big-endian words, before the records and adds no padding
// or end mark. Stream(1, 2, {}) is therefore just 00 01 00 02, the header of a view stream; edit
// streams here carry 1 as their second word.
Bytes Stream(uint16_t firstWord, uint16_t version, std::initializer_list<Bytes> records) {
    Bytes out{static_cast<uint8_t>(firstWord >> 8), static_cast<uint8_t>(firstWord), static_cast<uint8_t>(version >> 8),
              static_cast<uint8_t>(version)};
    for (const Bytes& record : records) out.insert(out.end(), record.begin(), record.end());
    return out;
}

// The tags of a stream's records, in order; a record that runs past the end ends the list
// with 0.
std::vector<uint16_t> TagsOf(const Bytes& stream) {
    std::vector<uint16_t> tags;
    // Steps over the stream header. The stream must hold at least four bytes, since a subspan that
    // starts past the end is undefined.
    BigEndianReader reader{std::span<const uint8_t>(stream).subspan(4)};
    while (reader.Remaining() > 0) {
        const uint16_t tag = reader.U16();
        const uint32_t length = reader.U32();
        tags.push_back(reader.Skip(length) ? tag : 0);
    }
    return tags;
}

// The body of the first record of tag.
Bytes BodyOf(const Bytes& stream, uint16_t tag) {
    // The search starts behind the same four-byte header, so it too needs a stream of at least
    // four bytes.
    BigEndianReader reader{std::span<const uint8_t>(stream).subspan(4)};
    while (reader.Remaining() > 0) {
        const uint16_t at = reader.U16();
        const uint32_t length = reader.U32();
        // Each body is read in full, wanted or not, because reading is what moves the reader to
        // the next tag. The buffer takes the stated length before that is checked, so pass only
        // streams whose lengths can be believed.
        Bytes body(length);
        if (!reader.ReadBytes(body)) break;
        if (at == tag) return body;
    }
    // An absent tag, a cut body and a record with an empty body all give the same empty result.
    return {};
}

class DocumentStyleStreamsTest : public ::testing::Test {
protected:
    // The framework builds a new fixture for each test, so each test starts with an empty storage
    // and sees no streams from another.
    void SetUp() override { ASSERT_EQ(CreateMemoryStorage(root_.Out()), S_OK); }

    Bytes Read(const char16_t* name) {
        ComPtr<IStream> stream;
        if (Failed(root_->OpenStream(name, STGM_READ | STGM_SHARE_EXCLUSIVE, stream.Out()))) return {};
        // At most 4096 bytes come back. The streams compared here must stay below that, and the
        // resize then trims the buffer to the count really read.
        Bytes bytes(4096);
        uint32_t read = 0;
        EXPECT_EQ(stream->Read(bytes.data(), static_cast<uint32_t>(bytes.size()), &read), S_OK);
        bytes.resize(read);
        return bytes;
    }
    // The stream opened as a probe is released on return, so its exclusive mode does not stand in
    // the way of a later open.
    bool Exists(const char16_t* name) {
        ComPtr<IStream> stream;
        return Succeeded(root_->OpenStream(name, STGM_READ | STGM_SHARE_EXCLUSIVE, stream.Out()));
    }
    void Put(const char16_t* name, const Bytes& bytes) {
        ComPtr<IStream> stream;
        // The create flag replaces a stream of the same name, which lets a test put several
        // streams under one name in turn. A failed ASSERT here leaves only this helper, not the
        // calling test.
        ASSERT_EQ(root_->CreateStream(name, STGM_CREATE | STGM_WRITE | STGM_SHARE_EXCLUSIVE, stream.Out()), S_OK);
        uint32_t written = 0;
        ASSERT_EQ(stream->Write(bytes.data(), static_cast<uint32_t>(bytes.size()), &written), S_OK);
    }
    // Saves into root_ and reads the bytes back, so it also replaces whatever stream a test had
    // put under this name. A test that still needs its own stream must load it first. EXPECT is
    // used because ASSERT cannot return from a function that yields a value.
    Bytes SavedView(test::StyleStreamDocument& doc, int32_t code = kCurrentCode) {
        EXPECT_EQ(SaveViewStyles(doc.control, root_.Get(), code, 0, &info_), 1);
        return Read(kViewName);
    }
    Bytes SavedEdit(test::StyleStreamDocument& doc, int32_t code = kCurrentCode) {
        EXPECT_EQ(SaveEditStyles(doc.control, root_.Get(), code, 0, &info_), 1);
        return Read(kEditName);
    }

    ComPtr<IStorage> root_;
    // Saves take the address of this member. With a null pointer in its place the edit save
    // answers -1, as FailedSavesLeaveNoStream checks.
    CDocElementInfo info_;
};

TEST_F(DocumentStyleStreamsTest, NewDocumentEditStylesByteForByte) {
    // The body is a list of items, each a two-byte key, a two-byte length and the value. Here key
    // 0 holds four zero bytes, and the item FF FF 00 00 closes the list.
    const Bytes stateFlags = Record(0x2005, {0, 0, 0, 4, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0});
    const Bytes editValue = Record(0x2006, {0, 0, 0, 2, 0x08, 0x01, 0xFF, 0xFF, 0, 0});
    const Bytes autoLayout = Record(0x2007, {0, 0, 0, 4, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0});
    test::StyleStreamDocument doc;
    EXPECT_EQ(SavedEdit(doc, kCurrentCode), Stream(1, 1, {stateFlags, editValue, autoLayout}));
    // The same document saved under code 5 yields the same first two records and no 0x2007.
    EXPECT_EQ(SavedEdit(doc, 5), Stream(1, 1, {stateFlags, editValue}));
}

TEST_F(DocumentStyleStreamsTest, NewDocumentViewStylesHoldOnlyThePageLayout) {
    test::StyleStreamDocument doc;
    const Bytes view = SavedView(doc);
    // The size has to be settled first, because the next lines take four bytes from the front and
    // step over the header.
    ASSERT_GE(view.size(), 4u);
    EXPECT_EQ(Bytes(view.begin(), view.begin() + 4), (Bytes{0, 1, 0, 2}));
    EXPECT_EQ(TagsOf(view), (std::vector<uint16_t>{0x1000}));
}

TEST_F(DocumentStyleStreamsTest, ChangedSettingsAreWrittenAndReadBack) {
    test::StyleStreamDocument doc;
    CDocPageLayout layout{};
    // Starting from the sheet's own layout keeps every other field as it was, so only the top
    // margin and the footnote size differ.
    CopyDocPageLayout(layout, doc.Sheet().DocPageLayout());
    layout.TopMargin += 250;
    layout.FootnoteArea.CharSize = 900;
    ASSERT_EQ(doc.Sheet().SetDocPageLayout(layout, 1), 1);
    doc.ViewSettings().SetScreenType(kScreenDraft);
    doc.ViewSettings().SetZoom(75, kTargetAll);
    doc.ViewSettings().SetPrintPreview(0);  // as a loaded view state is shown
    // Only the low word reaches the stream: 0xABCD1234 is written as 00 00 12 34. The high word is
    // chosen non-zero so that writing it by mistake would show.
    doc.control.SetDocumentStateFlags(0xABCD1234);
    doc.control.StyleStreams().autoLayoutFlags = 0x30;

    const Bytes view = SavedView(doc);
    const Bytes edit = SavedEdit(doc);
    // A new document writes 0x1000 alone. The changed footnote area adds 0x1001 and the changed
    // view settings add 0x1002.
    EXPECT_EQ(TagsOf(view), (std::vector<uint16_t>{0x1000, 0x1001, 0x1002}));
    EXPECT_EQ(BodyOf(edit, 0x2005), (Bytes{0, 0, 0, 4, 0, 0, 0x12, 0x34, 0xFF, 0xFF, 0, 0}));

    // The streams are loaded into a second, untouched document, so a value that matches can only
    // have come from the stream.
    test::StyleStreamDocument loaded;
    ASSERT_EQ(LoadViewStyles(loaded.control, root_.Get(), kCurrentCode, kWholeLoad), 1);
    ASSERT_EQ(LoadEditStyles(loaded.control, root_.Get(), kCurrentCode, kWholeLoad), 1);
    EXPECT_EQ(loaded.Sheet().DocPageLayout().TopMargin, layout.TopMargin);
    EXPECT_EQ(loaded.Sheet().DocPageLayout().FootnoteArea.CharSize, 900);
    EXPECT_EQ(loaded.ShownViewSettings().GetScreenType(), kScreenDraft);
    EXPECT_EQ(loaded.ShownViewSettings().Current().zoom, 75);
    // The comparison is limited to the low word because the record carries no high word; that half
    // stays the loading document's own.
    EXPECT_EQ(loaded.control.GetDocumentStateFlags() & 0xFFFF, 0x1234u);
    EXPECT_EQ(loaded.control.StyleStreams().autoLayoutFlags, 0x30u);
    EXPECT_EQ(loaded.control.StyleStreams().editValue, kEditStylesValue);
    // What came back saves the same.
    EXPECT_EQ(SavedView(loaded), view);
}

TEST_F(DocumentStyleStreamsTest, ReadsResetWhatTheStreamDoesNotCarry) {
    test::StyleStreamDocument source;
    // The source is a new document, so the stream holds a page layout record and nothing for the
    // footnote area or the view settings.
    Put(kViewName, SavedView(source));
    test::StyleStreamDocument doc;
    CDocPageLayout layout{};
    CopyDocPageLayout(layout, doc.Sheet().DocPageLayout());
    layout.FootnoteArea.CharSize = 900;
    ASSERT_EQ(doc.Sheet().SetDocPageLayout(layout, 1), 1);
    doc.ViewSettings().SetScreenType(kScreenDraft);
    // A stream with the page layout alone: the view settings keep theirs, the footnote area too
    // (neither record is there to reset them).
    ASSERT_EQ(LoadViewStyles(doc.control, root_.Get(), kCurrentCode, kWholeLoad), 1);
    EXPECT_EQ(doc.ShownViewSettings().GetScreenType(), kScreenDraft);
    EXPECT_EQ(doc.Sheet().DocPageLayout().FootnoteArea.CharSize, 900);
    // An empty 0x2006 resets the value and is short.
    Put(kEditName, Stream(1, 1, {Record(0x2006, {})}));
    // The value 7 tells a reset from an untouched field. The load ends with -2, yet the value must
    // be 0, which shows that the reset comes before the body is read.
    doc.control.StyleStreams().editValue = 7;
    EXPECT_EQ(LoadEditStyles(doc.control, root_.Get(), kCurrentCode, kWholeLoad), -2);
    EXPECT_EQ(doc.control.StyleStreams().editValue, 0);
}

TEST_F(DocumentStyleStreamsTest, StateFlagsRecordKeepsTheHighWordAndBitsZeroAndOne) {
    test::StyleStreamDocument doc;
    doc.control.SetDocumentStateFlags(0x12340001);
    // The first item has key 7, length 1 and the single byte 0xEE. The reader must step over it by
    // its stated length to find the item with key 0 at offset 5 of the body.
    Put(kEditName, Stream(1, 1,
                          {Record(0x2005, {0x00, 0x07, 0, 1, 0xEE,  // another key is passed over
                                           0, 0, 0, 4, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0})}));
    ASSERT_EQ(LoadEditStyles(doc.control, root_.Get(), kCurrentCode, kWholeLoad), 1);
    EXPECT_EQ(doc.control.GetDocumentStateFlags(), 0x1234FFFCu);
}

TEST_F(DocumentStyleStreamsTest, UnknownRecordsAreKeptForTheirDocumentAndWrittenBackLast) {
    test::StyleStreamDocument source;
    // The layout body is taken from a real save and wrapped again, so the test need not spell out
    // its sections.
    const Bytes pageLayout = Record(0x1000, BodyOf(SavedView(source), 0x1000));
    const Bytes unknown = Record(0x1234, {1, 2, 3});
    const Bytes empty = Record(0x1777, {});
    // One unknown record stands before the layout and one, with an empty body, behind it. This
    // shows that kept records leave their place among the known ones but hold their order among
    // themselves.
    Put(kViewName, Stream(1, 2, {unknown, pageLayout, empty}));

    test::StyleStreamDocument doc;
    ASSERT_EQ(LoadViewStyles(doc.control, root_.Get(), kCurrentCode, kWholeLoad), 1);
    // A second document that loaded nothing must save no unknown record, so the kept ones belong
    // to a document and are not shared. This save replaces the stream, which is harmless since doc
    // has already loaded it.
    test::StyleStreamDocument other;
    EXPECT_EQ(TagsOf(SavedView(other)), (std::vector<uint16_t>{0x1000}));

    doc.ViewSettings().SetScreenType(kScreenDraft);
    const Bytes saved = SavedView(doc);
    EXPECT_EQ(TagsOf(saved), (std::vector<uint16_t>{0x1000, 0x1002, 0x1234, 0x1777}));
    // The last 15 bytes are both kept records whole: 6 + 3 for 0x1234 and 6 + 0 for 0x1777, whose
    // empty body still gets a header.
    EXPECT_EQ(Bytes(saved.end() - 15, saved.end()), (Bytes{0x12, 0x34, 0, 0, 0, 3, 1, 2, 3, 0x17, 0x77, 0, 0, 0, 0}));
    // Saves do not use them up; the next whole load of the stream drops them.
    EXPECT_EQ(SavedView(doc), saved);
    Put(kViewName, Stream(1, 2, {pageLayout}));
    ASSERT_EQ(LoadViewStyles(doc.control, root_.Get(), kCurrentCode, kWholeLoad), 1);
    // 0x1002 is still written because the loaded stream had no view settings record, so the draft
    // screen type set earlier stays in force.
    EXPECT_EQ(TagsOf(SavedView(doc)), (std::vector<uint16_t>{0x1000, 0x1002}));
    // A new document in the same control starts without the kept records of the one before
    // (and without the window side, whose view settings went with the engine).
    Put(kViewName, Stream(1, 2, {unknown, pageLayout}));
    ASSERT_EQ(LoadViewStyles(doc.control, root_.Get(), kCurrentCode, kWholeLoad), 1);
    ASSERT_EQ(CreateEngine(doc.control, doc.site), 1);
    EXPECT_EQ(TagsOf(SavedView(doc)), (std::vector<uint16_t>{0x1000}));
}

// A damaged page-layout record leaves the sections kept from the last good one, not the part of
// its own that was read before the damage.
TEST_F(DocumentStyleStreamsTest, ADamagedPageLayoutKeepsTheSectionsOfTheLastGoodOne) {
    test::StyleStreamDocument source;
    const Bytes layout = BodyOf(SavedView(source), 0x1000);
    ASSERT_GE(layout.size(), 8u);
    // The body has to close with its end item, because the next line cuts those four bytes off so
    // that further sections can be added before a new end.
    ASSERT_EQ(Bytes(layout.end() - 4, layout.end()), (Bytes{0xFF, 0xFF, 0, 0}));
    const Bytes sections(layout.begin(), layout.end() - 4);
    // A section is a two-byte key, a two-byte big-endian length and the data. Length bytes 00 28
    // would give 4 + 40 = 44 bytes for the whole section.
    const size_t firstLength = 4 + ((size_t{sections[2]} << 8) | sections[3]);
    ASSERT_LE(firstLength, sections.size());
    const Bytes firstSection(sections.begin(), sections.begin() + static_cast<std::ptrdiff_t>(firstLength));
    // Builds a layout record with the unknown section 0x7777, whose two data bytes are the mark.
    // The damage, a repeat of the first section, goes behind it, so a reader has already met the
    // unknown section when it refuses the record.
    const auto withUnknown = [&](uint8_t mark, bool damaged) {
        Bytes body = sections;
        body.insert(body.end(), {0x77, 0x77, 0, 2, mark, mark});
        // a known section met twice is refused
        if (damaged) body.insert(body.end(), firstSection.begin(), firstSection.end());
        body.insert(body.end(), {0xFF, 0xFF, 0, 0});
        return Record(0x1000, body);
    };

    test::StyleStreamDocument doc;
    Put(kViewName, Stream(1, 2, {withUnknown(0xAA, false)}));
    ASSERT_EQ(LoadViewStyles(doc.control, root_.Get(), kCurrentCode, kWholeLoad), 1);
    const Bytes good = SavedView(doc);
    const Bytes kept{0x77, 0x77, 0, 2, 0xAA, 0xAA};
    // Makes sure the unknown section was kept and written at all. Without this check the last
    // comparison could pass with nothing kept on either side.
    ASSERT_NE(std::search(good.begin(), good.end(), kept.begin(), kept.end()), good.end());
    // The other mark, 0xCC, shows which record the kept section comes from: a save after this
    // failed load must still hold 0xAA.
    Put(kViewName, Stream(1, 2, {withUnknown(0xCC, true)}));
    ASSERT_NE(LoadViewStyles(doc.control, root_.Get(), kCurrentCode, kWholeLoad), 1);
    EXPECT_EQ(SavedView(doc), good);
}

TEST_F(DocumentStyleStreamsTest, ReadingKindsSkipWhatTheyDoNotTake) {
    test::StyleStreamDocument source;
    source.ViewSettings().SetScreenType(kScreenDraft);
    const Bytes view = SavedView(source);
    // The stream holds one record of each sort: the page layout, the view settings with the draft
    // screen type, and an unknown tag. Each loader then shows which of them it takes.
    Put(kViewName,
        Stream(1, 2,
               {Record(0x1000, BodyOf(view, 0x1000)), Record(0x1002, BodyOf(view, 0x1002)), Record(0x1234, {9})}));
    struct Case {
        const char* what;
        // The three loaders share this signature, so the table can run each one over the same
        // stream with its own flags.
        int32_t (*load)(CVireonControl&, IStorage*, int32_t, int32_t);
        int32_t flags;
        bool viewSettingsRead;
        bool unknownKept;
    };
    // The first two rows call the same function and differ only in the flags, so the mode alone
    // can turn off view settings and unknown records. The style file row gets the whole-load flags
    // and still skips both.
    const Case cases[] = {
        {"whole load", LoadViewStyles, kWholeLoad, true, true},
        {"whole load in formats-only mode", LoadViewStyles, kFormatsOnly, false, false},
        {"formats only", LoadViewStylesForFormats, kFormatsOnly, false, false},
        {"style file", LoadViewStylesFromStyleFile, kWholeLoad, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new document for each row keeps the screen type and kept records of one load from
        // passing as the result of the next.
        test::StyleStreamDocument doc;
        ASSERT_EQ(c.load(doc.control, root_.Get(), kCurrentCode, c.flags), 1);
        EXPECT_EQ(doc.ShownViewSettings().GetScreenType() == kScreenDraft, c.viewSettingsRead);
        EXPECT_EQ(doc.control.StyleStreams().KeptRecords(CStyleStreamState::kViewStream).size(),
                  c.unknownKept ? 1u : 0u);
    }
}

TEST_F(DocumentStyleStreamsTest, RecordsWithoutAnOwnerHereAreKeptAndTheReservedOneSkipped) {
    const Bytes caret = Record(0x2000, {1, 2});
    const Bytes numbering = Record(0x2001, {3});
    Put(kEditName, Stream(1, 1,
                          {caret, Record(0x2004, {7, 7, 7, 7, 7}), numbering,
                           Record(0x2006, {0, 0, 0, 2, 0x12, 0x34, 0xFF, 0xFF, 0, 0})}));
    test::StyleStreamDocument doc;
    // The document's numbering settings own 0x2001; without them the record has no owner here.
    doc.control.StyleStreams().SetOwner(style_record_tag::kNumberingSettings, nullptr);
    ASSERT_EQ(LoadEditStyles(doc.control, root_.Get(), kCurrentCode, kWholeLoad), 1);
    EXPECT_EQ(doc.control.StyleStreams().editValue, 0x1234);
    // Records with an owner come first, although the loaded stream held only 0x2006 of them. The
    // kept 0x2000 and 0x2001 follow in their stream order, and 0x2004 is gone.
    EXPECT_EQ(TagsOf(SavedEdit(doc)), (std::vector<uint16_t>{0x2005, 0x2006, 0x2007, 0x2000, 0x2001}));
}

TEST_F(DocumentStyleStreamsTest, RefusedAndDamagedStreams) {
    test::StyleStreamDocument source;
    const Bytes pageLayout = Record(0x1000, BodyOf(SavedView(source), 0x1000));
    Bytes overLong = Record(0x1234, {1, 2, 3});
    // Offset 5 is the lowest byte of the length, so the record claims four bytes while three
    // follow.
    overLong[5] = 4;  // one byte more than the stream holds
    Bytes huge = Record(0x1234, {});
    // Offset 2 is the highest byte of the length, which becomes 0xFF000000, or 4,278,190,080. The
    // load must answer -2 for a body that is not there.
    huge[2] = 0xFF;  // about 4 GiB claimed
    struct Case {
        const char* what;
        Bytes stream;
        int32_t result;
    };
    // The two bodies that do not decode each claim more than they hold: 00 40 promises 64 bytes
    // and 40 promises 40, with one byte following. A tail too short for a six-byte record header
    // counts as the end of the stream, not as damage.
    const Case cases[] = {
        {"first word 2", Stream(2, 2, {Record(0x1234, {1})}), -21},
        {"first word 0xFFFF", Stream(0xFFFF, 2, {}), -21},
        {"short stream header", Bytes{0, 1, 0}, -2},
        {"body past the end", Stream(1, 2, {overLong}), -2},
        {"huge body", Stream(1, 2, {huge}), -2},
        {"page layout cut short", Stream(1, 2, {Bytes(pageLayout.begin(), pageLayout.end() - 1)}), -2},
        {"page layout that does not decode", Stream(1, 2, {Record(0x1000, {0x10, 0x01, 0x00, 0x40, 0})}), -2},
        {"view settings that do not decode", Stream(1, 2, {Record(0x1002, {0, 3, 0, 40, 0})}), -2},
        {"a short record header ends the stream", Stream(1, 2, {pageLayout, Bytes{0x12, 0x34, 0}}), 1},
        {"empty", Stream(1, 2, {}), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Put(kViewName, c.stream);
        test::StyleStreamDocument doc;
        EXPECT_EQ(LoadViewStyles(doc.control, root_.Get(), kCurrentCode, kWholeLoad), c.result);
        // The stream with first word 2 does hold a record of unknown tag 0x1234, so an empty list
        // shows that the load stopped at the header.
        if (c.result == -21) {
            EXPECT_TRUE(doc.control.StyleStreams().KeptRecords(CStyleStreamState::kViewStream).empty());
        }
    }
}

TEST_F(DocumentStyleStreamsTest, DamagedEditRecords) {
    struct Case {
        const char* what;
        Bytes record;
        int32_t result;
    };
    // Damage in 0x2005 gives -32, while the other two records give -2. In the first row the item
    // claims eight bytes and four follow; in the second the item is whole, but its two bytes are
    // too few for the flags.
    const Case cases[] = {
        {"state item longer than the body", Record(0x2005, {0, 0, 0, 8, 0, 0, 0, 1}), -32},
        {"state value shorter than 4 bytes", Record(0x2005, {0, 0, 0, 2, 0, 1}), -32},
        {"state item header cut", Record(0x2005, {0, 0, 0}), -32},
        {"value without its end item", Record(0x2006, {0, 0, 0, 2, 8, 1}), -2},
        {"flags cut", Record(0x2007, {0, 0, 0, 4, 0, 0}), -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Put(kEditName, Stream(1, 1, {c.record}));
        test::StyleStreamDocument doc;
        EXPECT_EQ(LoadEditStyles(doc.control, root_.Get(), kCurrentCode, kWholeLoad), c.result);
    }
    // Format code 5 passes the automatic-layout flags over, whatever they hold.
    Put(kEditName, Stream(1, 1, {Record(0x2007, {0, 0})}));
    test::StyleStreamDocument doc;
    EXPECT_EQ(LoadEditStyles(doc.control, root_.Get(), 5, kWholeLoad), 1);
}

TEST_F(DocumentStyleStreamsTest, AbsentStreamsLoadAsEmpty) {
    test::StyleStreamDocument doc;
    // Nothing has been put into the storage, so neither stream exists; both loads still count as
    // successful.
    EXPECT_EQ(LoadViewStyles(doc.control, root_.Get(), kCurrentCode, kWholeLoad), 1);
    EXPECT_EQ(LoadEditStyles(doc.control, root_.Get(), kCurrentCode, kWholeLoad), 1);
}

// An owner whose record write fails.
class FailingOwner final : public IStyleRecordOwner {
public:
    // Claims to have data so that the save goes on to ask for the body, where the failure lies.
    bool HasRecordData(uint16_t) const override { return true; }
    int32_t WriteRecordBody(uint16_t, const StyleRecordContext&, std::vector<uint8_t>&) override { return -3; }
    void ResetRecord(uint16_t, const StyleRecordContext&) override {}
    int32_t ReadRecordBody(uint16_t, const StyleRecordContext&, std::span<const uint8_t>) override { return 1; }
};

// An owner that counts its resets and reads.
class CountingOwner final : public IStyleRecordOwner {
public:
    // Has nothing to save; only the load side of this owner is of interest.
    bool HasRecordData(uint16_t) const override { return false; }
    int32_t WriteRecordBody(uint16_t, const StyleRecordContext&, std::vector<uint8_t>&) override { return 1; }
    void ResetRecord(uint16_t, const StyleRecordContext&) override { ++resets; }
    int32_t ReadRecordBody(uint16_t, const StyleRecordContext&, std::span<const uint8_t>) override {
        ++reads;
        return 1;
    }
    int32_t resets = 0;
    int32_t reads = 0;
};

TEST_F(DocumentStyleStreamsTest, FormatsOnlyLoadResetsTheLinkSettingsWithoutTheirRecords) {
    // The flags record holds just its end item, so the stream is valid and carries neither 0x2001
    // nor 0x2003. A reset counted below cannot come from a record.
    Put(kEditName, Stream(1, 1, {Record(0x2005, {0xFF, 0xFF, 0, 0})}));
    for (const int32_t flags : {kWholeLoad, kFormatsOnly}) {
        SCOPED_TRACE(flags);
        test::StyleStreamDocument doc;
        CountingOwner numbering;
        CountingOwner pageReferences;
        doc.control.StyleStreams().SetOwner(style_record_tag::kNumberingSettings, &numbering);
        doc.control.StyleStreams().SetOwner(style_record_tag::kPageReferenceSettings, &pageReferences);
        ASSERT_EQ(LoadEditStyles(doc.control, root_.Get(), kCurrentCode, flags), 1);
        EXPECT_EQ(numbering.resets, flags == kFormatsOnly ? 1 : 0);
        EXPECT_EQ(pageReferences.resets, flags == kFormatsOnly ? 1 : 0);
        // The owners are locals declared after doc and are destroyed before it, so they are taken
        // out while they still exist. Otherwise doc would be left with pointers to dead objects.
        doc.control.StyleStreams().SetOwner(style_record_tag::kNumberingSettings, nullptr);
        doc.control.StyleStreams().SetOwner(style_record_tag::kPageReferenceSettings, nullptr);
    }
    // A record of a registered owner is reset and read, not kept.
    Put(kEditName, Stream(1, 1, {Record(0x2003, {1, 2, 3})}));
    test::StyleStreamDocument doc;
    CountingOwner pageReferences;
    doc.control.StyleStreams().SetOwner(style_record_tag::kPageReferenceSettings, &pageReferences);
    ASSERT_EQ(LoadEditStyles(doc.control, root_.Get(), kCurrentCode, kWholeLoad), 1);
    EXPECT_EQ(pageReferences.resets, 1);
    EXPECT_EQ(pageReferences.reads, 1);
    EXPECT_TRUE(doc.control.StyleStreams().KeptRecords(CStyleStreamState::kEditStream).empty());
    doc.control.StyleStreams().SetOwner(style_record_tag::kPageReferenceSettings, nullptr);
}

TEST_F(DocumentStyleStreamsTest, FailedSavesLeaveNoStream) {
    test::StyleStreamDocument doc;
    // A valid stream is put there first, so the test also shows that a failed save removes an
    // earlier stream of that name.
    Put(kViewName, Stream(1, 2, {}));
    FailingOwner failing;
    doc.control.StyleStreams().SetOwner(style_record_tag::kViewSettings, &failing);
    // The owner's own code, -3, comes through as the result of the save.
    EXPECT_EQ(SaveViewStyles(doc.control, root_.Get(), kCurrentCode, 0, &info_), -3);
    EXPECT_FALSE(Exists(kViewName));
    // Without the document's element information nothing is created.
    EXPECT_EQ(SaveEditStyles(doc.control, root_.Get(), kCurrentCode, 0, nullptr), -1);
    EXPECT_FALSE(Exists(kEditName));
}

}  // namespace
