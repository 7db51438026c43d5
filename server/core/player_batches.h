#pragma once

#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "server/store/database.h"

namespace server {

// One change of a player's state, run on the transaction of its batch.
struct PlayerChange {
    // Writes the change. When it throws, everything it wrote is undone and `undone` is called.
    std::function<void(Transaction&)> apply;
    // Given what `apply` threw, after its writes were undone: may record the refusal in the same
    // transaction, or rethrow. What it throws reaches the caller, and its writes are undone too.
    std::function<void(Transaction&, std::exception_ptr)> undone;
};

// Batches the changes of one player. A change that arrives while a batch of the same player is
// in its transaction waits; the changes that waited then run together, in arrival order, in one
// write transaction (each in a savepoint of its own once one of them throws). Each change sees
// every earlier change of the player (those of its own batch too), so its checks are decided
// against all that was accepted before it; a change undone by a refusal leaves the others of its
// batch as they were. Every caller returns only once its batch has committed, and a failed commit
// fails every change of the batch: nothing is acknowledged that is not durable. A player's burst of
// changes so costs one commit and one lock of the player's row per batch instead of one per change.
//
// On a store that queues writes (SQLite's one writer) a batch is a job of the writer, committed in
// the writer's next group: the caller need not wait for it (queue), and the writer, which runs
// one job at a time, is what keeps the player's batches apart.
class PlayerBatches {
  public:
    // What runs around each batch of a player, with the player's id.
    struct Steps {
        // In each attempt at the batch's transaction, before the changes (to lock the player's
        // row, say) and after them.
        std::function<void(Transaction&, const std::string&)> open;
        std::function<void(Transaction&, const std::string&)> close;
        // Once the batch has committed or failed, before the player's next batch begins.
        std::function<void(const std::string&)> ended;
    };
    PlayerBatches(Database& db, Steps steps, std::size_t max_batch);

    // Returns once the change's batch has committed; throws what the change threw (through
    // `undone`), or the batch's failure.
    void run(const std::string& player_id, const PlayerChange& change);
    // On a store that queues writes: hands the change to the store's writer and returns at once.
    // `done` is called on the writer's thread once the change's batch has committed (null), or
    // with what run would throw; it must be quick and must not throw. `change` must stay alive
    // until then.
    void queue(const std::string& player_id, const PlayerChange& change, WriteDone done);

    // Changes of the player that arrived after the first of its batch in progress and have not
    // ended: those waiting, and those taken into that batch with it.
    std::size_t waiting(const std::string& player_id);

  private:
    struct Pending;
    struct Queue;
    struct QueuedBatch;
    void lead(const std::string& player_id, Pending& first);
    void run_batch(const std::string& player_id, const std::vector<Pending*>& batch);
    // Runs the changes in the transaction, each in a savepoint of its own when `isolated`, and
    // else throws on the first that throws.
    void run_changes(Transaction& tx, const std::string& player_id,
                     const std::vector<Pending*>& batch, bool isolated);
    // Moves the first changes waiting in the queue into the batch, up to its limit, which
    // becomes the batch in progress.
    void take_waiting(Queue& queue, std::vector<Pending*>& batch) const;
    // Queues the batch's job on the writer.
    void queue_batch(std::shared_ptr<QueuedBatch> batch);
    void queued_batch_ended(std::shared_ptr<QueuedBatch> batch, std::exception_ptr failure);
    // The changes one after another, each in a savepoint of its own.
    static void run_isolated(Transaction& tx, const std::vector<Pending*>& batch);

    Database& db_;
    Steps steps_;
    const std::size_t max_batch_;
    std::mutex mutex_;
    // A player is listed while one of its batches is in progress (or queued on the writer), with
    // the changes that wait.
    struct Queue {
        std::deque<Pending*> waiting;
        // Changes in the batch in progress besides its first.
        std::size_t with_leader = 0;
    };
    std::unordered_map<std::string, Queue> queues_;
};

}  // namespace server
