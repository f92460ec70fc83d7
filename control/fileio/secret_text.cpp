/*
 * Holds a run of UTF-16 units whose block and length change together. Assign, move assignment and
 * the destructor all go through Wipe, so old units are zeroed first.
 */
#include "control/fileio/secret_text.h"

#include <string.h>  // explicit_bzero

#include <new>
#include <utility>

namespace vlk {

SecretText::SecretText(SecretText&& other) noexcept
    : units_(std::move(other.units_)), length_(std::exchange(other.length_, 0)) {}

SecretText& SecretText::operator=(SecretText&& other) noexcept {
    if (this != &other) {
        Wipe();
        units_ = std::move(other.units_);
        length_ = std::exchange(other.length_, 0);
    }
    return *this;
}

bool SecretText::Assign(std::u16string_view text) {
    Wipe();
    if (text.empty()) return true;
    units_.reset(new (std::nothrow) char16_t[text.size()]);
    if (!units_) return false;
    text.copy(units_.get(), text.size());
    length_ = text.size();
    return true;
}

void SecretText::Wipe() {
    // explicit_bzero is used because a plain memset just before a free may be optimised away.
    if (units_) explicit_bzero(units_.get(), length_ * sizeof(char16_t));
    units_.reset();
    length_ = 0;
}

}  // namespace vlk
