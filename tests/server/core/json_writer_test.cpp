/*
 * Compares what JsonWriter produces with what nlohmann::json dumps for the same value, which makes
 * the library the reference for escaping, nesting and numbers. Texts the library refuses must be
 * refused by the writer too, and closing what cannot be closed must throw.
 */
#include "server/core/json_writer.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace server {
namespace {

std::string written(std::string_view text) {
    JsonWriter json;
    json.value(text);
    return json.take();
}

TEST(JsonWriterTest, TextsAreEscapedAsTheJsonLibraryDumpsThem) {
    // The text with a NUL inside passes its length, 13, because a string built from the bare
    // literal would stop at the NUL.
    const std::vector<std::string> texts = {
        "",
        "plain words 123",
        "quote \" backslash \\ slash /",
        "\b\f\n\r\t",
        std::string("nul \0 and \x01 \x1f", 13),
        "\x7f delete stays",
        "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80",   // 2-, 3- and 4-byte sequences
        "\xed\x9f\xbf \xee\x80\x80 \xf4\x8f\xbf\xbf",  // U+D7FF, U+E000, U+10FFFF
    };
    for (const auto& text : texts) {
        EXPECT_EQ(written(text), nlohmann::json(text).dump()) << text;
    }
}

TEST(JsonWriterTest, TextsThatAreNotUtf8AreRefusedAsTheJsonLibraryRefusesThem) {
    const std::vector<std::string> texts = {
        "\x80",              // a continuation byte first
        "\xc3",              // cut short at the end
        "\xc3(",             // a lead byte without its continuation
        "\xc0\xaf",          // overlong '/'
        "\xe0\x80\xaf",      // overlong, three bytes
        "\xed\xa0\x80",      // a surrogate half
        "\xf4\x90\x80\x80",  // past U+10FFFF
        "\xf5\x80\x80\x80",  // no such lead byte
        "ok \xe2\x82 then",  // a sequence cut short inside the text
    };
    for (const auto& text : texts) {
        // This line confirms that the library really rejects the text; the next expects the same
        // of the writer, under its own exception type.
        EXPECT_THROW(nlohmann::json(text).dump(), nlohmann::json::type_error) << text;
        EXPECT_THROW(written(text), std::invalid_argument) << text;
    }
}

TEST(JsonWriterTest, NestedObjectsAndArraysMatchTheDumpOfTheSameValue) {
    // nlohmann::json keeps object keys sorted, so the calls give a, b and c in that order to
    // produce the same text.
    JsonWriter json;
    json.begin_object().key("a").begin_array();
    // The number is -(2^53 + 1), which a double cannot hold exactly, so a detour through double
    // would change its digits.
    json.begin_object().key("x").value(std::int64_t{-9007199254740993}).end_object();
    json.begin_array().end_array();
    json.value("t").value(std::int64_t{0});
    json.end_array().key("b").begin_object().end_object().key("c").value(2147483647).end_object();

    const nlohmann::json same = {
        {"a", {{{"x", -9007199254740993LL}}, nlohmann::json::array(), "t", 0}},
        {"b", nlohmann::json::object()},
        {"c", 2147483647}};
    EXPECT_EQ(json.text(), same.dump());
}

TEST(JsonWriterTest, ClosingWhatIsNotOpenIsAFaultOfTheCaller) {
    JsonWriter unopened;
    EXPECT_THROW(unopened.end_object(), std::logic_error);
    JsonWriter dangling;
    // The object is open here, but its key still lacks a value, so closing it is refused as well.
    dangling.begin_object().key("a");
    EXPECT_THROW(dangling.end_object(), std::logic_error);
}

}  // namespace
}  // namespace server
