"""Counts the X round trips a program makes: a proxy between the program and the desktop's X
server that reads the protocol as it passes and records, for every reply the server sends, when
it came and which request it answers. Each reply is a round trip: the program waited for it.

It also records when the program sent an event (SendEvent, as it does to answer a window
manager's ping) and which events the server delivered to it.

Usage: with ReplyCounter(desktop) as counter, start the program with DISPLAY=counter.name; then
counter.replies(since, until) lists (time, request name) of the replies in that span,
counter.sent_events(since) the times of its SendEvent requests and counter.events(since, until)
(time, event name) of the events it was given."""

import socket
import struct
import threading
import time

# The core requests that have replies, by opcode; an extension's requests are named by number.
REQUESTS_WITH_REPLIES = {
    3: "GetWindowAttributes", 14: "GetGeometry", 15: "QueryTree", 16: "InternAtom",
    17: "GetAtomName", 20: "GetProperty", 21: "ListProperties", 23: "GetSelectionOwner",
    26: "GrabPointer", 31: "GrabKeyboard", 38: "QueryPointer", 39: "GetMotionEvents",
    40: "TranslateCoordinates", 43: "GetInputFocus", 44: "QueryKeymap", 47: "QueryFont",
    48: "QueryTextExtents", 49: "ListFonts", 52: "GetFontPath", 73: "GetImage",
    83: "ListInstalledColormaps", 84: "AllocColor", 91: "QueryColors", 97: "QueryBestSize",
    98: "QueryExtension", 99: "ListExtensions", 101: "GetKeyboardMapping",
    103: "GetKeyboardControl", 106: "GetPointerControl", 108: "GetScreenSaver", 110: "ListHosts",
    117: "GetPointerMapping", 119: "GetModifierMapping",
}

SEND_EVENT = 25
# The core events by code, as far as a window's life needs them.
EVENTS = {
    2: "KeyPress", 3: "KeyRelease", 4: "ButtonPress", 5: "ButtonRelease", 6: "MotionNotify",
    7: "EnterNotify", 8: "LeaveNotify", 9: "FocusIn", 10: "FocusOut", 12: "Expose",
    17: "DestroyNotify", 18: "UnmapNotify", 19: "MapNotify", 21: "ReparentNotify",
    22: "ConfigureNotify", 28: "PropertyNotify", 33: "ClientMessage", 35: "GenericEvent",
}


def _read_exactly(sock, count):
    data = b""
    while len(data) < count:
        chunk = sock.recv(count - len(data))
        if not chunk:
            raise EOFError
        data += chunk
    return data


def _abstract_address(number):
    """The abstract socket of display :number, which Xlib and xcb try first: a name that is held
    while its socket is open and gone with it, so that no file is left to another server."""
    return f"\0/tmp/.X11-unix/X{number}"


class ReplyCounter:
    def __init__(self, desktop):
        self.server_address = _abstract_address(desktop.name.lstrip(":").split(".")[0])
        self.listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        # the first display number free among those no test's server takes (they count from 0):
        # binding is taking it, so two proxies cannot take the same one
        for number in range(900, 1000):
            try:
                self.listener.bind(_abstract_address(number))
                break
            except OSError:
                continue
        else:
            raise RuntimeError("no display number free for the proxy")
        self.name = f":{number}"
        self.listener.listen(8)
        self.lock = threading.Lock()
        self.seen = []  # (time, request name)
        self.sent = []  # time of each SendEvent request
        self.delivered = []  # (time, event name)
        self.sockets = [self.listener]
        threading.Thread(target=self._accept, daemon=True).start()

    def __enter__(self):
        return self

    def __exit__(self, *error):
        self.close()

    def close(self):
        for sock in self.sockets:
            try:
                sock.close()
            except OSError:
                pass

    def replies(self, since=0.0, until=float("inf")):
        with self.lock:
            return [(t, name) for t, name in self.seen if since <= t < until]

    def sent_events(self, since=0.0):
        with self.lock:
            return [t for t in self.sent if t >= since]

    def events(self, since=0.0, until=float("inf")):
        with self.lock:
            return [(t, name) for t, name in self.delivered if since <= t < until]

    def _accept(self):
        while True:
            try:
                client, _ = self.listener.accept()
            except OSError:
                return
            server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            server.connect(self.server_address)
            self.sockets += [client, server]
            opcodes = {}
            threading.Thread(target=self._requests, args=(client, server, opcodes),
                             daemon=True).start()
            threading.Thread(target=self._answers, args=(server, client, opcodes),
                             daemon=True).start()

    def _requests(self, source, sink, opcodes):
        """The program's side: the setup request, then requests, each numbered in turn."""
        try:
            header = _read_exactly(source, 12)
            name_length, data_length = struct.unpack_from("<HH", header, 6)
            pad = lambda n: (n + 3) & ~3
            sink.sendall(header + _read_exactly(source, pad(name_length) + pad(data_length)))
            sequence = 0
            while True:
                head = _read_exactly(source, 4)
                opcode, length = head[0], struct.unpack_from("<H", head, 2)[0]
                rest = b""
                if length == 0:  # BIG-REQUESTS
                    rest = _read_exactly(source, 4)
                    length = struct.unpack("<I", rest)[0]
                    rest += _read_exactly(source, length * 4 - 8)
                else:
                    rest = _read_exactly(source, length * 4 - 4)
                sequence = (sequence + 1) & 0xFFFF
                opcodes[sequence] = opcode
                if opcode == SEND_EVENT:
                    with self.lock:
                        self.sent.append(time.monotonic())
                sink.sendall(head + rest)
        except (EOFError, OSError):
            pass
        except Exception as error:
            print("PROXY", repr(error), flush=True)
            pass

    def _answers(self, source, sink, opcodes):
        """The server's side: the setup reply, then replies, events and errors."""
        try:
            head = _read_exactly(source, 8)
            length = struct.unpack_from("<H", head, 6)[0]
            sink.sendall(head + _read_exactly(source, length * 4))
            while True:
                packet = _read_exactly(source, 32)
                kind = packet[0] & 0x7F
                extra = 0
                if kind == 1 or kind == 35:  # a reply, or a generic event
                    extra = struct.unpack_from("<I", packet, 4)[0] * 4
                if kind == 1:
                    sequence = struct.unpack_from("<H", packet, 2)[0]
                    opcode = opcodes.get(sequence, 0)
                    name = REQUESTS_WITH_REPLIES.get(opcode, f"request {opcode}")
                    with self.lock:
                        self.seen.append((time.monotonic(), name))
                elif kind > 1:
                    with self.lock:
                        self.delivered.append((time.monotonic(), EVENTS.get(kind, f"event {kind}")))
                sink.sendall(packet + (_read_exactly(source, extra) if extra else b""))
        except (EOFError, OSError):
            pass
        except Exception as error:
            print("PROXY", repr(error), flush=True)
            pass
