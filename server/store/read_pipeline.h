#pragma once

#include <exception>
#include <functional>
#include <initializer_list>
#include <string_view>

#include "server/store/database.h"

namespace server {

// What a read sent through a pipeline fails with when its connection was lost (or not open)
// before it was answered: a read changes nothing, so it may be run again another way.
class ReadConnectionLost : public DatabaseError {
  public:
    explicit ReadConnectionLost(const std::string& message)
        : DatabaseError(Kind::unavailable, message) {}
};

// Told the rows of a read sent through a pipeline, or what failed it (a DatabaseError).
using ReadDone = std::function<void(Rows rows, std::exception_ptr failure)>;

// Single-statement reads that an event loop's thread sends on a database connection of its own
// without waiting for them: the thread serves its other clients meanwhile, and each answer is
// handed back on that same thread, so a read costs no hand-over to another thread and back.
// Used by that thread alone.
class ReadPipeline {
  public:
    virtual ~ReadPipeline() = default;
    // Whether a read sent now goes out at once and should be answered soon: false while the
    // connection is being established again, or while the oldest read under way has waited
    // past a limit (a statement stuck behind a lock, a stalled backend). The caller then reads
    // another way, so that nothing more queues behind it.
    virtual bool usable() = 0;
    // Sends one statement as a read of its own, which sees one snapshot. `done` is called once,
    // on this thread, never before read() returns; when the connection is lost, with
    // ReadConnectionLost.
    virtual void read(std::string_view sql, std::initializer_list<SqlValue> params,
                      ReadDone done) = 0;
};

}  // namespace server
