/*
 * Round-trips RGBA pictures through writePng and readPng on the real disk and checks the errors
 * both raise. SetUp gives a test a scratch folder and TearDown deletes it with whatever was
 * written. The failure tests pass a lambda to expectFailure, which demands a std::runtime_error
 * whose text holds both the path and a reason.
 */
#include "app/platform/png_file.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

namespace app {
namespace {

class PngFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        folder = std::filesystem::temp_directory_path() /
                 ("prismfall-png-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    static Image gradient(int width, int height) {
        Image image{width, height, std::vector<std::uint8_t>(size_t(width) * height * 4)};
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                std::uint8_t* p = &image.rgba[(size_t(y) * width + x) * 4];
                // Dividing by width - 1 stretches the ramp over 0 to 255, so both sides must be at
                // least 2: a width of 1 would divide by zero.
                p[0] = std::uint8_t(x * 255 / (width - 1));
                p[1] = std::uint8_t(y * 255 / (height - 1));
                p[2] = 77;
                // Alternating alpha makes a writer that drops or premultiplies it change the
                // bytes.
                p[3] = std::uint8_t(x % 2 ? 255 : 128);
            }
        }
        return image;
    }

    // Expects `action` to throw a message that names `path` and says `reason`.
    template <typename Action>
    static void expectFailure(Action action, const std::string& path, const std::string& reason) {
        try {
            action();
            // FAIL records the failure and returns, so an action that throws nothing cannot pass
            // unnoticed.
            FAIL() << "no error for " << path;
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find(reason), std::string::npos) << error.what();
        }
    }

    std::filesystem::path folder;
};

TEST_F(PngFileTest, WritesEveryPixelAndReadsItBack) {
    Image original = gradient(37, 21);  // odd sizes: no row padding sneaks in
    std::string path = (folder / "img42.png").string();
    writePng(path, original);
    Image read = readPng(path);
    EXPECT_EQ(read.width, 37);
    EXPECT_EQ(read.height, 21);
    EXPECT_EQ(read.rgba, original.rgba);
    EXPECT_FALSE(std::filesystem::exists(path + ".partial"));
}

TEST_F(PngFileTest, AFailedWriteLeavesNoFileAndNamesThePath) {
    std::string path = (folder / "missing" / "shot.png").string();
    expectFailure([&] { writePng(path, gradient(4, 4)); }, path, "cannot be created");
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(PngFileTest, RefusesAPictureWhoseSizeAndBytesDisagree) {
    std::string path = (folder / "bad.png").string();
    Image empty;
    expectFailure([&] { writePng(path, empty); }, path, "empty");
    Image shortOne = gradient(4, 4);
    // A 4 by 4 picture needs 64 bytes; with 10 left, the message must report the actual count.
    shortOne.rgba.resize(10);
    expectFailure([&] { writePng(path, shortOne); }, path, "holds 10 bytes");
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(PngFileTest, ReadingSomethingElseNamesTheFile) {
    std::string path = (folder / "not.png").string();
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // readPng opens it.
    std::ofstream(path) << "plain text";
    expectFailure([&] { readPng(path); }, path, "cannot be read");
    std::string missing = (folder / "absent.png").string();
    expectFailure([&] { readPng(missing); }, missing, "cannot be read");
}

}  // namespace
}  // namespace app
