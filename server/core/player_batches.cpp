#include "server/core/player_batches.h"

#include <semaphore>
#include <stdexcept>

namespace server {

struct PlayerBatches::Pending {
    const PlayerChange* change = nullptr;
    std::exception_ptr failure;
    // Set before `wake` is released: whether the change ran, or its caller is to lead the next
    // batch.
    bool finished = false;
    std::binary_semaphore wake{0};
};

PlayerBatches::PlayerBatches(Database& db, Steps steps, std::size_t max_batch)
    : db_(db), steps_(std::move(steps)), max_batch_(max_batch) {
    if (max_batch_ < 1) throw std::invalid_argument("a batch must hold at least one change");
}

void PlayerBatches::run(const std::string& player_id, const PlayerChange& change) {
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

std::size_t PlayerBatches::waiting(const std::string& player_id) {
    std::lock_guard lock(mutex_);
    auto found = queues_.find(player_id);
    return found == queues_.end() ? 0 : found->second.waiting.size() + found->second.with_leader;
}

void PlayerBatches::lead(const std::string& player_id, Pending& first) {
    std::vector<Pending*> batch{&first};
    {
        std::lock_guard lock(mutex_);
        auto& queue = queues_.at(player_id);
        while (!queue.waiting.empty() && batch.size() < max_batch_) {
            batch.push_back(queue.waiting.front());
            queue.waiting.pop_front();
        }
        queue.with_leader = batch.size() - 1;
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

namespace {

// Thrown out of a batch's first attempt when one of its changes threw, to undo the attempt.
struct ChangeThrew {};

}  // namespace

void PlayerBatches::run_batch(const std::string& player_id, const std::vector<Pending*>& batch) {
    // Most changes are accepted, and a savepoint costs a round trip on PostgreSQL: a batch runs
    // without them first, and again with one per change only when one of them threw.
    for (bool isolated : {false, true}) {
        try {
            // Run again from the start when the store repeats the transaction (after a deadlock).
            db_.run_write([&](Transaction& tx) {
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
            });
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
