#pragma once
// Checks that a call throws E with a message naming every one of the given words.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace engine::navtest {

template <typename E, typename Call>
void expectError(Call&& call, std::initializer_list<const char*> words) {
    try {
        call();
        ADD_FAILURE() << "no error; expected one naming " << *words.begin();
    } catch (const E& error) {
        const std::string message = error.what();
        for (const char* word : words) {
            EXPECT_NE(message.find(word), std::string::npos) << message;
        }
    }
}

}  // namespace engine::navtest
