#pragma once

#include <string>

namespace game {

struct BackendError;

// Shows `message` as the account screens' status message for 3 s, through the live account
// controller; without one it is only logged.
void showStatusMessage(const std::string& message);
// Logs the backend's error report and shows it as the status message.
void showBackendError(const BackendError& error);

}  // namespace game
