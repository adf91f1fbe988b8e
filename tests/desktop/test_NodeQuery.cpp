/*
 * Checks how a query line is split into key=value terms and how the parsed terms are then matched
 * against a node. Parsing reports failure through its return value and an error text, so the tests
 * look at the terms only after a successful parse. A text value may hold spaces and runs on until
 * a word that is itself a term.
 */
#include <gtest/gtest.h>

#include <string>

#include "desktop/NodeQuery.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Node.h"

namespace {

TEST(NodeQuery, TermsParseAndALastTextTermKeepsItsSpaces) {
    struct Case {
        std::string text;
        bool ok;
        size_t terms;
        std::string lastValue;
    };
    // In the second case "500", "points" and "to" stay in the text, while "tag=3" starts a new
    // term, which gives two terms with "3" as the last value. A tag must be a number, so "box" is
    // refused.
    const Case cases[] = {
        {"type=Label text=Game Over", true, 2, "Game Over"},
        {"text=Reach 500 points to tag=3", true, 2, "3"},
        {"tag=44739", true, 1, "44739"},
        {"tag=box", false, 0, ""},
        {"colour=red", false, 0, ""},
        {"", false, 0, ""},
    };
    for (const Case& c : cases) {
        NodeQuery query;
        std::string error;
        EXPECT_EQ(NodeQuery::parse(c.text, query, error), c.ok) << c.text;
        if (!c.ok) {
            EXPECT_FALSE(error.empty()) << c.text;
            continue;
        }
        ASSERT_EQ(query.terms().size(), c.terms) << c.text;
        EXPECT_EQ(query.terms().back().value, c.lastValue) << c.text;
    }
}

// Eight megabytes of words: the old parser looked ahead to the end of the line at every
// word and took minutes here; read word by word it takes milliseconds.
TEST(NodeQuery, AVeryLongTextIsOneTermReadToItsEnd) {
    std::string words;
    // Each word takes six bytes with its space, so the loop stops at 8388612 bytes, the first
    // multiple of six not below 8388608.
    for (int i = 0; words.size() < (8u << 20); ++i) words += "word" + std::to_string(i % 10) + " ";
    for (const std::string& tail : {std::string(), std::string("tag=7")}) {
        NodeQuery query;
        std::string error;
        ASSERT_TRUE(NodeQuery::parse("text=" + words + tail, query, error)) << error;
        ASSERT_EQ(query.terms().size(), tail.empty() ? 1u : 2u);
        // The value lacks the final space, whether the line ends there or another term follows.
        EXPECT_EQ(query.terms()[0].value, words.substr(0, words.size() - 1));
    }
}

TEST(NodeQuery, AllTermsMustMatch) {
    qe::Node* node = qe::Node::create();
    node->setTag(6666);
    node->setName("box");
    // The name fits in both queries, so the tag alone decides the different results.
    NodeQuery both, wrongTag;
    std::string error;
    ASSERT_TRUE(NodeQuery::parse("tag=6666 name=box", both, error));
    ASSERT_TRUE(NodeQuery::parse("tag=1234 name=box", wrongTag, error));
    EXPECT_TRUE(both.matches(node));
    EXPECT_FALSE(wrongTag.matches(node));
    qe::Director::reset();
}

}  // namespace
