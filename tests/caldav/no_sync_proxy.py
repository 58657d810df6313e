"""A proxy in front of a real CalDAV server that hides its sync-collection report, as a server
without RFC 6578 would: `no_sync_proxy.py PORT_FILE UPSTREAM LOG` listens on a free port of
127.0.0.1 (written to PORT_FILE), passes every request on to UPSTREAM, takes sync-collection out
of the supported reports it answers, and writes each request's method and report to LOG."""
import http.server
import os
import re
import sys
import urllib.error
import urllib.request

port_file, upstream, log = sys.argv[1], sys.argv[2].rstrip("/"), sys.argv[3]


class Proxy(http.server.BaseHTTPRequestHandler):
    def relay(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length else None
        report = re.search(rb"<(?:\w+:)?(sync-collection|calendar-query|calendar-multiget)\b", body or b"")
        with open(log, "a") as f:
            f.write(f"{self.command} {report.group(1).decode() if report else ''}\n")
        headers = {k: v for k, v in self.headers.items() if k.lower() not in ("host", "content-length")}
        request = urllib.request.Request(upstream + self.path, data=body, method=self.command, headers=headers)
        try:
            answer = urllib.request.urlopen(request, timeout=10)
        except urllib.error.HTTPError as error:
            answer = error
        data = answer.read()
        data = re.sub(rb"<supported-report><report><sync-collection ?/></report></supported-report>", b"", data)
        self.send_response(answer.status if hasattr(answer, "status") else answer.code)
        for k, v in answer.headers.items():
            if k.lower() not in ("content-length", "transfer-encoding", "connection", "date", "server"):
                self.send_header(k, v)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    do_GET = do_PUT = do_DELETE = do_PROPFIND = do_REPORT = do_OPTIONS = relay

    def log_message(self, *args):
        pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Proxy)
with open(port_file + ".new", "w") as f:
    f.write(str(server.server_address[1]))
os.rename(port_file + ".new", port_file)
server.serve_forever()
