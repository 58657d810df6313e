"""The one proxy of the sync's tests: `fault_proxy.py PORT_FILE UPSTREAM MODE_FILE LOG` listens on
a free port of 127.0.0.1 (written to PORT_FILE), passes each request on to the real server at
UPSTREAM, and fails as MODE_FILE says at that request (a test changes it between syncs):
  pass             passes everything on as it is
  no-sync          hides sync-collection among the supported reports, as a server without it
  500-writes       answers PUT and DELETE with a 500 and does not pass them on
  500-after-write  passes PUT and DELETE on, then answers a 500 all the same
  412-once         answers the first PUT or DELETE with a 412 unpassed, then passes all
  cut-listing      cuts a REPORT's answer short in the middle, as a dropped connection does
  silent-writes    takes PUT and DELETE and never answers them
Each request's method and report is written to LOG."""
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
WRITES = ("PUT", "DELETE")


def mode():
    with open(mode_file) as f:
        return f.read().strip()


class Proxy(http.server.BaseHTTPRequestHandler):
    def answer(self, status, headers, data):
        self.send_response(status)
        for k, v in headers:
            if k.lower() not in ("content-length", "transfer-encoding", "connection", "date", "server"):
                self.send_header(k, v)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def relay(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length else None
        report = re.search(rb"<(?:\w+:)?(sync-collection|calendar-query|calendar-multiget)\b", body or b"")
        with open(log, "a") as f:
            f.write(f"{self.command} {report.group(1).decode() if report else ''}\n")
        now = mode()
        write = self.command in WRITES
        if write and now == "silent-writes":
            time.sleep(90)
            return
        if write and now in ("500-writes", "412-once"):
            if now == "412-once":
                with open(mode_file, "w") as f:
                    f.write("pass\n")
            status = 500 if now == "500-writes" else 412
            self.answer(status, [("Content-Type", "text/plain")], b"injected by the test's proxy")
            return
        headers = {k: v for k, v in self.headers.items() if k.lower() not in ("host", "content-length")}
        request = urllib.request.Request(upstream + self.path, data=body, method=self.command, headers=headers)
        try:
            reply = urllib.request.urlopen(request, timeout=20)
        except urllib.error.HTTPError as error:
            reply = error
        status = reply.status if hasattr(reply, "status") else reply.code
        data = reply.read()
        if write and now == "500-after-write":
            self.answer(500, [("Content-Type", "text/plain")], b"injected after the server wrote")
            return
        if now == "no-sync":
            data = SYNC_REPORT.sub(b"", data)
        if now == "cut-listing" and self.command == "REPORT":
            # The whole length announced, half of it sent, the connection dropped.
            self.send_response(status)
            self.send_header("Content-Type", reply.headers.get("Content-Type", "application/xml"))
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data[: len(data) // 2])
            self.wfile.flush()
            self.close_connection = True
            return
        self.answer(status, reply.headers.items(), data)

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
