"""A screen reader's view of one program, read through AT-SPI (pyatspi).

Run with the system's Python, which has python3-pyatspi:
  atspi_reader.py tree PID     prints the program's accessible tree as one JSON object
  atspi_reader.py focus PID    prints one JSON line per object that takes the focus, until killed
The session bus and the accessibility bus come from the environment."""

import json
import sys

import pyatspi


def application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:
            continue
    return None


def value_of(node):
    try:
        value = node.queryValue()
    except NotImplementedError:
        return None
    return dict(current=value.currentValue, minimum=value.minimumValue, maximum=value.maximumValue)


def describe(node, depth=0):
    states = node.getState().getStates()
    entry = dict(role=node.getRoleName(), name=node.name or "", description=node.description or "",
                 states=sorted(pyatspi.stateToString(s) for s in states), value=value_of(node),
                 children=[])
    if depth < 12:
        for i in range(node.childCount):
            child = node.getChildAtIndex(i)
            if child is not None:
                entry["children"].append(describe(child, depth + 1))
    return entry


def tree(pid):
    app = application(pid)
    print(json.dumps(describe(app) if app else None))


def focus(pid):
    def heard(event):
        source = event.source
        try:
            if source.get_process_id() != pid or not event.detail1:
                return
            print(json.dumps(dict(role=source.getRoleName(), name=source.name or "")), flush=True)
        except Exception:
            pass

    pyatspi.Registry.registerEventListener(heard, "object:state-changed:focused")
    print(json.dumps(dict(listening=True)), flush=True)
    pyatspi.Registry.start()


if __name__ == "__main__":
    {"tree": tree, "focus": focus}[sys.argv[1]](int(sys.argv[2]))
