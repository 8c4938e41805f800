#!/usr/bin/python3
"""A screen reader's load on the accessibility bus (AT-SPI): listens for every event a reader
such as Orca follows and, for each, reads back from the program what the reader would speak
(name, role and states; the inserted text, the line at the caret, the selection, the value).
Prints "listening" once registered; on SIGTERM prints how many events it heard and how long
the longest read-back took.
Usage: atspi_reader.py
"""
import signal
import sys
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

warnings.simplefilter("ignore", DeprecationWarning)

KINDS = ("object:text-changed", "object:text-caret-moved", "object:text-selection-changed",
         "object:state-changed", "object:property-change", "object:value-changed",
         "object:children-changed", "window:activate", "focus:")

heard = 0
longest = 0.0


def read_back(event):
    source = event.source
    source.get_name()
    source.get_role_name()
    source.get_state_set()
    text = source.get_text_iface()
    if text is not None and event.type.startswith("object:text"):
        caret = text.get_caret_offset()
        text.get_character_count()
        text.get_text_at_offset(caret, Atspi.TextBoundaryType.LINE_START)
        text.get_text_at_offset(caret, Atspi.TextBoundaryType.CHAR)
        for index in range(text.get_n_selections()):
            text.get_selection(index)
    value = source.get_value_iface()
    if value is not None:
        value.get_current_value()


def on_event(event):
    global heard, longest
    heard += 1
    start = time.monotonic()
    try:
        read_back(event)
    except GLib.Error:
        pass  # the element went while it was read
    longest = max(longest, time.monotonic() - start)


def report():
    print(f"reader: {heard} events heard, longest read-back {longest * 1000:.0f} ms", flush=True)
    sys.exit(0)


def main():
    # Through the main loop: a Python handler would wait for the next event to run.
    GLib.unix_signal_add(GLib.PRIORITY_HIGH, signal.SIGTERM, report)
    listener = Atspi.EventListener.new(on_event)
    for kind in KINDS:
        listener.register(kind)
    print("listening", flush=True)
    context = GLib.MainContext.default()
    while True:
        context.iteration(True)


if __name__ == "__main__":
    main()
