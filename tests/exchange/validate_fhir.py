#!/usr/bin/env python3
"""Validates FHIR JSON files against the FHIR R4 JSON schema.

Usage: validate_fhir.py SCHEMA FILE...

Prints one line per schema violation (file, path, message) and exits 1 if
there is any.
"""
import json
import sys

import jsonschema


def main():
    schema = json.load(open(sys.argv[1], encoding="utf-8"))
    validator = jsonschema.Draft6Validator(schema)
    failed = False
    for name in sys.argv[2:]:
        document = json.load(open(name, encoding="utf-8"))
        for error in validator.iter_errors(document):
            failed = True
            # The deepest cause names the field; a oneOf error alone says little.
            causes = [error] + sorted(error.context or [], key=lambda e: -len(e.absolute_path))
            deepest = causes[1] if len(causes) > 1 else error
            path = "/".join(str(part) for part in deepest.absolute_path)
            print(f"{name}: /{path}: {deepest.message[:300]}")
    sys.exit(1 if failed else 0)


main()
