#pragma once

#include <string>

#include "app/render/image.h"

namespace app {

// Writes `image` as an 8-bit RGBA PNG. The file appears complete or not at all: it is written
// beside the target and renamed into place. Throws std::runtime_error naming the path and the
// reason on failure.
void writePng(const std::string& path, const Image& image);

// Reads an 8-bit RGBA (or RGB/grey, converted) PNG; throws naming the path when it cannot.
Image readPng(const std::string& path);

}  // namespace app
