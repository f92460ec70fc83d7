#pragma once
// The enumerators of the document and window collections. The documents' enumerator walks on
// its collection's cursor, so that every enumerator of the collection (and a close, which moves
// the cursor back) shares one position; the windows' enumerator has a position of its own over
// the one window.

#include <cstdint>

#include "common/dispatch/dispatch_part.h"
#include "common/dispatch/macro_enum.h"

namespace klib {

class CEnumKeltoDocuments : public kelto::CMacroEnumerator {
public:
    // `documents`: the dispatch part of a CKeltoDocuments.
    explicit CEnumKeltoDocuments(plat::ComPtr<kelto::CDispatchPart> documents) : documents_(std::move(documents)) {}

protected:
    [[nodiscard]] bool NextElement(kelto::CMacroValue& out) override;
    // Passes at most the documents left; answers how many it passed.
    uint32_t SkipElements(uint32_t count) override;
    void ResetPosition() override;
    [[nodiscard]] kelto::CMacroEnumerator* CloneEnumerator() override { return new CEnumKeltoDocuments(documents_); }

private:
    plat::ComPtr<kelto::CDispatchPart> documents_;
};

class CEnumKeltoWindows : public kelto::CMacroEnumerator {
public:
    // `window`: the dispatch part of the one window.
    CEnumKeltoWindows(plat::ComPtr<kelto::CDispatchPart> window, int32_t position)
        : window_(std::move(window)), position_(position) {}

protected:
    [[nodiscard]] bool NextElement(kelto::CMacroValue& out) override;
    // Moves the position on by `count`, past the window or not.
    uint32_t SkipElements(uint32_t count) override;
    void ResetPosition() override { position_ = 1; }
    [[nodiscard]] kelto::CMacroEnumerator* CloneEnumerator() override { return new CEnumKeltoWindows(window_, position_); }

private:
    plat::ComPtr<kelto::CDispatchPart> window_;
    int32_t position_;
};

}  // namespace klib
