-- How much of each earning allowance a player has used: a bucket that drains at a steady rate.
CREATE TABLE allowances (
    player_id  TEXT NOT NULL REFERENCES players (id),
    kind       TEXT NOT NULL,
    used       BIGINT NOT NULL,
    updated_at BIGINT NOT NULL,
    PRIMARY KEY (player_id, kind)
);
