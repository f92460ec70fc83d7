#pragma once
// The edit settings of the edit root object (the IEditSetup object): the insert mode that the
// edit operations read, whether typing replaces a selected range, and the input style.

#include <cstdint>

#include "control/editing/input_style.h"

namespace vlk {

class CEditPublic;

class CEditSetup {
public:
    explicit CEditSetup(CEditPublic& root) : root_(root), inputStyle_(root) {}

    CEditPublic& GetRoot() const { return root_; }
    // The InsertMode property is stored less one: 0 at construction.
    int32_t GetInsertMode() const { return insertMode_; }
    void SetInsertMode(int32_t mode) { insertMode_ = mode; }
    // The ReplaceSelected property: on until a host sets it, so that typing, Delete and
    // BackSpace over a selected range replace or delete the range.
    bool GetReplaceSelected() const { return replaceSelected_; }
    void SetReplaceSelected(bool on) { replaceSelected_ = on; }
    // The attributes the next typed characters take.
    CInputStyle& GetInputStyle() { return inputStyle_; }

private:
    CEditPublic& root_;
    int32_t insertMode_ = 0;
    bool replaceSelected_ = true;
    CInputStyle inputStyle_;
};

}  // namespace vlk
