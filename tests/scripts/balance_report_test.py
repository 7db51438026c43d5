"""scripts/balance-report draws its plots and page from a small folder of bot records and
refuses a folder it cannot report on, naming it. Run by ctest: balance_report_test.py SCRIPT."""

import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

SCRIPT = None
SAMPLE = Path(__file__).parent / "bot-report-sample"
PLOTS = ("survival_and_clear_time.png", "damage_by_enemy_kind.png", "money_and_items.png",
         "sheet_growth.png")


def report(*arguments):
    return subprocess.run([SCRIPT, *map(str, arguments)], capture_output=True, text=True,
                          timeout=120)


class BalanceReport(unittest.TestCase):
    def test_draws_every_plot_and_a_page_that_shows_them_with_a_table(self):
        with tempfile.TemporaryDirectory() as out:
            done = report(SAMPLE, "--out", out)
            self.assertEqual(done.returncode, 0, done.stderr)
            for plot in PLOTS:
                picture = Path(out) / plot
                self.assertTrue(picture.is_file(), plot)
                self.assertEqual(picture.read_bytes()[:8], b"\x89PNG\r\n\x1a\n", plot)
            page = (Path(out) / "index.html").read_text(encoding="utf-8")
            for plot in PLOTS:
                self.assertIn(f'src="{plot}"', page)
            self.assertIn("2 runs, 6 levels", page)
            self.assertIn("<table", page)
            self.assertIn("died %", page)

    def test_refuses_a_folder_without_records_naming_it(self):
        with tempfile.TemporaryDirectory() as empty:
            for folder in (Path(empty), Path(empty) / "missing"):
                done = report(folder)
                self.assertEqual(done.returncode, 2)
                self.assertIn(str(folder), done.stderr)
            (Path(empty) / "levels.jsonl").write_text("", encoding="utf-8")
            done = report(empty)
            self.assertEqual(done.returncode, 2)
            self.assertIn(f"{empty}: no level records", done.stderr)

    def test_refuses_a_bad_record_naming_its_line(self):
        with tempfile.TemporaryDirectory() as folder:
            lines = (SAMPLE / "levels.jsonl").read_text(encoding="utf-8").splitlines()
            cases = {"not JSON": lines[:2] + ['{"run": 1, "lev'],
                     "missing": lines[:2] + ['{"run": 1}']}
            for what, text in cases.items():
                (Path(folder) / "levels.jsonl").write_text("\n".join(text) + "\n",
                                                           encoding="utf-8")
                done = report(folder)
                self.assertEqual(done.returncode, 2, what)
                self.assertIn(f"{folder}/levels.jsonl:3: ", done.stderr, what)


if __name__ == "__main__":
    SCRIPT = sys.argv.pop(1)
    unittest.main()
