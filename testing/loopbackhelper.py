"""What every helper server started by the tests' PythonHelper (pythonhelper.h) shares.

A helper binds its listening socket on 127.0.0.1 port 0 and then calls announce() with the
port it got: the port goes to standard output as the first line, and from then on the helper
exits as soon as its standard input closes, which happens when the test process ends in any
way, a crash included.
"""

import os
import sys
import threading


def _exit_when_stdin_closes():
    try:
        while os.read(sys.stdin.fileno(), 4096):
            pass
    finally:
        os._exit(0)


def announce(port):
    """Reports the bound port to the harness and starts the watch on standard input."""
    threading.Thread(target=_exit_when_stdin_closes, daemon=True).start()
    sys.stdout.write("%d\n" % port)
    sys.stdout.flush()
