#pragma once
// A test's or benchmark's document with footnotes and rubies: the demo's builders of special
// body text, under the names the tests use.

#include "host/demo/demo_special_text.h"

namespace test_support {

using khost::demo::AddBodyWithFootnotes;
using khost::demo::BodyPiece;
using khost::demo::SetFootnotesAtPageFoot;
using khost::demo::WrapInRuby;
using khost::demo::WrapParagraphStartsInRuby;

}  // namespace test_support
