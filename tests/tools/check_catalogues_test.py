#!/usr/bin/env python3
"""The catalogue check on a small tree made for each case: a marked text the
German catalogue has, lacks, leaves empty or fuzzy, or translates with other
placeholders, and an output call with a text nobody marked.

Usage: check_catalogues_test.py CHECK_CATALOGUES
"""
import os
import subprocess
import sys
import tempfile
import unittest

HEADER = ('msgid ""\nmsgstr ""\n"Content-Type: text/plain; charset=UTF-8\\n"\n'
          '"Plural-Forms: nplurals=2; plural=(n != 1);\\n"\n\n')
SOURCE = ('#include "platform/foundation/Translation.h"\n'
          'void f(int n) {\n'
          '    std::printf(_("saved %s\\n"), "x");\n'
          '    std::puts(counted(n, "%1 record", "%1 records").c_str());\n'
          '    std::puts(C_("grade", "fair"));\n'
          '}\n')
COMPLETE = {
    "saved %s\\n": 'msgid "saved %s\\n"\nmsgstr "gespeichert %s\\n"\n',
    "record": 'msgid "%1 record"\nmsgid_plural "%1 records"\nmsgstr[0] "%1 Eintrag"\nmsgstr[1] "%1 Einträge"\n',
    "fair": 'msgctxt "grade"\nmsgid "fair"\nmsgstr "mäßig"\n',
}


class CheckCataloguesTest(unittest.TestCase):
    def check(self, entries, source=SOURCE, resources=None):
        with tempfile.TemporaryDirectory() as root:
            for name, text in (resources or {}).items():
                os.makedirs(os.path.join(root, "resources"), exist_ok=True)
                with open(os.path.join(root, "resources", name), "w", encoding="utf-8") as handle:
                    handle.write(text)
            os.makedirs(os.path.join(root, "cli"))
            os.makedirs(os.path.join(root, "po"))
            with open(os.path.join(root, "cli", "Command.cpp"), "w", encoding="utf-8") as handle:
                handle.write(source)
            with open(os.path.join(root, "po", "de.po"), "w", encoding="utf-8") as handle:
                handle.write(HEADER + "\n".join(entries.values()))
            result = subprocess.run([sys.executable, CHECK_CATALOGUES, root, "cli"],
                                    capture_output=True, text=True, check=False)
            return result.returncode, result.stdout

    def test_a_complete_catalogue_passes(self):
        self.assertEqual(self.check(COMPLETE), (0, ""))

    def test_each_gap_of_the_catalogue_is_named(self):
        cases = [
            # (which entry, what it becomes, the complaint)
            ("saved %s\\n", "", 'po/de.po: missing: "saved %s\\n"'),
            ("saved %s\\n", 'msgid "saved %s\\n"\nmsgstr ""\n', 'po/de.po: untranslated: "saved %s\\n"'),
            ("saved %s\\n", '#, fuzzy\nmsgid "saved %s\\n"\nmsgstr "gespeichert %s\\n"\n',
             'po/de.po: fuzzy: "saved %s\\n"'),
            ("record", 'msgid "%1 record"\nmsgid_plural "%1 records"\nmsgstr[0] "%1 Eintrag"\nmsgstr[1] ""\n',
             'po/de.po: untranslated: "%1 record"'),
            ("record", 'msgid "%1 record"\nmsgid_plural "%1 records"\nmsgstr[0] "%1 Eintrag"\nmsgstr[1] "Einträge"\n',
             'po/de.po: placeholders differ: "%1 record" -> "Einträge"'),
            ("fair", 'msgid "fair"\nmsgstr "mäßig"\n', 'po/de.po: missing: "[grade] fair"'),
        ]
        for key, entry, complaint in cases:
            with self.subTest(complaint):
                entries = dict(COMPLETE, **{key: entry})
                code, output = self.check(entries)
                self.assertEqual(code, 1)
                self.assertIn(complaint, output)

    def test_each_document_is_translated_beside_each_catalogue(self):
        faq = '{"results": [{"title": "A", "text": "a"}, {"title": "B", "text": "b"}]}'
        documents = {"Faq.json": faq, "howitworks.html": "<p>how</p>", "terms.html": "<p>terms</p>",
                     "Faq.de.json": faq, "howitworks.de.html": "<p>wie</p>", "terms.de.html": "<p>AGB</p>"}
        self.assertEqual(self.check(COMPLETE, resources=documents), (0, ""))
        cases = [
            ({"terms.de.html": None}, "resources/terms.de.html: missing beside resources/terms.html"),
            ({"Faq.de.json": '{"results": [{"title": "A", "text": "a"}]}'},
             "resources/Faq.de.json: 1 entries, resources/Faq.json has 2"),
        ]
        for change, complaint in cases:
            with self.subTest(complaint):
                changed = {name: text for name, text in dict(documents, **change).items() if text is not None}
                code, output = self.check(COMPLETE, resources=changed)
                self.assertEqual(code, 1)
                self.assertIn(complaint, output)

    def test_a_singular_may_say_one_instead_of_its_count(self):
        entries = dict(COMPLETE, record='msgid "%1 record"\nmsgid_plural "%1 records"\n'
                                        'msgstr[0] "ein Eintrag"\nmsgstr[1] "%1 Einträge"\n')
        self.assertEqual(self.check(entries), (0, ""))

    def test_an_unmarked_text_is_named_and_a_bare_format_is_not(self):
        source = SOURCE + ('void g() {\n    std::fprintf(stderr, "lumitra %s: %s\\n", a, b);\n'
                           '    usageError("history", "needs a FILE");\n'
                           '    label->setText(QStringLiteral("Heart rate"));\n}\n')
        code, output = self.check(COMPLETE, source)
        self.assertEqual(code, 1)
        self.assertEqual(output.splitlines(), [
            'cli/Command.cpp:9: not marked for translation: "needs a FILE"',
            'cli/Command.cpp:10: not marked for translation: "Heart rate"',
        ])


if __name__ == "__main__":
    CHECK_CATALOGUES = sys.argv.pop(1)
    unittest.main()
