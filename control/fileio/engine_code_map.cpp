#include "control/fileio/engine_code_map.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "platform/storage/storage_result.h"

namespace vlk {

namespace engine_code_map_detail {

constexpr uint32_t kGeneralFailureMessage = 0x01010838;
constexpr uint32_t kUnnamedFileResultMessage = 0x01010001;

constexpr std::pair<plat::HRESULT, int32_t> kStreamResults[] = {
    {plat::S_OK, 1},
    {plat::S_FALSE, 31},
    {plat::E_UNEXPECTED, -33},
    {plat::STG_E_INVALIDFUNCTION, -46},
    {plat::STG_E_FILENOTFOUND, 0},
    {plat::STG_E_TOOMANYOPENFILES, -48},
    {plat::STG_E_ACCESSDENIED, -41},
    {plat::STG_E_INSUFFICIENTMEMORY, -7},
    {plat::E_OUTOFMEMORY, -7},
    {plat::STG_E_INVALIDPOINTER, -44},
    {plat::STG_E_WRITEFAULT, -3},
    {plat::STG_E_READFAULT, -2},
    {plat::STG_E_LOCKVIOLATION, -50},
    {plat::STG_E_FILEALREADYEXISTS, -11},
    {plat::STG_E_INVALIDPARAMETER, -45},
    {plat::STG_E_MEDIUMFULL, -6},
    {plat::STG_E_INVALIDNAME, -43},
    {plat::STG_E_INVALIDFLAG, -42},
    {plat::STG_E_NOTCURRENT, -49},
    {plat::STG_E_REVERTED, -47},
    {plat::STG_E_CANTSAVE, -51},
    {plat::CO_E_ALREADYINITIALIZED, -31},
    {plat::E_INVALIDARG, -34},
};

// Sorted by engine code, descending.
constexpr std::pair<int32_t, uint32_t> kMessages[] = {
    {-3, 0x01010867},   {-6, 0x01010868},   {-7, 0x0101000A},   {-9, 0x0101086B},   {-12, 0x0101092E},
    {-13, 0x0101092E},  {-26, 0x01010875},  {-27, 0x0101092A},  {-28, 0x01010959},  {-91, 0x01010910},
    {-94, 0x01010911},  {-109, 0x010101A3}, {-112, 0x01010925}, {-118, 0x01010929}, {-119, 0x01010924},
    {-123, 0x01010926}, {-125, 0x01010927}, {-129, 0x01010928}, {-148, 0x01011451}, {-160, 0x0101086F},
    {-161, 0x0101086C}, {-162, 0x0101086D}, {-163, 0x01010898}, {-164, 0x01010899}, {-165, 0x0101089D},
    {-166, 0x0101089A}, {-167, 0x0101089B}, {-168, 0x0101089E}, {-169, 0x0101089C}, {-170, 0x0101086E},
    {-171, 0x010108B9}, {-172, 0x010108B8}, {-173, 0x010108AA}, {-174, 0x010108A8}, {-175, 0x010108A9},
    {-176, 0x010108B7}, {-177, 0x010108A5}, {-178, 0x010108A4}, {-179, 0x010108A6}, {-180, 0x010108AB},
    {-181, 0x010108AC}, {-182, 0x010108A7}, {-184, 0x010108A2}, {-185, 0x010108A1}, {-186, 0x010108A3},
    {-187, 0x010108A0}, {-188, 0x010108B1}, {-189, 0x010108B4}, {-190, 0x010108AE}, {-191, 0x0101089F},
    {-192, 0x010108B2}, {-193, 0x010108B5}, {-194, 0x010108AF}, {-195, 0x010108B3}, {-196, 0x010108B6},
    {-197, 0x010108B0}, {-198, 0x010108BC}, {-199, 0x010108BB}, {-200, 0x010108BA}, {-201, 0x010108BD},
    {-202, 0x010108BE}, {-203, 0x010108FC}, {-204, 0x010108BF}, {-205, 0x010108C1}, {-206, 0x010108C0},
    {-207, 0x010108C2}, {-208, 0x010108FD}, {-209, 0x01010878}, {-211, 0x010108C4}, {-212, 0x010108C3},
};
static_assert(std::is_sorted(std::begin(kMessages), std::end(kMessages),
                             [](const auto& a, const auto& b) { return a.first > b.first; }));

}  // namespace engine_code_map_detail

int32_t MapStreamResult(plat::HRESULT result) {
    namespace d = engine_code_map_detail;
    for (const auto& [storageResult, code] : d::kStreamResults) {
        if (storageResult == result) return code;
    }
    return -32;
}

uint32_t EngineCodeToMessage(int32_t engineCode) {
    namespace d = engine_code_map_detail;
    if (engineCode == 1) return 0;
    const auto* it = std::lower_bound(std::begin(d::kMessages), std::end(d::kMessages), engineCode,
                                      [](const auto& entry, int32_t code) { return entry.first > code; });
    return it != std::end(d::kMessages) && it->first == engineCode ? it->second : d::kGeneralFailureMessage;
}

uint32_t NormalizeLoadResultCode(uint32_t messageCode) {
    namespace d = engine_code_map_detail;
    return messageCode == d::kUnnamedFileResultMessage ? d::kGeneralFailureMessage : messageCode;
}

}  // namespace vlk
