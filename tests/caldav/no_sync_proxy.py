"""A proxy in front of a real CalDAV server that makes it a server whose sync tokens cannot be
trusted: `no_sync_proxy.py PORT_FILE UPSTREAM LOG [MODE]` listens on a free port of 127.0.0.1
(written to PORT_FILE), passes every request on to UPSTREAM and writes a line for each to LOG:
its method, its report, the answer's status, the hrefs it asked for and "data" when the answer
carried calendar data. MODE is one of
  hide          sync-collection taken out of the supported reports, as a server without RFC 6578
  refuse        every sync-collection from a token answered 403 valid-sync-token
  refuse-all    every sync-collection answered so, from no token as well
  page:N        sync-collection answers cut after N members with a 507 on the collection and a
                token of the proxy's own, from which the next page comes
  moved-delete  before the first DELETE, the event is changed upstream (its DELETE gets a 412)
  taken-put     before the first PUT, the same PUT is made upstream (its If-None-Match gets a 412)
  412-put       every PUT answered 412 without passing it on
  escaped       the hrefs of calendar-multiget answers escaped otherwise than the listing wrote them
"""
import http.server
import os
import re
import sys
import urllib.error
import urllib.request

port_file, upstream, log = sys.argv[1], sys.argv[2].rstrip("/"), sys.argv[3]
mode = sys.argv[4] if len(sys.argv) > 4 else "hide"
REFUSED = (b'<?xml version="1.0"?><D:error xmlns:D="DAV:"><D:valid-sync-token/></D:error>')
pages = {}          # the proxy's page tokens: the members still to give and the server's token
first_done = set()  # the methods whose first request was interfered with already


def send_upstream(method, path, body, headers):
    request = urllib.request.Request(upstream + path, data=body, method=method, headers=headers)
    try:
        return urllib.request.urlopen(request, timeout=60)
    except urllib.error.HTTPError as error:
        return error


def paged(data, path, token):
    """The next page of a sync-collection answer: a page token's rest, or the server's answer cut."""
    if token in pages:
        responses, real = pages.pop(token)
    else:
        responses = re.findall(rb"<(?:\w+:)?response\b.*?</(?:\w+:)?response>", data, re.S)
        real = re.search(rb"<(?:\w+:)?sync-token>(.*?)</(?:\w+:)?sync-token>", data, re.S).group(1)
    size = int(mode.split(":")[1])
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
            give +
            b"<D:sync-token>" + next_token + b"</D:sync-token></D:multistatus>")


class Proxy(http.server.BaseHTTPRequestHandler):
    def relay(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length else b""
        report = re.search(rb"<(?:\w+:)?(sync-collection|calendar-query|calendar-multiget)\b", body)
        report = report.group(1).decode() if report else ""
        token = re.search(rb"<(?:\w+:)?sync-token>(.*?)</(?:\w+:)?sync-token>", body, re.S)
        token = token.group(1).strip() if token else b""
        headers = {k: v for k, v in self.headers.items() if k.lower() not in ("host", "content-length")}
        status, data, answer_headers = None, b"", {}
        if report == "sync-collection" and (mode == "refuse-all" or (mode == "refuse" and token)):
            status, data = 403, REFUSED
        elif report == "sync-collection" and mode.startswith("page:") and token in pages:
            status, data = 207, paged(b"", self.path, token)
        elif self.command == "PUT" and mode == "412-put":
            status = 412
        else:
            if "Authorization" in self.headers and self.command not in first_done and (self.command, mode) in (("DELETE", "moved-delete"), ("PUT", "taken-put")):
                first_done.add(self.command)
                interfere(self.command, self.path, body, headers)
            answer = send_upstream(self.command, self.path, body or None, headers)
            status = answer.status if hasattr(answer, "status") else answer.code
            data = answer.read()
            answer_headers = answer.headers
            if mode == "hide":
                data = re.sub(rb"<supported-report><report><sync-collection ?/></report></supported-report>", b"", data)
            if report == "calendar-multiget" and mode == "escaped":
                data = re.sub(rb"(<(?:\w+:)?href>)([^<]*)", lambda m: m.group(1) + m.group(2).replace(b"-", b"%2D"), data)
            if report == "sync-collection" and mode.startswith("page:") and status == 207:
                data = paged(data, self.path, token)
        hrefs = len(re.findall(rb"<(?:\w+:)?href>", body))
        with open(log, "a") as f:
            f.write(f"{self.command} {report} {status} {hrefs} {'data' if b'BEGIN:VCALENDAR' in data else '-'}\n")
        self.send_response(status)
        for k, v in answer_headers.items():
            if k.lower() not in ("content-length", "transfer-encoding", "connection", "date", "server"):
                self.send_header(k, v)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    do_GET = do_PUT = do_DELETE = do_PROPFIND = do_REPORT = do_OPTIONS = relay

    def log_message(self, *args):
        pass


def interfere(method, path, body, headers):
    """What another client does just before the proxied request reaches the server."""
    if method == "PUT":
        send_upstream("PUT", path, body, headers).read()
        return
    plain = {k: v for k, v in headers.items() if k.lower() == "authorization"}
    event = send_upstream("GET", path, None, plain).read()
    changed = re.sub(rb"SUMMARY:([^\r\n]*)", rb"SUMMARY:\1 (moved)", event, count=1)
    send_upstream("PUT", path, changed, dict(plain, **{"Content-Type": "text/calendar"})).read()


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Proxy)
with open(port_file + ".new", "w") as f:
    f.write(str(server.server_address[1]))
os.rename(port_file + ".new", port_file)
server.serve_forever()
