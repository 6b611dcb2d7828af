#!/usr/bin/env python3
"""Known-answer vector for the offline PIN record, computed without the C++ code.

Run: python3 offline_pin_vector.py > offline_pin_vector.json
"""
import base64
import hashlib
import hmac
import json
import struct


def h(key, msg):
    return hmac.new(key, msg, hashlib.sha256).digest()


def derive(pin, salt, rounds):
    key = pin.encode("utf-8")
    u = h(key, salt)  # the salt alone: no block index
    acc = bytearray(u)
    for _ in range(rounds - 1):
        u = h(key, u)
        acc = bytearray(a ^ b for a, b in zip(acc, u))
    return bytes(acc)


def b64(b):
    return base64.b64encode(b).decode("ascii")


def seal(secret, fields):
    text = b"".join(struct.pack(">I", len(f.encode("utf-8"))) + f.encode("utf-8") for f in fields)
    return b64(h(h(secret, b"velmora/offline-pin/seal/v1"), text))


pin = "4321"
salt = bytes(range(16))
secret = bytes(range(0x20, 0x40))
derived = derive(pin, salt, 10000)
keyed = b64(h(h(secret, b"velmora/offline-pin/hash/v1"), derived))
record = {
    "userId": "102",
    "deviceId": "0123456789abcdef0123456789abcdef",
    "salt": b64(salt),
    "hash": keyed,
    "savedAt": "2026-03-10T09:00:00.000",
    "expiresAt": "2026-03-10T21:00:00.000",
}


def fields(attempts):
    return [record["userId"], record["deviceId"], record["salt"], record["hash"],
            record["savedAt"], record["expiresAt"], str(attempts)]


out = {
    "pin": pin,
    "salt_b64": b64(salt),
    "secret_b64": b64(secret),
    "derived_b64": b64(derived),
    "derived_9999_b64": b64(derive(pin, salt, 9999)),
    "pbkdf2_standard_b64": b64(hashlib.pbkdf2_hmac("sha256", pin.encode(), salt, 10000, 32)),
    "record": record,
    "seal_attempts_0": seal(secret, fields(0)),
    "seal_attempts_3": seal(secret, fields(3)),
}
print(json.dumps(out, indent=2))
