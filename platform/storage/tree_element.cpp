/*
 * Validates mode bits for roots and for elements below a storage: both checks refuse unknown bits
 * first, then share one test of the access and sharing fields.
 */
#include "platform/storage/tree_element.h"

namespace plat {

namespace {

constexpr uint32_t kAccessBits = 0x3;
constexpr uint32_t kShareBits = 0x70;

[[nodiscard]] HRESULT CheckAccessAndShare(uint32_t mode) {
    // The access bits form a number, not two flags: 0 reads, 1 writes, 2 does both, and 3 is no
    // mode.
    if ((mode & kAccessBits) == 0x3) return STG_E_INVALIDFLAG;
    const uint32_t share = mode & kShareBits;
    if (share != 0 && share != STGM_SHARE_EXCLUSIVE && share != STGM_SHARE_DENY_WRITE &&
        share != STGM_SHARE_DENY_READ && share != STGM_SHARE_DENY_NONE) {
        return STG_E_INVALIDFLAG;
    }
    return S_OK;
}

}  // namespace

HRESULT CheckElementMode(uint32_t mode, bool isStorage, bool creating) {
    const uint32_t known =
        kAccessBits | kShareBits | (creating ? STGM_CREATE : 0) | (isStorage ? STGM_TRANSACTED : 0);
    if ((mode & ~known) != 0) return STG_E_INVALIDFLAG;
    if (const HRESULT hr = CheckAccessAndShare(mode); Failed(hr)) return hr;
    // A child has to ask for exclusive sharing outright; a share field of 0, which a root may
    // have, fails here.
    if ((mode & kShareBits) != STGM_SHARE_EXCLUSIVE) return STG_E_INVALIDFLAG;
    if (creating && !ModeWrites(mode)) return STG_E_INVALIDFLAG;
    return S_OK;
}

HRESULT CheckRootMode(uint32_t mode, bool creating) {
    const uint32_t known = kAccessBits | kShareBits | STGM_TRANSACTED | (creating ? STGM_CREATE : 0);
    if ((mode & ~known) != 0) return STG_E_INVALIDFLAG;
    if (const HRESULT hr = CheckAccessAndShare(mode); Failed(hr)) return hr;
    if (creating && !ModeWrites(mode)) return STG_E_INVALIDFLAG;
    return S_OK;
}

}  // namespace plat
