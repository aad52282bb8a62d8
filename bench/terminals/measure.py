#!/usr/bin/python3
"""Runs the editor in real terminal emulators under a virtual X server, types on them with
xdotool, and prints a markdown table of what each key and each look came to.

Every cell is read back from what the program did: the text file it saved, whether it ended,
the bytes it wrote (recorded by script(1) between the terminal and the program), and
screenshots of the terminal's window. The Russian layout's keys are typed as their Cyrillic
keysyms (see the README). Started by bench/terminals/measure, which installs the tools and
builds the editor.
"""

import argparse
import collections
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import pyte

GEOMETRY = (80, 25)
TEXT = b"one two\r\nthree\r\n"


def run(*argv, check=True, **kwargs):
    return subprocess.run(argv, check=check, capture_output=True, text=True, **kwargs)


def wait_for(predicate, seconds, step=0.1):
    """Polls until predicate() is true or the time is up; returns its last value."""
    deadline = time.monotonic() + seconds
    while True:
        value = predicate()
        if value or time.monotonic() >= deadline:
            return value
        time.sleep(step)


# --- The X server -------------------------------------------------------------------------------


class Display:
    """A virtual X server of our own."""

    def __init__(self, number):
        self.name = f":{number}"
        lock = f"/tmp/.X{number}-lock"
        if os.path.exists(lock):
            raise SystemExit(f"display {self.name} is taken ({lock}); choose another with --display")
        self.server = subprocess.Popen(
            ["Xvfb", self.name, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        os.environ["DISPLAY"] = self.name
        if not wait_for(lambda: run("xdpyinfo", check=False).returncode == 0, 10):
            raise SystemExit(f"Xvfb did not start on {self.name}")

    def close(self):
        os.killpg(self.server.pid, signal.SIGTERM)
        self.server.wait()


def find_window(pid, window_class):
    for argv in (["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
                 ["xdotool", "search", "--onlyvisible", "--class", window_class]):
        found = run(*argv, check=False).stdout.split()
        if found:
            return found[-1]
    return None


# --- The terminals ------------------------------------------------------------------------------

COLUMNS, ROWS = GEOMETRY
# tmux's server and screen's session outlive the xterm they were started in; each run ends them.
TMUX_SOCKET = f"quorlane-measure-{os.getpid()}"
SCREEN_SESSION = f"quorlane-measure-{os.getpid()}"
XTERM = ["xterm", "-geometry", f"{COLUMNS}x{ROWS}", "-e"]
TERMINALS = {
    # name: (command line before the program's, window class)
    "xterm": (XTERM, "XTerm"),
    "urxvt": (["urxvt", "-geometry", f"{COLUMNS}x{ROWS}", "-e"], "URxvt"),
    "st": (["st", "-g", f"{COLUMNS}x{ROWS}", "-e"], "st-256color"),
    "kitty": (["kitty", "--config", "NONE", "-o", f"initial_window_width={COLUMNS}c",
               "-o", f"initial_window_height={ROWS}c", "-o", "remember_window_size=no"], "kitty"),
    "tmux in xterm": (XTERM + ["tmux", "-L", TMUX_SOCKET, "-f", "/dev/null", "new-session"],
                      "XTerm"),
    "screen in xterm": (XTERM + ["screen", "-S", SCREEN_SESSION], "XTerm"),
}

WRAPPER = """#!/bin/sh
# The program's run, recorded by script(1) (what it wrote in typescript, what the terminal sent
# it in keys); then a prompt, and the cursor hidden on request so that a screenshot with and one
# without it show the cursor's shape.
cd "$(dirname "$0")"
script -qfec "$1 text.txt" -O typescript -I keys
echo $? > exited
printf 'after exit> '
while [ ! -e hide ]; do sleep 0.1; done
printf '\\033[?25l'
touch hidden
exec sleep 600
"""


class Session:
    """One run of the editor on a fresh copy of TEXT in one terminal."""

    def __init__(self, terminal, editor, scratch, settings=()):
        self.dir = tempfile.mkdtemp(dir=scratch)
        with open(os.path.join(self.dir, "text.txt"), "wb") as f:
            f.write(TEXT)
        wrapper = os.path.join(self.dir, "run")
        with open(wrapper, "w") as f:
            f.write(WRAPPER)
        os.chmod(wrapper, 0o755)
        prefix, window_class = TERMINALS[terminal]
        env = dict(os.environ, LANG="C.UTF-8")
        for name in ("TMUX", "STY", "COLORTERM", "NO_COLOR", "QUORLANE_COLORS", "QUORLANE_MOUSE",
                     "TERM", "XTERM_VERSION", "VTE_VERSION", "KITTY_WINDOW_ID"):
            env.pop(name, None)
        env.update(settings)
        self.process = subprocess.Popen(prefix + [wrapper, editor], env=env, cwd=self.dir,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                        start_new_session=True)
        self.window = wait_for(lambda: find_window(self.process.pid, window_class), 15)
        if not self.window:
            self.close()
            raise RuntimeError(f"{terminal} showed no window")
        run("xdotool", "windowfocus", "--sync", self.window, check=False)
        run("xdotool", "mousemove", "--window", self.window, "5", "5", check=False)
        self.settle(first=True)

    def path(self, name):
        return os.path.join(self.dir, name)

    def output(self):
        try:
            with open(self.path("typescript"), "rb") as f:
                return f.read()
        except FileNotFoundError:
            return b""

    def settle(self, first=False):
        """Waits until the program has written nothing for a short while (or has ended)."""
        if first:
            wait_for(lambda: len(self.output()) > 200 or self.ended(), 15)
        last, since = None, time.monotonic()
        deadline = time.monotonic() + 6
        while time.monotonic() < deadline:
            size = len(self.output())
            if size != last:
                last, since = size, time.monotonic()
            elif time.monotonic() - since > 0.4:
                return
            time.sleep(0.05)

    def keys(self, *keys):
        """Types the keys (xdotool's names, with ctrl+, alt+, shift+)."""
        run("xdotool", "key", "--delay", "80", *keys)
        self.settle()

    def ended(self):
        return os.path.exists(self.path("exited"))

    def leave(self):
        """F2 saves, F10 leaves; true when the program ended."""
        if not self.ended():
            self.keys("F2", "F10")
        return wait_for(self.ended, 3)

    def text(self):
        with open(self.path("text.txt"), "rb") as f:
            return f.read()

    def screenshot(self, name):
        png = self.path(name + ".png")
        run("import", "-window", self.window, png)
        return png

    def close(self):
        try:
            os.killpg(self.process.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        self.process.wait()
        run("tmux", "-L", TMUX_SOCKET, "kill-server", check=False)
        run("screen", "-S", SCREEN_SESSION, "-X", "quit", check=False)


# --- What a run shows ---------------------------------------------------------------------------


def cp866(data):
    return data.decode("cp866", errors="replace").replace("\r\n", "⏎").replace("\r", "⏎")


def judge_text(session, wanted, meaning):
    """The cell for a key whose effect shows in the saved text."""
    ended = session.leave()
    got = session.text()
    if got == wanted:
        return f"✓ {meaning}"
    if not ended:
        return f"✗ the program did not end on F2 F10; text «{cp866(got)}»"
    if got == TEXT:
        return "✗ no effect"
    return f"✗ text «{cp866(got)}»"


def trial_russian_letter(s):
    # The Y key alone: shows that the Russian letters arrive.
    s.keys("Cyrillic_en")
    return judge_text(s, "н".encode("cp866") + TEXT, "н typed")


def trial_ctrl_k_b(s):
    # Ctrl-K B starts a block, Down takes the first line into it, Shift-Del cuts it.
    s.keys("ctrl+Cyrillic_el", "Cyrillic_i")
    s.keys("Down", "shift+Delete")
    return judge_text(s, b"three\r\n", "block cut")


def trial_ctrl_k_ctrl_b(s):
    # The same with Ctrl held for both keys.
    s.keys("ctrl+Cyrillic_el", "ctrl+Cyrillic_i")
    s.keys("Down", "shift+Delete")
    return judge_text(s, b"three\r\n", "block cut")


def trial_ctrl_y(s):
    s.keys("ctrl+Cyrillic_en")
    return judge_text(s, b"three\r\n", "line deleted")


def judge_leaving(s, key):
    """The cell for a key that is to end the program."""
    s.keys(key)
    if wait_for(s.ended, 3):
        return "✓ program left"
    s.leave()
    return f"✗ still running; text then «{cp866(s.text())}»"


def trial_alt_x(s):
    return judge_leaving(s, "alt+x")


def trial_alt_x_russian(s):
    return judge_leaving(s, "alt+Cyrillic_che")


def trial_alt_f(s):
    # A typed z, then Alt-F and S (the File menu's Save).
    s.keys("z", "alt+f", "s")
    wait_for(lambda: s.text() != TEXT, 2)
    saved = s.text()
    s.keys("Escape", "Escape")
    s.leave()
    if saved == b"z" + TEXT:
        return "✓ menu opened, S saved"
    return f"✗ not saved by Alt-F S; file «{cp866(saved)}»"


def trial_alt_backspace(s):
    s.keys("ctrl+y", "alt+BackSpace")
    return judge_text(s, TEXT, "undone")


def trial_ctrl_arrows(s):
    s.keys("ctrl+Right", "X", "End", "ctrl+Left", "Y")
    return judge_text(s, b"one YXtwo\r\nthree\r\n", "word right and left")


def trial_ctrl_pages(s):
    s.keys("Down", "ctrl+Prior", "X", "ctrl+Next", "Y")
    return judge_text(s, b"Xone two\r\nthree\r\nY", "text start and end")


def trial_ctrl_ins(s):
    # Shift-End selects the first line, Ctrl-Ins copies it, Ctrl-K C pastes it on the second.
    s.keys("shift+End", "ctrl+Insert", "Down", "Home", "ctrl+k", "c")
    return judge_text(s, b"one two\r\none twothree\r\n", "copied")


def trial_shift_ins(s):
    # Ctrl-K K copies the selected first line; Shift-Ins is to paste it on the second.
    s.keys("shift+End", "ctrl+k", "k", "Down", "Home", "shift+Insert")
    return judge_text(s, b"one two\r\none twothree\r\n", "pasted")


def trial_ctrl_del(s):
    s.keys("shift+End", "ctrl+Delete")
    return judge_text(s, b"\r\nthree\r\n", "selection cleared")


def cursor_box(session):
    """The width and height of the pixels that the cursor lights: screenshots with the cursor
    against one with it hidden. Several, for terminals whose cursor blinks; the largest counts.
    Only the top quarter of the window is compared: the prompt after exit is on the first line,
    and a status line at the bottom (tmux's clock) may change meanwhile."""
    shown = []
    for i in range(4):
        time.sleep(0.3)
        shown.append(session.screenshot(f"cursor{i}"))
    with open(session.path("hide"), "w"):
        pass
    wait_for(lambda: os.path.exists(session.path("hidden")), 3)
    time.sleep(0.5)
    hidden = session.screenshot("nocursor")
    best = None
    for png in shown:
        difference = subprocess.run(
            ["compare", "-metric", "AE", png, hidden, "-compose", "src", "-highlight-color",
             "white", "-lowlight-color", "black", "png:-"], capture_output=True).stdout
        box = subprocess.run(["convert", "-", "-gravity", "North", "-crop", "100%x25%+0+0",
                              "+repage", "-trim", "-format", "%w %h", "info:"],
                             input=difference, capture_output=True).stdout.split()
        if len(box) == 2:
            w, h = int(box[0]), int(box[1])
            if best is None or w * h > best[0] * best[1]:
                best = (w, h)
    return best


def cursor_shape(box, cell):
    if box is None or box[0] <= 1 and box[1] <= 1:
        return "no cursor seen"
    w, h = box
    if h <= max(3, cell[1] // 4):
        return f"underline ({w}×{h} px)"
    if w <= max(3, cell[0] // 4):
        return f"bar ({w}×{h} px)"
    return f"block ({w}×{h} px)"


def cell_size(session):
    geometry = run("xdotool", "getwindowgeometry", session.window).stdout
    width, height = map(int, re.search(r"Geometry: (\d+)x(\d+)", geometry).groups())
    return width // COLUMNS, height // ROWS


def trial_cursor(s):
    # Ins turns overwrite on and off again: the program has set its shape at least once.
    s.keys("Insert", "Insert")
    s.leave()
    shapes = re.findall(rb"\x1b\[(\d*) q", s.output())
    sent = "last sent " + (f"CSI {shapes[-1].decode() or '0'} SP q" if shapes else "no DECSCUSR")
    return f"{cursor_shape(cursor_box(s), cell_size(s))}; {sent}"


SGR = re.compile(rb"\x1b\[([0-9;:]*)m")


def colour_form(output):
    """How the program named its colours (the SGR forms it used), and how many distinct
    foreground and background colours it set."""
    used, forms = set(), set()
    for params in SGR.findall(output):
        fields = [int(p) if p.isdigit() else 0 for p in re.split(rb"[;:]", params)]
        i = 0
        while i < len(fields):
            p = fields[i]
            extended = fields[i + 1] if p in (38, 48) and i + 1 < len(fields) else None
            if extended == 5:
                forms.add("256")
                used.add((p, tuple(fields[i + 2:i + 3])))
                i += 3
            elif extended == 2:
                forms.add("direct")
                used.add((p, tuple(fields[i + 2:i + 5])))
                i += 5
            else:
                if 30 <= p <= 37 or 40 <= p <= 47:
                    forms.add("8")
                    used.add((p // 10 * 10, (p % 10,)))
                elif 90 <= p <= 97 or 100 <= p <= 107:
                    forms.add("16")
                    used.add((p // 10 * 10 - 60, (8 + p % 10,)))
                i += 1
    names = {"8": "ANSI 8", "16": "ANSI 16", "256": "256-colour", "direct": "direct"}
    return "+".join(names[f] for f in names if f in forms) or "none", len(used)


def luminance(rgb):
    def channel(c):
        c /= 255
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (channel(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def title_colours(session, png, cell):
    """The two commonest colours in the cells of the dialog's title, found on the screen the
    program drew (replayed through pyte), read from the screenshot."""
    screen = pyte.Screen(COLUMNS, ROWS)
    stream = pyte.ByteStream(screen)
    stream.feed(session.output())
    for row, line in enumerate(screen.display):
        match = re.search(r"[═─]\s(\S[^═─]*\S|\S)\s[═─]", line)
        if match and row > 1:
            first, last = match.start(1), match.end(1)
            break
    else:
        return None
    # The terminal's border, taken as even on all sides.
    pad = (int(run("identify", "-format", "%w", png).stdout) - cell[0] * COLUMNS) // 2
    x0, y0 = pad + first * cell[0], pad + row * cell[1]
    crop = f"{(last - first) * cell[0]}x{cell[1]}+{x0}+{y0}"
    histogram = run("convert", png, "-crop", crop, "-format", "%c", "histogram:info:-").stdout
    counts = [(int(c), tuple(int(v) for v in rgb)) for c, *rgb in
              re.findall(r"^\s*(\d+):\s*\(\s*(\d+),\s*(\d+),\s*(\d+)", histogram, re.M)]
    counts.sort(reverse=True)
    if len(counts) < 2:
        return None
    background, text = counts[0][1], counts[1][1]
    lighter, darker = sorted((luminance(background), luminance(text)), reverse=True)
    return match.group(1), text, background, (lighter + 0.05) / (darker + 0.05)


def hex_colour(rgb):
    return "#%02X%02X%02X" % rgb


def trial_colours(s):
    s.keys("F7")
    png = s.screenshot("dialog")
    cell = cell_size(s)
    title = title_colours(s, png, cell)
    form, count = colour_form(s.output())
    s.keys("Escape")
    s.leave()
    if title is None:
        return f"{form}, {count} colours; no dialog title found"
    name, text, background, ratio = title
    return (f"{form}, {count} colours; title «{name}» {hex_colour(text)} on "
            f"{hex_colour(background)}, contrast {ratio:.1f}:1")


ROWS_MEASURED = [
    ("н (Y key), Russian layout", trial_russian_letter),
    ("Ctrl-K B, Russian layout", trial_ctrl_k_b),
    ("Ctrl-K Ctrl-B, Russian layout", trial_ctrl_k_ctrl_b),
    ("Ctrl-Y, Russian layout", trial_ctrl_y),
    ("Alt-X", trial_alt_x),
    ("Alt-X, Russian layout (Alt-ч)", trial_alt_x_russian),
    ("Alt-F (then S)", trial_alt_f),
    ("Alt-Backspace", trial_alt_backspace),
    ("Ctrl-Right, Ctrl-Left", trial_ctrl_arrows),
    ("Ctrl-PgUp, Ctrl-PgDn", trial_ctrl_pages),
    ("Ctrl-Ins", trial_ctrl_ins),
    ("Ctrl-Del", trial_ctrl_del),
    ("Shift-Ins", trial_shift_ins),
    ("cursor after exit", trial_cursor),
    ("colours (F7's dialog)", trial_colours),
]


def measure(terminal, editor, scratch, trial, settings=()):
    """One cell: a fresh session and the trial on it. A terminal that shows no window (seldom,
    at start) is given a second try."""
    for attempt in range(2):
        try:
            session = Session(terminal, editor, scratch, settings)
            break
        except RuntimeError as error:
            if attempt == 1:
                return f"not run: {error}"
    try:
        return trial(session)
    except Exception as error:  # a broken run is a cell, not the end of the table
        return f"harness fault: {error!r}"
    finally:
        session.close()


def versions():
    lines = []
    for name, argv in (("xterm", ["xterm", "-version"]), ("urxvt", ["sh", "-c", "urxvt -h 2>&1 | head -1"]),
                       ("st", ["st", "-v"]), ("kitty", ["kitty", "--version"]),
                       ("tmux", ["tmux", "-V"]), ("screen", ["screen", "-v"])):
        result = run(*argv, check=False)
        lines.append(f"{name}: {(result.stdout or result.stderr).strip().splitlines()[0]}")
    return lines


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("editor", help="the quorlane binary to run")
    parser.add_argument("--display", type=int, default=37)
    parser.add_argument("--terminal", action="append", choices=list(TERMINALS),
                        help="only these terminals (may be repeated)")
    parser.add_argument("--row", action="append", help="only the rows whose name has this")
    parser.add_argument("--keep", help="keep each run's files (typescript, screenshots) here")
    parser.add_argument("--label", help="a line naming what was measured, printed first")
    parser.add_argument("--env", action="append", default=[], metavar="NAME=VALUE",
                        help="a setting for the terminals' environment, such as QUORLANE_COLORS=256")
    args = parser.parse_args()
    editor = os.path.abspath(args.editor)
    settings = dict(setting.split("=", 1) for setting in args.env)
    terminals = args.terminal or list(TERMINALS)
    rows = [r for r in ROWS_MEASURED
            if not args.row or any(part.lower() in r[0].lower() for part in args.row)]

    scratch = args.keep or tempfile.mkdtemp(prefix="quorlane-terminals-")
    os.makedirs(scratch, exist_ok=True)
    display = Display(args.display)
    cells = collections.defaultdict(dict)
    try:
        for terminal in terminals:
            for name, trial in rows:
                cells[name][terminal] = measure(terminal, editor, scratch, trial, settings)
                print(f"{terminal} / {name}: {cells[name][terminal]}", file=sys.stderr)
    finally:
        display.close()
        if not args.keep:
            shutil.rmtree(scratch, ignore_errors=True)

    if args.label:
        print(args.label + "\n")
    if settings:
        print("With " + ", ".join(f"`{n}={v}`" for n, v in settings.items()) + ".\n")
    print("| | " + " | ".join(terminals) + " |")
    print("|---" * (len(terminals) + 1) + "|")
    for name, _ in rows:
        print(f"| {name} | " + " | ".join(cells[name].get(t, "") for t in terminals) + " |")
    print()
    for line in versions():
        print(f"- {line}")


if __name__ == "__main__":
    main()
