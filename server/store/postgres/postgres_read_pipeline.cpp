/*
 * Sends reads down one libpq connection without blocking the event loop's thread and hands each
 * answer back by callback. usable() starts the connection, which advances step by step as the
 * socket becomes ready; read() then gives libpq a statement and its sync and adds an entry to
 * sent_. Incoming bytes lead through on_readable() to take_answers(), which matches results to
 * sent_ purely by order, so entries must be pushed in the order of sending. Connection failures
 * after the start end in lose(), which empties sent_ and returns the state to closed.
 */
#include "server/store/postgres/postgres_read_pipeline.h"

#include <sys/ioctl.h>

#include <boost/asio/post.hpp>

#include "server/store/postgres/postgres_results.h"

namespace server {

namespace net = boost::asio;
using Descriptor = net::posix::stream_descriptor;

PostgresReadPipeline::PostgresReadPipeline(Database& owner, std::string url, net::io_context& loop)
    : owner_(owner), url_(std::move(url)), loop_(loop) {}

PostgresReadPipeline::~PostgresReadPipeline() {
    // The socket is libpq's: it closes it.
    if (socket_) socket_->release();
    PQfinish(conn_);
}

// Also what drives reconnecting, as nothing else calls connect(). The call that starts an attempt
// still answers false, since the handshake needs later turns of the loop.
bool PostgresReadPipeline::usable() {
    if (state_ == State::closed && Clock::now() >= next_attempt_) connect();
    if (state_ != State::open) return false;
    // Answers come in order, so the oldest read stands for the whole queue: if it was sent 120 ms
    // ago and the next one 5 ms ago, the answer is false until the first is done.
    return sent_.empty() || Clock::now() - sent_.front().at < stall_limit;
}

void PostgresReadPipeline::read(std::string_view sql, std::initializer_list<SqlValue> params,
                                ReadDone done) {
    if (state_ != State::open) {
        return answer_later(std::move(done),
                            std::make_exception_ptr(ReadConnectionLost(
                                "the read connection to PostgreSQL is not open (\"" +
                                shorten_statement(sql) + "\")")));
    }
    std::optional<PostgresParameters> values;
    try {
        values.emplace(sql, params);
    } catch (const DatabaseError&) {
        return answer_later(std::move(done), std::current_exception());
    }
    bool prepared_now = false;
    const std::string* name = statement_name(sql, prepared_now);
    const bool queued = name &&
                        PQsendQueryPrepared(conn_, name->c_str(), values->count(), values->values(),
                                            nullptr, nullptr, 0) &&
                        PQpipelineSync(conn_);
    // Recorded even when sending failed, so that lose() below finds this read in sent_ and answers
    // it along with the older ones.
    sent_.push_back({std::string(sql), std::move(done), Clock::now(), prepared_now, {}, {}});
    if (!queued) {
        return lose("cannot send \"" + shorten_statement(sql) +
                    "\" to PostgreSQL: " + trimmed_message(PQerrorMessage(conn_)));
    }
    flush_soon();
}

const std::string* PostgresReadPipeline::statement_name(std::string_view sql, bool& prepared_now) {
    auto found = statements_.find(sql);
    if (found != statements_.end()) return &found->second;
    // Sent ahead of the read in the same sync: a failure to prepare fails that read.
    std::string name = "r" + std::to_string(next_statement_++);
    // No parameter types are given, so the server infers them. The name is stored once libpq has
    // taken the preparation, and its number is not used again after a failure or a reconnect.
    if (!PQsendPrepare(conn_, name.c_str(), std::string(sql).c_str(), 0, nullptr)) return nullptr;
    prepared_now = true;
    return &statements_.emplace(std::string(sql), std::move(name)).first->second;
}

void PostgresReadPipeline::connect() {
    conn_ = PQconnectStart(url_.c_str());
    if (!conn_ || PQstatus(conn_) == CONNECTION_BAD) {
        PQfinish(conn_);
        conn_ = nullptr;
        next_attempt_ = Clock::now() + reconnect_pause;
        return;
    }
    state_ = State::connecting;
    poll_connection(PGRES_POLLING_WRITING);
}

void PostgresReadPipeline::poll_connection(PostgresPollingStatusType status) {
    if (status == PGRES_POLLING_FAILED) {
        return lose("cannot connect to PostgreSQL: " + trimmed_message(PQerrorMessage(conn_)));
    }
    watch_socket();
    // watch_socket() may have called lose(), and then conn_ is null as well.
    if (!socket_) return;
    if (status == PGRES_POLLING_OK) {
        if (PQsetnonblocking(conn_, 1) != 0 || !PQenterPipelineMode(conn_)) {
            return lose("cannot make the PostgreSQL connection non-blocking: " +
                        trimmed_message(PQerrorMessage(conn_)));
        }
        state_ = State::open;
        return wait_readable();
    }
    const auto wait =
        status == PGRES_POLLING_READING ? Descriptor::wait_read : Descriptor::wait_write;
    socket_->async_wait(wait,
                        [this, generation = generation_](const boost::system::error_code& error) {
                            if (error || generation != generation_) return;
                            poll_connection(PQconnectPoll(conn_));
                        });
}

void PostgresReadPipeline::unwatch_socket() {
    if (socket_) socket_->release();  // the socket is libpq's, which closes it
    socket_.reset();
    // Releasing cancels waits, but a handler already queued with success, or a flush posted by
    // flush_soon(), still runs; the new number makes it return. It returns before clearing its
    // flag, so the flags are cleared here, or the next connection would believe a wait is under
    // way and start none.
    ++generation_;
    reading_ = false;
    writing_ = false;
    flush_queued_ = false;
}

void PostgresReadPipeline::watch_socket() {
    // While connecting, libpq may close its socket and open another under the same number, so
    // the watch starts afresh at each step.
    unwatch_socket();
    const int descriptor = PQsocket(conn_);
    if (descriptor < 0) return lose("the PostgreSQL connection has no socket");
    try {
        socket_.emplace(loop_, descriptor);
    } catch (const boost::system::system_error& error) {
        lose(std::string("cannot watch the PostgreSQL connection's socket: ") + error.what());
    }
}

void PostgresReadPipeline::await(Descriptor::wait_type type, bool& waiting,
                                 void (PostgresReadPipeline::*then)()) {
    if (waiting) return;
    waiting = true;
    socket_->async_wait(type, [this, &waiting, then,
                               generation = generation_](const boost::system::error_code& error) {
        if (error || generation != generation_) return;
        waiting = false;
        (this->*then)();
    });
}

void PostgresReadPipeline::wait_readable() {
    await(Descriptor::wait_read, reading_, &PostgresReadPipeline::on_readable);
}

void PostgresReadPipeline::wait_writable() {
    await(Descriptor::wait_write, writing_, &PostgresReadPipeline::flush);
}

void PostgresReadPipeline::on_readable() {
    // The loop hears of new bytes only once, and libpq reads at most a buffer's worth at a
    // time: read until the socket is empty.
    for (;;) {
        if (!PQconsumeInput(conn_)) {
            return lose("the connection to PostgreSQL was lost: " +
                        trimmed_message(PQerrorMessage(conn_)));
        }
        take_answers();
        if (state_ != State::open) return;
        int waiting = 0;
        if (ioctl(PQsocket(conn_), FIONREAD, &waiting) != 0 || waiting <= 0) break;
    }
    // A server held up sending answers may not be taking statements; now that its answers are
    // read, the rest of the output may go through. flush() can lose the connection, hence the
    // check that follows.
    if (writing_) flush();
    if (state_ == State::open) wait_readable();
}

void PostgresReadPipeline::flush_soon() {
    // The reads that the clients served in one turn of the loop go out together.
    if (flush_queued_) return;
    flush_queued_ = true;
    net::post(loop_, [this, generation = generation_] {
        if (generation != generation_) return;
        flush_queued_ = false;
        flush();
    });
}

void PostgresReadPipeline::flush() {
    const int left = PQflush(conn_);
    if (left < 0) {
        return lose("cannot send to PostgreSQL: " + trimmed_message(PQerrorMessage(conn_)));
    }
    if (left > 0) wait_writable();
}

// For a statement already prepared libpq yields its rows, a null, then the sync; for a new one,
// the preparation's result and a null come first. A read is finished by its sync, so an error is
// kept in its entry until then.
void PostgresReadPipeline::take_answers() {
    bool after_end = false;
    while (!sent_.empty() && !PQisBusy(conn_)) {
        PostgresResult result(PQgetResult(conn_));
        if (!result) {
            // The end of one statement's answer; two in a row mean libpq holds nothing more.
            if (after_end) break;
            after_end = true;
            continue;
        }
        after_end = false;
        Sent& read = sent_.front();
        if (PQresultStatus(result.get()) == PGRES_PIPELINE_SYNC) {
            // Taken out of sent_ before the callback, which may call read() and so push to the
            // queue or, if sending fails, have lose() empty it and free conn_.
            Sent finished = std::move(read);
            sent_.pop_front();
            owner_.record_statement(Clock::now() - finished.at);
            finished.done(std::move(finished.rows), finished.failure);
            if (state_ != State::open) return;
            continue;
        }
        const bool of_preparation = read.awaiting_preparation;
        read.awaiting_preparation = false;
        if (read.failure) continue;  // the read itself, skipped after its preparation failed
        try {
            check_postgres_result(conn_, result.get(), read.sql);
            if (PQresultStatus(result.get()) == PGRES_TUPLES_OK) {
                read_postgres_rows(result.get(), read.sql, read.rows);
            }
        } catch (const DatabaseError&) {
            // Rows read before the failure are dropped so that the caller gets no partial answer.
            // A statement whose preparation failed is forgotten, and its next read prepares it
            // under a new name.
            read.failure = std::current_exception();
            read.rows.clear();
            if (of_preparation) statements_.erase(read.sql);
        }
    }
}

void PostgresReadPipeline::lose(const std::string& reason) {
    // The socket must leave the loop while it is still open, so this comes before PQfinish(),
    // which closes it.
    unwatch_socket();
    PQfinish(conn_);
    conn_ = nullptr;
    state_ = State::closed;
    next_attempt_ = Clock::now() + reconnect_pause;
    statements_.clear();
    const auto failure = std::make_exception_ptr(ReadConnectionLost(reason));
    std::deque<Sent> lost;
    lost.swap(sent_);
    for (auto& read : lost)
        answer_later(std::move(read.done), failure);
}

void PostgresReadPipeline::answer_later(ReadDone done, std::exception_ptr failure) {
    net::post(loop_, [done = std::move(done), failure] { done({}, failure); });
}

}  // namespace server
