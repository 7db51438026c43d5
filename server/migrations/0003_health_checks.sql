-- One row that the health check rewrites, to learn that a write still commits.
CREATE TABLE health_checks (
    id         BIGINT PRIMARY KEY,
    checked_at BIGINT NOT NULL
);
