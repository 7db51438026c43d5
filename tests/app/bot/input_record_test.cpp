/*
 * Checks the input record, a text file with one JSON object per line: a header, the frames where
 * the input changed, checkpoints and an end line. One test writes a record and reads it back,
 * asking for the state at single frames. The others feed the reader broken or missing files and
 * compare the whole error message, including the line it names. Each test works on a temporary
 * file of its own, which TempFile removes.
 */
#include "app/bot/input_record.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace app {
namespace {

// Joins test name, process id and file name, so that tests running in parallel processes do not
// share a file. The case "cut_off" gives IsRefusedNamingTheLine_cut_off.<pid>.bad.jsonl.
std::filesystem::path tempPath(const std::string& name) {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string base = test->name();
    std::replace(base.begin(), base.end(), '/', '_');  // parameterised names hold slashes
    return std::filesystem::path(::testing::TempDir()) /
           (base + "." + std::to_string(::getpid()) + "." + name);
}

// The running test's own file, removed when the test ends.
struct TempFile {
    // Only works out the path; the file itself exists once a test writes it.
    explicit TempFile(const std::string& name) : path(tempPath(name)) {}
    ~TempFile() {
        // The overload with an error code does not throw on a failed removal, which matters in a
        // destructor, and a file that was never written is no error either.
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
    // A copy would remove the file while the other object still uses it.
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    const std::filesystem::path path;
};

void writeText(const std::filesystem::path& file, const std::string& text) {
    // Binary mode keeps the line ends as given. The temporary stream closes at the end of the
    // statement, so the text is on file before anyone reads it.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// The literals join into a single line without a line end; each case adds its own "\n".
const std::string kHeader =
    R"({"record":"prismfall-input","version":2,"seed":7,"startDifficulty":3,"runs":2,)"
    R"("levelsPerRun":30,"backend":"embedded","videos":"normal",)"
    R"("recordedAt":"2026-12-26T06:00:00Z"})";

TEST(InputRecord, WhatIsWrittenReadsBackFrameByFrame) {
    const TempFile temp("record.jsonl");
    const std::filesystem::path& file = temp.path;
    engine::InputState moving;
    // Has more digits than default stream formatting prints, so a writer that rounds would fail
    // the exact comparison below.
    moving.horizontal = 0.123456789f;
    moving.vertical = -1.0f;
    moving.digitalStick = true;
    moving.buttons.set(static_cast<std::size_t>(engine::Button::Fire1));
    engine::InputState tapping = moving;
    tapping.pointerHeld = true;
    tapping.pointerPosition = {640.5f, 359.25f};
    tapping.keys.set(static_cast<std::size_t>(engine::Key::Escape));
    {
        // The writer's scope ends before the file is read, so the record is complete and closed by
        // then.
        InputRecordWriter writer(file,
                                 {7, 3, 2, 30, "embedded", engine::RewardedVideoMode::FailShows,
                                  "2026-12-26T06:00:00Z"});
        // Equal to the state a record starts from, so this frame adds no change.
        writer.frame(0, engine::InputState{});
        writer.frame(1, moving);
        writer.frame(2, moving);
        writer.checkpoint(2, "00000000000000aa");
        writer.frame(3, tapping);
        writer.frame(4, engine::InputState{});
        // The first argument is the number of frames, not the last frame: 6 covers frames 0 to 5,
        // although frame 5 was never passed in.
        writer.finish(6, "00000000000000bb");
    }
    const InputRecord record = readInputRecord(file);
    EXPECT_EQ(record.header.seed, 7u);
    EXPECT_EQ(record.header.startDifficulty, 3);
    EXPECT_EQ(record.header.runs, 2);
    EXPECT_EQ(record.header.videos, engine::RewardedVideoMode::FailShows);
    // Frames 1, 3 and 4 differ from the one before; frame 2 repeats frame 1.
    EXPECT_EQ(record.changes.size(), 3u) << "only the frames where the input changed";
    EXPECT_EQ(record.frames, 6);
    EXPECT_EQ(record.finalHash, "00000000000000bb");
    ASSERT_EQ(record.checkpoints.size(), 1u);
    EXPECT_EQ(record.checkpoints[0].frame, 2);

    EXPECT_FALSE(record.stateAt(0).button(engine::Button::Fire1));
    // Frame 2 has no change of its own and must take over the state of frame 1.
    for (std::int64_t frame : {1, 2}) {
        const engine::InputState read = record.stateAt(frame);
        EXPECT_EQ(read.horizontal, moving.horizontal) << "floats come back to the bit";
        EXPECT_EQ(read.vertical, -1.0f);
        EXPECT_TRUE(read.digitalStick);
        EXPECT_TRUE(read.button(engine::Button::Fire1));
        EXPECT_FALSE(read.pointerHeld);
    }
    const engine::InputState tap = record.stateAt(3);
    EXPECT_TRUE(tap.pointerHeld);
    EXPECT_EQ(tap.pointerPosition, tapping.pointerPosition);
    EXPECT_TRUE(tap.key(engine::Key::Escape));
    // Lies after the last change, at frame 4, whose neutral state must still hold.
    EXPECT_FALSE(record.stateAt(5).button(engine::Button::Fire1));
}

// The name becomes part of the test's name, so it must be unique and use only letters, digits and
// underscores.
struct BadRecord {
    const char* name;
    std::string text;
    std::string error;  // after "<file>:"
};

class BadInputRecordTest : public ::testing::TestWithParam<BadRecord> {};

TEST_P(BadInputRecordTest, IsRefusedNamingTheLine) {
    const TempFile temp("bad.jsonl");
    const std::filesystem::path& file = temp.path;
    writeText(file, GetParam().text);
    try {
        readInputRecord(file);
        FAIL() << "read a bad record";
    } catch (const std::runtime_error& error) {
        // Compares the whole message, so a reworded error has to be changed in the cases too. Most
        // cases begin with a line number, counted from 1 for the header; the empty file has no
        // line to name.
        EXPECT_EQ(std::string(error.what()), file.string() + ":" + GetParam().error);
    }
}

// Ends a record of 10 frames, so the last input it allows is at frame 9.
const std::string kEnd = R"({"end":10,"hash":"ab"})";

INSTANTIATE_TEST_SUITE_P(
    Lines, BadInputRecordTest,
    ::testing::Values(
        BadRecord{"empty", "", " the file is empty"},
        BadRecord{"cut_off", kHeader + "\n" + R"({"frame":1,"input":{"h":1}})" + "\n",
                  "2: the record stops here without its end line (cut off?)"},
        BadRecord{"cut_in_a_line", kHeader + "\n" + R"({"frame":1,"inp)",
                  "2: the line is not a JSON object"},
        BadRecord{"not_a_record",
                  R"({"record":"something else"})"
                  "\n" +
                      kEnd,
                  "1: this is not a prismfall input record"},
        BadRecord{"future_version",
                  R"({"record":"prismfall-input","version":3})"
                  "\n" +
                      kEnd,
                  "1: record version 3 is not 2, the one this program reads"},
        BadRecord{
            "unknown_video_mode",
            std::string(kHeader).replace(kHeader.find("normal"), 6, "sometimes") + "\n" + kEnd,
            "1: \"videos\" 'sometimes' is not one of normal, never-ready, fail, skip"},
        BadRecord{"frames_out_of_order",
                  kHeader + "\n" +
                      R"({"frame":5,"input":{}})"
                      "\n"
                      R"({"frame":5,"input":{}})" +
                      "\n" + kEnd,
                  "3: \"frame\" 5 is outside 6 .. 1099511627776"},
        BadRecord{"axis_too_far", kHeader + "\n" + R"({"frame":1,"input":{"v":1.5}})" + "\n" + kEnd,
                  "2: \"v\" 1.5 is outside -1 .. 1"},
        BadRecord{"unknown_button",
                  kHeader + "\n" + R"({"frame":1,"input":{"buttons":["Jump"]}})" + "\n" + kEnd,
                  "2: unknown input button 'Jump' (known: Fire1, Fire2, Dive)"},
        BadRecord{"unknown_field", kHeader + "\n" + R"({"frame":1,"input":{"x":1}})" + "\n" + kEnd,
                  "2: unknown input field \"x\""},
        BadRecord{"pointer_off_screen",
                  kHeader + "\n" + R"({"frame":1,"input":{"pointer":[1e9,0]}})" + "\n" + kEnd,
                  "2: \"pointer\" is off any screen"},
        BadRecord{"end_before_last_input",
                  kHeader + "\n" +
                      R"({"frame":20,"input":{}})"
                      "\n" +
                      kEnd,
                  "3: \"end\" 10 is outside 21 .. 1099511627776"},
        BadRecord{"more_after_the_end", kHeader + "\n" + kEnd + "\n" + kEnd,
                  "3: there is more after the end line"},
        BadRecord{"overlong_line", kHeader + "\n" + std::string(5000, ' ') + "\n" + kEnd,
                  "2: the line is longer than 4096 bytes"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InputRecord, AMissingFileIsNamed) {
    const TempFile temp("missing.jsonl");
    const std::filesystem::path& file = temp.path;
    // The inner handler checks the message and throws again, so that EXPECT_THROW still sees the
    // exception; if nothing is thrown, EXPECT_THROW fails the test.
    EXPECT_THROW(
        {
            try {
                readInputRecord(file);
            } catch (const std::runtime_error& error) {
                // The message names no line, since none was read.
                EXPECT_EQ(std::string(error.what()), file.string() + ": cannot be read");
                throw;
            }
        },
        std::runtime_error);
}

}  // namespace
}  // namespace app
