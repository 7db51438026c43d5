/*
 * Gathers keyboard, mouse, touch and controller events and merges them into one engine::InputState
 * per read(). handle() keeps two records: what is held now, and what was pressed since the last
 * read. read() combines both and clears the second, so a tap that starts and ends between two
 * frames still shows up once. Controller sticks and triggers are polled in read() instead.
 * setScreen() has to run before the events of a frame, because positions are scaled by its values.
 * The app's own actions are fetched separately with takePressed().
 */
#include "app/input/device_input.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace app {
namespace {

using engine::Button;
using engine::Key;

// These engine keys follow the bindings, so whichever key is bound to submit arrives as Return.
// physicalKey() covers a separate set of fixed keys, and the two do not overlap.
std::optional<Key> keyForAction(Action action) {
    switch (action) {
        case Action::back:
            return Key::Escape;
        case Action::submit:
            return Key::Return;
        case Action::keypad0:
            return Key::Keypad0;
        case Action::keypad1:
            return Key::Keypad1;
        default:
            return std::nullopt;
    }
}

std::optional<Button> buttonForAction(Action action) {
    if (action == Action::fire1) return Button::Fire1;
    if (action == Action::fire2) return Button::Fire2;
    if (action == Action::dive) return Button::Dive;
    return std::nullopt;
}

// Keys the game reads by their own name (text fields, menus), whatever the bindings say.
std::optional<Key> physicalKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        default:
            return std::nullopt;
    }
}

// Must match the held checks in read(): a button mapped only here would show for a single read,
// however long it is held.
std::optional<Button> buttonForController(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return Button::Fire1;
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return Button::Fire2;
        case SDL_CONTROLLER_BUTTON_X:
            return Button::Dive;
        default:
            return std::nullopt;
    }
}

// SDL's axes run from -32768 to 32767, so the lowest value divides to just under -1 and is cut off
// there.
float axisValue(SDL_GameController* controller, SDL_GameControllerAxis axis) {
    return std::max(-1.0f,
                    static_cast<float>(SDL_GameControllerGetAxis(controller, axis)) / 32767.0f);
}

// Rescales what lies beyond the dead zone, so movement starts from zero at its edge instead of
// with a jump. With a dead zone of 0.2, a length of 0.6 gives (0.6 - 0.2) / 0.8 = 0.5. Lengths
// above 1, which diagonals can reach, are held to 1. The dead zone must be below 1.
glm::vec2 applyDeadZone(glm::vec2 stick, float deadZone) {
    float length = glm::length(stick);
    // Also catches a centred stick, whose zero length would otherwise be divided by below.
    if (length <= deadZone) return glm::vec2(0.0f);
    float scaled = std::min((length - deadZone) / (1.0f - deadZone), 1.0f);
    return stick / length * scaled;
}

}  // namespace

DeviceInput::DeviceInput(KeyBindings bindings) : bindings_(std::move(bindings)) {}

DeviceInput::~DeviceInput() {
    for (auto& [id, controller] : controllers_)
        SDL_GameControllerClose(controller);
}

void DeviceInput::setScreen(glm::ivec2 framebufferSize, glm::vec2 pixelsPerPoint) {
    // At least one pixel each way, so finger positions are never scaled by zero.
    framebufferSize_ = glm::max(framebufferSize, glm::ivec2(1));
    pixelsPerPoint_ = pixelsPerPoint;
    touch_.setScreen(glm::vec2(framebufferSize_));
}

void DeviceInput::press(Button button) {
    buttonsPressedSinceRead_.set(static_cast<size_t>(button));
}

void DeviceInput::press(Key key) {
    keysPressedSinceRead_.set(static_cast<size_t>(key));
}

// Raw keys are stored, not actions. With two keys bound to one action, letting go of one leaves
// the action held by the other.
void DeviceInput::onKey(SDL_Keycode key, bool down) {
    if (down) {
        keysDown_.insert(key);
    } else {
        keysDown_.erase(key);
    }
    if (!down) return;
    // One key may serve several actions, and each of them counts as pressed.
    for (Action action : bindings_.actionsOf(key)) {
        if (auto button = buttonForAction(action)) press(*button);
        if (auto engineKey = keyForAction(action)) press(*engineKey);
        appActionsPressed_.set(static_cast<size_t>(action));
    }
    if (auto engineKey = physicalKey(key)) press(*engineKey);
}

void DeviceInput::onControllerButton(Uint8 button, bool down) {
    if (down) {
        controllerButtonsDown_.insert(button);
        if (auto mapped = buttonForController(button)) press(*mapped);
        // Start doubles as the back key, which is an engine key and not a button, so it is not in
        // buttonForController().
        if (button == SDL_CONTROLLER_BUTTON_START) press(Key::Escape);
    } else {
        controllerButtonsDown_.erase(button);
    }
}

// SDL counts y down from the top and the engine up from the bottom: at a height of 720, y = 100
// becomes 620. Passing false only moves the pointer; the release itself lies in mouseHeld_ and
// pointerFinger_.
void DeviceInput::setPointer(bool held, glm::vec2 topLeftPixels) {
    pointerPosition_ = {topLeftPixels.x, static_cast<float>(framebufferSize_.y) - topLeftPixels.y};
    if (held) pointerPressedSinceRead_ = true;
}

void DeviceInput::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Repeats that the system sends for a held key are dropped, or they would count as new
            // presses.
            if (event.key.repeat == 0) onKey(event.key.keysym.sym, event.type == SDL_KEYDOWN);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL also reports touches as mouse events under this id. The finger events below
            // handle them, so they are skipped here to avoid counting a touch twice.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) {
                break;
            }
            mouseHeld_ = event.type == SDL_MOUSEBUTTONDOWN;
            setPointer(mouseHeld_, glm::vec2(event.button.x, event.button.y) * pixelsPerPoint_);
            break;
        case SDL_MOUSEMOTION:
            // While a finger is the pointer, the mouse must not pull it away.
            if (event.motion.which == SDL_TOUCH_MOUSEID || pointerFinger_) break;
            setPointer(false, glm::vec2(event.motion.x, event.motion.y) * pixelsPerPoint_);
            break;
        case SDL_FINGERDOWN: {
            touchSeen_ = true;
            glm::vec2 at =
                glm::vec2(event.tfinger.x, event.tfinger.y) * glm::vec2(framebufferSize_);
            // The touch controls have first claim on a finger. One they refuse becomes the
            // pointer, unless another finger already is.
            if (touch_.fingerDown(event.tfinger.fingerId, at)) {
                // Noted as presses as well, so a tap lifted before the next read() still fires.
                if (touch_.attackHeld()) press(Button::Fire1);
                if (touch_.swapHeld()) press(Button::Fire2);
            } else if (!pointerFinger_) {
                pointerFinger_ = event.tfinger.fingerId;
                setPointer(true, at);
            }
            break;
        }
        case SDL_FINGERMOTION: {
            glm::vec2 at =
                glm::vec2(event.tfinger.x, event.tfinger.y) * glm::vec2(framebufferSize_);
            // The controls are told of each motion first. An empty pointerFinger_ equals no finger
            // id, so the comparison needs no extra check.
            if (!touch_.fingerMoved(event.tfinger.fingerId, at) &&
                pointerFinger_ == event.tfinger.fingerId) {
                setPointer(false, at);
            }
            break;
        }
        case SDL_FINGERUP:
            if (!touch_.fingerUp(event.tfinger.fingerId) &&
                pointerFinger_ == event.tfinger.fingerId) {
                pointerFinger_.reset();
                // The position is still updated on release, so the game sees the pointer let go
                // where the finger left the glass.
                setPointer(false, glm::vec2(event.tfinger.x, event.tfinger.y) *
                                      glm::vec2(framebufferSize_));
            }
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // For this event `which` is a device index, while the removal event carries the
            // instance id. The map is therefore keyed by instance id.
            if (SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which)) {
                SDL_JoystickID id =
                    SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
                // SDL counts how often a controller is opened, so a second open of a known one is
                // closed again to keep the count level.
                if (!controllers_.emplace(id, controller).second)
                    SDL_GameControllerClose(controller);
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto found = controllers_.find(event.cdevice.which);
            if (found != controllers_.end()) {
                SDL_GameControllerClose(found->second);
                controllers_.erase(found);
            }
            // A button held while the last controller is unplugged must not stay held.
            if (controllers_.empty()) controllerButtonsDown_.clear();
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            onControllerButton(event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        default:
            break;
    }
}

glm::vec2 DeviceInput::controllerStick() const {
    glm::vec2 best{0.0f};
    for (const auto& [id, controller] : controllers_) {
        // SDL's stick y grows downwards, so it is negated to make up positive like the keyboard's.
        glm::vec2 stick{axisValue(controller, SDL_CONTROLLER_AXIS_LEFTX),
                        -axisValue(controller, SDL_CONTROLLER_AXIS_LEFTY)};
        stick = applyDeadZone(stick, kDeadZone);
        if (glm::length(stick) > glm::length(best)) best = stick;
    }
    return best;
}

// A trigger counts as held once it is more than halfway down, on any controller.
bool DeviceInput::controllerTriggerHeld() const {
    for (const auto& [id, controller] : controllers_) {
        if (axisValue(controller, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > 0.5f ||
            axisValue(controller, SDL_CONTROLLER_AXIS_TRIGGERLEFT) > 0.5f) {
            return true;
        }
    }
    return false;
}

engine::InputState DeviceInput::read() {
    engine::InputState state;

    auto actionHeld = [this](Action action) {
        const auto& keys = bindings_.keysOf(action);
        return std::any_of(keys.begin(), keys.end(),
                           [this](SDL_Keycode key) { return keysDown_.contains(key); });
    };
    auto controllerHeld = [this](SDL_GameControllerButton button) {
        return controllerButtonsDown_.contains(static_cast<Uint8>(button));
    };

    // Each device proposes a stick; the most deflected one wins.
    glm::vec2 keyboard{
        static_cast<float>(actionHeld(Action::right)) -
            static_cast<float>(actionHeld(Action::left)),
        static_cast<float>(actionHeld(Action::up)) - static_cast<float>(actionHeld(Action::down))};
    // Opposite directions cancel out: left and right together give 0.
    glm::vec2 dpad{static_cast<float>(controllerHeld(SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) -
                       static_cast<float>(controllerHeld(SDL_CONTROLLER_BUTTON_DPAD_LEFT)),
                   static_cast<float>(controllerHeld(SDL_CONTROLLER_BUTTON_DPAD_UP)) -
                       static_cast<float>(controllerHeld(SDL_CONTROLLER_BUTTON_DPAD_DOWN))};
    glm::vec2 stick{0.0f};
    // Only a strictly longer stick replaces the current one, so a tie goes to the earlier device.
    // Two keys held diagonally give (1, 1), of length 1.41, and beat a controller stick at its
    // full length of 1.
    for (glm::vec2 candidate : {keyboard, dpad, controllerStick(), touch_.stick()}) {
        if (glm::length(candidate) > glm::length(stick)) stick = candidate;
    }
    state.horizontal = std::clamp(stick.x, -1.0f, 1.0f);
    state.vertical = std::clamp(stick.y, -1.0f, 1.0f);
    // The winner is an exact copy of a candidate, so comparing floats for equality works. Zero is
    // ruled out first because an idle keyboard would match it too.
    state.digitalStick = stick != glm::vec2(0.0f) && (stick == keyboard || stick == dpad);
    state.touchSeen = touchSeen_;

    bool fire1 = actionHeld(Action::fire1) || controllerHeld(SDL_CONTROLLER_BUTTON_A) ||
                 controllerTriggerHeld() || touch_.attackHeld();
    bool fire2 = actionHeld(Action::fire2) || controllerHeld(SDL_CONTROLLER_BUTTON_B) ||
                 controllerHeld(SDL_CONTROLLER_BUTTON_LEFTSHOULDER) ||
                 controllerHeld(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER) || touch_.swapHeld();
    bool dive = actionHeld(Action::dive) || controllerHeld(SDL_CONTROLLER_BUTTON_X);
    state.buttons.set(static_cast<size_t>(Button::Fire1), fire1);
    state.buttons.set(static_cast<size_t>(Button::Fire2), fire2);
    state.buttons.set(static_cast<size_t>(Button::Dive), dive);
    state.buttons |= buttonsPressedSinceRead_;

    state.keys.set(static_cast<size_t>(Key::Escape),
                   actionHeld(Action::back) || controllerHeld(SDL_CONTROLLER_BUTTON_START));
    state.keys.set(static_cast<size_t>(Key::Return), actionHeld(Action::submit));
    state.keys.set(static_cast<size_t>(Key::Keypad0), actionHeld(Action::keypad0));
    state.keys.set(static_cast<size_t>(Key::Keypad1), actionHeld(Action::keypad1));
    for (SDL_Keycode key : keysDown_) {
        if (auto engineKey = physicalKey(key)) state.keys.set(static_cast<size_t>(*engineKey));
    }
    state.keys |= keysPressedSinceRead_;

    // The last term keeps a click that was released before this read visible as held for one read.
    state.pointerHeld = mouseHeld_ || pointerFinger_.has_value() || pointerPressedSinceRead_;
    state.pointerPosition = pointerPosition_;

    buttonsPressedSinceRead_.reset();
    keysPressedSinceRead_.reset();
    pointerPressedSinceRead_ = false;
    return state;
}

// Answers once for the presses since the last call and does not depend on read(), so the
// fullscreen and overlay keys keep working when the bot's input is the runtime's source.
bool DeviceInput::takePressed(Action action) {
    bool pressed = appActionsPressed_.test(static_cast<size_t>(action));
    appActionsPressed_.reset(static_cast<size_t>(action));
    return pressed;
}

}  // namespace app
