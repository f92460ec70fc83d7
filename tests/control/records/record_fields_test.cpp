/*
 * Exercises CRecordFields, which keeps numbered arrays of fixed-size units in one caller-supplied
 * growable buffer. The buffer holds a count word, then one 10-byte descriptor per field (unit
 * size, offset, length), then the data, and that image is also what goes to streams and files. The
 * fixture attaches an empty body before each test; the tests edit it through the field calls and
 * check either the units read back or the raw bytes written out. Most calls report 1 or a unit
 * count on success and 0 on refusal, while body reads and writes also give a result code.
 */
#include "control/records/record_fields.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/util/local_file.h"
#include "tests/control/records/record_body_fixture.h"

namespace vlk {
namespace {

using record_test::StreamFixture;

class RecordFieldsTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the tests may use buffer_ and
    // fields_ unchecked. Attach with false does not take a count from the buffer, unlike the true
    // form used for a buffer that already holds a body.
    void SetUp() override {
        buffer_ = plat::GrowableBuffer::Create();
        ASSERT_NE(buffer_, nullptr);
        ASSERT_EQ(fields_.Attach(buffer_.get(), false), 1);
        ASSERT_EQ(fields_.Reset(), 1);
    }

    // The body's stream form.
    std::vector<uint8_t> Written() {
        // Needs at least one field: with none, WriteBody gives -9 instead of 1 and the expectation
        // below fails the calling test.
        StreamFixture out;
        int32_t result = 0;
        const uint32_t length = fields_.WriteBody(out.Stream(), &result);
        EXPECT_EQ(result, 1);
        std::vector<uint8_t> bytes = out.Bytes();
        EXPECT_EQ(bytes.size(), length);
        return bytes;
    }

    std::vector<uint8_t> Units(uint16_t field) {
        // Sized from the field's own count and unit size, so an empty field gives an empty vector
        // and the check compares 0 with 0.
        std::vector<uint8_t> units(fields_.UnitCount(field) * fields_.UnitSize(field));
        EXPECT_EQ(fields_.GetField(field, 0, fields_.UnitCount(field), units), fields_.UnitCount(field));
        return units;
    }

    // The test owns the buffer and fields_ only works on it. Members are destroyed in reverse
    // order, so with buffer_ declared first it outlives fields_; keep this order.
    std::unique_ptr<plat::GrowableBuffer> buffer_;
    CRecordFields fields_;
};

// Defining field 3 in an empty body creates descriptors 0 to 3, where 0 to 2 are placeholders with
// unit size 0 that HasField denies. A placeholder can be defined later without changing the count,
// but a field already defined, a unit size of 0 and the number 0x8000 are refused and leave the
// count at 4.
TEST_F(RecordFieldsTest, DefineFieldFillsPlaceholdersOnce) {
    ASSERT_EQ(fields_.DefineField(3, 1), 1);
    EXPECT_EQ(fields_.FieldCount(), 4);
    for (uint16_t i = 0; i < 5; ++i) EXPECT_EQ(fields_.HasField(i), i == 3 ? 1 : 0) << i;
    EXPECT_EQ(fields_.DefineField(1, 2), 1);
    EXPECT_EQ(fields_.DefineField(1, 4), 0);
    EXPECT_EQ(fields_.UnitSize(1), 2);
    EXPECT_EQ(fields_.DefineField(3, 1), 0);
    EXPECT_EQ(fields_.DefineField(5, 0), 0);
    EXPECT_EQ(fields_.DefineField(0x8000, 1), 0);
    EXPECT_EQ(fields_.FieldCount(), 4);
    // The count word and every descriptor are in the buffer.
    const std::vector<uint8_t> bytes = Written();
    // 2 bytes of count plus 4 descriptors of 10 bytes, with no data yet. Descriptor i starts at 2
    // + 10 * i with its unit size.
    ASSERT_EQ(bytes.size(), 42u);
    EXPECT_EQ(bytes[0], 4);
    EXPECT_EQ(bytes[2 + 10 * 1], 2);
    EXPECT_EQ(bytes[2 + 10 * 3], 1);
}

TEST_F(RecordFieldsTest, InsertingAndRemovingUnitsMovesTheLaterFields) {
    ASSERT_EQ(fields_.DefineField(0, 2), 1);
    ASSERT_EQ(fields_.DefineField(1, 2), 1);
    const std::vector<uint8_t> tail = {9, 9, 8, 8};
    // Field 1 is filled before field 0, so the next insertion has data behind it that must move.
    ASSERT_EQ(fields_.InsertUnits(1, 0, 2, tail), 2u);
    const std::vector<uint8_t> five = {1, 1, 2, 2, 3, 3, 4, 4, 5, 5};
    ASSERT_EQ(fields_.InsertUnits(0, 0, 5, five), 5u);
    std::vector<uint8_t> bytes = Written();
    EXPECT_EQ(bytes[2 + 10 + 2], 10);  // field 1's offset moved up by 5 units of 2 bytes
    EXPECT_EQ(Units(1), tail);
    // Appending at the end and inserting in the middle.
    const std::vector<uint8_t> six = {6, 6};
    // Field 0 holds 5 units, so index 5 appends. Afterwards it holds 6, which puts index 7 out of
    // range.
    EXPECT_EQ(fields_.InsertUnits(0, 5, 1, six), 1u);
    EXPECT_EQ(fields_.InsertUnits(0, 7, 1, six), 0u);  // past the end
    EXPECT_EQ(fields_.InsertUnits(0, 0, 2, six), 0u);  // more units than the source holds
    EXPECT_EQ(fields_.RemoveUnits(0, 5, 1), 1u);
    EXPECT_EQ(Units(0), five);
    // More than remain: only the units of field 0, never field 1's.
    EXPECT_EQ(fields_.RemoveUnits(0, 3, 100), 2u);
    EXPECT_EQ(fields_.UnitCount(0), 3u);
    EXPECT_EQ(Units(1), tail);
    EXPECT_EQ(fields_.ClearField(0), 3u);
    bytes = Written();
    // With field 0 empty again, field 1's data is back at the start of the data area, so its
    // offset returns from 10 to 0.
    EXPECT_EQ(bytes[2 + 10 + 2], 0);
    EXPECT_EQ(Units(1), tail);
}

// Reads are cut to what the field still holds from the start unit: 3 units read from unit 1 give
// 2, however many are asked for. A start at the end, a count of 0 or an undefined field gives 0.
TEST_F(RecordFieldsTest, GetAndTakeCopyOnlyWhatRemains) {
    ASSERT_EQ(fields_.DefineField(0, 2), 1);
    const std::vector<uint8_t> data = {1, 2, 3, 4, 5, 6};
    ASSERT_EQ(fields_.InsertUnits(0, 0, 3, data), 3u);
    std::vector<uint8_t> out(20, 0);
    EXPECT_EQ(fields_.GetField(0, 3, 1, out), 0u);
    EXPECT_EQ(fields_.GetField(0, 0, 0, out), 0u);
    EXPECT_EQ(fields_.GetField(0, 1, 10, out), 2u);
    EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + 4), std::vector<uint8_t>({3, 4, 5, 6}));
    // A destination shorter than asked takes whole units only.
    std::vector<uint8_t> small(3, 0);
    // 3 bytes have room for one unit of 2; the odd byte is not filled with half a unit.
    EXPECT_EQ(fields_.GetField(0, 0, 3, small), 1u);
    // Taking copies the units and also removes them, so units 0 and 1 go and the former unit 2
    // becomes unit 0.
    EXPECT_EQ(fields_.TakeUnits(0, 0, 2, out), 2u);
    EXPECT_EQ(fields_.UnitCount(0), 1u);
    EXPECT_EQ(Units(0), std::vector<uint8_t>({5, 6}));
    EXPECT_EQ(fields_.GetField(1, 0, 1, out), 0u);
}

// Removing the last field also drops the placeholders right before it. Here field 2 goes and takes
// 0 and 1 along, leaving only the 2-byte count word in the buffer.
TEST_F(RecordFieldsTest, RemoveFieldDropsTrailingPlaceholders) {
    ASSERT_EQ(fields_.DefineField(2, 1), 1);
    const uint8_t byte = 7;
    ASSERT_EQ(fields_.InsertUnits(2, 0, 1, std::span(&byte, 1)), 1u);
    EXPECT_EQ(fields_.RemoveField(2), 1);
    EXPECT_EQ(fields_.FieldCount(), 0);
    EXPECT_EQ(buffer_->Size(), 2u);
    // A field before the last becomes a placeholder; an empty field cannot be removed.
    ASSERT_EQ(fields_.DefineField(0, 1), 1);
    ASSERT_EQ(fields_.DefineField(1, 1), 1);
    EXPECT_EQ(fields_.RemoveField(0), 0);
    ASSERT_EQ(fields_.InsertUnits(0, 0, 1, std::span(&byte, 1)), 1u);
    ASSERT_EQ(fields_.InsertUnits(1, 0, 1, std::span(&byte, 1)), 1u);
    // Field 1 still follows, so descriptor 0 must stay as a placeholder; dropping it would
    // renumber field 1.
    EXPECT_EQ(fields_.RemoveField(0), 1);
    EXPECT_EQ(fields_.FieldCount(), 2);
    EXPECT_EQ(fields_.HasField(0), 0);
    EXPECT_EQ(fields_.UnitCount(1), 1u);
}

// An attached body without fields is told apart from a failure by its own code, -9, and nothing
// reaches the stream. An object without a buffer answers 0 to the calls tried here.
TEST_F(RecordFieldsTest, WritesNothingWithoutFieldsAndFailsWithoutBuffer) {
    StreamFixture out;
    int32_t result = 0;
    EXPECT_EQ(fields_.WriteBody(out.Stream(), &result), 0u);
    EXPECT_EQ(result, -9);
    EXPECT_TRUE(out.Bytes().empty());
    CRecordFields none;
    EXPECT_EQ(none.DefineField(0, 1), 0);
    EXPECT_EQ(none.Reset(), 0);
    EXPECT_EQ(none.Attach(nullptr, true), 0);
    const auto words = plat::GrowableBuffer::Create(4);
    EXPECT_EQ(none.Attach(words.get(), false), 0);
    uint16_t count = 0;
    EXPECT_EQ(none.GetFieldCount(&count), 0);
}

// Writes a body of 30 bytes (2 for the count, 20 for two descriptors, 8 of data) and reads it back
// through a stream and through a file, each into a fresh object.
TEST_F(RecordFieldsTest, BodiesRoundTripThroughStreamsAndFiles) {
    ASSERT_EQ(fields_.DefineField(1, 4), 1);
    const std::vector<uint8_t> data = {1, 2, 3, 4, 5, 6, 7, 8};
    ASSERT_EQ(fields_.InsertUnits(1, 0, 2, data), 2u);
    const std::vector<uint8_t> body = Written();

    auto other = plat::GrowableBuffer::Create();
    CRecordFields read;
    ASSERT_EQ(read.Attach(other.get(), false), 1);
    StreamFixture in(body);
    int32_t result = 0;
    EXPECT_EQ(read.ReadBody(in.Stream(), static_cast<uint32_t>(body.size()), &result), body.size());
    EXPECT_EQ(result, 1);
    EXPECT_EQ(read.FieldCount(), 2);
    EXPECT_EQ(read.UnitCount(1), 2u);

    std::string path;
    ASSERT_EQ(plat::MakeTemporaryFile("", "rec", &path), 0);
    {
        // Closed before the file is opened again for reading, since both opens ask for exclusive
        // use.
        plat::LocalFile file;
        ASSERT_EQ(file.Open(path, plat::file_access::kWrite, plat::FileSharing::kExclusive,
                            plat::FileCreation::kOpenExisting), 0);
        ASSERT_EQ(file.Write(body), 0);
        ASSERT_EQ(file.Close(), 0);
    }
    plat::LocalFile file;
    ASSERT_EQ(file.Open(path, plat::file_access::kRead, plat::FileSharing::kExclusive, plat::FileCreation::kOpenExisting),
              0);
    CRecordFields fromFile;
    auto third = plat::GrowableBuffer::Create();
    ASSERT_EQ(fromFile.Attach(third.get(), false), 1);
    EXPECT_EQ(fromFile.ReadBodyFromFile(file, static_cast<uint32_t>(body.size()), &result), body.size());
    EXPECT_EQ(fromFile.UnitCount(1), 2u);
    // Reading goes on from the file position the first read left, so no byte remains for this one.
    EXPECT_EQ(fromFile.ReadBodyFromFile(file, 10, &result), 0u);  // the file has ended
    EXPECT_EQ(result, -2);
    (void)file.Close();
    (void)plat::DeleteLocalFile(path);

    // A buffer that holds a body attaches with its count.
    CRecordFields attached;
    // Attaching with true checks the body already in the buffer and adopts its field count, here
    // the one that read put there.
    ASSERT_EQ(attached.Attach(other.get(), true), 1);
    EXPECT_EQ(attached.FieldCount(), 2);
    EXPECT_EQ(read.Detach(), other.get());
}

// A body: count, then (unit, offset, length) descriptors, then data.
std::vector<uint8_t> Body(uint16_t count, std::vector<std::array<uint32_t, 3>> descriptors, size_t dataBytes) {
    // Values go in low byte first. The descriptors are not checked against the count or the data
    // size, which lets the cases below describe bodies that contradict themselves.
    std::vector<uint8_t> body = {static_cast<uint8_t>(count), static_cast<uint8_t>(count >> 8)};
    for (const auto& [unit, offset, length] : descriptors) {
        body.push_back(static_cast<uint8_t>(unit));
        body.push_back(static_cast<uint8_t>(unit >> 8));
        for (const uint32_t value : {offset, length}) {
            for (int shift = 0; shift < 32; shift += 8) body.push_back(static_cast<uint8_t>(value >> shift));
        }
    }
    body.resize(body.size() + dataBytes, 0xAB);
    return body;
}

// A body is accepted only if its descriptors fit in the given length and each field lies inside
// the data, holds whole units and overlaps no other. Gaps between fields and placeholders are
// allowed.
TEST_F(RecordFieldsTest, ReadBodyRefusesBodiesThatDoNotHold) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        uint32_t length;
        int32_t result;
        uint16_t count;
    };
    // The data area is the length less 2 + 10 * count: length 16 with one field leaves 4 bytes, so
    // a field of 5 is refused. 0xFFFFFFF0 + 0x20 wraps to 0x10 in 32 bits, so the sum alone would
    // not show how far out that offset lies.
    const std::vector<Case> cases = {
        {"empty body", Body(0, {}, 0), 2, 1, 0},
        {"length 1", Body(0, {}, 0), 1, -2, 0},
        {"length below the descriptors", Body(2, {{1, 0, 0}, {1, 0, 0}}, 0), 12, -2, 0},
        {"stream shorter than the length", Body(1, {{1, 0, 4}}, 4), 20, -2, 0},
        {"field past the data", Body(1, {{1, 0, 5}}, 4), 16, -2, 0},
        {"offset past the data", Body(1, {{1, 0xFFFFFFF0u, 0x20}}, 4), 16, -2, 0},
        {"part of a unit", Body(1, {{4, 0, 6}}, 8), 20, -2, 0},
        {"overlapping fields", Body(2, {{1, 0, 4}, {1, 2, 2}}, 4), 26, -2, 0},
        {"fields with a gap", Body(2, {{1, 0, 1}, {1, 3, 1}}, 4), 26, 1, 2},
        {"placeholder and field", Body(2, {{0, 0, 0}, {2, 0, 4}}, 4), 26, 1, 2},
    };
    for (const Case& c : cases) {
        // The same object serves all the cases without a Reset between them, so a good body must
        // also load after a refused one.
        StreamFixture in(c.bytes);
        int32_t result = 0;
        const uint32_t got = fields_.ReadBody(in.Stream(), c.length, &result);
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_EQ(got, c.result == 1 ? c.length : 0u) << c.what;
        EXPECT_EQ(fields_.FieldCount(), c.count) << c.what;
        if (c.result != 1) {
            // A refused read empties the buffer completely, leaving not even a count word.
            EXPECT_EQ(buffer_->Size(), 0u) << c.what;
        }
    }
    // A buffer holding a body that does not hold is not attached with its count.
    buffer_->Empty();
    // The descriptor claims 9 bytes where only 2 follow, so the attach is refused and the object
    // stays without a buffer.
    ASSERT_TRUE(buffer_->Insert(0, Body(1, {{1, 0, 9}}, 2)));
    CRecordFields attached;
    EXPECT_EQ(attached.Attach(buffer_.get(), true), 0);
    EXPECT_EQ(attached.Buffer(), nullptr);
}

}  // namespace
}  // namespace vlk
