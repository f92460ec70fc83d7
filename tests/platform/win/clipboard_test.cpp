// The process clipboard: one opening at a time, the owner set by emptying, data only while open.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/win/clipboard.h"

namespace plat::win {
namespace {

const std::vector<uint8_t> kBytes = {'a', 'b', 0};

TEST(ClipboardTest, OneOpeningAtATimeAndNothingChangesWhileClosed) {
    ASSERT_TRUE(OpenClipboard(7));
    EXPECT_FALSE(OpenClipboard(8)) << "held by the first opening";
    // Opening as 7 does not yet make 7 the owner; this call does, and the ownership outlasts the
    // closing below.
    ASSERT_TRUE(EmptyClipboard());
    ASSERT_TRUE(SetClipboardData(kClipboardText, kBytes));
    EXPECT_EQ(GetClipboardData(kClipboardText), kBytes);
    // Setting one text format does not make the other readable: there is no conversion between
    // them.
    EXPECT_FALSE(GetClipboardData(kClipboardUnicodeText).has_value());
    EXPECT_TRUE(CloseClipboard());
    EXPECT_FALSE(CloseClipboard());
    EXPECT_EQ(GetClipboardOwner(), 7u);
    // Closed: the data stays, but nothing is read, set or emptied.
    EXPECT_TRUE(IsClipboardFormatAvailable(kClipboardText));
    EXPECT_FALSE(GetClipboardData(kClipboardText).has_value());
    EXPECT_FALSE(SetClipboardData(kClipboardUnicodeText, kBytes));
    EXPECT_FALSE(EmptyClipboard());
    // The set refused above left no trace of its format.
    EXPECT_FALSE(IsClipboardFormatAvailable(kClipboardUnicodeText));
    // Another window empties it and becomes the owner.
    ASSERT_TRUE(OpenClipboard(8));
    ASSERT_TRUE(EmptyClipboard());
    EXPECT_FALSE(IsClipboardFormatAvailable(kClipboardText));
    EXPECT_TRUE(CloseClipboard());
    EXPECT_EQ(GetClipboardOwner(), 8u);
}

// Counts its renderings and gives the format number as its bytes, except for format 99.
class CountingRenderer final : public ClipboardRenderer {
public:
    // The counter belongs to the test, so it can still be read once the renderer is gone. It must
    // outlive the renderer.
    explicit CountingRenderer(int* destroyed) : destroyed_(destroyed) {}
    ~CountingRenderer() override { ++*destroyed_; }
    std::optional<std::vector<uint8_t>> RenderFormat(uint32_t format) override {
        ++renderings;
        // A refusal counts as a rendering too, since the counter has already gone up.
        if (format == 99) return std::nullopt;
        return std::vector<uint8_t>{static_cast<uint8_t>(format)};
    }
    int renderings = 0;

private:
    int* destroyed_;
};

TEST(ClipboardTest, DelayedFormatsRenderOnceOnFirstReadAndGoWithTheEmptying) {
    int destroyed = 0;
    auto renderer = std::make_shared<CountingRenderer>(&destroyed);
    // The shared pointer is moved into the clipboard below, so this raw one is the test's only way
    // to the counter. It is valid until EmptyClipboard lets the renderer go and must not be used
    // after that.
    CountingRenderer* counting = renderer.get();
    ASSERT_TRUE(OpenClipboard(3));
    ASSERT_TRUE(EmptyClipboard());
    EXPECT_FALSE(SetClipboardDataDelayed(40)) << "no renderer yet";
    ASSERT_TRUE(SetClipboardRenderer(std::move(renderer)));
    ASSERT_TRUE(SetClipboardDataDelayed(40));
    ASSERT_TRUE(SetClipboardData(kClipboardText, kBytes));
    ASSERT_TRUE(SetClipboardDataDelayed(99));
    // Delayed and ready formats share one list, in the order they were set.
    EXPECT_EQ(GetClipboardFormats(), (std::vector<uint32_t>{40, kClipboardText, 99}));
    EXPECT_EQ(counting->renderings, 0) << "nothing rendered before a reader asks";
    EXPECT_EQ(GetClipboardData(40), std::vector<uint8_t>{40});
    // The first read stored the rendered bytes, so this one is answered without the renderer and
    // the count stays at 1.
    EXPECT_EQ(GetClipboardData(40), std::vector<uint8_t>{40});
    EXPECT_EQ(counting->renderings, 1);
    EXPECT_FALSE(GetClipboardData(99).has_value());
    EXPECT_FALSE(IsClipboardFormatAvailable(99)) << "a failed rendering drops the format";
    // Taken after the renderings, so that the difference below comes from the emptying alone.
    const uint32_t sequence = GetClipboardSequenceNumber();
    ASSERT_TRUE(EmptyClipboard());
    EXPECT_EQ(destroyed, 1) << "the emptying lets the renderer go";
    EXPECT_EQ(GetClipboardSequenceNumber(), sequence + 1);
    EXPECT_TRUE(GetClipboardFormats().empty());
    EXPECT_TRUE(CloseClipboard());
}

}  // namespace
}  // namespace plat::win
