#pragma once
// Reading a designer data file (JSON) into a value: the file is parsed and handed to `read`;
// an unreadable file, bad JSON and every std::invalid_argument that `read` throws come out as
// std::runtime_error "<what> <file>: <reason>". Include only in the .cpp files that read data.

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string_view>

namespace engine {

template <typename Read>
auto readJsonFile(const std::filesystem::path& file, std::string_view what, Read&& read) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error(fmt::format("cannot read the {} {}", what, file.string()));
    try {
        return read(nlohmann::json::parse(in));
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(
            fmt::format("{} {}: not valid JSON: {}", what, file.string(), e.what()));
    } catch (const std::invalid_argument& e) {
        throw std::runtime_error(fmt::format("{} {}: {}", what, file.string(), e.what()));
    }
}

}  // namespace engine
