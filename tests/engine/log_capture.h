/*
 * Adds a second sink to the default logger that writes into a string stream, and takes it away
 * again on destruction.
 */
#pragma once
// Collects everything written to the log (debug level included) while it lives.

#include "engine/platform/log.h"

#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <sstream>
#include <string>

namespace engine::testing {

class LogCapture {
  public:
    LogCapture() : sink_(std::make_shared<spdlog::sinks::ostream_sink_mt>(stream_)) {
        log::setLevel(log::Level::Debug);
        spdlog::default_logger()->sinks().push_back(sink_);
    }
    ~LogCapture() {
        auto& sinks = spdlog::default_logger()->sinks();
        // Removes only its own sink, and does so before the stream is destroyed, since the logger
        // would otherwise write to a dead stream.
        std::erase(sinks, sink_);
        log::setLevel(log::Level::Info);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::string text() const { return stream_.str(); }

  private:
    // Must stay above the sink, which keeps a reference to it.
    std::ostringstream stream_;
    std::shared_ptr<spdlog::sinks::ostream_sink_mt> sink_;
};

}  // namespace engine::testing
