#!/usr/bin/env python3
"""Protocol servers on 127.0.0.1 for the protocol-client tests (run by run_net_test.py).

  proto_peers.py KIND=VARIABLE ...

prints "NAME=VALUE" lines (the port of each server under its variable, and any other setting a
test needs), then "ready", and serves until its standard input closes. Servers:

  http VAR            HTTP: /hello.txt, /lines.txt, /binary.bin, /agent (echoes the user agent),
                      /redirect (to /hello.txt), /loop (redirects to itself), /empty, /source.q,
                      /sound.wav; anything else is a 404 page with the body "no such page".
                      /echo (GET or POST) answers with what it received: the request line, the
                      headers Content-Type, X-Token, X-Empty and User-Agent where sent (as
                      NAME=VALUE lines), and "body=" and the body; /log lists the request line of
                      every /echo so far
  https VAR           the same over TLS with a certificate from a test CA; CURL_CA_BUNDLE names
                      that CA's file
  https-self-signed VAR  the same over TLS with a self-signed certificate no one trusts
  ftp VAR             pyftpdlib: anonymous may read, "user" with password "p@ss:w/rd" may write;
                      VAR_ROOT names its root directory
  ftp-legacy VAR      the same root, without PASV and MLSD (so EPSV and LIST are used)
  smtp VAR            aiosmtpd; each message is written to VAR_SPOOL/msg-N.eml (the bytes
                      received, dot-stuffing removed) and msg-N.env (MAIL FROM and RCPT TO lines);
                      VAR_SPOOL/events.log gets a line for each EHLO, HELO, AUTH and QUIT
  smtp-auth VAR       the same, AUTH required: user "mailer", password "s3cret pa:ss"
  smtp-login VAR      as smtp-auth, but only AUTH LOGIN is offered
  smtp-helo VAR       as smtp, but EHLO is refused
  pop VAR             twisted POP3: user "alice", password "wonder land", four messages (the
                      last one has a line of 5000 characters)
  imap VAR            twisted IMAP4: user "bob", password "open sesame", mailboxes INBOX (two
                      messages) and "Work Box" (one)
  silent VAR          accepts connections and never says anything
  endless VAR         greets with "220-" continuation lines that never end
  imap-hostile VAR    a scripted IMAP server: LOGIN succeeds only for the user "bob" with the
                      password 'pa"ss\\word' quoted exactly as IMAP quotes them; mailbox "bounds"
                      announces literals out of bounds, "short" cuts one short, any other holds
                      the one message "quoted"
"""
import asyncio
import io
import logging
import os
import shutil
import socket
import socketserver
import ssl
import subprocess
import sys
import tempfile
import threading
import warnings
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

HOST = "127.0.0.1"
WORK = tempfile.mkdtemp(prefix="quirb-proto-")
settings = {}


def free_port():
    with socket.socket() as s:
        s.bind((HOST, 0))
        return s.getsockname()[1]


def serve_in_thread(server):
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server.server_address[1]


# ---- HTTP and HTTPS ----

WAVE = (b"RIFF" + (36 + 8).to_bytes(4, "little") + b"WAVE" + b"fmt " + (16).to_bytes(4, "little") +
        (1).to_bytes(2, "little") + (1).to_bytes(2, "little") + (8000).to_bytes(4, "little") +
        (16000).to_bytes(4, "little") + (2).to_bytes(2, "little") + (16).to_bytes(2, "little") +
        b"data" + (8).to_bytes(4, "little") + bytes([1, 0, 2, 0, 3, 0, 4, 0]))

PAGES = {
    "/hello.txt": b"Hello, web!\n",
    "/lines.txt": b"one\r\ntwo\nthree",
    "/binary.bin": bytes(range(256)),
    "/empty": b"",
    "/source.q": b'QUIRB [title: "remote"]\nsum: 1 + 2',
    "/sound.wav": WAVE,
}
REDIRECTS = {"/redirect": "/hello.txt", "/loop": "/loop"}
ECHOED = []


class WebHandler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"

    def log_message(self, *args):
        pass

    def echo(self, body=b""):
        ECHOED.append(f"{self.command} {self.path}")
        lines = [f"{self.command} {self.path}"]
        for name in ("Content-Type", "X-Token", "X-Empty", "User-Agent"):
            if name in self.headers:
                lines.append(f"{name}={self.headers[name]}")
        reply = ("\n".join(lines) + "\nbody=").encode("latin-1") + body
        self.send_response(200)
        self.send_header("Content-Length", str(len(reply)))
        self.end_headers()
        self.wfile.write(reply)

    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        if self.path == "/echo":
            self.echo(body)
        else:
            self.do_GET()

    def do_GET(self):
        if self.path == "/echo":
            self.echo()
            return
        if self.path == "/log":
            body = "\n".join(ECHOED).encode()
            self.send_response(200)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
            return
        if self.path in REDIRECTS:
            self.send_response(302)
            self.send_header("Location", REDIRECTS[self.path])
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        if self.path == "/agent":
            status, body = 200, self.headers.get("User-Agent", "").encode()
        elif self.path in PAGES:
            status, body = 200, PAGES[self.path]
        else:
            status, body = 404, b"no such page\n"
        self.send_response(status)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)


def openssl(*args):
    subprocess.run(["openssl", *args], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def make_certificates():
    """A test CA, a server certificate it signs for 127.0.0.1, and a self-signed one."""
    d = os.path.join(WORK, "tls")
    os.makedirs(d)
    p = lambda name: os.path.join(d, name)
    ec = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"]
    openssl("req", "-x509", *ec, "-keyout", p("ca.key"), "-out", p("ca.pem"), "-days", "2", "-subj", "/CN=QUIRB test CA")
    openssl("req", "-new", *ec, "-keyout", p("server.key"), "-out", p("server.csr"), "-subj", "/CN=127.0.0.1")
    with open(p("ext.cnf"), "w") as f:
        f.write("subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\n")
    openssl("x509", "-req", "-in", p("server.csr"), "-CA", p("ca.pem"), "-CAkey", p("ca.key"), "-CAcreateserial",
            "-out", p("server.pem"), "-days", "2", "-extfile", p("ext.cnf"))
    openssl("req", "-x509", *ec, "-keyout", p("self.key"), "-out", p("self.pem"), "-days", "2", "-subj", "/CN=127.0.0.1",
            "-addext", "subjectAltName=IP:127.0.0.1")
    return p


_certs = None


def certificates():
    global _certs
    if _certs is None:
        _certs = make_certificates()
    return _certs


def start_web(tls=None):
    server = ThreadingHTTPServer((HOST, 0), WebHandler)
    server.daemon_threads = True
    if tls:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(*tls)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    return serve_in_thread(server)


def start_http(var):
    return start_web()


def start_https(var):
    p = certificates()
    settings["CURL_CA_BUNDLE"] = p("ca.pem")
    return start_web((p("server.pem"), p("server.key")))


def start_https_self_signed(var):
    p = certificates()
    return start_web((p("self.pem"), p("self.key")))


# ---- FTP ----

_ftp_root = None


def ftp_root():
    global _ftp_root
    if _ftp_root is None:
        root = os.path.join(WORK, "ftp")
        os.makedirs(os.path.join(root, "pub", "sub"))
        os.makedirs(os.path.join(root, "upload"))
        with open(os.path.join(root, "readme.txt"), "wb") as f:
            f.write(b"Read me\r\nplease\n")
        with open(os.path.join(root, "pub", "data.bin"), "wb") as f:
            f.write(bytes(range(256)) * 4)
        with open(os.path.join(root, "pub", "two words.txt"), "wb") as f:
            f.write(b"spaced")
        _ftp_root = root
    return _ftp_root


def start_ftp_server(var, legacy):
    from pyftpdlib.authorizers import DummyAuthorizer
    from pyftpdlib.handlers import FTPHandler
    from pyftpdlib.ioloop import IOLoop
    from pyftpdlib.servers import ThreadedFTPServer

    # pyftpdlib configures its own logging to standard error unless its logger has a handler.
    ftp_log = logging.getLogger("pyftpdlib")
    ftp_log.setLevel(logging.CRITICAL)
    if not ftp_log.handlers:
        ftp_log.addHandler(logging.NullHandler())
    root = ftp_root()
    authorizer = DummyAuthorizer()
    authorizer.add_user("user", "p@ss:w/rd", root, perm="elradfmwMT")
    authorizer.add_anonymous(root, perm="elr")
    attrs = {"authorizer": authorizer, "banner": "QUIRB test FTP"}
    if legacy:
        attrs["proto_cmds"] = {k: v for k, v in FTPHandler.proto_cmds.items() if k not in ("PASV", "MLSD")}
    handler = type("TestHandler", (FTPHandler,), attrs)
    server = ThreadedFTPServer((HOST, 0), handler, ioloop=IOLoop())
    port = server.address[1]
    threading.Thread(target=lambda: server.serve_forever(handle_exit=False), daemon=True).start()
    settings[var + "_ROOT"] = root
    return port


def start_ftp(var):
    return start_ftp_server(var, False)


def start_ftp_legacy(var):
    return start_ftp_server(var, True)


# ---- SMTP ----

class Spool:
    def __init__(self, directory):
        self.directory = directory
        self.count = 0
        os.makedirs(directory)

    def log(self, line):
        with open(os.path.join(self.directory, "events.log"), "a") as f:
            f.write(line + "\n")

    async def handle_EHLO(self, server, session, envelope, hostname, responses):
        self.log("EHLO")
        session.host_name = hostname
        return responses

    async def handle_HELO(self, server, session, envelope, hostname):
        self.log("HELO")
        session.host_name = hostname
        return "250 {}".format(server.hostname)

    async def handle_QUIT(self, server, session, envelope):
        self.log("QUIT")
        return "221 Bye"

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        base = os.path.join(self.directory, "msg-%d" % self.count)
        with open(base + ".env", "w") as f:
            f.write("MAIL FROM:<%s>\n" % envelope.mail_from)
            for rcpt in envelope.rcpt_tos:
                f.write("RCPT TO:<%s>\n" % rcpt)
        with open(base + ".eml", "wb") as f:
            f.write(envelope.original_content)
        return "250 Message accepted"


def start_smtp_server(var, auth=False, exclude=None, refuse_ehlo=False):
    from aiosmtpd.controller import Controller
    from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword

    spool = Spool(os.path.join(WORK, "spool-" + var))
    settings[var + "_SPOOL"] = spool.directory
    kwargs = {"auth_require_tls": False}
    if auth:
        def authenticator(server, session, envelope, mechanism, data):
            ok = (isinstance(data, LoginPassword) and data.login == b"mailer" and data.password == b"s3cret pa:ss")
            spool.log("AUTH %s %s" % (mechanism, "ok" if ok else "refused"))
            return AuthResult(success=True) if ok else AuthResult(
                success=False, handled=False, message="535 5.7.8 Authentication credentials invalid")
        kwargs.update(authenticator=authenticator, auth_required=True)
        if exclude:
            kwargs["auth_exclude_mechanism"] = exclude

    class NoEhloSMTP(SMTP):
        async def smtp_EHLO(self, arg):
            await self.push("502 5.5.1 EHLO not here, say HELO")

    class TestController(Controller):
        def factory(self):
            cls = NoEhloSMTP if refuse_ehlo else SMTP
            return cls(self.handler, **self.SMTP_kwargs)

    port = free_port()
    controller = TestController(spool, hostname=HOST, port=port, **kwargs)
    controller.start()
    return port


def start_smtp(var):
    return start_smtp_server(var)


def start_smtp_auth(var):
    return start_smtp_server(var, auth=True)


def start_smtp_login(var):
    return start_smtp_server(var, auth=True, exclude=["PLAIN"])


def start_smtp_helo(var):
    return start_smtp_server(var, refuse_ehlo=True)


# ---- POP3 and IMAP4 (twisted, one reactor thread for both) ----

POP_MESSAGES = [
    b"From: ann@example.com\nSubject: one\n\nFirst message\n.\n..two dots\nend\n",
    b"Subject: two\n\nSecond\n",
    b"Subject: three\n\n.leading dot\nlast line without end",
    b"Subject: long\n\n" + b"x" * 5000 + b"\n",
]

IMAP_INBOX = [
    b"From: carl@example.com\r\nSubject: first\r\n\r\nHello IMAP\r\n.dot line\r\n",
    b"Subject: second\r\n\r\nAnother {literal} in text\r\n",
]
IMAP_WORK = [b"Subject: work\r\n\r\nIn the work box\r\n"]

_reactor_started = False


def twisted_reactor():
    global _reactor_started
    from twisted.internet import reactor
    if not _reactor_started:
        _reactor_started = True
        threading.Thread(target=lambda: reactor.run(installSignalHandlers=False), daemon=True).start()
    return reactor


def listen_twisted(factory):
    from twisted.internet import reactor
    port = reactor.listenTCP(0, factory, interface=HOST)
    number = port.getHost().port
    twisted_reactor()
    return number


def start_pop(var):
    from twisted.cred import checkers, portal
    from twisted.internet import protocol
    from twisted.mail import pop3
    from zope.interface import implementer

    @implementer(pop3.IMailbox)
    class ListMailbox:
        def __init__(self, messages):
            self.messages = messages

        def listMessages(self, index=None):
            if index is None:
                return [len(m) for m in self.messages]
            if index >= len(self.messages):
                raise ValueError(index)
            return len(self.messages[index])

        def getMessage(self, index):
            return io.BytesIO(self.messages[index])

        def getUidl(self, index):
            return b"%d" % index

        def deleteMessage(self, index):
            pass

        def undeleteMessages(self):
            pass

        def sync(self):
            pass

    @implementer(portal.IRealm)
    class Realm:
        def requestAvatar(self, avatar_id, mind, *interfaces):
            return pop3.IMailbox, ListMailbox(POP_MESSAGES), lambda: None

    checker = checkers.InMemoryUsernamePasswordDatabaseDontUse(alice=b"wonder land")
    the_portal = portal.Portal(Realm(), [checker])

    class Factory(protocol.ServerFactory):
        def buildProtocol(self, addr):
            p = pop3.POP3()
            p.portal = the_portal
            p.factory = self
            return p

    return listen_twisted(Factory())


def start_imap(var):
    from twisted.cred import checkers, portal
    from twisted.internet import protocol
    from twisted.mail import imap4
    from zope.interface import implementer

    @implementer(imap4.IMessage, imap4.IMessageFile)
    class RawMessage:
        def __init__(self, uid, raw):
            self.uid, self.raw = uid, raw

        def getUID(self):
            return self.uid

        def getFlags(self):
            return []

        def getInternalDate(self):
            return "Mon, 01 Jan 2024 00:00:00 +0000"

        def getHeaders(self, negate, *names):
            return {}

        def getBodyFile(self):
            return io.BytesIO(self.raw)

        def getSize(self):
            return len(self.raw)

        def isMultipart(self):
            return False

        def getSubPart(self, part):
            raise TypeError(part)

        def open(self):
            return io.BytesIO(self.raw)

    @implementer(imap4.IMailboxInfo, imap4.IMailbox)
    class ListMailbox:
        def __init__(self, raws):
            self.messages = [RawMessage(i + 1, raw) for i, raw in enumerate(raws)]
            self.listeners = []

        def getFlags(self):
            return []

        def getHierarchicalDelimiter(self):
            return "/"

        def getUIDValidity(self):
            return 1

        def getUIDNext(self):
            return len(self.messages) + 1

        def getUID(self, n):
            return n

        def getMessageCount(self):
            return len(self.messages)

        def getRecentCount(self):
            return 0

        def getUnseenCount(self):
            return 0

        def isWriteable(self):
            return False

        def destroy(self):
            pass

        def requestStatus(self, names):
            return {}

        def addListener(self, listener):
            self.listeners.append(listener)

        def removeListener(self, listener):
            self.listeners.remove(listener)

        def addMessage(self, message, flags=(), date=None):
            raise imap4.MailboxException("read-only")

        def expunge(self):
            return []

        def fetch(self, messages, uid):
            if not self.messages:
                return
            if messages.last is None or messages.last is messages._empty:
                messages.last = len(self.messages)
            for n in messages:
                if 1 <= n <= len(self.messages):
                    yield n, self.messages[n - 1]

        def store(self, messages, flags, mode, uid):
            raise imap4.MailboxException("read-only")

    @implementer(portal.IRealm)
    class Realm:
        def requestAvatar(self, avatar_id, mind, *interfaces):
            account = imap4.MemoryAccount(avatar_id)
            account.addMailbox("INBOX", ListMailbox(IMAP_INBOX))
            account.addMailbox("Work Box", ListMailbox(IMAP_WORK))
            return imap4.IAccount, account, lambda: None

    checker = checkers.InMemoryUsernamePasswordDatabaseDontUse(bob=b"open sesame")
    the_portal = portal.Portal(Realm(), [checker])

    class Factory(protocol.ServerFactory):
        def buildProtocol(self, addr):
            p = imap4.IMAP4Server()
            p.portal = the_portal
            p.factory = self
            return p

    return listen_twisted(Factory())


# ---- peers that misbehave ----

class TcpServer(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True


class SilentHandler(socketserver.BaseRequestHandler):
    def handle(self):
        try:
            while self.request.recv(4096):
                pass
        except OSError:
            pass


class EndlessHandler(socketserver.BaseRequestHandler):
    def handle(self):
        line = b"220-" + b"and more " * 8 + b"\r\n"
        try:
            while True:
                self.request.sendall(line * 64)
        except OSError:
            pass


class HostileImapHandler(socketserver.StreamRequestHandler):
    BOUNDS = (b"* 1 FETCH (BODY[] {5}\r\nhello)\r\n"
              b"* 2 FETCH (BODY[] {99999999999999999999}\r\n"
              b"not a literal\r\n"
              b"* 3 FETCH (BODY[] {33554432}\r\n"
              b")\r\n"
              b"* 4 FETCH (BODY[] {0}\r\n"
              b")\r\n"
              b"* 5 FETCH (BODY[] {6}\r\nworld!)\r\n")

    LOGIN = b'a1 LOGIN "bob" "pa\\"ss\\\\word"'

    def handle(self):
        mailbox = b""
        try:
            self.wfile.write(b"* OK hostile IMAP ready\r\n")
            for line in self.rfile:
                line = line.rstrip(b"\r\n")
                parts = line.split(b" ", 2)
                tag, command = parts[0], parts[1].upper() if len(parts) > 1 else b""
                if command == b"LOGIN" and line != self.LOGIN:
                    self.wfile.write(tag + b" NO wrong user or password\r\n")
                    continue
                if command == b"SELECT":
                    mailbox = parts[2].strip(b'"') if len(parts) > 2 else b""
                if command == b"FETCH":
                    if mailbox == b"short":
                        self.wfile.write(b"* 1 FETCH (BODY[] {33554431}\r\nonly ten b")
                        return
                    self.wfile.write(self.BOUNDS if mailbox == b"bounds" else b"* 1 FETCH (BODY[] {6}\r\nquoted)\r\n")
                if command == b"LOGOUT":
                    self.wfile.write(b"* BYE\r\n" + tag + b" OK bye\r\n")
                    return
                self.wfile.write(tag + b" OK done\r\n")
        except OSError:
            pass


def start_tcp(handler):
    return serve_in_thread(TcpServer((HOST, 0), handler))


STARTERS = {
    "http": start_http,
    "https": start_https,
    "https-self-signed": start_https_self_signed,
    "ftp": start_ftp,
    "ftp-legacy": start_ftp_legacy,
    "smtp": start_smtp,
    "smtp-auth": start_smtp_auth,
    "smtp-login": start_smtp_login,
    "smtp-helo": start_smtp_helo,
    "pop": start_pop,
    "imap": start_imap,
    "silent": lambda var: start_tcp(SilentHandler),
    "endless": lambda var: start_tcp(EndlessHandler),
    "imap-hostile": lambda var: start_tcp(HostileImapHandler),
}


def main():
    # The servers' own complaints (AUTH without TLS, clients that drop) are no part of a test.
    warnings.filterwarnings("ignore")
    logging.getLogger("mail.log").setLevel(logging.CRITICAL)
    try:
        for arg in sys.argv[1:]:
            kind, var = arg.split("=", 1)
            settings[var] = str(STARTERS[kind](var))
        for name, value in settings.items():
            print("%s=%s" % (name, value))
        print("ready", flush=True)
        sys.stdin.read()
    finally:
        shutil.rmtree(WORK, ignore_errors=True)
    os._exit(0)


if __name__ == "__main__":
    main()
