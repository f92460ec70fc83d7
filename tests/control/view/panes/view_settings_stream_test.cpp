/*
 * Writes view settings as a stream of typed records and checks both the bytes and what reading
 * them gives back. A record is a big-endian 16-bit type, a 16-bit length and a body of 32-bit
 * words, and type 0xFFFF ends the stream. Written makes the bytes for a level, FindRecord picks
 * one record out of them, and WordAt reads a single word from its body. The level passed to writer
 * and reader decides whether extension words and the print block take part. Several tests edit the
 * bytes by offset and so depend on the order and sizes of the records.
 */
#include "control/view/panes/view_settings_stream.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/util/byte_order.h"

namespace vlk {
namespace {

constexpr size_t kHeader = 4;

// The body is a view into the stream's bytes, not a copy, so the byte vector has to outlive the
// record.
struct Record {
    uint16_t type;
    std::span<const uint8_t> body;
};

// The records of a written stream, up to the end marker.
std::vector<Record> RecordsOf(const std::vector<uint8_t>& bytes) {
    std::vector<Record> records;
    plat::BigEndianReader reader(bytes);
    while (reader.Remaining() >= kHeader) {
        const uint16_t type = reader.U16();
        const uint16_t length = reader.U16();
        // The end marker is tested after both header fields are read and before a record is added,
        // so it never appears in the result.
        if (type == 0xFFFF) break;
        records.push_back({type, std::span<const uint8_t>(bytes).subspan(reader.Position(), length)});
        if (!reader.Skip(length)) break;
    }
    return records;
}

// Gives the first record of the type, or nothing if the stream has none; callers that use the
// result without a check rely on the writer having put it there.
std::optional<Record> FindRecord(const std::vector<uint8_t>& bytes, uint16_t type) {
    for (const Record& record : RecordsOf(bytes)) {
        if (record.type == type) return record;
    }
    return std::nullopt;
}

// The index counts 32-bit words, not bytes: word 50 starts at byte 200.
uint32_t WordAt(std::span<const uint8_t> body, size_t index) { return plat::LoadBig<uint32_t>(body.data() + 4 * index); }

std::vector<uint8_t> Written(const CViewSettings& settings, int32_t level) {
    std::vector<uint8_t> bytes;
    WriteViewSettingsRecords(settings, level, bytes);
    return bytes;
}

// Word offsets inside the draft and image records.
constexpr size_t kZoomWord = 0;
// Word 50 is the last one of the 204 byte image record of the lower levels. Word 54, below, ends
// the 220 byte record and so exists only at level 2.
constexpr size_t kImagePageDecoWord = 50;
constexpr size_t kImageFlagsWord = 54;

TEST(ViewSettingsStream, RoundTripAtLevelTwoKeepsEverySetting) {
    CViewSettings settings;
    settings.SetScreenType(kScreenDraft);
    settings.SetZoom(150, kTargetDraft);
    settings.SetMultiPageNumber(3, kTargetPrint);
    settings.Draft().pickOut1 = 2;
    settings.Grid().display = 1;
    settings.Grid().hInterval = 1250;
    settings.Image().tombo2 = {0x102030, 4};
    settings.SetCharAttributeMark(0, kTargetAll);

    CViewSettings loaded;
    ASSERT_EQ(ReadViewSettingsRecords(Written(settings, 2), 2, loaded), kViewStreamOk);
    EXPECT_EQ(loaded.GetScreenType(), kScreenDraft);
    EXPECT_EQ(&loaded.Current(), &loaded.Draft());
    // SetZoom asked for 150 per cent, and 105 is the draft code that belongs to it.
    EXPECT_EQ(loaded.Draft().zoomSpecial, 105);  // given by the loaded zoom
    EXPECT_EQ(loaded.Draft().pickOut1, 2);
    EXPECT_EQ(loaded.Print().multiPageNumber, 3);
    EXPECT_EQ(loaded.Grid().hInterval, 1250);
    EXPECT_EQ(loaded.Grid().display, 1);
    EXPECT_EQ(loaded.Image().tombo2, (CPageLine{0x102030, 4}));
    EXPECT_EQ(loaded.Image().markFlags & 0x40u, 0u);
}

TEST(ViewSettingsStream, LevelsBelowTwoWriteNeitherExtensionsNorThePrintBlock) {
    const CViewSettings settings;
    for (int32_t level : {0, 1}) {
        SCOPED_TRACE(level);
        const std::vector<uint8_t> bytes = Written(settings, level);
        EXPECT_FALSE(FindRecord(bytes, CPrintSettings::kTypeId));
        // In words, the draft record grows from 19 to 26 at level 2 and the image record from 51
        // to 55.
        EXPECT_EQ(FindRecord(bytes, CDraftSettings::kTypeId)->body.size(), 76u);
        EXPECT_EQ(FindRecord(bytes, CImageSettings::kTypeId)->body.size(), 204u);
    }
    const std::vector<uint8_t> bytes = Written(settings, 2);
    EXPECT_EQ(FindRecord(bytes, CDraftSettings::kTypeId)->body.size(), 104u);
    EXPECT_EQ(FindRecord(bytes, CImageSettings::kTypeId)->body.size(), 220u);
    EXPECT_EQ(FindRecord(bytes, CPrintSettings::kTypeId)->body.size(), 220u);
    EXPECT_EQ(FindRecord(bytes, CGridSettings::kTypeId)->body.size(), 52u);
}

TEST(ViewSettingsStream, OldFormatWritesTheDraftZoomInSteps) {
    // The steps are 50, 67, 100, 150 and 200, and the nearest one is written: 120 goes to 100,
    // while the midpoints 125 and 175 go up to 150 and 200. Anything larger, such as 400, ends at
    // 200.
    const struct {
        int32_t zoom, written;
    } cases[] = {{120, 100}, {57, 50}, {58, 67}, {82, 67}, {125, 150}, {174, 150}, {175, 200}, {400, 200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zoom);
        CViewSettings settings;
        settings.SetZoom(c.zoom, kTargetDraft);
        const std::vector<uint8_t> bytes = Written(settings, 1);
        EXPECT_EQ(WordAt(FindRecord(bytes, CDraftSettings::kTypeId)->body, kZoomWord), static_cast<uint32_t>(c.written));
        // Rounding applies to the written word only; the settings being saved keep their exact
        // zoom.
        EXPECT_EQ(settings.Draft().zoom, c.zoom);
    }
    CViewSettings settings;
    settings.SetZoom(120, kTargetDraft);
    // The record's body points into the temporary vector, which lives until the end of this full
    // expression, long enough for WordAt to read it.
    EXPECT_EQ(WordAt(FindRecord(Written(settings, 2), CDraftSettings::kTypeId)->body, kZoomWord), 120u);
}

TEST(ViewSettingsStream, LoadedDraftZoomGetsItsCode) {
    // A written 67 is taken as the two-thirds step and becomes 66 with code 102, the same as 66
    // itself. A zoom that matches no step, such as 120, gets code 0.
    const struct {
        int32_t word, zoom, code;
    } cases[] = {{67, 66, 102}, {66, 66, 102}, {50, 50, 101}, {100, 100, 104}, {200, 200, 106}, {120, 120, 0},
                 // zooms from outside are held to 1 to 800 per cent
                 {0, 100, 104}, {-40, 100, 104}, {900, 800, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        CViewSettings settings;
        // The fields are set directly, so that values out of range reach the stream and the reader
        // has to deal with them.
        settings.Draft().zoom = c.word;
        settings.Image().zoom = c.word;
        settings.Image().multiPageNumber = c.word;
        CViewSettings loaded;
        ASSERT_EQ(ReadViewSettingsRecords(Written(settings, 2), 2, loaded), kViewStreamOk);
        EXPECT_EQ(loaded.Draft().zoom, c.zoom);
        EXPECT_EQ(loaded.Draft().zoomSpecial, c.code);
        EXPECT_GE(loaded.Image().zoom, 1);
        EXPECT_LE(loaded.Image().zoom, 800);
        // Page counts have only a lower limit here: -40 becomes 1, but 900 stays 900.
        EXPECT_EQ(loaded.Image().multiPageNumber, c.word < 1 ? 1 : c.word);
    }
}

TEST(ViewSettingsStream, MarginLineTravelsAsBothPageDecorationBits) {
    CViewSettings settings;
    // Only 0x1 is set in memory, yet the writer adds its partner 0x2. Together with 0x428 the word
    // becomes 0x42B, and after loading both low bits are set.
    settings.Image().pageDeco = 0x1;
    settings.Image().lineFlags &= ~kLineBetweenLine;
    const std::vector<uint8_t> bytes = Written(settings, 2);
    const std::span<const uint8_t> image = FindRecord(bytes, CImageSettings::kTypeId)->body;
    EXPECT_EQ(WordAt(image, kImagePageDecoWord), 0x1u | 0x2u | 0x428u);
    EXPECT_EQ(WordAt(image, kImageFlagsWord) & 0x8u, 0x8u);

    CViewSettings loaded;
    ASSERT_EQ(ReadViewSettingsRecords(bytes, 2, loaded), kViewStreamOk);
    EXPECT_EQ(loaded.Image().pageDeco & 0x3u, 0x3u);
    EXPECT_EQ(loaded.Image().imageFlags & 0x8u, 0u);
    EXPECT_EQ(loaded.Image().lineFlags & 0x428u, 0x428u);  // copied from the written decoration bits

    settings.Image().pageDeco = 0;
    // With no page decoration the low bits disappear, but 0x428 is still written.
    EXPECT_EQ(WordAt(FindRecord(Written(settings, 2), CImageSettings::kTypeId)->body, kImagePageDecoWord), 0x428u);
}

TEST(ViewSettingsStream, ExtensionsAreReadOnlyAtLevelTwo) {
    CViewSettings settings;
    settings.Draft().pickOut1 = 7;
    settings.SetKeisenWidthRate(130, kTargetAll);
    const std::vector<uint8_t> bytes = Written(settings, 2);
    CViewSettings atLevel1;
    ASSERT_EQ(ReadViewSettingsRecords(bytes, 1, atLevel1), kViewStreamOk);
    // The record is longer than level 1 needs. It is still accepted, its extra words are ignored,
    // and pickOut1 keeps its default of -1.
    EXPECT_EQ(atLevel1.Draft().pickOut1, -1);
    CViewSettings atLevel2;
    ASSERT_EQ(ReadViewSettingsRecords(bytes, 2, atLevel2), kViewStreamOk);
    EXPECT_EQ(atLevel2.Draft().pickOut1, 7);
    EXPECT_EQ(atLevel2.Draft().keisenWidthRate, 100);  // a loaded block keeps its own rate
}

TEST(ViewSettingsStream, AuxiliaryWordIsNeverLoaded) {
    CViewSettings settings;
    settings.Aux().value = 9;
    CViewSettings loaded;
    loaded.Aux().value = 4;
    ASSERT_EQ(ReadViewSettingsRecords(Written(settings, 2), 2, loaded), kViewStreamOk);
    // Neither the written 9 nor the 4 held before survives: a load leaves the word at 0.
    EXPECT_EQ(loaded.Aux().value, 0);
}

TEST(ViewSettingsStream, PrintPreviewIsWrittenAsTheImageScreenAndReadAsPrint) {
    CViewSettings settings;
    settings.SetPrintPreview(1);
    settings.displayCharInfo = 1;
    const std::vector<uint8_t> bytes = Written(settings, 2);
    const std::span<const uint8_t> header = FindRecord(bytes, CViewSettings::kTypeId)->body;
    // The header has two words. The first is the screen type, 1 for image; the preview state
    // travels in the flags of the second, which lets the reader restore the print screen.
    EXPECT_EQ(WordAt(header, 0), 1u);
    EXPECT_EQ(WordAt(header, 1), 0x2u | 0x4u);
    CViewSettings loaded;
    ASSERT_EQ(ReadViewSettingsRecords(bytes, 2, loaded), kViewStreamOk);
    EXPECT_EQ(loaded.GetScreenType(), kScreenPrint);
    EXPECT_EQ(&loaded.Current(), &loaded.Print());
    EXPECT_EQ(loaded.displayCharInfo, 1);
}

TEST(ViewSettingsStream, RecordsOfOtherTypesArePassedOver) {
    CViewSettings settings;
    settings.SetZoom(300, kTargetImage);
    // A record of type 5 with three bytes of body. The writer appends after it, and the odd length
    // leaves the following records unaligned, so the reader has to go by the length alone.
    std::vector<uint8_t> bytes = {0x00, 0x05, 0x00, 0x03, 0xAA, 0xBB, 0xCC};
    WriteViewSettingsRecords(settings, 2, bytes);
    CViewSettings loaded;
    ASSERT_EQ(ReadViewSettingsRecords(bytes, 2, loaded), kViewStreamOk);
    EXPECT_EQ(loaded.Image().zoom, 300);
}

// A record too short for its words is passed over; the records after it are read.
TEST(ViewSettingsStream, ShortRecordIsPassedOver) {
    CViewSettings source;
    source.SetZoom(200, kTargetAll);
    const std::vector<uint8_t> good = Written(source, 2);
    // The draft record starts at byte 68, after a header record of 4 + 8 bytes and a grid record
    // of 4 + 52.
    const size_t draftAt = 4 + 8 + 4 + 52;  // after the header and grid records
    const size_t draftLength = good[draftAt + 2] << 8 | good[draftAt + 3];
    // Keeps the draft header and the first 40 of its 104 bytes. The length field has to be changed
    // to match, or the reader would miss the start of the image record.
    std::vector<uint8_t> bytes(good.begin(), good.begin() + draftAt + 4 + 40);
    bytes[draftAt + 2] = 0;
    bytes[draftAt + 3] = 40;  // 40 bytes cannot hold the draft words
    bytes.insert(bytes.end(), good.begin() + draftAt + 4 + draftLength, good.end());
    CViewSettings loaded;
    ASSERT_EQ(ReadViewSettingsRecords(bytes, 2, loaded), kViewStreamOk);
    // The zoom of 200 is still present in the first of the 40 bytes' words, so the default of 100
    // shows that a short record isn't applied in part.
    EXPECT_EQ(loaded.Draft().zoom, 100);
    EXPECT_EQ(loaded.Image().zoom, 200);
}

// A damaged stream gives its error and leaves the settings as they were.
TEST(ViewSettingsStream, DamagedStreamsChangeNothing) {
    CViewSettings source;
    source.SetScreenType(kScreenDraft);
    source.SetZoom(200, kTargetAll);
    const std::vector<uint8_t> good = Written(source, 2);
    const size_t draftAt = 4 + 8 + 4 + 52;  // after the header and grid records

    std::vector<uint8_t> cutInHeader(good.begin(), good.begin() + draftAt + 2);
    // The length field still says 104 while only 40 bytes follow, unlike the short record above,
    // whose length agrees with its body.
    std::vector<uint8_t> cutInRecord(good.begin(), good.begin() + draftAt + 4 + 40);
    std::vector<uint8_t> badScreen = good;
    // Byte 7 is the lowest byte of the header record's first word, the screen type; 7 is not one
    // of the known types.
    badScreen[4 + 3] = 7;
    const struct {
        const char* name;
        const std::vector<uint8_t>& bytes;
        int32_t result;
    } cases[] = {{"cut in a header", cutInHeader, kViewStreamDamaged},
                 {"cut in a record", cutInRecord, kViewStreamDamaged},
                 {"unknown screen type", badScreen, kViewStreamBadRecord}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CViewSettings settings;
        // A page count that differs from the default makes a reset to defaults show up as a change
        // too.
        settings.SetMultiPageNumber(2, kTargetImage);
        const CViewSettings before(settings);
        EXPECT_EQ(ReadViewSettingsRecords(c.bytes, 2, settings), c.result);
        EXPECT_TRUE(settings.IsEqual(before));
        // In the cut streams the header record is whole and says draft, so the image screen here
        // shows that nothing is taken over before the entire stream has been read.
        EXPECT_EQ(settings.GetScreenType(), kScreenImage);
    }
}

}  // namespace
}  // namespace vlk
