#!/usr/bin/env python3
"""Runs display tests' starter, tests/support/run-test, side by side with a neighbour: another
test's server, in a network namespace of its own, runs on another display number, and this test's
server serves each of its clients at once, after the neighbour's server has come and gone and while
its own clients come and go one after another.

    run_test_test.py PATH_OF_RUN_TEST
"""

import os
import socket
import struct
import subprocess
import sys
import time
import unittest

RUN_TEST = None

# How long a client waits for the server's answer to its connection.
ANSWER_LIMIT = 10


def display_environment():
    """The environment of a display test of its own: a new namespace, server and home."""
    environment = dict(os.environ)
    environment.pop("VELLMARSH_OWN_NAMESPACE", None)
    environment.pop("DISPLAY", None)
    environment["VELLMARSH_OWN_DISPLAY"] = "1"
    return environment


def answers(number):
    """The server's first answer to a connection set-up sent to its abstract socket, as libxcb
    sends it first: None when the connection is refused, reset or closed (a server resetting when
    its last client has left drops the clients that come meanwhile), empty when no answer comes in
    time."""
    with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as client:
        client.settimeout(ANSWER_LIMIT)
        try:
            client.connect("\0/tmp/.X11-unix/X" + number)
            # Byte order, protocol 11.0, no authorisation.
            client.sendall(b"l\0" + struct.pack("<HHHH", 11, 0, 0, 0) + b"\0\0")
            answer = client.recv(8)
        except socket.timeout:
            return b""
        except OSError:
            return None
    return answer if answer else None


def serves(display):
    """Whether the server of display (":N") accepts a client in time (1: accepted)."""
    number = display.lstrip(":").split(".")[0]
    deadline = time.monotonic() + ANSWER_LIMIT
    while True:
        answer = answers(number)
        if answer is not None or time.monotonic() > deadline:
            return answer is not None and answer[:1] == b"\x01"
        time.sleep(0.1)


def inside():
    """Runs under run-test: checks the server through a neighbour's whole life."""
    display = os.environ.get("DISPLAY", "")
    if not serves(display):
        print("the server of %s did not answer its first client" % display)
        return 1
    neighbour = subprocess.run([RUN_TEST, "sh", "-c", 'echo "$DISPLAY"'], env=display_environment(),
                               capture_output=True, text=True, timeout=120, check=False)
    if neighbour.returncode != 0:
        print("the neighbour did not run: %s" % neighbour.stderr)
        return 1
    # Display numbers name files of the whole machine (the keymap each server compiles).
    if neighbour.stdout.strip() == display:
        print("the neighbour's server took this server's display number %s" % display)
        return 1
    # One client after another, as a test's tools come and go: each is served at once (an X server
    # that resets when its last client leaves drops a client that connects during the reset).
    number = display.lstrip(":")
    for client in range(10):
        answer = answers(number)
        if answer is None or answer[:1] != b"\x01":
            print("the server of %s did not serve client %d after a neighbour on %s: %r" %
                  (display, client + 1, neighbour.stdout.strip(), answer))
            return 1
    return 0


class NeighbourServers(unittest.TestCase):

    def test_a_neighbour_server_leaves_ours_serving(self):
        run = subprocess.run([RUN_TEST, sys.executable, os.path.abspath(__file__), "--inside", RUN_TEST],
                             env=display_environment(), capture_output=True, text=True, timeout=240, check=False)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)


if __name__ == "__main__":
    if len(sys.argv) > 2 and sys.argv[1] == "--inside":
        RUN_TEST = sys.argv[2]
        sys.exit(inside())
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    RUN_TEST = sys.argv.pop(1)
    unittest.main()
