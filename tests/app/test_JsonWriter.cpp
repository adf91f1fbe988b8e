/*
 * Builds JSON through JsonWriter's chained calls and compares the complete text, so a misplaced
 * comma, a wrong escape or a changed digit fails.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "host/JsonWriter.h"

namespace {

TEST(JsonWriterTest, NestsWithCommasInTheRightPlaces) {
    JsonWriter json;
    json.beginObject().key("a").value(1).key("b").beginArray().value(true).beginObject().endObject().null();
    json.beginArray().endArray().endArray().key("c").raw("{\"x\":2}").endObject();
    EXPECT_EQ(json.str(), "{\"a\":1,\"b\":[true,{},null,[]],\"c\":{\"x\":2}}");
}

TEST(JsonWriterTest, EscapesStringsAndWritesNumbersExactly) {
    const struct {
        std::string in, out;
    } strings[] = {{"plain", "\"plain\""},
                   {"q\"b\\", "\"q\\\"b\\\\\""},
                   {"line\nt\tab\r", "\"line\\nt\\tab\\r\""},
                   {std::string("\x01\x1f", 2), "\"\\u0001\\u001f\""},
                   {"Blocks \xc2\xb7 Make 10", "\"Blocks \xc2\xb7 Make 10\""}};
    for (const auto& c : strings) EXPECT_EQ(JsonWriter::escape(c.in), c.out);

    JsonWriter json;
    // 0.1f has to come out as 0.1, not with the extra digits it shows once widened to double. NaN
    // and infinity have no form in JSON and become null.
    json.beginArray().value(12.0f).value(0.1f).value(-2.5).value(1.0 / 3).value(std::nanf(""));
    json.value(std::numeric_limits<double>::infinity()).value(-7).endArray();
    EXPECT_EQ(json.str(), "[12,0.1,-2.5,0.3333333333333333,null,null,-7]");
}

}  // namespace
