#!/usr/bin/python3
# A client of the accessibility bus, as a screen reader is one: answers
# questions about the accessible objects of the application whose frame has
# the given title, one a line on stdin, each answer one line of JSON on
# stdout, and records the events a screen reader listens to meanwhile.
#
#   objects           every object of the frame: role, name, description, states
#   focused           the object that has the focus, or null
#   events            the events recorded since the last time asked, with the
#                     text an event carries
import json
import sys

import pyatspi
from gi.repository import GLib

LISTENED = ("object:state-changed:checked", "object:state-changed:expanded",
            "object:property-change:accessible-description", "object:property-change:accessible-name")

title = sys.argv[1]
events = []


def describe(o):
    return {"role": o.getRoleName(), "name": o.name, "description": o.description,
            "states": sorted(pyatspi.stateToString(s) for s in o.getState().getStates())}


def frame():
    for app in pyatspi.Registry.getDesktop(0):
        if app is None:
            continue
        for child in app:
            if child is not None and child.name == title:
                return child
    return None


def walk(o):
    yield o
    for child in o:
        if child is not None:
            yield from walk(child)


def on_event(event):
    try:
        text = event.any_data if isinstance(event.any_data, str) else None
        events.append({"type": event.type, "detail1": event.detail1, "text": text, **describe(event.source)})
    except Exception:  # an object gone meanwhile
        pass


def answer(question):
    global events
    if question == "events":
        told, events = events, []
        return told
    top = frame()
    if top is None:
        return None
    # The bus library keeps what it read of each object and updates it only
    # from the events listened to; the answers are what the program says now.
    top.clear_cache()
    if question == "objects":
        return [describe(o) for o in walk(top)]
    if question == "focused":
        for o in walk(top):
            if o.getState().contains(pyatspi.STATE_FOCUSED):
                return describe(o)
        return None
    return {"error": "unknown question " + question}


def on_input(source, condition):
    line = sys.stdin.readline()
    if not line:
        pyatspi.Registry.stop()
        return False
    print(json.dumps(answer(line.strip()), ensure_ascii=False), flush=True)
    return True


for kind in LISTENED:
    pyatspi.Registry.registerEventListener(on_event, kind)
GLib.io_add_watch(sys.stdin, GLib.IO_IN | GLib.IO_HUP, on_input)
print("ready", flush=True)
pyatspi.Registry.start()
