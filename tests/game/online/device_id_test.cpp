/*
 * Checks that a data folder gets one lasting device id, made on first use and read back from its
 * file afterwards. The tests use real files in a temporary folder that the fixture creates and
 * removes. They cover a repeated start, several starts racing for the same empty folder, a file
 * with unusable content and a folder that cannot be created. In the last two cases the caller must
 * get an error naming the path, and a damaged file must not be replaced by a new id, since the
 * backend account is found by that id.
 */
#include "game/online/device_id.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <fstream>
#include <set>
#include <thread>

namespace game {
namespace {

class DeviceIdTest : public ::testing::Test {
  protected:
    DeviceIdTest() {
        char pattern[] = "/tmp/prismfall-device-id-XXXXXX";
        folder = ::mkdtemp(pattern);
    }
    ~DeviceIdTest() override { std::filesystem::remove_all(folder); }

    std::filesystem::path folder;
};

TEST_F(DeviceIdTest, MadeOnceAndStableAcrossRestarts) {
    const std::filesystem::path dataFolder = folder / "prismfall";
    const std::string first = DeviceId::loadOrCreate(dataFolder);
    // The format is exactly 32 lowercase hexadecimal digits, the same rule the damaged contents
    // below break one by one.
    EXPECT_EQ(first.size(), 32u);
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos) << first;
    // A later start of the game reads the same id back from the file.
    EXPECT_EQ(DeviceId::loadOrCreate(dataFolder), first);
    // The mask keeps just the permission bits, which must be read and write for the owner and
    // nothing for anyone else.
    EXPECT_EQ(std::filesystem::status(DeviceId::fileIn(dataFolder)).permissions() &
                  std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // Another user's data folder gets its own id.
    EXPECT_NE(DeviceId::loadOrCreate(folder / "other"), first);
}

TEST_F(DeviceIdTest, ProcessesStartingTogetherAgreeOnOneId) {
    // The vector has its full size before any thread starts, so the references stay valid and each
    // thread writes to its own element.
    std::vector<std::string> ids(8);
    std::vector<std::thread> starters;
    for (auto& id : ids)
        starters.emplace_back([&] { id = DeviceId::loadOrCreate(folder); });
    for (auto& starter : starters)
        starter.join();
    // A set drops duplicates, so a size of 1 means that all eight starters got the same id,
    // whichever of them created the file.
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), 1u);
}

TEST_F(DeviceIdTest, DamagedFileIsReportedAndKept) {
    // In order: empty, too short at 16 digits, uppercase, a last character that is not
    // hexadecimal, and one digit too many.
    const char* damaged[] = {"", "0123456789abcdef", "0123456789ABCDEF0123456789ABCDEF",
                             "0123456789abcdef0123456789abcdeg",
                             "0123456789abcdef0123456789abcdef0"};
    for (const char* content : damaged) {
        { std::ofstream(DeviceId::fileIn(folder)) << content; }
        try {
            DeviceId::loadOrCreate(folder);
            ADD_FAILURE() << "accepted \"" << content << "\"";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(DeviceId::fileIn(folder).string()),
                      std::string::npos)
                << e.what();
            EXPECT_NE(std::string(e.what()).find("damaged"), std::string::npos) << e.what();
        }
        std::ifstream in(DeviceId::fileIn(folder));
        // Stream buffer iterators read every character, white space included, so the comparison
        // covers the exact content.
        std::string kept((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(kept, content) << "the damaged file must stay for inspection";
    }
}

TEST_F(DeviceIdTest, FolderThatCannotBeMadeIsAnErrorNamingIt) {
    // A plain file where the data folder's parent should be: not even root can make the folder.
    std::ofstream(folder / "blocker") << "x";
    const std::filesystem::path dataFolder = folder / "blocker" / "prismfall";
    try {
        DeviceId::loadOrCreate(dataFolder);
        FAIL() << "stored an id under a plain file";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(dataFolder.string()), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace game
