#pragma once
// Screenshot requests: game code asks for the next drawn frame to be saved as a PNG file; the
// desktop app takes the requests after drawing a frame and writes the files. Without a window
// (headless) nothing is drawn, and the app reports each request as not saved.

#include <optional>
#include <string>
#include <vector>

namespace engine {

struct ScreenshotRequest {
    std::string path;   // the PNG file to write
    int superSize = 1;  // the picture is this many times the window's size
};

// Queues a screenshot of the next drawn frame. Throws std::invalid_argument naming the path
// when it is empty or superSize is outside 1 .. 8.
void requestScreenshot(std::string path, int superSize = 1);

// The requests queued since the last call, oldest first (for the app).
std::vector<ScreenshotRequest> takeScreenshotRequests();

}  // namespace engine
