"""A web server of .ics files as calendar sites serve them: `ics_server.py PORT_FILE DIR LOG`
listens on a free port of 127.0.0.1 (written to PORT_FILE) and answers a GET of /NAME with the file
DIR/NAME, an ETag made of its bytes and its Last-Modified, or 304 Not Modified when If-None-Match
names that ETag; a file that is not there is a 404. Each request is one line of LOG:
"PATH STATUS IF-NONE-MATCH IF-MODIFIED-SINCE"."""
import email.utils
import hashlib
import http.server
import os
import sys

port_file, folder, log = sys.argv[1], sys.argv[2], sys.argv[3]


class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        path = os.path.join(folder, os.path.basename(self.path))
        none_match = self.headers.get("If-None-Match", "-")
        since = self.headers.get("If-Modified-Since", "-")
        status, body, headers = 404, b"not found", {}
        if os.path.isfile(path):
            with open(path, "rb") as f:
                body = f.read()
            etag = '"' + hashlib.sha1(body).hexdigest() + '"'
            headers = {"ETag": etag, "Last-Modified": email.utils.formatdate(os.path.getmtime(path), usegmt=True),
                       "Content-Type": "text/calendar; charset=utf-8"}
            status = 304 if none_match == etag else 200
        with open(log, "a") as f:
            f.write("%s %d %s %s\n" % (self.path, status, none_match, since))
        self.send_response(status)
        for name, value in headers.items():
            self.send_header(name, value)
        if status == 304:
            self.end_headers()
            return
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
with open(port_file + ".new", "w") as f:
    f.write(str(server.server_address[1]))
os.rename(port_file + ".new", port_file)
server.serve_forever()
