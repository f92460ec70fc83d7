/*
 * Checks the table that stands in for loading modules from disk: definitions are registered,
 * loaded by name to get a handle, and their entries called through that handle. Loads are counted
 * per module, and the count decides whether entries can be bound, whether a number finds the
 * module and whether it may be unregistered. The tests walk that life cycle in order and try stale
 * handles, old numbers and unknown names along the way.
 */
#include "platform/modules/module_table.h"

#include <gtest/gtest.h>

#include <array>

namespace module_table_test {

// Reads two words without looking at the span's size; the count of 2 in kMathEntries makes
// ModuleEntry::Call turn away other sizes before they get here.
plat::ModuleWord Sum(std::span<const plat::ModuleWord> arguments) { return arguments[0] + arguments[1]; }
plat::ModuleWord Answer(std::span<const plat::ModuleWord>) { return 42; }

constexpr plat::ModuleEntry kMathEntries[] = {{"Sum", 2, &Sum}, {"Answer", 0, &Answer}};
constexpr plat::ModuleDefinition kMathModule{"math32.dll", kMathEntries};

TEST(ModuleTable, LoadsByNameOrAbsolutePathCountsLoadsAndBindsEntriesExactly) {
    plat::ModuleTable table;
    ASSERT_TRUE(table.Register(kMathModule));
    // Module names are compared without regard to case, so this is a duplicate and is refused,
    // even though its entry list is empty.
    EXPECT_FALSE(table.Register(plat::ModuleDefinition{"MATH32.DLL", {}}));

    const auto byName = table.Load("Math32.dll");
    const auto byPath = table.Load("/opt/maker/lib/math32.dll");
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byPath, byName);
    EXPECT_EQ(table.LoadCount("math32.dll"), 2u);

    const plat::ModuleEntry* sum = table.GetEntry(byName, "Sum");
    ASSERT_NE(sum, nullptr);
    const std::array<plat::ModuleWord, 2> arguments{40, 2};
    EXPECT_EQ(sum->Call(arguments), 42);
    EXPECT_EQ(sum->Call(std::span(arguments).first(1)), std::nullopt);  // wrong number of arguments
    EXPECT_EQ(table.GetEntry(byName, "sum"), nullptr);                   // entry names are exact
    EXPECT_EQ(table.GetEntry(byName, "Missing"), nullptr);

    // Two loads need two frees: the module cannot be unregistered before the second, and a third
    // free fails although the module is still registered.
    EXPECT_FALSE(table.Unregister("math32.dll"));  // still loaded
    EXPECT_TRUE(table.Free(byName));
    EXPECT_TRUE(table.Free(byPath));
    EXPECT_FALSE(table.Free(byName));  // no load left
    EXPECT_EQ(table.GetEntry(byName, "Answer"), nullptr);
    EXPECT_TRUE(table.Unregister("math32.dll"));
    EXPECT_FALSE(table.Free(byName));  // a stale handle is refused, not followed
}

TEST(ModuleTable, NothingOutsideTheTableIsEverLoaded) {
    plat::ModuleTable table;
    ASSERT_TRUE(table.Register(kMathModule));
    // A path must be absolute with forward slashes, and its last part must be a registered name.
    // The relative and backslash forms fail although they end in math32.dll.
    for (const char* request : {"", "libc.so.6", "lib/math32.dll", "../math32.dll", "C:\\lib\\math32.dll",
                                "\\math32.dll", "/opt/lib/", "/opt/lib/libc.so.6"}) {
        SCOPED_TRACE(request);
        EXPECT_EQ(table.Load(request), nullptr);
    }
    EXPECT_EQ(table.LoadCount("math32.dll"), 0u);
    EXPECT_FALSE(table.Free(nullptr));
    EXPECT_EQ(table.GetEntry(nullptr, "Sum"), nullptr);
}

TEST(ModuleTable, NumbersNameOnlyLoadedModulesAndAreNotReusedByANewRegistration) {
    plat::ModuleTable table;
    ASSERT_TRUE(table.Register(kMathModule));
    EXPECT_EQ(table.NumberOf("math32.dll"), 0u);  // registered, not loaded
    const auto module = table.Load("math32.dll");
    const uint32_t number = table.NumberOf(module);
    ASSERT_NE(number, 0u);
    // Looking up by name ignores case here too, and gives the same number as the handle does.
    EXPECT_EQ(table.NumberOf("MATH32.DLL"), number);
    EXPECT_EQ(table.FindLoadedByNumber(number), module);
    EXPECT_EQ(table.FindLoadedByNumber(0), nullptr);
    EXPECT_EQ(table.FindLoadedByNumber(number + 1), nullptr);

    ASSERT_TRUE(table.Free(module));
    EXPECT_EQ(table.FindLoadedByNumber(number), nullptr);  // no longer loaded
    EXPECT_EQ(table.NumberOf(module), 0u);
    ASSERT_TRUE(table.Unregister("math32.dll"));
    ASSERT_TRUE(table.Register(kMathModule));
    const auto again = table.Load("math32.dll");
    EXPECT_NE(table.NumberOf(again), number);  // an old number never names the new module
    EXPECT_EQ(table.FindLoadedByNumber(number), nullptr);
    EXPECT_TRUE(table.Free(again));
}

}  // namespace module_table_test
