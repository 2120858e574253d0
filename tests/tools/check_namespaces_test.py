#!/usr/bin/env python3
"""The namespace check on a small tree made for each case: files in the
namespace of their folder, of a folder above it, of none, or of another.

Usage: check_namespaces_test.py CHECK_NAMESPACES
"""
import os
import subprocess
import sys
import tempfile
import unittest

LAYER_MAP = ("history qt-free lumitra_history : history\n"
             "platform/ui/qt qt lumitra_ui_qt : platform/ui/qt\n"
             "app/results qt lumitra_app_results : app/results\n"
             "tools/beat-count qt-free lumitra_beat_count : tools/beat-count\n")


class CheckNamespacesTest(unittest.TestCase):
    def check(self, files):
        with tempfile.TemporaryDirectory() as root:
            for path, text in files.items():
                os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
                with open(os.path.join(root, path), "w", encoding="utf-8") as handle:
                    handle.write(text)
            layer_map = os.path.join(root, "layer-map.txt")
            with open(layer_map, "w", encoding="utf-8") as handle:
                handle.write(LAYER_MAP)
            return subprocess.run([sys.executable, CHECK_NAMESPACES, layer_map, root],
                                  capture_output=True, text=True, check=False)

    def test_each_file_names_the_namespace_of_its_folder(self):
        cases = [
            # (file, its text, the complaint or None)
            ("history/Store.h", "namespace lumitra::history {\n}\n", None),
            ("history/Mail.h", "namespace lumitra::history::ResultsMail {\n}\n", None),
            ("history/Forward.h", "namespace lumitra::platform::store {\nclass A;\n}\n"
                                  "namespace lumitra::history {\n}\n", None),
            ("platform/ui/qt/Palette.h", "namespace lumitra::platform::ui {\n}\n", None),
            ("app/results/Screen.h", "namespace lumitra::app {\n}\n", None),
            ("tests/history/store_test.cpp", "namespace lumitra::history {\n}\n", None),
            ("tools/beat-count/Beats.h", "namespace lumitra::tools::beat_count {\n}\n", None),
            ("tests/testing/Kit.h", "namespace lumitra::testing {\n}\n", None),
            ("history/main.cpp", "int main() { return 0; }\n", None),
            ("tools/Other.h", "namespace elsewhere {\n}\n", None),
            ("history/Above.h", "namespace lumitra {\n}\n",
             "history/Above.h: declares namespace lumitra, not lumitra::history of its folder"),
            ("history/Nameless.h", "struct A {};\n",
             "history/Nameless.h: declares namespace none, not lumitra::history of its folder"),
            ("platform/ui/qt/Wrong.cpp", "namespace lumitra::platform::ui::qt {\n}\n",
             "platform/ui/qt/Wrong.cpp: declares namespace lumitra::platform::ui::qt, "
             "not lumitra::platform::ui of its folder"),
            ("tests/history/moved_test.cpp", "namespace lumitra::support {\n}\n",
             "tests/history/moved_test.cpp: declares namespace lumitra::support, not lumitra::history of its folder"),
            ("app/results/Lookalike.h", "namespace lumitra::application {\n}\n",
             "app/results/Lookalike.h: declares namespace lumitra::application, not lumitra::app of its folder"),
        ]
        result = self.check({path: text for path, text, _ in cases})
        self.assertEqual(result.returncode, 1, result.stderr)
        self.assertEqual(sorted(result.stdout.splitlines()),
                         sorted(complaint for _, _, complaint in cases if complaint))
        self.assertIn("5 files are not in the namespace of their folder", result.stderr)

    def test_a_tree_that_follows_its_folders_passes(self):
        result = self.check({"history/Store.cpp": "namespace lumitra::history {\n}\n"})
        self.assertEqual((result.returncode, result.stdout), (0, ""))


if __name__ == "__main__":
    CHECK_NAMESPACES = sys.argv[1]
    unittest.main(argv=sys.argv[:1])
