#!/usr/bin/env python3
"""The layer check against the layer map CMake wrote, on a small tree of
includes that climb a layer, reach into a qt/ folder from a Qt-free layer,
or stay where they may; and the check of a document's table of layers.

Usage: check_layers_test.py CHECK_LAYERS LAYER_MAP
"""
import os
import subprocess
import sys
import tempfile
import unittest

FIXTURE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "layer-fixture")


class CheckLayersTest(unittest.TestCase):
    def run_check(self, layer_map, root):
        return subprocess.run([sys.executable, CHECK_LAYERS, layer_map, root],
                              capture_output=True, text=True, check=False)

    def test_refuses_what_the_layer_does_not_link_and_qt_from_a_qt_free_layer(self):
        result = self.run_check(LAYER_MAP, FIXTURE)
        self.assertEqual(result.returncode, 1, result.stderr)
        self.assertEqual(result.stdout.splitlines(), [
            # climbs: capture does not link history
            "capture/Climbs.cpp:3 includes history/HistoryStore.h: layer capture may not use history",
            # a Qt backend beside a folder the layer links
            "capture/UsesQt.cpp:2 includes platform/ui/qt/QtPalette.h: layer capture may not use platform/ui/qt",
            # the evaluation's yardstick is the evaluation's alone, though the command line links it
            "cli/UsesTool.cpp:2 includes tools/independent-rate/IndependentRate.h: "
            "layer cli may not use tools/independent-rate",
            # a qt/ folder that is no layer of its own is still Qt
            "processing/LeaksQt.h:3 includes tuning/qt/TuningWindow.h: layer processing may not use tuning/qt",
            # a test is held to the layer it mirrors; the kit (tests/testing) is not checked
            "tests/processing/Climbs.cpp:3 includes measurement/MeasurementRun.h: "
            "layer processing may not use measurement",
        ])
        self.assertIn("5 includes reach outside their layer", result.stderr)

    def test_the_table_of_layers_lists_each_layer_after_those_it_uses(self):
        small_map = ("base qt-free lumitra_base : base\n"
                     "middle qt-free lumitra_middle : base middle\n"
                     "top qt lumitra_top : base middle top\n")
        cases = [
            ("bottom first", ["base", "middle", "top"], 0, []),
            ("misordered, stray and missing", ["middle", "base", "stray"], 1, [
                "architecture.md:4: layer middle uses base, which the table does not list before it",
                "architecture.md:6: stray is no layer of the build",
                "architecture.md: layer top is missing from the table",
            ]),
        ]
        for name, rows, code, problems in cases:
            with self.subTest(name), tempfile.TemporaryDirectory() as directory:
                layer_map = os.path.join(directory, "layer-map.txt")
                with open(layer_map, "w", encoding="utf-8") as handle:
                    handle.write(small_map)
                document = os.path.join(directory, "architecture.md")
                with open(document, "w", encoding="utf-8") as handle:
                    handle.write("<!-- layers, bottom first -->\n| Folder | What |\n|---|---|\n")
                    handle.writelines(f"| `{row}/` | things |\n" for row in rows)
                    handle.write("\n| `beside/` | not a layer, after the table |\n")
                result = subprocess.run([sys.executable, CHECK_LAYERS, "--document", document, layer_map],
                                        capture_output=True, text=True, check=False)
                self.assertEqual(result.returncode, code, result.stderr)
                self.assertEqual([line.replace(document, "architecture.md") for line in result.stdout.splitlines()],
                                 problems)

    def test_a_malformed_map_is_named_and_checks_nothing(self):
        with tempfile.TemporaryDirectory() as directory:
            layer_map = os.path.join(directory, "layer-map.txt")
            with open(layer_map, "w", encoding="utf-8") as handle:
                handle.write("capture lumitra_capture : capture\n")
            result = self.run_check(layer_map, FIXTURE)
        self.assertEqual(result.returncode, 2)
        self.assertIn("layer-map.txt:1: not a layer line", result.stderr)
        self.assertEqual(result.stdout, "")


if __name__ == "__main__":
    CHECK_LAYERS, LAYER_MAP = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1])
