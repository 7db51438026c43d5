/*
 * Converts between the fields of an item and their packed digit string; reading is strict about
 * length and digits, while building does not check that the fields fit the format.
 */
#include "server/core/item_data_string.h"

#include <stdexcept>

namespace server {
namespace {

std::int32_t digit_at(std::string_view text, std::size_t index) {
    const char c = text[index];
    if (c < '0' || c > '9') {
        throw std::invalid_argument("item data \"" + std::string(text) + "\" has '" +
                                    std::string(1, c) + "' at character " +
                                    std::to_string(index + 1) + " where a digit belongs");
    }
    return c - '0';
}

}  // namespace

std::string build_item_data(const ItemDataFields& fields) {
    std::string index = std::to_string(fields.image_index);
    // 7 becomes "007" and 1234 keeps its four digits. A negative index is not padded, as the zeros
    // would land before its minus sign.
    if (fields.image_index >= 0 && index.size() < 3) index.insert(0, 3 - index.size(), '0');
    std::string text = index;
    for (std::int32_t stat : fields.stats)
        text += std::to_string(stat);
    return text;
}

ItemDataFields read_item_data(std::string_view text) {
    // Comes before any digit_at call, which indexes the text without a bounds check of its own.
    if (text.size() < 12) {
        throw std::invalid_argument("item data \"" + std::string(text) + "\" has " +
                                    std::to_string(text.size()) +
                                    " characters where 12 are needed");
    }
    ItemDataFields fields;
    // "042" gives 0 * 100 + 4 * 10 + 2 = 42.
    fields.image_index = digit_at(text, 0) * 100 + digit_at(text, 1) * 10 + digit_at(text, 2);
    for (std::size_t i = 0; i < fields.stats.size(); ++i)
        fields.stats[i] = digit_at(text, 3 + i);
    return fields;
}

}  // namespace server
