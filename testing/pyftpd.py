"""An anonymous, read-only FTP server for the tests: pyftpdlib serving the folder named by the
only argument on 127.0.0.1, on a port the system picks, reported through loopbackhelper."""

import sys

import loopbackhelper
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


def main():
    authorizer = DummyAuthorizer()
    authorizer.add_anonymous(sys.argv[1], perm="elr")

    class Handler(FTPHandler):
        pass

    Handler.authorizer = authorizer
    server = FTPServer(("127.0.0.1", 0), Handler)
    loopbackhelper.announce(server.address[1])
    server.serve_forever()


if __name__ == "__main__":
    main()
