#!/usr/bin/python3
# The caller's far end of a test's pty, as a real terminal emulator (pyte, 80 x 25): it reads what
# the door sends on descriptor 3, decodes it as its terminal shows text (UTF-8 or CP437), answers
# the cursor-position request unless told to stay silent, and serves the test's commands, one a line
# on standard input with one answer a line on standard output (texts travel in hex):
#   type HEX     the caller types this text (UTF-8), which the terminal sends in its own encoding
#   wait HEX     answers "ok" once the screen shows the text and the door has sent nothing for a
#                moment, "timeout" after some seconds
#   screen       answers the rows' text and the cells' looks, each in hex
#   bytes        answers every byte the door sent, in hex
# With --translating-host a host sits between door and terminal, as ENiGMA½ does: it decodes the
# door's bytes as CP437 and re-encodes them in UTF-8 for the terminal, and the terminal's UTF-8 keys
# in CP437 for the door.
import argparse
import codecs
import os
import select
import sys
import time

import pyte

QUIET_S = 0.2
PATIENCE_S = 15.0


class AnsweringScreen(pyte.Screen):
    def __init__(self, answer):
        super().__init__(80, 25)
        self.answer = answer

    def write_process_input(self, data):
        self.answer(data)

    # pyte erases only the cells written before; a terminal erases every cell to the current colours.
    def touch(self, rows):
        for y in rows:
            for x in range(self.columns):
                self.buffer[y][x] = self.buffer[y][x]

    def erase_in_display(self, how=0, *args, **kwargs):
        self.touch(range(self.lines))
        super().erase_in_display(how, *args, **kwargs)

    def erase_in_line(self, how=0, private=False):
        self.touch([self.cursor.y])
        super().erase_in_line(how, private)


def main():
    options = argparse.ArgumentParser()
    options.add_argument("--charset", choices=["utf8", "cp437"], required=True)
    options.add_argument("--translating-host", action="store_true")
    options.add_argument("--silent", action="store_true")
    args = options.parse_args()

    line = 3
    os.set_blocking(line, True)
    received = bytearray()
    terminal_charset = "utf8" if args.translating_host else args.charset

    def to_door(text):
        # What the terminal sends for a text, then what a translating host makes of it.
        sent = text.encode("utf-8" if terminal_charset == "utf8" else "cp437")
        if args.translating_host:
            sent = sent.decode("utf-8").encode("cp437", errors="replace")
        try:
            os.write(line, sent)
        except OSError:
            pass

    screen = AnsweringScreen(lambda data: None if args.silent else to_door(data))
    stream = pyte.Stream(screen)
    decoder = codecs.getincrementaldecoder("utf-8")("replace")

    def show(door_bytes):
        if args.translating_host:
            door_bytes = door_bytes.decode("cp437").encode("utf-8")
        if terminal_charset == "utf8":
            stream.feed(decoder.decode(door_bytes))
        else:
            stream.feed(door_bytes.decode("cp437"))

    def rows():
        return "\n".join("".join(screen.buffer[r][c].data for c in range(80)) for r in range(25))

    def looks():
        cells = []
        for r in range(25):
            for c in range(80):
                ch = screen.buffer[r][c]
                cells.append("%s/%s/%d/%d" % (ch.fg, ch.bg, ch.bold, ch.reverse))
        return " ".join(cells)

    def reply(text):
        sys.stdout.write(text + "\n")
        sys.stdout.flush()

    line_open = True
    last_data = time.monotonic()
    waiting_for = None  # (text, deadline)
    commands = sys.stdin.buffer
    while True:
        readable = [commands] + ([line] if line_open else [])
        ready, _, _ = select.select(readable, [], [], 0.05)
        if line in ready:
            try:
                data = os.read(line, 4096)
            except OSError:
                data = b""
            if data:
                received.extend(data)
                show(data)
                last_data = time.monotonic()
            else:
                line_open = False  # the door has closed its side
        if commands in ready:
            command = commands.readline().decode().split()
            if not command:
                return
            if command[0] == "type":
                to_door(bytes.fromhex(command[1]).decode("utf-8"))
                reply("ok")
            elif command[0] == "wait":
                waiting_for = (bytes.fromhex(command[1]).decode("utf-8"), time.monotonic() + PATIENCE_S)
            elif command[0] == "screen":
                reply(rows().encode("utf-8").hex() + " " + looks().encode().hex())
            elif command[0] == "bytes":
                reply(bytes(received).hex())
        if waiting_for is not None:
            text, deadline = waiting_for
            now = time.monotonic()
            if text in rows() and (now - last_data >= QUIET_S or not line_open):
                waiting_for = None
                reply("ok")
            elif now > deadline:
                waiting_for = None
                reply("timeout")


if __name__ == "__main__":
    main()
