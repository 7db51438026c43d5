#include "server/core/player_batches.h"

#include <semaphore>
#include <stdexcept>

namespace server {

struct PlayerBatches::Pending {
    const PlayerChange* change = nullptr;
    std::exception_ptr failure;
    // A queued change is told of its outcome here once its batch has ended.
    WriteDone done;
    // A waiting caller: set before `wake` is released: whether the change ran, or its caller is
    // to lead the next batch.
    bool finished = false;
    std::binary_semaphore wake{0};
};

// A batch of queued changes handed to the writer, which owns it until it calls back.
struct PlayerBatches::QueuedBatch {
    std::string player_id;
    std::vector<std::unique_ptr<Pending>> owned;
    std::vector<Pending*> changes;
    // Whether each change runs in a savepoint of its own; set once one of them threw.
    bool isolated = false;
    bool change_threw = false;

    void add(Pending* change) {
        owned.emplace_back(change);
        changes.push_back(change);
    }
};

namespace {

// Thrown out of a batch's first attempt when one of its changes threw, to undo the attempt.
struct ChangeThrew {};

}  // namespace

PlayerBatches::PlayerBatches(Database& db, Steps steps, std::size_t max_batch)
    : db_(db), steps_(std::move(steps)), max_batch_(max_batch) {
    if (max_batch_ < 1) throw std::invalid_argument("a batch must hold at least one change");
}

void PlayerBatches::run(const std::string& player_id, const PlayerChange& change) {
    if (db_.queues_writes()) {
        // One path for every change on such a store, so that a player's batches never overlap.
        return wait_for_write([&](WriteDone done) { queue(player_id, change, std::move(done)); });
    }
    Pending pending;
    pending.change = &change;
    bool queued = false;
    {
        std::lock_guard lock(mutex_);
        auto [queue, first] = queues_.try_emplace(player_id);
        if (!first) {
            queue->second.waiting.push_back(&pending);
            queued = true;
        }
    }
    if (queued) {
        pending.wake.acquire();
        if (pending.finished) {
            if (pending.failure) std::rethrow_exception(pending.failure);
            return;
        }
    }
    lead(player_id, pending);
}

void PlayerBatches::queue(const std::string& player_id, const PlayerChange& change,
                          WriteDone done) {
    auto pending = std::make_unique<Pending>();
    pending->change = &change;
    pending->done = std::move(done);
    {
        std::lock_guard lock(mutex_);
        auto [queue, first] = queues_.try_emplace(player_id);
        if (!first) {
            queue->second.waiting.push_back(pending.get());
            pending.release();
            return;
        }
    }
    auto batch = std::make_shared<QueuedBatch>();
    batch->player_id = player_id;
    batch->add(pending.release());
    queue_batch(std::move(batch));
}

std::size_t PlayerBatches::waiting(const std::string& player_id) {
    std::lock_guard lock(mutex_);
    auto found = queues_.find(player_id);
    return found == queues_.end() ? 0 : found->second.waiting.size() + found->second.with_leader;
}

void PlayerBatches::take_waiting(Queue& queue, std::vector<Pending*>& batch) const {
    while (!queue.waiting.empty() && batch.size() < max_batch_) {
        batch.push_back(queue.waiting.front());
        queue.waiting.pop_front();
    }
    queue.with_leader = batch.empty() ? 0 : batch.size() - 1;
}

void PlayerBatches::lead(const std::string& player_id, Pending& first) {
    std::vector<Pending*> batch{&first};
    {
        std::lock_guard lock(mutex_);
        take_waiting(queues_.at(player_id), batch);
    }
    run_batch(player_id, batch);
    steps_.ended(player_id);
    Pending* next_leader = nullptr;
    {
        std::lock_guard lock(mutex_);
        auto queue = queues_.find(player_id);
        if (queue->second.waiting.empty()) {
            queues_.erase(queue);
        } else {
            next_leader = queue->second.waiting.front();
            queue->second.waiting.pop_front();
            queue->second.with_leader = 0;
        }
    }
    if (next_leader) next_leader->wake.release();
    // A released caller may return and destroy its Pending at once: touch none after release.
    for (std::size_t i = 1; i < batch.size(); ++i) {
        batch[i]->finished = true;
        batch[i]->wake.release();
    }
    if (first.failure) std::rethrow_exception(first.failure);
}

void PlayerBatches::run_batch(const std::string& player_id, const std::vector<Pending*>& batch) {
    // Most changes are accepted, and a savepoint costs a round trip on PostgreSQL: a batch runs
    // without them first, and again with one per change only when one of them threw.
    for (bool isolated : {false, true}) {
        try {
            // Run again from the start when the store repeats the transaction (after a deadlock).
            db_.run_write([&](Transaction& tx) { run_changes(tx, player_id, batch, isolated); });
            return;
        } catch (const ChangeThrew&) {
            continue;
        } catch (...) {
            // Nothing of the batch was kept: every change of it fails alike.
            for (Pending* pending : batch)
                pending->failure = std::current_exception();
            return;
        }
    }
}

void PlayerBatches::queue_batch(std::shared_ptr<QueuedBatch> batch) {
    db_.queue_write(
        [this, batch](Transaction& tx) {
            try {
                run_changes(tx, batch->player_id, batch->changes, batch->isolated);
            } catch (const ChangeThrew&) {
                batch->change_threw = true;
                throw;
            }
        },
        [this, batch](std::exception_ptr failure) { queued_batch_ended(batch, failure); });
}

void PlayerBatches::queued_batch_ended(std::shared_ptr<QueuedBatch> batch,
                                       std::exception_ptr failure) {
    if (batch->change_threw) {
        // The writer undid the whole attempt; the player's later changes still wait behind it.
        batch->change_threw = false;
        batch->isolated = true;
        return queue_batch(std::move(batch));
    }
    if (failure) {
        // Nothing of the batch was kept: every change of it fails alike.
        for (Pending* pending : batch->changes)
            pending->failure = failure;
    }
    steps_.ended(batch->player_id);
    std::vector<Pending*> next;
    {
        std::lock_guard lock(mutex_);
        auto queue = queues_.find(batch->player_id);
        take_waiting(queue->second, next);
        if (next.empty()) queues_.erase(queue);
    }
    if (!next.empty()) {
        auto following = std::make_shared<QueuedBatch>();
        following->player_id = batch->player_id;
        for (Pending* pending : next)
            following->add(pending);
        queue_batch(std::move(following));
    }
    for (Pending* pending : batch->changes)
        pending->done(pending->failure);
}

void PlayerBatches::run_changes(Transaction& tx, const std::string& player_id,
                                const std::vector<Pending*>& batch, bool isolated) {
    steps_.open(tx, player_id);
    if (isolated) {
        run_isolated(tx, batch);
    } else {
        for (Pending* pending : batch) {
            try {
                pending->change->apply(tx);
            } catch (...) {
                throw ChangeThrew{};
            }
        }
    }
    steps_.close(tx, player_id);
}

void PlayerBatches::run_isolated(Transaction& tx, const std::vector<Pending*>& batch) {
    tx.execute_script("SAVEPOINT player_change");
    for (std::size_t i = 0; i < batch.size(); ++i) {
        Pending& pending = *batch[i];
        pending.failure = nullptr;
        if (i > 0) tx.execute_script("RELEASE player_change; SAVEPOINT player_change");
        try {
            pending.change->apply(tx);
            continue;
        } catch (...) {
            pending.failure = std::current_exception();
        }
        tx.execute_script("ROLLBACK TO player_change");
        try {
            pending.change->undone(tx, pending.failure);
            pending.failure = nullptr;
        } catch (...) {
            pending.failure = std::current_exception();
            tx.execute_script("ROLLBACK TO player_change");
        }
    }
    tx.execute_script("RELEASE player_change");
}

}  // namespace server
