#pragma once

#include <libpq-fe.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/posix/stream_descriptor.hpp>
#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <unordered_map>

#include "server/store/read_pipeline.h"
#include "server/store/statement_support.h"

namespace server {

// Reads on one non-blocking libpq connection in pipeline mode, driven by the socket's readiness
// in the owning thread's event loop: reads from many clients are under way on it at once, one
// database process answers them in order, and no thread waits for any of them. Each read is
// followed by a sync of its own, so a failed read fails itself alone. A lost connection fails
// the reads under way; the next usable() after a short pause connects again, without blocking.
class PostgresReadPipeline final : public ReadPipeline {
  public:
    // How long the oldest read under way may wait before no more are sent behind it.
    static constexpr std::chrono::milliseconds stall_limit{100};
    // After a failed connection, how long until the next attempt.
    static constexpr std::chrono::milliseconds reconnect_pause{500};

    // Connects later, on the first call to usable().
    PostgresReadPipeline(Database& owner, std::string url, boost::asio::io_context& loop);
    ~PostgresReadPipeline() override;
    PostgresReadPipeline(const PostgresReadPipeline&) = delete;
    PostgresReadPipeline& operator=(const PostgresReadPipeline&) = delete;

    bool usable() override;
    void read(std::string_view sql, std::initializer_list<SqlValue> params, ReadDone done) override;

  private:
    using Clock = std::chrono::steady_clock;
    enum class State { closed, connecting, open };
    // A read sent whose sync has not come back yet.
    struct Sent {
        std::string sql;
        ReadDone done;
        Clock::time_point at;
        // Its statement's preparation went out just before it; the next answer is the
        // preparation's.
        bool awaiting_preparation = false;
        Rows rows;
        std::exception_ptr failure;
    };

    void connect();
    // One step of establishing the connection, then a wait for the socket as libpq asks.
    void poll_connection(PostgresPollingStatusType status);
    // Watches libpq's current socket (it may change while connecting).
    void watch_socket();
    // Stops watching the socket; the handlers of waits under way then do nothing.
    void unwatch_socket();
    // Runs `then` once the socket is ready as `type` asks; `waiting` marks the wait under way.
    void await(boost::asio::posix::descriptor_base::wait_type type, bool& waiting,
               void (PostgresReadPipeline::*then)());
    void wait_readable();
    void wait_writable();
    void on_readable();
    // Flushes once the loop has served the clients that are ready now.
    void flush_soon();
    // Sends what libpq holds; waits for the socket when it cannot take it all.
    void flush();
    // Hands each read whose answer is complete to its caller, oldest first.
    void take_answers();
    // Fails every read under way with the reason and closes the connection.
    void lose(const std::string& reason);
    // Calls `done` from the loop, after the current handler.
    void answer_later(ReadDone done, std::exception_ptr failure);
    // The name the statement is prepared under, sending its preparation first when it is new;
    // null when libpq cannot take it.
    const std::string* statement_name(std::string_view sql, bool& prepared_now);

    Database& owner_;
    std::string url_;
    boost::asio::io_context& loop_;
    PGconn* conn_ = nullptr;
    State state_ = State::closed;
    Clock::time_point next_attempt_{};
    std::optional<boost::asio::posix::stream_descriptor> socket_;
    // Counts sockets watched, so that a handler of one gone does nothing.
    std::uint64_t generation_ = 0;
    bool reading_ = false;
    bool writing_ = false;
    bool flush_queued_ = false;
    std::deque<Sent> sent_;
    std::unordered_map<std::string, std::string, StatementTextHash, std::equal_to<>> statements_;
    std::uint64_t next_statement_ = 0;
};

}  // namespace server
