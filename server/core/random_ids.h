#pragma once

#include <string>

namespace server {

// 16 upper-case hexadecimal characters from 64 random bits (player and item instance ids).
std::string new_random_id();

// The secret of a session token: 256 random bits, URL-safe base64 without padding.
std::string new_session_token();

// What is stored for a token: its BLAKE2b digest in hexadecimal. The token itself is never kept.
std::string token_digest(const std::string& token);

}  // namespace server
