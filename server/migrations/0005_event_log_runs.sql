-- Each player's event-log rows numbered in run order (1, 2, ...), so that keeping a player's
-- newest rows deletes the older ones by number instead of walking the rows it keeps.
ALTER TABLE event_log ADD COLUMN run BIGINT NOT NULL DEFAULT 0;
UPDATE event_log SET run = (SELECT COUNT(*) FROM event_log AS earlier
                            WHERE earlier.player_id = event_log.player_id
                              AND earlier.seq <= event_log.seq);
DROP INDEX event_log_by_player;
CREATE UNIQUE INDEX event_log_runs ON event_log (player_id, run);
