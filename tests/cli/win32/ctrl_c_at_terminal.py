#!/usr/bin/env python3
"""Ctrl-C typed at a terminal ends a run of tessarin-check.exe under Wine as
SIGINT ends the Linux checker's: exit status 130, the summary of what was
checked so far, "tessarin-check: interrupted" on stderr. On the way, the
progress line on that 40-column terminal is cut to 39 columns, Chinese
characters counting two.

    ctrl_c_at_terminal.py WINE... CHECKER

Wine's console on a terminal turns the typed Ctrl-C into the console's
CTRL_C_EVENT, which is what a Windows console does; its pseudo consoles and
GenerateConsoleCtrlEvent do not (the console tests skip those cases under
Wine). Wine cannot open a Linux FIFO as a file, so the quiet pipe of the
Linux terminal test has no counterpart here.
"""
import fcntl
import json
import os
import pty
import re
import select
import shutil
import signal
import struct
import sys
import tempfile
import termios
import time
import unicodedata

PATIENCE = 60.0
COLUMNS = 40
LONG_NAME = "很长的名字" + "n" * 60 + ".dat"


def windows_path(path):
    """A Linux path as Wine's drive Z: names it."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def read_until(fd, screen, needle, deadline):
    """Collects what the terminal shows until needle appears; False at EOF or the deadline."""
    while needle not in screen:
        left = deadline - time.monotonic()
        if left <= 0:
            return False
        ready, _, _ = select.select([fd], [], [], min(left, 0.5))
        if not ready:
            continue
        try:
            chunk = os.read(fd, 65536)
        except OSError:  # the terminal's other end is closed: the program is gone
            return False
        if not chunk:
            return False
        screen.extend(chunk)
    return True


def run(command, manifest_lines):
    """Runs the checker on a terminal (stderr) with the rows in a file, types
    Ctrl-C once the progress line shows, and returns (status, shown, screen, rows)."""
    work = tempfile.mkdtemp(prefix="tessarin-ctrlc-")
    try:
        open(os.path.join(work, LONG_NAME), "wb").close()
        manifest = os.path.join(work, "m.xml")
        with open(manifest, "wb") as out:
            out.write(f"<fileName>{LONG_NAME}</fileName>\r\n".encode("gbk") * manifest_lines)
        rows_path = os.path.join(work, "rows.json")
        rows = os.open(rows_path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
        pid, terminal = pty.fork()
        if pid == 0:
            fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 25, COLUMNS, 0, 0))
            os.dup2(rows, 1)
            # The checker's messages in English, as the other tests read them:
            # Wine's interface language is Chinese under LANG=zh_CN.UTF-8.
            os.environ["LANGUAGE"] = "en"
            os.execvp(command[0], command + ["--format", "json", windows_path(work), windows_path(manifest)])
        os.close(rows)
        screen = bytearray()
        deadline = time.monotonic() + PATIENCE
        shown = read_until(terminal, screen, b" checked, ", deadline)
        if shown:
            os.write(terminal, b"\x03")
        read_until(terminal, screen, b"\0never\0", deadline)
        if time.monotonic() >= deadline:
            os.kill(pid, signal.SIGKILL)
        _, status = os.waitpid(pid, 0)
        with open(rows_path, "rb") as f:
            text = f.read()
        return (os.waitstatus_to_exitcode(status), shown, screen.decode("utf-8", "replace"), text)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def columns(text):
    return sum(2 if unicodedata.east_asian_width(c) in "WF" else 1 for c in text)


def check(name, command, manifest_lines):
    code, shown, screen, text = run(command, manifest_lines)
    faults = []
    if not shown:
        faults.append("no progress line before the end")
    # Each draw as the console shows it: the count up to the erase to the end of the line.
    draws = re.findall(r"(\d+ checked, [^\x1b\r\n]*)\x1b\[K", screen)
    if not draws:
        faults.append("no progress line drawn")
    for draw in draws:
        if columns(draw) > COLUMNS - 1 or not draw.endswith("...") or "很长" not in draw:
            faults.append(f"progress line {draw!r}: {columns(draw)} columns, not cut to {COLUMNS - 1} with '...'")
            break
    if code != 130:
        faults.append(f"exit status {code}, expected 130")
    if "tessarin-check: interrupted" not in screen:
        faults.append("no 'tessarin-check: interrupted' on the terminal")
    try:
        doc = json.loads(text.decode("utf-8"))
        ok = doc["ok"]
        if doc["interrupted"] is not True:
            faults.append("interrupted is not true")
        if not 0 < ok < manifest_lines:
            faults.append(f"ok is {ok}, expected some but not all of {manifest_lines}")
        if len(doc["rows"]) != ok:
            faults.append(f"{len(doc['rows'])} rows for ok {ok}")
        if doc["summary"] != f"共检查文件数为：{ok}":
            faults.append(f"summary {doc['summary']!r}")
    except (ValueError, KeyError, TypeError) as error:
        faults.append(f"the JSON output does not parse whole: {error}: {text[:200]!r}...{text[-200:]!r}")
    if faults:
        print(f"FAIL {name}: " + "; ".join(faults))
        print("terminal: " + screen[-2000:])
        return False
    print(f"ok {name}")
    return True


def main():
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    command = sys.argv[1:]
    # Far more lines than a run gets through before the progress line shows.
    return 0 if check("Ctrl-C during a run", command, 1_000_000) else 1


if __name__ == "__main__":
    sys.exit(main())
