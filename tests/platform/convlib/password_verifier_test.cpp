/*
 * Checks the string stored in place of a password. MakePasswordVerifier derives it, VerifyPassword
 * tests a password against it, and a storage keeps it in a stream of its own. A wrong password is
 * an ordinary answer with S_OK, while a string that cannot be a verifier is an error.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/convlib/library_stream.h"
#include "platform/convlib/password_verifier.h"
#include "platform/storage/memory_storage.h"

namespace plat {
namespace {

bool Contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

TEST(PasswordVerifierTest, OnlyTheRightPasswordMatchesAndTheVerifierHoldsNoPasswordBytes) {
    const std::u16string password = u"秘密pass";
    std::string verifier;
    ASSERT_EQ(MakePasswordVerifier(password, verifier), S_OK);
    // These are the password's bytes as they lie in memory, two per unit. With the two checks
    // before it, this covers the password as plain, UTF-8 and UTF-16 text.
    const std::string utf16(reinterpret_cast<const char*>(password.data()), password.size() * 2);
    EXPECT_FALSE(Contains(verifier, "pass"));
    EXPECT_FALSE(Contains(verifier, "秘密"));
    EXPECT_FALSE(Contains(verifier, utf16));

    const std::pair<std::u16string, bool> checks[] = {{password, true}, {u"秘密Pass", false}, {u"", false}};
    for (const auto& [tried, expected] : checks) {
        // Starts as the opposite of the expected answer, so VerifyPassword has to write it.
        bool matches = !expected;
        ASSERT_EQ(VerifyPassword(verifier, tried, matches), S_OK);
        EXPECT_EQ(matches, expected);
    }
    std::string again;
    ASSERT_EQ(MakePasswordVerifier(password, again), S_OK);
    EXPECT_NE(again, verifier);  // a salt of its own
}

TEST(PasswordVerifierTest, MalformedVerifiersAreBadDataAndNeverMatch) {
    std::string good;
    ASSERT_EQ(MakePasswordVerifier(u"pw", good), S_OK);
    std::string otherLimits = good;
    // Swaps the digits between "m=" and the first comma. With "m=" at 15 and the comma at 22, it
    // replaces 22 - 15 - 2 = 5 characters from position 17.
    otherLimits.replace(otherLimits.find("m=") + 2, otherLimits.find(',') - otherLimits.find("m=") - 2, "4194304");
    // The last case keeps the length and changes just the final character to a control byte, so a
    // length check alone would not catch it.
    const std::string cases[] = {
        "",
        "pw",
        "$argon2i$" + good.substr(10),  // another kind of hash
        otherLimits,                    // work limits an attacker chose
        good + std::string(200, 'A'),   // longer than any hash string
        good.substr(0, good.size() - 1) + "\x01",
    };
    for (const std::string& verifier : cases) {
        bool matches = true;
        EXPECT_EQ(VerifyPassword(verifier, u"pw", matches), STG_E_DOCFILECORRUPT) << verifier;
    }
}

TEST(PasswordVerifierTest, TheSettingTravelsInItsStreamAndNoneRemovesIt) {
    ComPtr<IStorage> storage;
    ASSERT_EQ(CreateMemoryStorage(storage.Out()), S_OK);
    // Starts with a value, so reading a storage without the stream has to clear it.
    PasswordVerifier read = std::string("x");
    ASSERT_EQ(ReadPasswordVerifier(storage.Get(), read), S_OK);
    EXPECT_FALSE(read);

    std::string verifier;
    ASSERT_EQ(MakePasswordVerifier(u"pw", verifier), S_OK);
    ASSERT_EQ(WritePasswordVerifier(storage.Get(), verifier), S_OK);
    ASSERT_EQ(ReadPasswordVerifier(storage.Get(), read), S_OK);
    EXPECT_EQ(read, verifier);

    const uint8_t badFormat[] = {0, 2, '$'};
    ASSERT_EQ(WriteLibraryStream(storage.Get(), kPasswordVerifierStream, badFormat), S_OK);
    EXPECT_EQ(ReadPasswordVerifier(storage.Get(), read), STG_E_DOCFILECORRUPT);

    // Removal works over the malformed stream too, and the next read reports no password instead
    // of corrupt data.
    ASSERT_EQ(WritePasswordVerifier(storage.Get(), std::nullopt), S_OK);
    ASSERT_EQ(ReadPasswordVerifier(storage.Get(), read), S_OK);
    EXPECT_FALSE(read);
}

}  // namespace
}  // namespace plat
