"""The bot's whole-program behaviour: the same seed plays the same three levels twice, a record
replays to its hash, a replay refuses a cut-off record and reports one whose input was changed,
and a dead bot revives by the rewarded video when it plays. Run by ctest: bot_play_test.py
PRISMFALL."""

import json
import os
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

PROGRAM = None


def prismfall(*arguments, videos=None):
    environment = dict(os.environ)
    environment.pop("PRISMFALL_ADS", None)
    if videos:
        environment["PRISMFALL_ADS"] = videos
    return subprocess.run([PROGRAM, *map(str, arguments)], capture_output=True, text=True,
                          timeout=600, env=environment)


class BotPlay(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        cls.root = Path(cls.folder.name)
        # From difficulty 0 a run is the three tutorial levels, then the main menu.
        cls.plays = []
        for name in ("first", "second"):
            done = prismfall("--bot", "--runs", 1, "--seed", 3, "--report", cls.root / name,
                             "--record", cls.root / f"{name}.jsonl")
            cls.plays.append(done)

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def test_the_same_seed_plays_three_levels_alike_twice(self):
        for done in self.plays:
            self.assertEqual(done.returncode, 0, done.stderr[-2000:])
        first = (self.root / "first" / "levels.jsonl").read_text()
        second = (self.root / "second" / "levels.jsonl").read_text()
        levels = [json.loads(line) for line in first.splitlines()]
        self.assertEqual([level["difficulty"] for level in levels], [0, 1, 2])
        self.assertEqual([level["outcome"] for level in levels], ["cleared"] * 3)
        self.assertGreater(sum(level["kills"] for level in levels), 0)
        self.assertEqual(first, second)
        self.assertEqual((self.root / "first" / "runs.jsonl").read_text(),
                         (self.root / "second" / "runs.jsonl").read_text())
        self.assertEqual(len(self.plays[0].stdout.splitlines()), 3, "one line per level")

    def test_a_record_replays_to_its_hash(self):
        record = (self.root / "first.jsonl").read_text().splitlines()
        recorded = json.loads(record[-1])["hash"]
        self.assertEqual(recorded, json.loads((self.root / "second.jsonl").read_text()
                                              .splitlines()[-1])["hash"])
        done = prismfall("--replay", self.root / "first.jsonl", "--report", self.root / "again")
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr[-2000:])
        self.assertIn(f"hash {recorded}\n", done.stdout)
        self.assertIn("the replay ends where the recording ended", done.stdout)
        self.assertIn("not replayed: the wall clock", done.stdout)
        self.assertEqual((self.root / "again" / "levels.jsonl").read_text(),
                         (self.root / "first" / "levels.jsonl").read_text())

    def test_a_cut_off_record_is_refused_naming_the_line(self):
        lines = (self.root / "first.jsonl").read_text().splitlines()
        cut = self.root / "cut.jsonl"
        cut.write_text("\n".join(lines[:-1]) + "\n")
        done = prismfall("--replay", cut)
        self.assertNotEqual(done.returncode, 0)
        self.assertIn(f"{cut}:{len(lines) - 1}: the record stops here without its end line",
                      done.stderr)

    def test_a_changed_input_drifts_and_says_so(self):
        # Lets go of every button from frame 100 on: one dropped frame of fire can fall inside a
        # weapon's cooldown and change nothing, a player who stops firing cannot.
        changed = []
        dropped = 0
        for line in (self.root / "first.jsonl").read_text().splitlines():
            entry = json.loads(line)
            if "input" in entry and entry["frame"] > 100 and entry["input"].get("buttons"):
                entry["input"]["buttons"] = []
                dropped += 1
                line = json.dumps(entry)
            changed.append(line)
        self.assertGreater(dropped, 0, "firing frames to change were found")
        edited = self.root / "edited.jsonl"
        edited.write_text("\n".join(changed) + "\n")
        done = prismfall("--replay", edited)
        self.assertEqual(done.returncode, 1, done.stderr[-2000:])
        self.assertIn("the replay drifted from the recording", done.stdout)


class BotRevive(unittest.TestCase):
    # At difficulty 60 the bot dies in its first level within about a minute of game time.
    DEADLY = ("--bot", "--seed", 3, "--start-difficulty", 60, "--levels-per-run", 1)
    VIDEOS = ("normal", "fail", "skip")

    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        cls.root = Path(cls.folder.name)
        cls.plays = {videos: prismfall(*cls.DEADLY, "--report", cls.root / videos, "--record",
                                       cls.root / f"{videos}.jsonl", videos=videos)
                     for videos in cls.VIDEOS}

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def records(self, videos):
        done = self.plays[videos]
        self.assertEqual(done.returncode, 0, done.stderr[-2000:])
        read = [[json.loads(line) for line in (self.root / videos / name).read_text().splitlines()]
                for name in ("levels.jsonl", "runs.jsonl")]
        self.assertEqual([len(records) for records in read], [1, 1], videos)
        return read[0][0], read[1][0]

    def test_a_dead_bot_revives_only_by_a_finished_video_and_the_second_death_ends_the_run(self):
        for videos, revives in (("normal", True), ("fail", False), ("skip", False)):
            level, run = self.records(videos)
            self.assertEqual(level["outcome"], "died", videos)
            self.assertEqual(run["outcome"], "died", videos)
            self.assertEqual(level["revived"], revives, videos)
            self.assertEqual(run["revived"], revives, videos)
        revived, failed, skipped = (self.records(videos)[0]["seconds"] for videos in self.VIDEOS)
        self.assertEqual(failed, skipped, "the same death, and no revive")
        self.assertGreater(revived, failed, "the revived bot played on")

    def test_a_revived_run_replays_with_its_recorded_videos(self):
        self.records("normal")
        record = self.root / "normal.jsonl"
        self.assertEqual(json.loads(record.read_text().splitlines()[0])["videos"], "normal")
        done = prismfall("--replay", record, videos="fail")
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr[-2000:])
        self.assertIn("the replay ends where the recording ended", done.stdout)


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    unittest.main()
