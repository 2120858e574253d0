#!/usr/bin/env python3
"""Parses a MIME message with Python's own email package and prints what it
finds as JSON, so C++ tests can check a message against an independent
parser."""
import email
import email.policy
import json
import sys

with open(sys.argv[1], "rb") as f:
    raw = f.read()
message = email.message_from_bytes(raw, policy=email.policy.default)
result = {
    "subject": str(message["subject"]),
    "to": str(message["to"]) if message["to"] else None,
    "date": str(message["date"]),
    "mime_version": str(message["mime-version"]),
    "content_type": message.get_content_type(),
    "defects": [type(d).__name__ for d in message.defects],
    "parts": [],
    "crlf_only": b"\n" not in raw.replace(b"\r\n", b""),
    "longest_line": max(len(line) for line in raw.split(b"\r\n")),
}
for part in message.walk():
    if part.is_multipart():
        continue
    payload = part.get_payload(decode=True)
    result["parts"].append({
        "content_type": part.get_content_type(),
        "filename": part.get_filename(),
        "disposition": part.get_content_disposition(),
        "charset": part.get_content_charset(),
        "text": payload.decode(part.get_content_charset() or "utf-8", errors="replace"),
        "hex": payload.hex(),
        "defects": [type(d).__name__ for d in part.defects],
    })
print(json.dumps(result))
