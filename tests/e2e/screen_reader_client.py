"""A screen reader's view of the running demo, through Debian's pyatspi: an AT-SPI client that shares no
code with the application. Each command prints what it found, one fact a line, for the test to check.

  inspect              the application's tree: role|name|states|actions|text, indented by depth
  press COUNT          performs the button's "click" COUNT times, then prints the count's text
  focus READY_FILE     writes READY_FILE once listening, then prints the first focus events on a button and
                       whether the button is focused
  leave READY_FILE     writes READY_FILE once the application is listed, then says when it is gone
  extents              the button's extents on the screen: x, y, width and height
"""

import sys
import time

import pyatspi
from gi.repository import GLib

APP_NAME = "Brisk Demo"
TIMEOUT_S = 30


def settle():
    """Lets the client library take in the signals that keep its view of the desktop current."""
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass


def find_app():
    deadline = time.monotonic() + TIMEOUT_S
    while time.monotonic() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name == APP_NAME and app.childCount > 0:
                return app
        time.sleep(0.05)
        settle()
    print("no application named %r on the desktop" % APP_NAME)
    sys.exit(1)


def walk(accessible):
    yield accessible
    for child in accessible:
        yield from walk(child)


def find(app, role, name=None):
    for accessible in walk(app):
        if accessible.getRole() == role and (name is None or accessible.name == name):
            return accessible
    return None


def describe(accessible):
    states = sorted(pyatspi.stateToString(s) for s in accessible.getState().getStates())
    actions = ""
    text = ""
    try:
        action = accessible.queryAction()
        actions = ",".join(action.getName(i) for i in range(action.nActions))
    except NotImplementedError:
        pass
    try:
        text = accessible.queryText().getText(0, -1)
    except NotImplementedError:
        pass
    return "|".join([accessible.getRoleName(), accessible.name, ",".join(states), actions, text])


def inspect():
    app = find_app()
    print("application|" + app.name)
    for accessible in walk(app[0]):
        depth = 0
        parent = accessible.parent
        while parent is not None and parent.getRole() != pyatspi.ROLE_APPLICATION:
            depth += 1
            parent = parent.parent
        print("  " * depth + describe(accessible))


def count_text(app):
    texts = [a for a in walk(app) if a.getRole() == pyatspi.ROLE_STATIC]
    return texts[-1].queryText().getText(0, -1) if texts else None


def press(times):
    app = find_app()
    button = find(app, pyatspi.ROLE_PUSH_BUTTON, "Increment")
    action = button.queryAction()
    click = [action.getName(i) for i in range(action.nActions)].index("click")
    for _ in range(times):
        action.doAction(click)
    # The count changes with the application's next frame.
    deadline = time.monotonic() + TIMEOUT_S
    while count_text(app) != str(times) and time.monotonic() < deadline:
        time.sleep(0.02)
    print("count|%s" % count_text(app))


def wait_for_events(ready_file, event_types, handle):
    loop_result = {}

    def on_event(event):
        if handle(event, loop_result):
            pyatspi.Registry.stop()

    pyatspi.Registry.registerEventListener(on_event, *event_types)
    GLib.timeout_add_seconds(TIMEOUT_S, lambda: pyatspi.Registry.stop())
    GLib.idle_add(lambda: open(ready_file, "w").close())
    pyatspi.Registry.start()
    return loop_result


def focus(ready_file):
    def handle(event, result):
        source = event.source
        if source.getRole() != pyatspi.ROLE_PUSH_BUTTON:
            return False
        result.setdefault(event.type, source)
        return "focus:" in result and "object:state-changed:focused" in result

    result = wait_for_events(ready_file, ["focus:", "object:state-changed:focused"], handle)
    for kind in ("focus:", "object:state-changed:focused"):
        if kind in result:
            print("event|%s|%s|%s" % (kind, result[kind].getRoleName(), result[kind].name))
    button = find(find_app(), pyatspi.ROLE_PUSH_BUTTON, "Increment")
    print("focused|%s" % button.getState().contains(pyatspi.STATE_FOCUSED))


def leave(ready_file):
    find_app()
    open(ready_file, "w").close()
    deadline = time.monotonic() + TIMEOUT_S
    while time.monotonic() < deadline:
        names = [app.name for app in pyatspi.Registry.getDesktop(0) if app is not None]
        if APP_NAME not in names:
            print("left")
            return
        time.sleep(0.05)
        settle()
    print("still listed")


def extents():
    button = find(find_app(), pyatspi.ROLE_PUSH_BUTTON, "Increment")
    box = button.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    print("extents|%d,%d,%d,%d" % (box.x, box.y, box.width, box.height))


if __name__ == "__main__":
    command = sys.argv[1]
    if command == "inspect":
        inspect()
    elif command == "press":
        press(int(sys.argv[2]))
    elif command == "focus":
        focus(sys.argv[2])
    elif command == "leave":
        leave(sys.argv[2])
    elif command == "extents":
        extents()
