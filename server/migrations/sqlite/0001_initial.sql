-- Accounts, logins, sessions and everything a player owns. Times are milliseconds since 1970.
CREATE TABLE players (
    id               TEXT PRIMARY KEY,
    username         TEXT,
    username_key     TEXT UNIQUE,
    email            TEXT UNIQUE,
    password_hash    TEXT,
    display_name     TEXT,
    display_name_key TEXT UNIQUE,
    failed_signins   INTEGER NOT NULL DEFAULT 0,
    locked_until     INTEGER NOT NULL DEFAULT 0,
    data_version     INTEGER NOT NULL DEFAULT 0,
    client_version   INTEGER,
    created_at       INTEGER NOT NULL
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
    expires_at INTEGER NOT NULL
);
CREATE INDEX sessions_by_expiry ON sessions (expires_at);

CREATE TABLE statistics (
    player_id  TEXT NOT NULL REFERENCES players (id),
    name       TEXT NOT NULL,
    value      INTEGER NOT NULL,
    reached_at INTEGER NOT NULL,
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
    amount    INTEGER NOT NULL,
    PRIMARY KEY (player_id, code)
);

CREATE TABLE items (
    seq         INTEGER PRIMARY KEY,
    instance_id TEXT NOT NULL UNIQUE,
    player_id   TEXT NOT NULL REFERENCES players (id),
    item_name   TEXT NOT NULL,
    item_level  INTEGER NOT NULL,
    item_data   TEXT NOT NULL,
    is_equipped INTEGER NOT NULL
);
CREATE INDEX items_by_player ON items (player_id, seq);

CREATE TABLE friends (
    seq       INTEGER PRIMARY KEY,
    player_id TEXT NOT NULL REFERENCES players (id),
    friend_id TEXT NOT NULL REFERENCES players (id),
    UNIQUE (player_id, friend_id)
);

CREATE TABLE event_log (
    seq           INTEGER PRIMARY KEY,
    player_id     TEXT NOT NULL REFERENCES players (id),
    function_name TEXT NOT NULL,
    parameters    TEXT NOT NULL,
    outcome       TEXT NOT NULL,
    created_at    INTEGER NOT NULL
);
CREATE INDEX event_log_by_player ON event_log (player_id, seq);

CREATE TABLE idempotency_keys (
    player_id   TEXT NOT NULL REFERENCES players (id),
    idem_key    TEXT NOT NULL,
    fingerprint TEXT NOT NULL,
    status      INTEGER NOT NULL,
    body        TEXT NOT NULL,
    created_at  INTEGER NOT NULL,
    PRIMARY KEY (player_id, idem_key)
);
CREATE INDEX idempotency_keys_by_age ON idempotency_keys (created_at);
