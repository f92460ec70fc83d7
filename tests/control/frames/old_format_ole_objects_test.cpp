// Objects of the older document format in frames' items: the kind a storage holds, its load
// and save in each kind, the object header of both forms, and the placement's arithmetic.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "control/core/olebase/ole1_picture_record.h"
#include "control/core/olebase/picture_conversions.h"
#include "control/core/olebase/snapshot_store.h"
#include "control/frames/client_document.h"
#include "platform/com/class_registry.h"
#include "platform/gfx/metafile.h"
#include "platform/gfx/picture_block.h"
#include "platform/objects/stand_in_servers.h"
#include "platform/transfer/stg_medium.h"
#include "platform/util/byte_order.h"
#include "tests/control/frames/storage_bytes.h"

namespace vlk::old_format_test {
namespace {

constexpr uint32_t kCreate = plat::STGM_CREATE | plat::STGM_READWRITE | plat::STGM_SHARE_EXCLUSIVE;
constexpr uint32_t kRead = plat::STGM_READ | plat::STGM_SHARE_EXCLUSIVE;
// The name of the main stream decides the kind an object loads as: this one gives kind 1, the next
// kind 2 and the kept stream kind 4. An object with only the picture stream is kind 3.
const std::u16string kFlatStream = u"VLSG_0020002300010";
const std::u16string kOle1Stream = u"VLSG_0020002000010";
const std::u16string kKeptStream = u"VLSG_0000002800010";
const std::u16string kPictureStream = u"VLSG_0020000C00010";

using ObjectRecord = std::array<uint8_t, 476>;
using Placement = std::array<uint8_t, 16>;

// An object record for storage `id` of an object w x h (1/40 mm).
ObjectRecord Record(uint16_t id, uint32_t w, uint32_t h) {
    // The record states its own length, 476, at offset 2. The id at offset 468 is what ties it to
    // its storage, so a test that moves an object to another storage has to change that field too.
    ObjectRecord record{};
    plat::StoreLittle<uint16_t>(record.data(), 1);
    plat::StoreLittle<uint16_t>(record.data() + 2, 476);
    plat::StoreLittle<uint32_t>(record.data() + 4, 32);
    plat::StoreLittle<uint32_t>(record.data() + 72, w);
    plat::StoreLittle<uint32_t>(record.data() + 76, h);
    plat::StoreLittle<uint16_t>(record.data() + 468, id);
    return record;
}

// Width and height are signed 16-bit fields, and one test relies on a negative width. The first
// field is always 1, which lets a save fill in the shown size.
Placement Shown(int16_t w, int16_t h, uint16_t rotated = 0) {
    Placement placement{};
    plat::StoreLittle<uint16_t>(placement.data(), 1);
    plat::StoreLittle<int16_t>(placement.data() + 4, w);
    plat::StoreLittle<int16_t>(placement.data() + 6, h);
    plat::StoreLittle<uint16_t>(placement.data() + 10, rotated);
    return placement;
}

// A 208-byte header of a form, object type bits, link flags and format code.
std::vector<uint8_t> Header(uint32_t form, uint32_t type, uint16_t link, uint16_t format, bool palette) {
    std::vector<uint8_t> header(208, 0);
    plat::StoreLittle<uint32_t>(header.data(), form);
    plat::StoreLittle<uint16_t>(header.data() + 4, 208);
    // Form 2 has the bit 0x10 set beside the type, so an embedded object (type 1) carries 0x11
    // there and a form 1 object just 1.
    plat::StoreLittle<uint32_t>(header.data() + 8, type | (form == 2 ? 0x10 : 0));
    plat::StoreLittle<uint16_t>(header.data() + 12, link);
    plat::StoreLittle<uint16_t>(header.data() + 14, format);
    plat::StoreLittle<int32_t>(header.data() + 24, 800);
    plat::StoreLittle<int32_t>(header.data() + 28, 400);
    plat::StoreLittle<uint32_t>(header.data() + 176, palette ? 1 : 0);
    return header;
}

// The first OLE's metafile record of a small picture.
std::vector<uint8_t> MetafileRecord() {
    plat::GlobalHandle pict = MakeMetafilePictOf(
        SetMetafileBits(plat::gfx::MakePictureBlock({800, 400}, plat::gfx::EncodePng({2, 1, {0xFF0000, 0x0000FF}}))), {800, 400});
    plat::ComPtr<plat::IStorage> scratch = test::NewMemoryStorage();
    plat::ComPtr<plat::IStream> stream;
    EXPECT_TRUE(plat::Succeeded(scratch->CreateStream(u"r", kCreate, stream.Out())));
    EXPECT_TRUE(WriteOle1MetafileRecord(stream.Get(), pict));
    static_cast<void>(plat::gfx::FreeMetafilePictBlock(pict));
    // The stream is released first, because it was created for exclusive use and StreamBytes opens
    // it again by name.
    stream.Reset();
    return test::StreamBytes(scratch.Get(), u"r");
}

// The first vector is taken by value, so the bytes are added to a copy and shared constants such
// as kNoPalette stay as they are.
std::vector<uint8_t> Join(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Follows the 208-byte header in a form 1 stream. Together they make 216 bytes, and the object's
// own data starts only after that.
const std::vector<uint8_t> kNoPalette{0x00, 0x03, 0, 0, 0, 0, 0, 0};

class OldFormatTest : public ::testing::Test {
protected:
    // The registry is shared by the whole process, so what is registered for a test is taken out
    // again in TearDown. The tests that create a new object need the registered class.
    void SetUp() override { ASSERT_EQ(plat::objects::RegisterStandInServers(plat::TheClassRegistry()), plat::S_OK); }
    void TearDown() override { plat::objects::UnregisterStandInServers(plat::TheClassRegistry()); }

    // The document takes ownership and the caller gets a plain pointer, valid as long as the
    // fixture's document keeps the item.
    CVadFrameInfo* NewItem() {
        auto made = std::make_unique<CVadFrameInfo>(-1);
        CVadFrameInfo* item = made.get();
        EXPECT_TRUE(document.AddItem(std::move(made)));
        return item;
    }
    // "VLFM_" of id in the file, with the given streams.
    void PutObject(uint16_t id, const std::vector<std::pair<std::u16string, std::vector<uint8_t>>>& streams) {
        char name[16];
        // The id is written as four upper-case hex digits, so 0x12 gives "VLFM_0012".
        std::snprintf(name, sizeof name, "VLFM_%04X", unsigned{id});
        const std::string narrow(name);
        plat::ComPtr<plat::IStorage> storage;
        // The create flag replaces a storage of the same name. The pointer ends with this
        // function, which frees the storage for the load that follows.
        ASSERT_TRUE(plat::Succeeded(file->CreateStorage(std::u16string(narrow.begin(), narrow.end()).c_str(), kCreate, storage.Out())));
        for (const auto& [stream, bytes] : streams) test::PutStream(storage.Get(), stream, bytes);
    }
    // Gives an empty pointer if the storage is missing. While the result lives, the storage is
    // held exclusively, so the tests reset it before a load opens the same object.
    plat::ComPtr<plat::IStorage> Object(plat::IStorage* root, const std::u16string& name) {
        plat::ComPtr<plat::IStorage> storage;
        if (plat::Failed(root->OpenStorage(name.c_str(), kRead, storage.Out()))) return {};
        return storage;
    }

    CVireClientDoc document;
    plat::ComPtr<plat::IStorage> file = test::NewMemoryStorage();
};

TEST_F(OldFormatTest, TheStreamsOfAnObjectStorageGiveItsKind) {
    const std::vector<uint8_t> picture{'o', 'l', 'd', ' ', 'p', 'i', 'c'};
    // A complete form 1 stream: header, palette record and a metafile. The same bytes serve for
    // kinds 2 and 4, so only the name of the stream makes the difference.
    const std::vector<uint8_t> ole1 = Join(Join(Header(1, 4, 0, 32, false), kNoPalette), MetafileRecord());
    std::vector<uint8_t> lone(216, 0);  // exactly the header and 8 bytes: no object after them
    struct Case {
        const char* what;
        std::vector<std::pair<std::u16string, std::vector<uint8_t>>> streams;
        int32_t kind;
    };
    const Case cases[] = {
        {"a picture only", {{kPictureStream, picture}}, 3},
        {"a lone 216-byte first-OLE stream", {{kOle1Stream, lone}, {kPictureStream, picture}}, 3},
        {"a first-OLE stream", {{kOle1Stream, ole1}, {kPictureStream, picture}}, 2},
        {"a kept object", {{kKeptStream, ole1}, {kPictureStream, picture}}, 4},
    };
    uint16_t id = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PutObject(id, c.streams);
        CVadFrameInfo* item = NewItem();
        int16_t status = 0;
        // On success the call returns 1 and also reports 1 through the status pointer. The item
        // comes out unmodified, since loading is not an edit.
        EXPECT_EQ(item->LoadFromOldFormat(file.Get(), Record(id, 400, 200), Shown(400, 200), &status), 1);
        EXPECT_EQ(status, 1);
        EXPECT_EQ(item->GetOldFormatKind(), c.kind);
        EXPECT_EQ(item->GetPresentation().tymed != plat::TYMED_NULL, true) << "the item shows a picture";
        EXPECT_FALSE(item->IsDirty());
        ++id;
    }
    CVadFrameInfo* missing = NewItem();
    // No storage has this id. The status pointer may be null, and the reason is then found in the
    // item's own status.
    EXPECT_EQ(missing->LoadFromOldFormat(file.Get(), Record(0x99, 400, 200), Shown(400, 200), nullptr), 0);
    EXPECT_EQ(missing->GetStatus(), -144);
}

TEST_F(OldFormatTest, AKeptObjectSavesBackByteForByte) {
    const std::vector<uint8_t> kept = Join(Join(Header(1, 4, 0, 32, false), kNoPalette), MetafileRecord());
    // The extra stream has a name the kinds do not use. It must come back as well, because a kept
    // object returns its whole storage and not just the known streams.
    PutObject(7, {{kKeptStream, kept}, {kPictureStream, {1, 2, 3}}, {u"Extra", {9, 9}}});
    CVadFrameInfo* item = NewItem();
    ObjectRecord record = Record(7, 400, 200);
    record[100] = 0x5A;  // bytes this code does not read go back as they came
    const Placement placement = Shown(300, 150, 1);
    ASSERT_EQ(item->LoadFromOldFormat(file.Get(), record, placement, nullptr), 1);
    ASSERT_EQ(item->GetOldFormatKind(), 4);
    EXPECT_TRUE(item->IsRotated());

    plat::ComPtr<plat::IStorage> target = test::NewMemoryStorage();
    ObjectRecord outRecord{};
    Placement outPlacement{};
    // The last argument asks for layout 1, yet the kept stream is what gets written: an object of
    // kind 4 goes back as it came, whatever layout is asked for. The placement also returns
    // unchanged, although the buffer passed in is all zero.
    ASSERT_EQ(item->SaveToOldFormat(target.Get(), 0x12, outRecord, outPlacement, 1), 1);
    ObjectRecord expected = record;
    // The save goes to id 0x12 while the object came from id 7, so the id is the one field in
    // which the two records may differ.
    plat::StoreLittle<uint16_t>(expected.data() + 468, 0x12);
    EXPECT_EQ(outRecord, expected) << "the kept record, with its new id";
    EXPECT_EQ(outPlacement, placement);
    plat::ComPtr<plat::IStorage> saved = Object(target.Get(), u"VLFM_0012");
    ASSERT_TRUE(saved);
    EXPECT_EQ(test::StreamBytes(saved.Get(), kKeptStream), kept);
    EXPECT_EQ(test::StreamBytes(saved.Get(), kPictureStream), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(test::StreamBytes(saved.Get(), u"Extra"), (std::vector<uint8_t>{9, 9}));
}

TEST_F(OldFormatTest, AnEmbeddedObjectSavesInTheFlatLayoutAndLoadsBack) {
    CVadFrameInfo* item = NewItem();
    ASSERT_EQ(item->CreateNewItem(plat::objects::kTestPictureClsid, nullptr, false), plat::S_OK);
    // A new object's storage is committed and its extents are reset before the natural size is
    // read, as that size is the base of every figure below.
    item->CommitItemStorage();
    item->ResetExtents();
    const plat::gfx::Size natural = item->GetNaturalExtent();
    // Shown at twice its natural size, so that the natural width in the object record and the
    // shown width in the placement cannot be mixed up.
    item->SetExtents({natural.width * 2, natural.height * 2}, {});
    ObjectRecord record{};
    Placement placement = Shown(0, 0);  // a first field of 1: the writer sets the shown size
    ASSERT_EQ(item->SaveToOldFormat(file.Get(), 3, record, placement, 1), 1);
    EXPECT_EQ(plat::LoadLittle<uint16_t>(record.data() + 468), 3u);
    // Extents are in 1/100 mm and the record in 1/40 mm, hence the factor 2/5. A natural width of
    // 1000 is stored as 400, and the doubled width of 2000 as 800 in the placement.
    EXPECT_EQ(plat::LoadLittle<uint32_t>(record.data() + 72), static_cast<uint32_t>(natural.width * 2 / 5));
    EXPECT_EQ(plat::LoadLittle<int16_t>(placement.data() + 4), natural.width * 2 * 2 / 5);
    plat::ComPtr<plat::IStorage> saved = Object(file.Get(), u"VLFM_0003");
    ASSERT_TRUE(saved);
    const std::vector<uint8_t> stream = test::StreamBytes(saved.Get(), kFlatStream);
    ASSERT_GE(stream.size(), 208u);
    EXPECT_EQ(plat::LoadLittle<uint32_t>(stream.data()), 2u) << "form 2";
    EXPECT_EQ(plat::LoadLittle<uint32_t>(stream.data() + 8), 0x11u) << "an embedding, form 2";
    EXPECT_FALSE(test::StreamBytes(saved.Get(), kPictureStream).empty()) << "the picture in the older form";
    saved.Reset();

    CVadFrameInfo* loaded = NewItem();
    ASSERT_EQ(loaded->LoadFromOldFormat(file.Get(), record, placement, nullptr), 1) << loaded->GetStatus();
    EXPECT_EQ(loaded->GetOldFormatKind(), 1);
    EXPECT_TRUE(loaded->HasObject());
    EXPECT_EQ(loaded->GetItemType(), CVlClientItem::kEmbeddedType);
    EXPECT_EQ(loaded->GetNaturalExtent(), natural);
    const plat::gfx::Size shown = loaded->GetSavedExtent();
    // One stored unit is 2.5 of the item's units, and the division drops the remainder. A width of
    // 2004 is stored as 801 and comes back as about 2002, so a tolerance of 3 is enough.
    EXPECT_NEAR(shown.width, natural.width * 2, 3) << "the shown size through 1/40 mm and back";
    EXPECT_NEAR(shown.height, natural.height * 2, 3);
}

TEST_F(OldFormatTest, AStaticPictureSavesInTheFirstOlesLayoutAndLoadsBack) {
    // Type 4 with format code 32 is a metafile picture without an object, and it loads as a static
    // item.
    PutObject(4, {{kOle1Stream, Join(Join(Header(1, 4, 0, 32, true), kNoPalette), MetafileRecord())}, {kPictureStream, {'p'}}});
    CVadFrameInfo* item = NewItem();
    ASSERT_EQ(item->LoadFromOldFormat(file.Get(), Record(4, 320, 160), Shown(320, 160), nullptr), 1);
    ASSERT_EQ(item->GetOldFormatKind(), 2);
    EXPECT_EQ(item->GetItemType(), CVlClientItem::kStaticType);
    EXPECT_EQ(item->GetPresentation().tymed, plat::TYMED_MFPICT);

    plat::ComPtr<plat::IStorage> target = test::NewMemoryStorage();
    ObjectRecord record{};
    Placement placement = Shown(0, 0);
    // The last argument, 2, chooses the first OLE's layout, and the saved object loads back as
    // kind 2.
    ASSERT_EQ(item->SaveToOldFormat(target.Get(), 9, record, placement, 2), 1) << item->GetStatus();
    plat::ComPtr<plat::IStorage> saved = Object(target.Get(), u"VLFM_0009");
    ASSERT_TRUE(saved);
    const std::vector<uint8_t> stream = test::StreamBytes(saved.Get(), kOle1Stream);
    // More than 216 bytes means that picture data follows the header and the palette record. A
    // stream of just that length would count as no object at all.
    ASSERT_GT(stream.size(), 216u);
    EXPECT_EQ(plat::LoadLittle<uint32_t>(stream.data()), 1u) << "form 1";
    EXPECT_EQ(plat::LoadLittle<uint16_t>(stream.data() + 14), 32u) << "a metafile picture in form 1";
    saved.Reset();

    CVadFrameInfo* loaded = NewItem();
    ASSERT_EQ(loaded->LoadFromOldFormat(target.Get(), record, placement, nullptr), 1);
    EXPECT_EQ(loaded->GetOldFormatKind(), 2);
    EXPECT_EQ(loaded->GetItemExtent(), item->GetItemExtent());
    EXPECT_EQ(loaded->GetPresentation().tymed, plat::TYMED_MFPICT);

}

// Each way an item goes into the older format, saved, loaded back and saved again: embedded
// objects in both layouts (the first OLE's through its conversion), an iconic one, and static
// pictures in both layouts.
TEST_F(OldFormatTest, EveryKindOfItemSavesLoadsAndSavesAgain) {
    PutObject(1, {{kOle1Stream, Join(Join(Header(1, 4, 0, 32, true), kNoPalette), MetafileRecord())}, {kPictureStream, {'p'}}});
    const auto embedded = [this](bool iconic) {
        CVadFrameInfo* item = NewItem();
        EXPECT_EQ(item->CreateNewItem(plat::objects::kTestPictureClsid, nullptr, false), plat::S_OK);
        // The storage is committed before the save, and the icon flag is set last, on an item that
        // is otherwise complete. The iconic case thus differs from the plain one only in that
        // flag.
        item->CommitItemStorage();
        item->ResetExtents();
        item->SetDisplayAsIconFlag(iconic);
        return item;
    };
    // Every call loads the same stored picture into a new item, so the two static cases do not
    // share an item that one of them has already saved.
    const auto picture = [this] {
        CVadFrameInfo* item = NewItem();
        EXPECT_EQ(item->LoadFromOldFormat(file.Get(), Record(1, 320, 160), Shown(320, 160), nullptr), 1);
        return item;
    };
    struct Case {
        const char* what;
        std::function<CVadFrameInfo*()> make;
        int32_t layout;  // SaveToOldFormat's kind
        std::u16string stream;
        int32_t type;  // after loading back
        bool object;
        bool iconic;
    };
    // The layout number does double duty: it is the argument of both saves and the kind expected
    // after loading. The object column tells embedded items from static ones, as both use the same
    // two streams.
    const Case cases[] = {
        {"embedded, flat", [&] { return embedded(false); }, 1, kFlatStream, CVlClientItem::kEmbeddedType, true, false},
        {"embedded, first OLE", [&] { return embedded(false); }, 2, kOle1Stream, CVlClientItem::kEmbeddedType, true, false},
        {"embedded as an icon", [&] { return embedded(true); }, 1, kFlatStream, CVlClientItem::kEmbeddedType, true, true},
        {"static, flat", picture, 1, kFlatStream, CVlClientItem::kStaticType, false, false},
        {"static, first OLE", picture, 2, kOle1Stream, CVlClientItem::kStaticType, false, false},
    };
    uint16_t id = 0x40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CVadFrameInfo* item = c.make();
        ObjectRecord record{};
        Placement placement = Shown(0, 0);
        ASSERT_EQ(item->SaveToOldFormat(file.Get(), id, record, placement, c.layout), 1) << item->GetStatus();
        char name[16];
        std::snprintf(name, sizeof name, "VLFM_%04X", unsigned{id});
        // Nine characters: the five of the prefix and four hex digits.
        plat::ComPtr<plat::IStorage> saved = Object(file.Get(), std::u16string(name, name + 9));
        ASSERT_TRUE(saved);
        // The stream must be longer than header and palette record together, in the flat layout
        // too, where the palette record may be absent.
        EXPECT_GT(test::StreamBytes(saved.Get(), c.stream).size(), 216u);
        EXPECT_FALSE(test::StreamBytes(saved.Get(), kPictureStream).empty()) << "the picture in the older form";
        saved.Reset();

        CVadFrameInfo* loaded = NewItem();
        ASSERT_EQ(loaded->LoadFromOldFormat(file.Get(), record, placement, nullptr), 1) << loaded->GetStatus();
        EXPECT_EQ(loaded->GetOldFormatKind(), c.layout);
        EXPECT_EQ(loaded->GetItemType(), c.type);
        EXPECT_EQ(loaded->HasObject(), c.object);
        EXPECT_NE(loaded->GetPresentation().tymed, plat::TYMED_NULL);
        EXPECT_EQ(loaded->IsDisplayAsIcon(), c.iconic);
        ASSERT_NE(loaded->GetIconData(), nullptr);
        // Both directions are checked: the iconic item has an icon file, and the others must have
        // none.
        EXPECT_EQ(loaded->GetIconData()->GetIconFile().empty(), !c.iconic) << "an iconic item takes the registry's icon";
        EXPECT_NEAR(loaded->GetSavedExtent().width, item->GetSavedExtent().width, 3);

        plat::ComPtr<plat::IStorage> again = test::NewMemoryStorage();
        ObjectRecord againRecord{};
        Placement againPlacement = Shown(0, 0);
        EXPECT_EQ(loaded->SaveToOldFormat(again.Get(), id, againRecord, againPlacement, c.layout), 1) << loaded->GetStatus();
        // The second save starts from an empty shown size and must arrive at the same placement. A
        // size that lost a unit on each trip through 1/40 mm would drift with every save and fail
        // here.
        EXPECT_EQ(againPlacement, placement);
        ++id;
    }
}

// An object kept with its storage whose stream holds a real object in the first OLE's layout:
// the object loads through the conversion, and the storage goes back as it came.
TEST_F(OldFormatTest, AKeptObjectOfTheFirstOleLoadsItsObject) {
    CVadFrameInfo* source = NewItem();
    ASSERT_EQ(source->CreateNewItem(plat::objects::kTestPictureClsid, nullptr, false), plat::S_OK);
    source->CommitItemStorage();
    source->ResetExtents();
    ObjectRecord record{};
    Placement placement = Shown(0, 0);
    // Saving in layout 2 produces a genuine stream of the first OLE's form. Its bytes are then
    // stored under the kept stream's name, which is how the test gets a kept object with a real
    // object inside.
    ASSERT_EQ(source->SaveToOldFormat(file.Get(), 2, record, placement, 2), 1);
    const std::vector<uint8_t> ole1 = test::StreamBytes(Object(file.Get(), u"VLFM_0002").Get(), kOle1Stream);
    const std::vector<uint8_t> picture = test::StreamBytes(Object(file.Get(), u"VLFM_0002").Get(), kPictureStream);
    PutObject(3, {{kKeptStream, ole1}, {kPictureStream, picture}});
    // The record was written for storage 2 and must now point to the storage just made, since the
    // load finds the storage by this id.
    plat::StoreLittle<uint16_t>(record.data() + 468, 3);

    CVadFrameInfo* kept = NewItem();
    ASSERT_EQ(kept->LoadFromOldFormat(file.Get(), record, placement, nullptr), 1) << kept->GetStatus();
    EXPECT_EQ(kept->GetOldFormatKind(), 4);
    EXPECT_TRUE(kept->HasObject());
    EXPECT_EQ(kept->GetItemType(), CVlClientItem::kEmbeddedType);

    plat::ComPtr<plat::IStorage> target = test::NewMemoryStorage();
    ObjectRecord outRecord{};
    Placement outPlacement{};
    ASSERT_EQ(kept->SaveToOldFormat(target.Get(), 3, outRecord, outPlacement, 1), 1);
    // The object is saved under the id it was loaded with, so the whole record must match without
    // any adjustment.
    EXPECT_EQ(outRecord, record);
    EXPECT_EQ(test::StreamBytes(Object(target.Get(), u"VLFM_0003").Get(), kKeptStream), ole1);
}

TEST_F(OldFormatTest, TheHeaderFormsReadTheirOwnFlags) {
    struct Case {
        const char* what;
        std::vector<uint8_t> header;
        int32_t result;
        int16_t status;
        int32_t type;
        bool update;
        bool locked;
    };
    std::vector<uint8_t> icon = Header(2, 1, 0, 3, false);
    // Byte 9 is the second byte of the 32-bit type field, so this sets bit 0x4000 and leaves the
    // object type in the low bits alone.
    icon[9] |= 0x40;
    // The two forms put the link flags at different bits. The value 4 leaves an object out in form
    // 1 but means nothing of the kind in form 2, where 2 does. Likewise 0x0110 in form 1 and
    // 0x00A0 in form 2 both say a locked link without update. Left-out objects report -149,
    // headers that cannot be understood -141.
    const Case cases[] = {
        {"form 1, left out (4)", Header(1, 1, 4, 32, false), 0, -149, 0, true, false},
        {"form 1, left out (5)", Header(1, 1, 5, 32, false), 0, -149, 0, true, false},
        {"form 2, the same bits", Header(2, 1, 4, 3, false), 1, 1, CVlClientItem::kEmbeddedType, true, false},
        {"form 2, left out", Header(2, 1, 2, 3, false), 0, -149, 0, true, false},
        {"form 1, link without update, locked", Header(1, 2, 0x0110, 16, false), 1, 1, CVlClientItem::kLinkType, false, true},
        {"form 2, link without update, locked", Header(2, 2, 0x00A0, 8, false), 1, 1, CVlClientItem::kLinkType, false, true},
        {"static of type 8", Header(2, 8, 0, 23, false), 1, 1, CVlClientItem::kStaticType, true, false},
        {"no type", Header(2, 0, 0, 3, false), 0, -141, 0, true, false},
        {"unknown format code", Header(1, 1, 0, 3, false), 0, -141, 0, true, false},
        {"form 3", Header(3, 1, 0, 3, false), 0, -141, 0, true, false},
        {"short", std::vector<uint8_t>(207, 0), 0, -141, 0, true, false},
        {"iconic", icon, 1, 1, CVlClientItem::kEmbeddedType, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plat::ComPtr<plat::IStorage> scratch = test::NewMemoryStorage();
        test::PutStream(scratch.Get(), u"h", c.header);
        plat::ComPtr<plat::IStream> stream;
        ASSERT_TRUE(plat::Succeeded(scratch->OpenStream(u"h", kRead, stream.Out())));
        CVadFrameInfo* item = NewItem();
        std::array<uint8_t, 208> header{};
        // The status starts at 1, so a failure code found after the call comes from this header.
        item->SetStatus(1);
        EXPECT_EQ(item->ReadOldObjectHeader(stream.Get(), header), c.result);
        EXPECT_EQ(item->GetStatus(), c.status);
        // After a failed read only the result and the status are defined by this test, so the
        // item's fields are not looked at.
        if (c.result != 1) continue;
        EXPECT_EQ(item->GetItemType(), c.type);
        EXPECT_EQ(item->GetLinkUpdate(), c.update);
        EXPECT_EQ(item->IsLinkLocked(), c.locked);
        EXPECT_EQ(item->GetItemExtent(), (plat::gfx::Size{800, 400}));
        EXPECT_EQ(item->GetDrawAspect(), std::string(c.what) == "iconic" ? plat::DVASPECT_ICON : plat::DVASPECT_CONTENT);
    }
    // This item was never added to a document. The stream is null as well, yet the status names
    // the missing document.
    CVadFrameInfo detached(-1);
    std::array<uint8_t, 208> header{};
    EXPECT_EQ(detached.ReadOldObjectHeader(nullptr, header), 0);
    EXPECT_EQ(detached.GetStatus(), -130) << "an item of no document";
}

TEST_F(OldFormatTest, TheHeaderWriterCodesEachForm) {
    const CSnapShotStore store;
    struct Case {
        const char* what;
        uint32_t form;
        uint32_t format;
        int32_t result;
        uint16_t code;
    };
    // Each form has its own format codes: an enhanced metafile is 3 in form 2 but 32 in form 1.
    // Form 1 has no code for text, so that case must fail.
    const Case cases[] = {
        {"form 2, snapshot", 2, store.SnapShot32Format(), 1, 23},
        {"form 2, enhanced metafile", 2, plat::CF_ENHMETAFILE, 1, 3},
        {"form 1, snapshot", 1, store.SnapShotFormat(), 1, 1},
        {"form 1, DIB", 1, plat::CF_DIB, 1, 64},
        {"form 1, bitmap", 1, plat::CF_BITMAP, 1, 16},
        {"form 1, enhanced metafile", 1, plat::CF_ENHMETAFILE, 1, 32},
        {"form 1, text", 1, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CVadFrameInfo* item = NewItem();
        item->SetItemType(CVlClientItem::kLinkType);
        item->SetItemNumber(1);
        item->SetLinkUpdate(false);
        item->SetLinkLocked(true);
        // This size is written twice, as it stands at offset 24 and in 1/40 mm at offset 40, where
        // 1000 x 2 / 5 gives 400.
        item->SetNaturalExtent({1000, 500});
        item->SetPresentationFormat({c.format, plat::DVASPECT_CONTENT, -1, plat::TYMED_HGLOBAL});
        plat::ComPtr<plat::IStorage> scratch = test::NewMemoryStorage();
        plat::ComPtr<plat::IStream> stream;
        ASSERT_TRUE(plat::Succeeded(scratch->CreateStream(u"h", kCreate, stream.Out())));
        std::array<uint8_t, 208> header{};
        // The writer takes the form from the first field of the buffer passed in, so the caller
        // has to set it before the call.
        plat::StoreLittle<uint32_t>(header.data(), c.form);
        ASSERT_EQ(item->WriteOldObjectHeader(stream.Get(), header), c.result);
        stream.Reset();
        const std::vector<uint8_t> bytes = test::StreamBytes(scratch.Get(), u"h");
        if (c.result == 0) {
            EXPECT_EQ(item->GetStatus(), -142);
            // The format is refused before anything is written, so a failure does not leave half a
            // header in the stream.
            EXPECT_TRUE(bytes.empty());
            continue;
        }
        // 208 bytes of header, and in form 1 another 8 for the palette record.
        ASSERT_EQ(bytes.size(), c.form == 1 ? 216u : 208u) << "form 1 always carries a palette record";
        // The stored number counts from zero while the item's own number counts from one.
        EXPECT_EQ(plat::LoadLittle<uint16_t>(bytes.data() + 6), 0u) << "item 1 is written as 0";
        EXPECT_EQ(plat::LoadLittle<uint16_t>(bytes.data() + 14), c.code);
        EXPECT_EQ(plat::LoadLittle<int32_t>(bytes.data() + 24), 1000);
        EXPECT_EQ(plat::LoadLittle<int32_t>(bytes.data() + 40), 400) << "the natural width in 1/40 mm";
        // The flags that the reading test expects for a locked link without update, so writer and
        // reader agree in both forms.
        EXPECT_EQ(plat::LoadLittle<uint16_t>(bytes.data() + 12), c.form == 1 ? 0x0110 : 0x00A0);
        // The mask drops the bit 0x10 that form 2 sets beside the type.
        EXPECT_EQ(bytes[8] & 0xF, 2) << "a link";
    }
}

TEST_F(OldFormatTest, APresentationWithin3PercentSnapsToTheNaturalExtent) {
    struct Case {
        const char* what;
        int16_t shownW, shownH;  // 1/40 mm, of an object 1000 x 1000
        plat::gfx::Size presentation;
    };
    // The object is 2500 x 2500 in 1/100 mm. A shown width of 1020 is 2 % off and 1025 is 2.5 %
    // off, so both become 2500 instead of 2550 and 2562. At 1040 the 4 % is kept and gives 2600. A
    // width of -5 is replaced by the object's 2500 while the height of 500 still gives 1250, so
    // each direction is decided for itself.
    const Case cases[] = {
        {"2 % wider, 2.5 % taller", 1020, 1025, {2500, 2500}},
        {"4 % wider", 1040, 1000, {2600, 2500}},
        {"halved", 500, 500, {1250, 1250}},
        {"a negative shown size is the object's", -5, 500, {2500, 1250}},
    };
    uint16_t id = 0x20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PutObject(id, {{kPictureStream, {'p', 'i', 'c'}}});
        CVadFrameInfo* item = NewItem();
        ASSERT_EQ(item->LoadFromOldFormat(file.Get(), Record(id, 1000, 1000), Shown(c.shownW, c.shownH), nullptr), 1);
        EXPECT_EQ(item->GetNaturalExtent(), (plat::gfx::Size{2500, 2500})) << "1/40 mm x 5 / 2";
        // The snapping affects only the presentation's size. The natural extent comes from the
        // object record and is the same in all cases.
        EXPECT_EQ(item->GetSavedExtent(), c.presentation);
        ++id;
    }
}

TEST_F(OldFormatTest, APictureOnlyObjectRendersItsKeptStorage) {
    PutObject(5, {{kPictureStream, {'p', 'i', 'c'}}});
    CVadFrameInfo* item = NewItem();
    ASSERT_EQ(item->LoadFromOldFormat(file.Get(), Record(5, 400, 200), Shown(400, 200), nullptr), 1);
    EXPECT_EQ(item->GetItemType(), CVlClientItem::kStaticType);
    plat::StgMedium medium;
    // The rendered medium belongs to the caller, who has to release it.
    ASSERT_EQ(item->RenderOldPresentation(&medium), 1);
    EXPECT_EQ(medium.tymed, plat::TYMED_HGLOBAL);
    EXPECT_GT(plat::GlobalSize(medium.hGlobal), 485u);
    plat::ReleaseStgMedium(&medium);

    CVadFrameInfo* fresh = NewItem();
    // An item that was not loaded from the older format has no kept storage to render, so the call
    // returns 0.
    EXPECT_EQ(fresh->RenderOldPresentation(&medium), 0) << "only a picture-only object has one";
}

// A host that lays every frame out at one rectangle.
class OneRectHost final : public IFrameItemHost {
public:
    explicit OneRectHost(plat::gfx::Rect rect) : rect_(rect) {}
    void SizeFrameFromItem(int32_t, plat::gfx::Size&) override {}
    void RepaintFrame(int32_t) override {}
    void OnFrameItemChanged(int32_t) override {}
    void DeleteClosedItemFrame(int32_t) override {}
    // The frame number is ignored, so any frame is reported at the same place.
    bool GetFrameRect(int32_t, plat::gfx::Rect& rect) const override {
        rect = rect_;
        return true;
    }
    bool IsDraftView() const override { return false; }
    bool GetPaneBackColor(uint32_t&) const override { return false; }
    void SetItemBusy(bool) override {}
    bool IsItemBusy() const override { return false; }
    bool MoveItemFrameTo(int32_t, plat::gfx::Rect&) override { return false; }
    void OnItemUIActiveChanged(int32_t, bool) override {}
    void ReactivateIfVisible(CVadFrameInfo&) override {}
    void MarkItemFrame(int32_t) override {}
    void OnItemControlEvent(int32_t, std::u16string_view, std::span<const plat::Variant>) override {}

private:
    plat::gfx::Rect rect_;
};

// The sizes an object's records carry are its frame's: the object record's the frame scaled back
// to the natural extent, the placement record's the frame itself (1/40 mm), an empty frame
// taking the natural extent.
TEST_F(OldFormatTest, TheRecordsOfASavedObjectTakeItsFramesSize) {
    CVadFrameInfo* item = NewItem();
    ASSERT_EQ(item->CreateNewItem(plat::objects::kTestPictureClsid, nullptr, false), plat::S_OK);
    item->CommitItemStorage();
    item->ResetExtents();
    item->SetFrameId(0);
    const plat::gfx::Size natural = item->GetNaturalExtent();
    // Shows the object at twice its natural size. This factor is what the frame's size is divided
    // by to get the object record's size.
    item->SetExtents({natural.width * 2, natural.height * 2}, {});
    struct Case {
        plat::gfx::Rect frame;
        int32_t objectWidth;  // 0.025 mm
        int32_t shownWidth;
    };
    // With a natural width of 1000, the first frame is 4000 wide. Divided by the factor 2 that is
    // 2000, stored as 800 in the object record, while the placement gets 4000 as 1600. The second
    // frame is empty and counts as 1000 wide, which gives 500, stored as 200, and 400 in the
    // placement.
    const Case cases[] = {
        {{1000, 500, 1000 + natural.width * 4, 500 + natural.height * 4}, natural.width * 2 * 2 / 5, natural.width * 4 * 2 / 5},
        {{1000, 500, 1000, 500}, natural.width / 2 * 2 / 5, natural.width * 2 / 5},
    };
    uint16_t id = 20;
    for (const Case& c : cases) {
        OneRectHost host(c.frame);
        document.SetItemHost(&host);
        ObjectRecord record{};
        Placement placement = Shown(0, 0);
        ASSERT_EQ(item->SaveToOldFormat(file.Get(), id++, record, placement, 1), 1) << item->GetStatus();
        EXPECT_EQ(plat::LoadLittle<int32_t>(record.data() + 72), c.objectWidth);
        EXPECT_EQ(plat::LoadLittle<int16_t>(placement.data() + 4), c.shownWidth);
        // The host lives for one pass of the loop only, so the document must let go of it before
        // it is destroyed.
        document.SetItemHost(nullptr);
    }
}

}  // namespace
}  // namespace vlk::old_format_test
