#!/usr/bin/env python3
"""Writes the fuzz targets' seed corpora from what the simulator really sends.

Usage: make_corpus.py PACKET_LOG DOCUMENTS_DIR QRC_FILE
PACKET_LOG is the simulator's "--log" file of a dashboard's start, DOCUMENTS_DIR
its state folder's "documents", QRC_FILE a file from "--write-qrc". Packets are
written plain, as "zip" and as "enc" under the test vectors' common key.
"""
import json
import pathlib
import subprocess
import sys
import zlib

HERE = pathlib.Path(__file__).resolve().parent
CORPUS = HERE / "corpus"
COMMON_KEY = "00112233445566778899aabbccddeeff"
MAX_SEED = 16 * 1024


def compact(value):
    return json.dumps(value, separators=(",", ":"), ensure_ascii=False)


def write(target, name, text):
    data = text.encode() if isinstance(text, str) else text
    if len(data) > MAX_SEED:
        return
    folder = CORPUS / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(data)


def encrypt(text):
    out = subprocess.run(["openssl", "enc", "-aes-128-cbc", "-K", COMMON_KEY, "-iv", COMMON_KEY],
                         input=text.encode(), capture_output=True, check=True).stdout
    return out.hex()


def main(log_path, documents, qrc_file):
    replies = [json.loads(line) for line in open(log_path, encoding="utf-8")]
    replies = [entry for entry in replies if entry["dir"] == "out" and "message" in entry]
    seen = set()
    for entry in replies:
        message = entry["message"]
        word = message[0] if isinstance(message[0], str) else "reply"
        if len(message) > 1 and isinstance(message[1], list) and message[1]:
            word += "_" + str(message[1][0])
        if word in seen:
            continue
        seen.add(word)
        write("packet", word + "_plain", compact([None, None, message]))
        if len(message) > 1:
            data = compact(message[1])
            zipped = list(zlib.compress(data.encode()))
            write("packet", word + "_zip", compact(["zip", None, [message[0], zipped]]))
            write("packet", word + "_enc", compact(["enc", None, [message[0], encrypt(data)]]))
        if message[0] == "mplist":
            write("point_list", "demo_points", compact(message[1]))
        if message[0] == "data" and isinstance(message[1], list) and len(message[1]) > 1:
            write("tile_documents", word, compact(message[1]))
            reply = message[1][1]
            if isinstance(reply, dict) and "data" in reply:
                write("tile_documents", word + "_series", compact(reply["data"]))
    points = next(e["message"][1] for e in replies if e["message"][0] == "mplist")
    for path in sorted(pathlib.Path(documents).glob("*.json")):
        text = path.read_text(encoding="utf-8")
        document = json.loads(text)
        write("json_text", path.stem, text)
        write("tile_documents", path.stem, text)
        if "layout" in path.stem:
            write("layout", path.stem, text)
        if "info" in path.stem:
            write("tips", path.stem, text)
        if path.stem.startswith("iaq"):
            write("iaq", "demo_rooms", compact({"points": points, "rooms": document}))
    write("tips", "tips_store", compact({"version": 3, "EN": [
        {"icon": "Electric.png", "title": "Lights off after seven",
         "message": "Office lighting switches off at 7 pm."},
        {"icon": "Water.png", "title": "Every drop counts",
         "message": "Report a dripping tap to reception."}]}))
    qrc = pathlib.Path(qrc_file).read_bytes()
    write("qrc_file", "demo_controller", qrc)
    record = json.loads(__import__("base64").b64decode(qrc))
    answer = {"model": record["model"], "version": record["version"],
              "macaddr": record["mac_addr"], "name": record["name"]}
    write("discovery_answer", "demo_answer", compact(answer))
    stored = {record["mac_addr"]: {**answer, "ipaddr": record["ip_addr"], "url": "",
                                   "cloud": False, "localname": "Lobby"}}
    write("controller_record", "demo_controllers", compact(stored))
    write("controller_record", "cloud_controller", compact({record["mac_addr"]: {
        **answer, "url": "wss://relay.example.net/ws", "cloud": True}}))
    for name, text in (("answer", compact(answer)), ("controllers", compact(stored)),
                       ("empty_list", "[]"), ("empty_object", "{}")):
        write("json_text", name, text)


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    main(*sys.argv[1:])
