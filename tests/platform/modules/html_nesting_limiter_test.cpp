/*
 * Runs LimitHtmlNesting over a table of small pages with a limit of two and compares the whole
 * returned markup with the expected string. A tag beyond the limit vanishes together with its end
 * tag while the text inside it stays, so each row shows both what is dropped and what survives.
 */
#include "platform/modules/html/html_nesting_limiter.h"

#include <gtest/gtest.h>

namespace plat::html {
namespace {

// With a limit of two open elements: what is left out, and what is read past as the
// tokenizer reads it.
TEST(HtmlNestingLimiter, LeavesOutTagsBeyondTheLimit) {
    // In the case-blind row the third div is left out, so the first end tag, though written in
    // capitals, is taken as closing it and disappears too; the two lower-case end tags remain.
    const struct {
        const char* name;
        const char* page;
        const char* limited;
    } cases[] = {
        {"third level", "<div><div><div>x</div></div></div>y", "<div><div>x</div></div>y"},
        {"end tags match case-blind", "<DIV><Div><div>x</DIV></div></div>", "<DIV><Div>x</div></div>"},
        {"self-closing elements are not counted", "<p><p><li><li><br><img src=a><p>x",
         "<p><p><li><li><br><img src=a><p>x"},
        {"tags in comments are not read", "<div><!-- <div><div> --><span>x</span></div>",
         "<div><!-- <div><div> --><span>x</span></div>"},
        {"a quoted '>' stays in its tag", "<div title='a>b'><span><b>x</b></span></div>",
         "<div title='a>b'><span>x</span></div>"},
        {"script text is not read", "<div><script>'<div><div><div>'</script><span><i>x</i></span></div>",
         "<div><script>'<div><div><div>'</script><span>x</span></div>"},
        {"closed elements make room", "<b>1</b><i>2</i><u><s>3</s></u>", "<b>1</b><i>2</i><u><s>3</s></u>"},
        {"a lone '<' is text", "a < b <div><div><div>", "a < b <div><div>"},
        {"unterminated tag", "<div><div><div title=\"x", "<div><div>"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(LimitHtmlNesting(test.page, 2), test.limited);
    }
}

}  // namespace
}  // namespace plat::html
