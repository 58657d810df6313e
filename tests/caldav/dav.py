"""A second CalDAV client for the sync's tests, in plain HTTP: makes the calendar, puts, changes and
deletes events on the server as a phone would, and lists what the server holds."""
import base64
import os
import re
import sys
import urllib.error
import urllib.request
import xml.etree.ElementTree as ET

DAV = "{DAV:}"
CALDAV = "{urn:ietf:params:xml:ns:caldav}"


def request(method, url, body=None, headers=None):
    auth = base64.b64encode(f"{os.environ['DAV_USER']}:{os.environ['DAV_PASSWORD']}".encode()).decode()
    all_headers = {"Authorization": "Basic " + auth}
    all_headers.update(headers or {})
    data = body.encode() if isinstance(body, str) else body
    req = urllib.request.Request(url, data=data, method=method, headers=all_headers)
    try:
        with urllib.request.urlopen(req, timeout=10) as answer:
            return answer.status, answer.headers, answer.read().decode()
    except urllib.error.HTTPError as error:
        return error.code, error.headers, error.read().decode(errors="replace")


def events(url):
    """(href, etag, unfolded iCalendar text) of every event in the collection."""
    query = ('<?xml version="1.0"?><C:calendar-query xmlns:D="DAV:" xmlns:C="urn:ietf:params:xml:ns:caldav">'
             '<D:prop><D:getetag/><C:calendar-data/></D:prop><C:filter><C:comp-filter name="VCALENDAR">'
             '<C:comp-filter name="VEVENT"/></C:comp-filter></C:filter></C:calendar-query>')
    status, _, body = request("REPORT", url, query, {"Depth": "1", "Content-Type": "application/xml"})
    if status != 207:
        sys.exit(f"REPORT {url}: {status}")
    found = []
    for response in ET.fromstring(body).iter(DAV + "response"):
        href = response.findtext(DAV + "href")
        etag = response.findtext(f".//{DAV}getetag") or ""
        data = response.findtext(f".//{CALDAV}calendar-data") or ""
        found.append((href, etag, re.sub(r"\r?\n[ \t]", "", data)))
    return sorted(found)


def main():
    command, url = sys.argv[1], sys.argv[2]
    if command == "ping":
        try:
            request("OPTIONS", url)
        except OSError:
            sys.exit(1)
        return
    if command == "mkcalendar":
        status, _, body = request("MKCALENDAR", url)
        sys.exit(0 if status == 201 else f"MKCALENDAR {url}: {status} {body}")
    if command == "put":
        # put URL FILE: the file's bytes as the event's new content, whatever was there.
        with open(sys.argv[3], "rb") as f:
            status, headers, body = request("PUT", url, f.read(), {"Content-Type": "text/calendar"})
        sys.exit(0 if status in (201, 204) else f"PUT {url}: {status} {body}")
    if command == "get":
        status, _, body = request("GET", url)
        if status != 200:
            sys.exit(f"GET {url}: {status}")
        print(body.replace("\r\n", "\n"), end="")
        return
    if command == "delete":
        status, _, body = request("DELETE", url)
        sys.exit(0 if status in (200, 204) else f"DELETE {url}: {status} {body}")
    if command == "summaries":
        # One line per event: its SUMMARY, sorted, so a test compares what the server holds.
        lines = []
        for _, _, data in events(url):
            lines += re.findall(r"^SUMMARY[^:]*:(.*?)\r?$", data, re.M)
        print("\n".join(sorted(lines)))
        return
    if command == "href-of":
        # href-of URL SUMMARY: the path of the event with that SUMMARY.
        for href, _, data in events(url):
            if re.search(r"^SUMMARY[^:]*:" + re.escape(sys.argv[3]) + r"\r?$", data, re.M):
                print(href)
                return
        sys.exit(f"no event {sys.argv[3]}")
    if command == "hrefs":
        for href, etag, data in events(url):
            uid = re.search(r"^UID:(.*?)\r?$", data, re.M)
            print(href, etag, uid.group(1) if uid else "")
        return
    sys.exit(f"unknown command {command}")


main()
