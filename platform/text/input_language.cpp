/*
 * Holds the latest input language in a plain global without a lock.
 */
#include "platform/text/input_language.h"

namespace plat {

namespace {

InputLanguage gInputLanguage;

}  // namespace

void SetInputLanguage(InputLanguage language) { gInputLanguage = language; }

InputLanguage GetInputLanguage() { return gInputLanguage; }

}  // namespace plat
