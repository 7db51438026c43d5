/*
 * Numbers reads from 0 when recording and when replaying, so the nth read replays the nth recorded
 * state.
 */
#include "app/bot/recorded_input.h"

#include "app/bot/input_record.h"

namespace app {

engine::InputState RecordingInput::read() {
    const engine::InputState state = source_->read();
    writer_.frame(frames_++, state);
    return state;
}

engine::InputState ReplayedInput::read() {
    return record_.stateAt(frames_++);
}

}  // namespace app
