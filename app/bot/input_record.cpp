/*
 * Stores a session's input as text, one JSON object to a line: a header, then input changes and
 * checkpoints, then an end line with the frame count and the final hash. The writer puts down a
 * state only when it differs from the last one written, and stateAt() fills the gaps by taking the
 * latest change at or before a frame. encode() and LineReader::state() are two halves of one
 * format, so a new input field has to go into both and into sameState(). The writer's calls have
 * an order: frames must ascend, and finish() comes last, since the reader refuses a record without
 * its end line or with anything after it.
 */
#include "app/bot/input_record.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace app {
namespace {

using nlohmann::json;

constexpr const char* kKind = "prismfall-input";
// The reader accepts this number alone, so a change to the meaning or layout of the lines needs a
// new one, and records written before it are then refused.
constexpr int kVersion = 2;
// A frame's line is well under this; anything longer is not a record of ours.
constexpr std::size_t kMaxLineBytes = 4096;

// Fields at their default are left out, and the reader gives a missing field that default back. A
// stick pushed to h = 0.5 with digitalStick set becomes {"digital":true,"h":0.5}; a state with
// everything let go becomes {}.
json encode(const engine::InputState& state) {
    json out = json::object();
    if (state.horizontal != 0.0f) out["h"] = state.horizontal;
    if (state.vertical != 0.0f) out["v"] = state.vertical;
    json buttons = json::array();
    for (std::size_t b = 0; b < engine::kButtonCount; ++b) {
        if (state.buttons.test(b))
            buttons.push_back(engine::buttonName(static_cast<engine::Button>(b)));
    }
    if (!buttons.empty()) out["buttons"] = buttons;
    json keys = json::array();
    for (std::size_t k = 0; k < engine::kKeyCount; ++k) {
        if (state.keys.test(k)) keys.push_back(engine::keyName(static_cast<engine::Key>(k)));
    }
    if (!keys.empty()) out["keys"] = keys;
    // Written whether or not the pointer is held, because the position is part of the state by
    // itself.
    if (state.pointerPosition != engine::Vec2{0.0f})
        out["pointer"] = {state.pointerPosition.x, state.pointerPosition.y};
    if (state.pointerHeld) out["held"] = true;
    if (state.digitalStick) out["digital"] = true;
    if (state.touchSeen) out["touch"] = true;
    return out;
}

// Decides whether a frame gets a line at all: a field not compared here could change without the
// change being recorded. The comparison is exact, so even the smallest move of the stick or
// pointer counts.
bool sameState(const engine::InputState& a, const engine::InputState& b) {
    return a.horizontal == b.horizontal && a.vertical == b.vertical &&
           a.digitalStick == b.digitalStick && a.touchSeen == b.touchSeen &&
           a.buttons == b.buttons && a.keys == b.keys && a.pointerHeld == b.pointerHeld &&
           a.pointerPosition == b.pointerPosition;
}

// Reads one line's fields, failing with the file and the line named.
class LineReader {
  public:
    LineReader(const std::filesystem::path& file, std::size_t number, const json& line)
        : file_(file), number_(number), line_(line) {}

    // Never returns, which is why the checks below go straight on to use a value after calling it.
    [[noreturn]] void fail(const std::string& what) const {
        throw std::runtime_error(fmt::format("{}:{}: {}", file_.string(), number_, what));
    }
    const json& field(const char* name) const {
        // Checked first so that a missing field is reported with file and line instead of by the
        // JSON library's own exception.
        if (!line_.contains(name)) fail(fmt::format("\"{}\" is missing", name));
        return line_.at(name);
    }
    // Both bounds are inclusive. A number written with a fraction is refused even when it is
    // whole, such as 3.0, because the parser keeps it as floating point.
    std::int64_t integer(const json& value, const char* name, std::int64_t low,
                         std::int64_t high) const {
        if (!value.is_number_integer()) fail(fmt::format("\"{}\" is not a whole number", name));
        const std::int64_t number = value.get<std::int64_t>();
        if (number < low || number > high)
            fail(fmt::format("\"{}\" {} is outside {} .. {}", name, number, low, high));
        return number;
    }
    std::int64_t integer(const char* name, std::int64_t low, std::int64_t high) const {
        return integer(field(name), name, low, high);
    }
    std::string text(const char* name) const {
        const json& value = field(name);
        if (!value.is_string()) fail(fmt::format("\"{}\" is not a text", name));
        return value.get<std::string>();
    }
    float axis(const json& input, const char* name) const {
        if (!input.contains(name)) return 0.0f;
        const json& value = input.at(name);
        if (!value.is_number()) fail(fmt::format("\"{}\" is not a number", name));
        const double number = value.get<double>();
        if (!std::isfinite(number) || number < -1.0 || number > 1.0)
            fail(fmt::format("\"{}\" {} is outside -1 .. 1", name, number));
        return static_cast<float>(number);
    }
    bool flag(const json& input, const char* name) const {
        if (!input.contains(name)) return false;
        if (!input.at(name).is_boolean()) fail(fmt::format("\"{}\" is not true or false", name));
        return input.at(name).get<bool>();
    }
    engine::InputState state(const json& input) const {
        if (!input.is_object()) fail("\"input\" is not an object");
        // An unknown name is an error rather than skipped: a misspelt "helt" would otherwise read
        // as a pointer not held, and the replay would drift without a reason given.
        for (const auto& [key, value] : input.items()) {
            static const std::vector<std::string> known = {"h",       "v",    "buttons", "keys",
                                                           "pointer", "held", "digital", "touch"};
            if (std::find(known.begin(), known.end(), key) == known.end())
                fail(fmt::format("unknown input field \"{}\"", key));
        }
        engine::InputState state;
        state.horizontal = axis(input, "h");
        state.vertical = axis(input, "v");
        state.pointerHeld = flag(input, "held");
        state.digitalStick = flag(input, "digital");
        state.touchSeen = flag(input, "touch");
        for (const json& name : names(input, "buttons")) {
            try {
                state.buttons.set(
                    static_cast<std::size_t>(engine::buttonNamed(name.get<std::string>())));
            } catch (const std::invalid_argument& error) {
                fail(error.what());
            }
        }
        for (const json& name : names(input, "keys")) {
            const auto key = engine::keyNamed(name.get<std::string>());
            if (!key) fail(fmt::format("unknown key \"{}\"", name.get<std::string>()));
            state.keys.set(static_cast<std::size_t>(*key));
        }
        if (input.contains("pointer")) {
            const json& at = input.at("pointer");
            if (!at.is_array() || at.size() != 2 || !at[0].is_number() || !at[1].is_number())
                fail("\"pointer\" is not [x, y]");
            state.pointerPosition = {at[0].get<float>(), at[1].get<float>()};
            // Coordinates may be negative or beyond the window, up to a million either way; the
            // limit only rules out nonsense values.
            if (!std::isfinite(state.pointerPosition.x) ||
                !std::isfinite(state.pointerPosition.y) ||
                std::abs(state.pointerPosition.x) > 1e6f ||
                std::abs(state.pointerPosition.y) > 1e6f)
                fail("\"pointer\" is off any screen");
        }
        return state;
    }

  private:
    // Checks that the entries are strings before handing the list back, so the callers can take
    // them as text without a type error. A missing list comes back empty, matching encode(), which
    // leaves empty lists out.
    json names(const json& input, const char* name) const {
        if (!input.contains(name)) return json::array();
        const json& list = input.at(name);
        if (!list.is_array()) fail(fmt::format("\"{}\" is not a list", name));
        for (const json& entry : list) {
            if (!entry.is_string())
                fail(fmt::format("\"{}\" holds a value that is not a name", name));
        }
        return list;
    }

    const std::filesystem::path& file_;
    std::size_t number_;
    const json& line_;
};

InputRecordHeader readHeader(const LineReader& reader) {
    if (reader.text("record") != kKind) reader.fail("this is not a prismfall input record");
    // The range is wide on purpose: version 3 passes it and gets the clearer message below about
    // which version is read.
    const std::int64_t version = reader.integer("version", 0, 1000);
    if (version != kVersion)
        reader.fail(fmt::format("record version {} is not {}, the one this program reads", version,
                                kVersion));
    InputRecordHeader header;
    // The upper bound is the largest 32-bit value, so the cast cannot change the seed.
    header.seed = static_cast<std::uint32_t>(reader.integer("seed", 0, UINT32_MAX));
    header.startDifficulty = static_cast<std::int32_t>(reader.integer("startDifficulty", 0, 1000));
    header.runs = static_cast<std::int32_t>(reader.integer("runs", 0, 1000000));
    // At least one level is required, while runs above may be 0, which the settings use for a
    // session without a fixed number of runs.
    header.levelsPerRun = static_cast<std::int32_t>(reader.integer("levelsPerRun", 1, 1000000));
    header.backend = reader.text("backend");
    try {
        header.videos = engine::rewardedVideoModeNamed(reader.text("videos"));
    } catch (const std::invalid_argument& error) {
        reader.fail(fmt::format("\"videos\" {}", error.what()));
    }
    header.recordedAt = reader.text("recordedAt");
    return header;
}

}  // namespace

// Finds the first change after the frame and steps back one. With changes at frames 3 and 10,
// frame 7 gives the state of 3, frame 10 that of 10, and frame 2 the default state, as nothing
// precedes it. The search needs the changes sorted by frame, which readInputRecord() enforces.
engine::InputState InputRecord::stateAt(std::int64_t frame) const {
    auto after = std::upper_bound(changes.begin(), changes.end(), frame,
                                  [](std::int64_t f, const InputChange& c) { return f < c.frame; });
    return after == changes.begin() ? engine::InputState{} : std::prev(after)->state;
}

InputRecord readInputRecord(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(fmt::format("{}: cannot be read", file.string()));
    InputRecord record;
    std::string text;
    std::size_t number = 0;
    bool ended = false;
    while (std::getline(in, text)) {
        ++number;
        const LineReader none(file, number, json());
        if (text.size() > kMaxLineBytes)
            none.fail(fmt::format("the line is longer than {} bytes", kMaxLineBytes));
        if (ended) none.fail("there is more after the end line");
        // Parsing without exceptions yields a discarded value for bad text, so the failure can be
        // reported with its line number. A blank line fails here too.
        const json line = json::parse(text, nullptr, false);
        if (line.is_discarded() || !line.is_object()) none.fail("the line is not a JSON object");
        const LineReader reader(file, number, line);
        if (number == 1) {
            record.header = readHeader(reader);
            continue;
        }
        // With no change read yet this is -1, so the first change may be at frame 0. Later ones
        // must be at least one frame further on, which rules out duplicates and keeps the list
        // sorted.
        const std::int64_t last = record.changes.empty() ? -1 : record.changes.back().frame;
        if (line.contains("end")) {
            // The end is a count of frames, not an index: a last change at frame 5 needs at least
            // 6 frames.
            record.frames =
                reader.integer("end", std::max<std::int64_t>(last + 1, 0), std::int64_t{1} << 40);
            record.finalHash = reader.text("hash");
            ended = true;
        } else if (line.contains("checkpoint")) {
            const std::int64_t frame = reader.integer("frame", 0, std::int64_t{1} << 40);
            // Two checkpoints may share a frame; only going backwards is refused.
            if (!record.checkpoints.empty() && frame < record.checkpoints.back().frame)
                reader.fail("the checkpoint's frame comes before the previous one");
            record.checkpoints.push_back({frame, reader.text("checkpoint")});
        } else {
            const std::int64_t frame = reader.integer("frame", last + 1, std::int64_t{1} << 40);
            record.changes.push_back({frame, reader.state(reader.field("input"))});
        }
    }
    if (number == 0) throw std::runtime_error(fmt::format("{}: the file is empty", file.string()));
    if (!ended) {
        throw std::runtime_error(fmt::format(
            "{}:{}: the record stops here without its end line (cut off?)", file.string(), number));
    }
    return record;
}

// Replaces a file already at that path. Binary mode keeps the line ends the same on every
// platform.
InputRecordWriter::InputRecordWriter(const std::filesystem::path& file,
                                     const InputRecordHeader& header)
    : file_(file), out_(file, std::ios::binary | std::ios::trunc) {
    if (!out_) throw std::runtime_error(fmt::format("{}: cannot be written", file.string()));
    // The list of pairs becomes a JSON object whose keys are written in alphabetical order; the
    // reader looks fields up by name, so their order does not matter.
    line(json{{"record", kKind},
              {"version", kVersion},
              {"seed", header.seed},
              {"startDifficulty", header.startDifficulty},
              {"runs", header.runs},
              {"levelsPerRun", header.levelsPerRun},
              {"backend", header.backend},
              {"videos", engine::toString(header.videos)},
              {"recordedAt", header.recordedAt}}
             .dump());
}

void InputRecordWriter::frame(std::int64_t frame, const engine::InputState& state) {
    if (any_ && sameState(state, last_)) return;
    // Until something is pressed there is nothing to write, since stateAt() already gives the
    // default state before the first change. Once any_ is set, a return to the default is a change
    // like others and is written as an empty input.
    if (!any_ && sameState(state, engine::InputState{})) return;
    any_ = true;
    last_ = state;
    line(json{{"frame", frame}, {"input", encode(state)}}.dump());
}

void InputRecordWriter::checkpoint(std::int64_t frame, const std::string& hash) {
    line(json{{"frame", frame}, {"checkpoint", hash}}.dump());
}

void InputRecordWriter::finish(std::int64_t frames, const std::string& hash) {
    line(json{{"end", frames}, {"hash", hash}}.dump());
    out_.flush();
    // Stream errors stick, so this one check also catches a write that failed on an earlier line,
    // for instance on a full disk.
    if (!out_) throw std::runtime_error(fmt::format("{}: could not be written", file_.string()));
}

void InputRecordWriter::line(const std::string& text) {
    out_ << text << '\n';
}

}  // namespace app
