"""The one proxy of the sync's tests: `fault_proxy.py PORT_FILE UPSTREAM MODE_FILE LOG` listens on
a free port of 127.0.0.1 (written to PORT_FILE), passes each request on to the real server at
UPSTREAM, and behaves as MODE_FILE says at that request (a test may change it between syncs):
  pass             passes everything on as it is
  no-sync          hides sync-collection among the supported reports, as a server without it
  500-writes       answers PUT and DELETE with a 500 and does not pass them on
  500-after-write  passes PUT and DELETE on, then answers a 500 all the same
  412-once         answers the first PUT or DELETE with a 412 unpassed, then passes all
  cut-listing      cuts a REPORT's answer short in the middle, as a dropped connection does
  silent-writes    takes PUT and DELETE and never answers them
  refuse           answers every sync-collection from a token 403 valid-sync-token
  refuse-all       answers every sync-collection so, from no token as well
  page:N           cuts sync-collection answers after N members with a 507 on the collection and a
                   token of the proxy's own, from which the next page comes
  moved-delete     changes the event upstream before the first DELETE (which then gets a 412)
  taken-put        makes the same PUT upstream before the first PUT (its If-None-Match gets a 412)
  412-put          answers every PUT 412 without passing it on
  escaped          escapes the hrefs of calendar-multiget answers otherwise than the listing did
Each request is written to LOG as its method, its report, the answer's status, the number of hrefs
it asked for and "data" when the answer carried calendar data."""
import http.server
import os
import re
import sys
import time
import urllib.error
import urllib.request

port_file, upstream, mode_file, log = sys.argv[1], sys.argv[2].rstrip("/"), sys.argv[3], sys.argv[4]
SYNC_REPORT = re.compile(rb"<(\w+:)?supported-report>\s*(<(\w+:)?report>)?\s*<(\w+:)?sync-collection\s*/>\s*"
                         rb"(</(\w+:)?report>)?\s*</(\w+:)?supported-report>")
REFUSED = b'<?xml version="1.0"?><D:error xmlns:D="DAV:"><D:valid-sync-token/></D:error>'
WRITES = ("PUT", "DELETE")
pages = {}          # the proxy's page tokens: the members still to give and the server's token
first_done = set()  # the methods whose first request was interfered with already


def mode():
    with open(mode_file) as f:
        return f.read().strip()


def send_upstream(method, path, body, headers, timeout=60):
    request = urllib.request.Request(upstream + path, data=body, method=method, headers=headers)
    try:
        return urllib.request.urlopen(request, timeout=timeout)
    except urllib.error.HTTPError as error:
        return error


def paged(data, path, token, size):
    """The next page of a sync-collection answer: a page token's rest, or the server's answer cut."""
    if token in pages:
        responses, real = pages.pop(token)
    else:
        responses = re.findall(rb"<(?:\w+:)?response\b.*?</(?:\w+:)?response>", data, re.S)
        real = re.search(rb"<(?:\w+:)?sync-token>(.*?)</(?:\w+:)?sync-token>", data, re.S).group(1)
    rest = responses[size:]
    give = b"".join(responses[:size])
    if rest:
        next_token = f"http://proxy.invalid/page/{len(pages) + 1}-{len(rest)}".encode()
        pages[next_token] = (rest, real)
        give += (b"<D:response><D:href>" + path.encode() + b"</D:href><D:status>HTTP/1.1 507 Insufficient Storage"
                 b"</D:status><D:error><D:number-of-matches-within-limits/></D:error></D:response>")
    else:
        next_token = real
    return (b'<?xml version="1.0"?><D:multistatus xmlns="DAV:" xmlns:D="DAV:" xmlns:C="urn:ietf:params:xml:ns:caldav">' +
            give + b"<D:sync-token>" + next_token + b"</D:sync-token></D:multistatus>")


def interfere(method, path, body, headers):
    """What another client does just before the proxied request reaches the server."""
    if method == "PUT":
        send_upstream("PUT", path, body, headers).read()
        return
    plain = {k: v for k, v in headers.items() if k.lower() == "authorization"}
    event = send_upstream("GET", path, None, plain).read()
    changed = re.sub(rb"SUMMARY:([^\r\n]*)", rb"SUMMARY:\1 (moved)", event, count=1)
    send_upstream("PUT", path, changed, dict(plain, **{"Content-Type": "text/calendar"})).read()


class Proxy(http.server.BaseHTTPRequestHandler):
    def answer(self, status, headers, data, report, hrefs):
        with open(log, "a") as f:
            f.write(f"{self.command} {report} {status} {hrefs} {'data' if b'BEGIN:VCALENDAR' in data else '-'}\n")
        self.send_response(status)
        for k, v in headers:
            if k.lower() not in ("content-length", "transfer-encoding", "connection", "date", "server"):
                self.send_header(k, v)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def relay(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length else b""
        report = re.search(rb"<(?:\w+:)?(sync-collection|calendar-query|calendar-multiget)\b", body)
        report = report.group(1).decode() if report else ""
        token = re.search(rb"<(?:\w+:)?sync-token>(.*?)</(?:\w+:)?sync-token>", body, re.S)
        token = token.group(1).strip() if token else b""
        hrefs = len(re.findall(rb"<(?:\w+:)?href>", body))
        now = mode()
        write = self.command in WRITES
        injected = [("Content-Type", "text/plain")]
        if write and now == "silent-writes":
            time.sleep(90)
            return
        if write and now in ("500-writes", "412-once"):
            if now == "412-once":
                with open(mode_file, "w") as f:
                    f.write("pass\n")
            self.answer(500 if now == "500-writes" else 412, injected, b"injected by the test's proxy", report, hrefs)
            return
        if self.command == "PUT" and now == "412-put":
            self.answer(412, injected, b"", report, hrefs)
            return
        if report == "sync-collection" and (now == "refuse-all" or (now == "refuse" and token)):
            self.answer(403, [("Content-Type", "application/xml")], REFUSED, report, hrefs)
            return
        if report == "sync-collection" and now.startswith("page:") and token in pages:
            data = paged(b"", self.path, token, int(now.split(":")[1]))
            self.answer(207, [("Content-Type", "application/xml")], data, report, hrefs)
            return
        headers = {k: v for k, v in self.headers.items() if k.lower() not in ("host", "content-length")}
        if ("Authorization" in self.headers and self.command not in first_done and
                (self.command, now) in (("DELETE", "moved-delete"), ("PUT", "taken-put"))):
            first_done.add(self.command)
            interfere(self.command, self.path, body, headers)
        reply = send_upstream(self.command, self.path, body or None, headers, timeout=20)
        status = reply.status if hasattr(reply, "status") else reply.code
        data = reply.read()
        if write and now == "500-after-write":
            self.answer(500, injected, b"injected after the server wrote", report, hrefs)
            return
        if now == "no-sync":
            data = SYNC_REPORT.sub(b"", data)
        if report == "calendar-multiget" and now == "escaped":
            data = re.sub(rb"(<(?:\w+:)?href>)([^<]*)", lambda m: m.group(1) + m.group(2).replace(b"-", b"%2D"), data)
        if report == "sync-collection" and now.startswith("page:") and status == 207:
            data = paged(data, self.path, token, int(now.split(":")[1]))
        if now == "cut-listing" and self.command == "REPORT":
            # The whole length announced, half of it sent, the connection dropped.
            with open(log, "a") as f:
                f.write(f"{self.command} {report} {status} {hrefs} cut\n")
            self.send_response(status)
            self.send_header("Content-Type", reply.headers.get("Content-Type", "application/xml"))
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data[: len(data) // 2])
            self.wfile.flush()
            self.close_connection = True
            return
        self.answer(status, reply.headers.items(), data, report, hrefs)

    def __getattr__(self, name):
        # Every method a CalDAV client may send (PROPFIND, REPORT, MKCALENDAR ...) is relayed.
        if name.startswith("do_"):
            return self.relay
        raise AttributeError(name)

    def log_message(self, *args):
        pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Proxy)
server.daemon_threads = True
with open(port_file + ".new", "w") as f:
    f.write(str(server.server_address[1]))
os.rename(port_file + ".new", port_file)
server.serve_forever()
