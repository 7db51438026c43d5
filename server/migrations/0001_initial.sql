-- Accounts, logins, sessions and everything a player owns. Times are milliseconds since 1970.
-- A key written as auto_id in double braces is an integer the database numbers upwards itself.
CREATE TABLE players (
    id               TEXT PRIMARY KEY,
    username         TEXT,
    username_key     TEXT UNIQUE,
    email            TEXT UNIQUE,
    password_hash    TEXT,
    display_name     TEXT,
    display_name_key TEXT UNIQUE,
    failed_signins   BIGINT NOT NULL DEFAULT 0,
    locked_until     BIGINT NOT NULL DEFAULT 0,
    data_version     BIGINT NOT NULL DEFAULT 0,
    client_version   BIGINT,
    created_at       BIGINT NOT NULL
);

CREATE TABLE device_logins (
    device_id TEXT PRIMARY KEY,
    player_id TEXT NOT NULL REFERENCES players (id)
);

CREATE TABLE facebook_logins (
    facebook_user_id TEXT PRIMARY KEY,
    player_id        TEXT NOT NULL REFERENCES players (id)
);

CREATE TABLE sessions (
    token_hash TEXT PRIMARY KEY,
    player_id  TEXT NOT NULL REFERENCES players (id),
    expires_at BIGINT NOT NULL
);
CREATE INDEX sessions_by_expiry ON sessions (expires_at);

CREATE TABLE statistics (
    player_id  TEXT NOT NULL REFERENCES players (id),
    name       TEXT NOT NULL,
    value      BIGINT NOT NULL,
    reached_at BIGINT NOT NULL,
    PRIMARY KEY (player_id, name)
);
CREATE INDEX statistics_ranking ON statistics (name, value DESC, reached_at, player_id);

CREATE TABLE user_data (
    player_id TEXT NOT NULL REFERENCES players (id),
    data_key  TEXT NOT NULL,
    value     TEXT NOT NULL,
    PRIMARY KEY (player_id, data_key)
);

CREATE TABLE balances (
    player_id TEXT NOT NULL REFERENCES players (id),
    code      TEXT NOT NULL,
    amount    BIGINT NOT NULL,
    PRIMARY KEY (player_id, code)
);

CREATE TABLE items (
    seq         {{auto_id}},
    instance_id TEXT NOT NULL UNIQUE,
    player_id   TEXT NOT NULL REFERENCES players (id),
    item_name   TEXT NOT NULL,
    item_level  BIGINT NOT NULL,
    item_data   TEXT NOT NULL,
    is_equipped BIGINT NOT NULL
);
CREATE INDEX items_by_player ON items (player_id, seq);

CREATE TABLE friends (
    seq       {{auto_id}},
    player_id TEXT NOT NULL REFERENCES players (id),
    friend_id TEXT NOT NULL REFERENCES players (id),
    UNIQUE (player_id, friend_id)
);

CREATE TABLE event_log (
    seq           {{auto_id}},
    player_id     TEXT NOT NULL REFERENCES players (id),
    function_name TEXT NOT NULL,
    parameters    TEXT NOT NULL,
    outcome       TEXT NOT NULL,
    created_at    BIGINT NOT NULL
);
CREATE INDEX event_log_by_player ON event_log (player_id, seq);

CREATE TABLE idempotency_keys (
    player_id   TEXT NOT NULL REFERENCES players (id),
    idem_key    TEXT NOT NULL,
    fingerprint TEXT NOT NULL,
    status      BIGINT NOT NULL,
    body        TEXT NOT NULL,
    created_at  BIGINT NOT NULL,
    PRIMARY KEY (player_id, idem_key)
);
CREATE INDEX idempotency_keys_by_age ON idempotency_keys (created_at);
