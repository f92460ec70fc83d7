// Embedded objects in documents of the record streams: an object frame anchored in the text is
// saved in both versions with its object in a storage of its own beside the streams, and comes
// back into another document in its frame. Object storages built by hand give each kind of the
// format; one the document leaves out drops its frame, and one that cannot be loaded fails the
// load.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "control/core/olebase/ole1_picture_record.h"
#include "control/core/olebase/picture_conversions.h"
#include "control/core/shell/engine_result_codes.h"
#include "control/document/document_model.h"
#include "control/frames/client_document.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/embed_doc_frame.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_store.h"
#include "platform/com/class_registry.h"
#include "platform/gfx/metafile.h"
#include "platform/gfx/picture_block.h"
#include "platform/objects/stand_in_servers.h"
#include "platform/storage/memory_storage.h"
#include "platform/util/byte_order.h"
#include "tests/control/document/filed_document.h"
#include "tests/control/document/fixed_document_environment.h"

namespace vlk::record_stream_objects_test {
namespace {

using document_test::FiledDocument;
using Bytes = std::vector<uint8_t>;

constexpr int32_t kStoredFramesV5 = 3;
constexpr int32_t kStoredFramesV6 = 4;
constexpr int16_t kInTheText = 0;
constexpr int16_t kAnchoredToParagraph = 1;
constexpr uint16_t kFrameAnchorField = 48;
constexpr uint32_t kFrameAnchorFlags = 0x100107;
constexpr size_t kAnchorFieldUnits = 27;
constexpr uint32_t kCreate = plat::STGM_CREATE | plat::STGM_READWRITE | plat::STGM_SHARE_EXCLUSIVE;
constexpr const char16_t* kObjectStorage = u"VLFM_0000";
constexpr const char16_t* kOle1Stream = u"VLSG_0020002000010";
constexpr const char16_t* kFlatStream = u"VLSG_0020002300010";
constexpr const char16_t* kPictureStream = u"VLSG_0020000C00010";

// A frame of the stand-in picture of the type, with its anchor at the position of the body text.
int32_t AddPictureFrame(CDocumentModel& model, int32_t position = 0, int16_t type = kAnchoredToParagraph) {
    CDocFrameTable& table = *model.GetFrameTable();
    auto made = std::make_unique<CVadFrameInfo>(-1);
    CVadFrameInfo* item = made.get();
    EXPECT_TRUE(table.GetClientDocument()->AddItem(std::move(made)));
    EXPECT_EQ(item->CreateNewItem(plat::objects::kTestPictureClsid, nullptr, false), plat::S_OK);
    item->CommitItemStorage();
    item->ResetExtents();
    auto frame = std::make_unique<CEmbedDocFrame>();
    CEmbedDocFrame* embedded = frame.get();
    frame->SetSize(2000, 1000);
    const int32_t index = table.RegisterFrame(std::move(frame));
    EXPECT_GE(index, 0);
    embedded->SetOleItem(item);
    item->SetFrameId(index);
    table.SetType(index, type);
    table.SetTextAlign(index, CDocFrame::kWrapAfter);
    CTextStore* body = nullptr;
    EXPECT_TRUE(model.GetTextStores()->GetStore(CDocTextStores::kBodyStoreId, body));
    CTextFieldAccess fields(body, &model);
    const char16_t number[] = {static_cast<char16_t>(index), 0};
    const char16_t param = 2;
    EXPECT_GT(fields.InsertField(position, kFrameAnchorField, kFrameAnchorFlags, 0xFFFF, number, 2, 0, 1, 1, &param, nullptr,
                                 nullptr),
              0);
    return index;
}

// The items of the document's embedded-object frames.
std::vector<CVadFrameInfo*> FrameItemsOf(const CDocFrameTable& table) {
    std::vector<CVadFrameInfo*> items;
    for (int32_t index = 0; index < table.GetSlotCount(); ++index) {
        if (const auto* frame = dynamic_cast<const CEmbedDocFrame*>(table.GetFrame(index))) items.push_back(frame->GetOleItem(false));
    }
    return items;
}

// A 208-byte object header of form 1 for a static metafile picture, with the link flags given.
Bytes StaticHeader(uint16_t linkFlags) {
    Bytes header(208, 0);
    plat::StoreLittle<uint32_t>(header.data(), 1);
    plat::StoreLittle<uint16_t>(header.data() + 4, 208);
    plat::StoreLittle<uint32_t>(header.data() + 8, 4);
    plat::StoreLittle<uint16_t>(header.data() + 12, linkFlags);
    plat::StoreLittle<uint16_t>(header.data() + 14, 32);
    plat::StoreLittle<int32_t>(header.data() + 24, 800);
    plat::StoreLittle<int32_t>(header.data() + 28, 400);
    plat::StoreLittle<uint32_t>(header.data() + 176, 1);
    return header;
}

// The first OLE's object stream of a static picture: the header, an empty palette record and the
// picture's metafile record.
Bytes StaticOle1Stream(uint16_t linkFlags) {
    plat::GlobalHandle pict = MakeMetafilePictOf(
        SetMetafileBits(plat::gfx::MakePictureBlock({800, 400}, plat::gfx::EncodePng({2, 1, {0xFF0000, 0x0000FF}}))), {800, 400});
    plat::ComPtr<plat::IStorage> scratch;
    EXPECT_TRUE(plat::Succeeded(plat::CreateMemoryStorage(scratch.Out())));
    plat::ComPtr<plat::IStream> stream;
    EXPECT_TRUE(plat::Succeeded(scratch->CreateStream(u"r", kCreate, stream.Out())));
    Bytes head = StaticHeader(linkFlags);
    const Bytes noPalette{0x00, 0x03, 0, 0, 0, 0, 0, 0};
    head.insert(head.end(), noPalette.begin(), noPalette.end());
    uint32_t written = 0;
    EXPECT_TRUE(plat::Succeeded(stream->Write(head.data(), static_cast<uint32_t>(head.size()), &written)));
    EXPECT_TRUE(WriteOle1MetafileRecord(stream.Get(), pict));
    static_cast<void>(plat::gfx::FreeMetafilePictBlock(pict));
    plat::StatStg stat;
    EXPECT_TRUE(plat::Succeeded(stream->Stat(&stat, plat::STATFLAG_NONAME)));
    EXPECT_TRUE(plat::Succeeded(stream->Seek(0, plat::STREAM_SEEK_SET, nullptr)));
    Bytes bytes(static_cast<size_t>(stat.size));
    EXPECT_TRUE(plat::Succeeded(stream->Read(bytes.data(), static_cast<uint32_t>(bytes.size()), &written)));
    return bytes;
}

// Replaces the document's object storage by one holding the streams given (none: no storage).
void ReplaceObjectStorage(plat::IStorage* file, const std::vector<std::pair<const char16_t*, Bytes>>& streams) {
    static_cast<void>(file->DestroyElement(kObjectStorage));
    if (streams.empty()) return;
    plat::ComPtr<plat::IStorage> object;
    ASSERT_TRUE(plat::Succeeded(file->CreateStorage(kObjectStorage, kCreate, object.Out())));
    for (const auto& [name, bytes] : streams) {
        plat::ComPtr<plat::IStream> stream;
        ASSERT_TRUE(plat::Succeeded(object->CreateStream(name, kCreate, stream.Out())));
        uint32_t written = 0;
        ASSERT_TRUE(plat::Succeeded(stream->Write(bytes.data(), static_cast<uint32_t>(bytes.size()), &written)));
    }
}

class RecordStreamObjectsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(plat::objects::RegisterStandInServers(plat::TheClassRegistry()), plat::S_OK); }
    void TearDown() override { plat::objects::UnregisterStandInServers(plat::TheClassRegistry()); }

    // A document with the picture's frame of the type saved in the format into a memory storage.
    plat::ComPtr<plat::IStorage> SavedDocument(int32_t format, int16_t type = kAnchoredToParagraph) {
        FiledDocument source;
        source.InsertIntoBody(u"絵の横の一行目\r二行目");
        CDocumentModel& model = *GetDocumentModel(*source.GetControl());
        AddPictureFrame(model, 0, type);
        plat::ComPtr<plat::IStorage> storage;
        EXPECT_FALSE(plat::Failed(plat::CreateMemoryStorage(storage.Out())));
        EXPECT_EQ(model.SaveToStorage(storage.Get(), format, 0), engine_result::kOk);
        return storage;
    }

    document_test::FixedDocumentEnvironment environment_;
};

// Placed beside the text or standing in it, the frame comes back of its type and at its exact
// size, which the object's entry keeps where the text's cells and lines would round it.
TEST_F(RecordStreamObjectsTest, AnObjectFrameComesBackWithItsObjectFromBothVersions) {
    for (const auto& [format, type] : {std::pair{kStoredFramesV6, kAnchoredToParagraph}, std::pair{kStoredFramesV5, kAnchoredToParagraph},
                                       std::pair{kStoredFramesV6, kInTheText}, std::pair{kStoredFramesV5, kInTheText}}) {
        SCOPED_TRACE(testing::Message() << "format " << format << ", type " << type);
        const plat::ComPtr<plat::IStorage> storage = SavedDocument(format, type);
        plat::ComPtr<plat::IStorage> object;
        ASSERT_TRUE(plat::Succeeded(storage->OpenStorage(kObjectStorage, plat::STGM_READ | plat::STGM_SHARE_EXCLUSIVE,
                                                         object.Out())));
        // The earlier version keeps the object in the first OLE's layout, the later one flat.
        plat::ComPtr<plat::IStream> stream;
        EXPECT_TRUE(plat::Succeeded(object->OpenStream(format == kStoredFramesV6 ? kFlatStream : kOle1Stream,
                                                       plat::STGM_READ | plat::STGM_SHARE_EXCLUSIVE, stream.Out())));
        stream.Reset();
        object.Reset();

        FiledDocument target;
        CDocumentModel& loaded = *GetDocumentModel(*target.GetControl());
        ASSERT_EQ(loaded.LoadFromStorage(storage.Get(), format, 0), engine_result::kOk);
        const std::vector<CVadFrameInfo*> items = FrameItemsOf(*loaded.GetFrameTable());
        ASSERT_EQ(items.size(), 1u);
        ASSERT_NE(items.front(), nullptr);
        EXPECT_EQ(items.front()->GetOldFormatKind(), format == kStoredFramesV6 ? 1 : 2);
        EXPECT_TRUE(items.front()->HasObject());
        EXPECT_EQ(items.front()->GetItemType(), CVlClientItem::kEmbeddedType);
        EXPECT_NE(items.front()->GetPresentation().tymed, plat::TYMED_NULL);
        // An object in the text stands at its anchor field; the text around it is kept whole.
        const std::u16string body = target.BodyText();
        const size_t text = type == kInTheText ? kAnchorFieldUnits : 0;
        EXPECT_EQ(body.find(u"絵の横の一行目"), text) << "the anchor is not text";
        if (type == kInTheText) EXPECT_EQ(body.substr(0, 5), (std::u16string{0x1C, 0, 14, 0, kFrameAnchorField}));
        const CDocFrameTable& frames = *loaded.GetFrameTable();
        const int32_t frame = items.front()->GetFrameIndex();
        EXPECT_EQ(frames.GetFrameType(frame), type);
        EXPECT_EQ(frames.GetWidth(frame), 2000);
        EXPECT_EQ(frames.GetHeight(frame), 1000);
    }
}

TEST_F(RecordStreamObjectsTest, HandBuiltObjectStoragesLoadByTheirKind) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char16_t*, Bytes>> streams;
        int32_t result;
        size_t frames;
        int32_t kind;
    };
    const Case cases[] = {
        {"a picture only", {{kPictureStream, {'p', 'i', 'c'}}}, engine_result::kOk, 1, 3},
        {"a static picture in the first OLE's layout", {{kOle1Stream, StaticOle1Stream(0)}, {kPictureStream, {'p'}}},
         engine_result::kOk, 1, 2},
        {"an object the document leaves out", {{kOle1Stream, StaticOle1Stream(4)}, {kPictureStream, {'p'}}},
         engine_result::kOk, 0, 0},
        {"a flat stream cut short", {{kFlatStream, Bytes(100, 0)}}, engine_result::kOldObjectFailed, 0, 0},
        {"no object storage", {}, engine_result::kOldObjectFailed, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const plat::ComPtr<plat::IStorage> storage = SavedDocument(kStoredFramesV6);
        ReplaceObjectStorage(storage.Get(), c.streams);
        FiledDocument target;
        CDocumentModel& loaded = *GetDocumentModel(*target.GetControl());
        ASSERT_EQ(loaded.LoadFromStorage(storage.Get(), kStoredFramesV6, 0), c.result);
        const std::vector<CVadFrameInfo*> items = FrameItemsOf(*loaded.GetFrameTable());
        if (c.result != engine_result::kOk) {
            EXPECT_EQ(target.BodyText().find(u"二行目"), std::u16string::npos) << "a failed load keeps no part of the file";
            continue;
        }
        EXPECT_NE(target.BodyText().find(u"二行目"), std::u16string::npos);
        ASSERT_EQ(items.size(), c.frames);
        if (c.frames == 0) continue;
        ASSERT_NE(items.front(), nullptr);
        EXPECT_EQ(items.front()->GetOldFormatKind(), c.kind);
        EXPECT_EQ(items.front()->GetItemType(), CVlClientItem::kStaticType);
        EXPECT_NE(items.front()->GetPresentation().tymed, plat::TYMED_NULL);

        // Saved again, the kept picture goes back as it came.
        if (c.kind != 3) continue;
        plat::ComPtr<plat::IStorage> again;
        ASSERT_FALSE(plat::Failed(plat::CreateMemoryStorage(again.Out())));
        std::array<uint8_t, 476> record{};
        std::array<uint8_t, 16> placement{};
        ASSERT_EQ(items.front()->SaveToOldFormat(again.Get(), 0, record, placement, 1), 1);
        plat::ComPtr<plat::IStorage> object;
        ASSERT_TRUE(plat::Succeeded(again->OpenStorage(kObjectStorage, plat::STGM_READ | plat::STGM_SHARE_EXCLUSIVE,
                                                       object.Out())));
        plat::ComPtr<plat::IStream> picture;
        ASSERT_TRUE(plat::Succeeded(object->OpenStream(kPictureStream, plat::STGM_READ | plat::STGM_SHARE_EXCLUSIVE,
                                                       picture.Out())));
        uint8_t bytes[8] = {};
        uint32_t read = 0;
        ASSERT_TRUE(plat::Succeeded(picture->Read(bytes, sizeof bytes, &read)));
        EXPECT_EQ(Bytes(bytes, bytes + read), (Bytes{'p', 'i', 'c'}));
    }
}

// An object that cannot be made fails the load after another one was made: the load leaves
// neither frame nor item behind.
TEST_F(RecordStreamObjectsTest, AFailedObjectTakesTheFramesMadeBeforeItAway) {
    FiledDocument source;
    source.InsertIntoBody(u"一\r二\r三\r四\r五\r六\r七\r八");
    CDocumentModel& model = *GetDocumentModel(*source.GetControl());
    AddPictureFrame(model, 12);  // at the seventh line
    AddPictureFrame(model, 0);
    plat::ComPtr<plat::IStorage> storage;
    ASSERT_FALSE(plat::Failed(plat::CreateMemoryStorage(storage.Out())));
    ASSERT_EQ(model.SaveToStorage(storage.Get(), kStoredFramesV6, 0), engine_result::kOk);
    FiledDocument intact;
    CDocumentModel& whole = *GetDocumentModel(*intact.GetControl());
    ASSERT_EQ(whole.LoadFromStorage(storage.Get(), kStoredFramesV6, 0), engine_result::kOk);
    ASSERT_EQ(FrameItemsOf(*whole.GetFrameTable()).size(), 2u);

    ASSERT_TRUE(plat::Succeeded(storage->DestroyElement(u"VLFM_0001")));
    FiledDocument target;
    CDocumentModel& loaded = *GetDocumentModel(*target.GetControl());
    EXPECT_EQ(loaded.LoadFromStorage(storage.Get(), kStoredFramesV6, 0), engine_result::kOldObjectFailed);
    EXPECT_EQ(loaded.GetFrameTable()->GetLiveFrameCount(), 0);
    EXPECT_EQ(loaded.GetFrameTable()->GetClientDocument()->GetItemCount(), 0);
    EXPECT_EQ(target.BodyText().find(u"七"), std::u16string::npos);
}

}  // namespace
}  // namespace vlk::record_stream_objects_test
