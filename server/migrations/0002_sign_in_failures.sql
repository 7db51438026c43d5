-- Failed email sign-ins, counted per email and client address: a stranger's wrong passwords
-- lock out only the stranger, and an email without an account locks like one with.
CREATE TABLE sign_in_failures (
    email_key      TEXT NOT NULL,
    address        TEXT NOT NULL,
    failures       BIGINT NOT NULL,
    locked_until   BIGINT NOT NULL,
    last_failed_at BIGINT NOT NULL,
    PRIMARY KEY (email_key, address)
);
CREATE INDEX sign_in_failures_by_age ON sign_in_failures (last_failed_at);

ALTER TABLE players DROP COLUMN failed_signins;
ALTER TABLE players DROP COLUMN locked_until;
