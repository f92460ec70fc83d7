/*
 * Checks the tables that turn storage results into engine codes, engine codes into host messages,
 * and one load result into the general failure message. Each mapping is a pure lookup, so the rows
 * can stand in any order, and the rows for unlisted values matter as much as the listed ones
 * because they fix the fallback.
 */
#include "control/fileio/engine_code_map.h"

#include <gtest/gtest.h>

#include "platform/storage/storage_result.h"

namespace {

using namespace plat;
using namespace vlk;

TEST(EngineCodeMap, MapStreamResultGivesTheEngineCodes) {
    struct Case {
        HRESULT result;
        int32_t code;
    };
    // S_FALSE has a code of its own instead of counting as success, and a file that is not found
    // gives 0. The last row is a positive value, a success by the HRESULT sign rule, yet it falls
    // back to -32 like E_FAIL.
    const Case cases[] = {
        {S_OK, 1},
        {S_FALSE, 31},
        {E_UNEXPECTED, -33},
        {STG_E_INVALIDFUNCTION, -46},
        {STG_E_FILENOTFOUND, 0},
        {STG_E_TOOMANYOPENFILES, -48},
        {STG_E_ACCESSDENIED, -41},
        {STG_E_INSUFFICIENTMEMORY, -7},
        {E_OUTOFMEMORY, -7},
        {STG_E_INVALIDPOINTER, -44},
        {STG_E_WRITEFAULT, -3},
        {STG_E_READFAULT, -2},
        {STG_E_LOCKVIOLATION, -50},
        {STG_E_FILEALREADYEXISTS, -11},
        {STG_E_INVALIDPARAMETER, -45},
        {STG_E_MEDIUMFULL, -6},
        {STG_E_INVALIDNAME, -43},
        {STG_E_INVALIDFLAG, -42},
        {STG_E_NOTCURRENT, -49},
        {STG_E_REVERTED, -47},
        {STG_E_CANTSAVE, -51},
        {CO_E_ALREADYINITIALIZED, -31},
        {E_INVALIDARG, -34},
        {STG_E_DOCFILECORRUPT, -32},
        {E_FAIL, -32},
        {2, -32},
    };
    for (const Case& c : cases) EXPECT_EQ(MapStreamResult(c.result), c.code) << std::hex << c.result;
}

TEST(EngineCodeMap, EngineCodeToMessageGivesHostMessages) {
    struct Case {
        int32_t code;
        uint32_t message;
    };
    // The rows for -183, -210 and -213 lie right beside listed codes, so replacing the single
    // matches with a range would fail here.
    const Case cases[] = {
        {1, 0},
        {-7, 0x0101000A},
        {-3, 0x01010867},
        {-12, 0x0101092E},
        {-13, 0x0101092E},
        {-148, 0x01011451},
        {-182, 0x010108A7},
        {-184, 0x010108A2},
        {-209, 0x01010878},
        {-212, 0x010108C3},
        // Codes without a message of their own.
        {-32, 0x01010838},
        {0, 0x01010838},
        {-2, 0x01010838},
        {-183, 0x01010838},
        {-210, 0x01010838},
        {-213, 0x01010838},
        {31, 0x01010838},
    };
    for (const Case& c : cases) EXPECT_EQ(EngineCodeToMessage(c.code), c.message) << c.code;
}

// Only 0x01010001 is replaced; 0 and small values such as 11 must pass through untouched.
TEST(EngineCodeMap, NormalizeLoadResultCodeTurnsTheUnnamedResultIntoGeneralFailure) {
    EXPECT_EQ(NormalizeLoadResultCode(0x01010001), 0x01010838u);
    EXPECT_EQ(NormalizeLoadResultCode(0x0101000A), 0x0101000Au);
    EXPECT_EQ(NormalizeLoadResultCode(0), 0u);
    EXPECT_EQ(NormalizeLoadResultCode(11), 11u);
}

}  // namespace
