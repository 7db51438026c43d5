"""scripts/folder-graph passes a tree whose folders form layers and fails one where folders
include each other in a circle, or engine/ includes an upper layer, naming the includes.
Run by ctest: folder_graph_test.py SCRIPT."""

import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

SCRIPT = None


def graph(files):
    """Runs the script on a tree of `files` (path -> the headers it includes)."""
    with tempfile.TemporaryDirectory() as top:
        for path, headers in files.items():
            source = Path(top) / path
            source.parent.mkdir(parents=True, exist_ok=True)
            source.write_text("".join(f'#include "{h}"\n' for h in headers), encoding="utf-8")
        return subprocess.run([SCRIPT, top], capture_output=True, text=True, timeout=60)


# Layers: engine/scene under game/core under game/combat; game/run beside combat on core.
LAYERED = {
    "engine/scene/object.h": [],
    "game/core/game_manager.h": ["engine/scene/object.h", "<vector>"],
    "game/combat/health.cpp": ["game/combat/health.h", "game/core/game_manager.h"],
    "game/combat/health.h": [],
    "game/run/exit_beacon.cpp": ["game/combat/health.h", "game/core/game_manager.h"],
    "app/main.cpp": ["game/run/exit_beacon.h", "engine/scene/object.h"],
}


class FolderGraph(unittest.TestCase):
    def test_prints_the_graph_of_a_layered_tree_and_passes(self):
        done = graph(LAYERED)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertIn("game/combat -> game/core\n", done.stdout)
        self.assertIn("game/run -> game/combat, game/core\n", done.stdout)
        self.assertIn("app -> engine/scene, game/run\n", done.stdout)
        self.assertEqual(done.stderr, "")

    def test_fails_on_a_circle_naming_the_includes_that_hold_it(self):
        cases = {
            "two folders": ({"game/core/game_manager.cpp": ["game/combat/health.h"]},
                            "game/combat, game/core",
                            ["game/combat/health.cpp includes game/core/game_manager.h",
                             "game/core/game_manager.cpp includes game/combat/health.h"]),
            "three folders": ({"game/core/game_manager.cpp": ["game/run/exit_beacon.h"]},
                              "game/combat, game/core, game/run",
                              ["game/core/game_manager.cpp includes game/run/exit_beacon.h",
                               "game/run/exit_beacon.cpp includes game/combat/health.h"]),
            "across layers": ({"rules/rewards.cpp": ["server/core/store.h"],
                               "server/core/store.cpp": ["rules/rewards.h"]},
                              "rules, server/core",
                              ["rules/rewards.cpp includes server/core/store.h",
                               "server/core/store.cpp includes rules/rewards.h"]),
        }
        for name, (added, members, holding) in cases.items():
            with self.subTest(name):
                done = graph({**LAYERED, **added})
                self.assertEqual(done.returncode, 1)
                self.assertIn(f"folders include each other in a circle: {members}\n",
                              done.stderr)
                for include in holding:
                    self.assertIn(f"  {include}\n", done.stderr)

    def test_fails_when_the_engine_includes_an_upper_layer(self):
        for layer in ("game/core/game_manager.h", "app/main.h", "server/api/routes.h"):
            with self.subTest(layer):
                done = graph({**LAYERED, "engine/scene/object.cpp": [layer], layer: []})
                self.assertEqual(done.returncode, 1)
                self.assertIn(f"engine/ must not include {layer.split('/')[0]}/: "
                              f"engine/scene/object.cpp includes {layer}", done.stderr)


if __name__ == "__main__":
    SCRIPT = sys.argv.pop(1)
    unittest.main()
