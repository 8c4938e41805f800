#!/usr/bin/python3
"""Reads the desktop program's main window through AT-SPI, as a screen reader (Orca) does.

Usage: atspi_read.py COMMAND [ARGS]
  dump                       prints every element: role, name, states, and text where it has one
  box NAME                   prints one text box as JSON: role, states, text, caret, selection
  element NAME ROLE          prints any element as JSON: role, name, description, states,
                             value (current, minimum, maximum), labels, and its children
  focused                    prints the role and name of the focused element of the active
                             window
  insert NAME OFFSET TEXT    inserts text through the box's editable-text interface
  delete NAME START END      deletes a range through it
  select NAME START END      sets the box's selection through its text interface
  events NAME SECONDS [ROLE] prints, as JSON lines, the text, caret, state, value and
                             description events of the element of the role (a text box
                             unless given) that arrive within the time
"""
import json
import sys
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

# The interface getters are deprecated in favour of casts Python cannot make.
warnings.simplefilter("ignore", DeprecationWarning)

APP = "yanzhou"


def application():
    desktop = Atspi.get_desktop(0)
    for index in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(index)
        if app is not None and app.get_name() == APP:
            return app
    sys.exit(f"no application {APP} on the accessibility bus")


def walk(element, depth=0):
    yield element, depth
    for index in range(element.get_child_count()):
        child = element.get_child_at_index(index)
        if child is not None:
            yield from walk(child, depth + 1)


def states(element):
    state_set = element.get_state_set()
    return sorted(
        Atspi.StateType(value).value_nick
        for value in range(Atspi.StateType.LAST_DEFINED)
        if state_set.contains(Atspi.StateType(value))
    )


def text_of(element):
    text = element.get_text_iface()
    return None if text is None else text.get_text(0, text.get_character_count())


def box(name):
    return element_named(name, "text")


def element_named(name, role):
    for element, _ in walk(application()):
        if element.get_name() == name and element.get_role_name() == role:
            return element
    sys.exit(f"no {role} named {name}")


def describe(element):
    text = element.get_text_iface()
    selections = [
        (selection.start_offset, selection.end_offset)
        for selection in (text.get_selection(i) for i in range(text.get_n_selections()))
    ]
    return {
        "role": element.get_role_name(),
        "name": element.get_name(),
        "states": states(element),
        "text": text_of(element),
        "caret": text.get_caret_offset(),
        "selections": selections,
        "editable": element.get_editable_text_iface() is not None,
        "line at caret": text.get_text_at_offset(
            text.get_caret_offset(), Atspi.TextBoundaryType.LINE_START
        ).content,
    }


def value_of(element):
    value = element.get_value_iface()
    if value is None:
        return None
    return [value.get_current_value(), value.get_minimum_value(), value.get_maximum_value()]


def labelled_by(element):
    return [
        relation.get_target(index).get_name()
        for relation in element.get_relation_set()
        if relation.get_relation_type() == Atspi.RelationType.LABELLED_BY
        for index in range(relation.get_n_targets())
    ]


def element(name, role):
    """Any element as JSON: what a reader says of it and of its children."""
    found = element_named(name, role)
    children = [found.get_child_at_index(index) for index in range(found.get_child_count())]
    return {
        "role": found.get_role_name(),
        "name": found.get_name(),
        "description": found.get_description(),
        "states": states(found),
        "value": value_of(found),
        "labelled by": labelled_by(found),
        "children": [
            {"role": child.get_role_name(), "name": child.get_name(), "states": states(child)}
            for child in children if child is not None
        ],
    }


def focused():
    """The role and name of what has the focus in the active window."""
    for window in walk_children(application()):
        if "active" in states(window):
            last = window
            for item, _ in walk(window):
                if {"focused", "showing"} <= set(states(item)):
                    last = item
            return f"{last.get_role_name()} {last.get_name()}"
    return "nothing active"


def walk_children(element):
    for index in range(element.get_child_count()):
        child = element.get_child_at_index(index)
        if child is not None:
            yield child


def dump():
    for element, depth in walk(application()):
        text = text_of(element)
        line = f"{'  ' * depth}{element.get_role_name()} \"{element.get_name()}\" [{', '.join(states(element))}]"
        if element.get_description():
            line += f" description={element.get_description()!r}"
        if (value := value_of(element)) is not None:
            line += f" value={value}"
        if labels := labelled_by(element):
            line += f" labelled-by={labels}"
        if text is not None:
            line += f" text={text!r}"
        print(line)


def events(name, seconds, role):
    target = element_named(name, role)

    def heard(event):
        if event.source != target:
            return
        text = event.any_data if isinstance(event.any_data, str) else None
        if event.type == "object:property-change:accessible-description":
            text = event.source.get_description()  # as a reader asks for it on hearing this
        print(json.dumps({"type": event.type, "detail1": event.detail1,
                          "detail2": event.detail2, "text": text},
                         ensure_ascii=False), flush=True)

    listener = Atspi.EventListener.new(heard)
    for kind in ("object:text-changed:insert", "object:text-changed:delete",
                 "object:text-caret-moved", "object:text-selection-changed",
                 "object:state-changed:read-only", "object:state-changed:editable",
                 "object:state-changed:focused", "object:property-change:accessible-value",
                 "object:property-change:accessible-description", "object:value-changed"):
        listener.register(kind)
    print("listening", flush=True)
    end = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while time.monotonic() < end:
        context.iteration(False)
        time.sleep(0.01)


def main():
    command, args = sys.argv[1], sys.argv[2:]
    if command == "dump":
        dump()
    elif command == "box":
        print(json.dumps(describe(box(args[0])), ensure_ascii=False))
    elif command == "element":
        print(json.dumps(element(args[0], args[1]), ensure_ascii=False))
    elif command == "focused":
        print(focused())
    elif command == "insert":
        print(box(args[0]).get_editable_text_iface().insert_text(int(args[1]), args[2], len(args[2])))
    elif command == "delete":
        print(box(args[0]).get_editable_text_iface().delete_text(int(args[1]), int(args[2])))
    elif command == "select":
        text = box(args[0]).get_text_iface()
        if text.get_n_selections() > 0:
            print(text.set_selection(0, int(args[1]), int(args[2])))
        else:
            print(text.add_selection(int(args[1]), int(args[2])))
    elif command == "events":
        events(args[0], float(args[1]), args[2] if len(args) > 2 else "text")
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
