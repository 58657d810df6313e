"""Changes events on a CalDAV server as another client would, for bench/measure_sync.sh:
`change_events.py URL COUNT ROUND` gives the events "Meeting 100" to "Meeting 100+COUNT-1" of the
collection at URL a SUMMARY of ROUND's own, as $DAV_USER with $DAV_PASSWORD."""
import base64
import os
import re
import sys
import urllib.request
import xml.etree.ElementTree as ET

url, count, round_ = sys.argv[1], int(sys.argv[2]), sys.argv[3]
auth = {"Authorization": "Basic " + base64.b64encode(f"{os.environ['DAV_USER']}:{os.environ['DAV_PASSWORD']}".encode()).decode()}
wanted = {f"Meeting {100 + k}" for k in range(count)}
query = ('<?xml version="1.0"?><C:calendar-query xmlns:D="DAV:" xmlns:C="urn:ietf:params:xml:ns:caldav">'
         '<D:prop><C:calendar-data/></D:prop><C:filter><C:comp-filter name="VCALENDAR">'
         '<C:comp-filter name="VEVENT"/></C:comp-filter></C:filter></C:calendar-query>')
request = urllib.request.Request(url, data=query.encode(), method="REPORT",
                                 headers=dict(auth, **{"Depth": "1", "Content-Type": "application/xml"}))
answer = ET.fromstring(urllib.request.urlopen(request, timeout=60).read())
changed = 0
for response in answer.iter("{DAV:}response"):
    data = response.findtext(".//{urn:ietf:params:xml:ns:caldav}calendar-data") or ""
    summary = re.search(r"^SUMMARY:(Meeting \d+)", data, re.M)
    if not summary or summary.group(1) not in wanted:
        continue
    data = re.sub(r"^SUMMARY:(Meeting \d+)[^\r\n]*", rf"SUMMARY:\1 changed there {round_}", data, count=1, flags=re.M)
    href = urllib.parse.urljoin(url, response.findtext("{DAV:}href"))
    put = urllib.request.Request(href, data=data.encode(), method="PUT", headers=dict(auth, **{"Content-Type": "text/calendar"}))
    urllib.request.urlopen(put, timeout=60).read()
    changed += 1
if changed != count:
    sys.exit(f"changed {changed} events, not {count}")
