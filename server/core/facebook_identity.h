#pragma once

#include <chrono>
#include <string>

namespace server {

struct FacebookSettings {
    // Base URL of the identity service's Graph API; its token-inspection endpoint is
    // {graph_url}/debug_token.
    std::string graph_url = "https://graph.facebook.com";
    std::string app_id;
    // Never logged; sent only to the identity service.
    std::string app_secret;
    std::chrono::milliseconds timeout{5000};
};

// Asks the identity service whether an access token is valid for our app.
class FacebookIdentity {
  public:
    explicit FacebookIdentity(FacebookSettings settings);

    bool configured() const { return !settings_.app_id.empty() && !settings_.app_secret.empty(); }

    // The Facebook user id the token belongs to. Throws ServiceError: 401
    // facebook_token_invalid when the service does not vouch for it, 502
    // identity_service_unavailable when the service cannot be asked, 503
    // facebook_not_configured when no app is set up. Blocks for the round trip.
    std::string user_for(const std::string& access_token) const;

  private:
    FacebookSettings settings_;
};

}  // namespace server
