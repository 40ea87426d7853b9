#!/usr/bin/python3
"""Another device on the same CalDAV account, for the sync tests: python3-caldav writes and reads
VTODOs with properties of its own that Zephron does not know and must keep.

    other_caldav_client.py put CALENDAR_URL UID SUMMARY   stores a task of this client's making
    other_caldav_client.py get CALENDAR_URL UID           prints the task's iCalendar text
    other_caldav_client.py set CALENDAR_URL UID PROPERTY VALUE LAST_MODIFIED
                                                          changes one property of a task (SUMMARY,
                                                          DESCRIPTION, ...) as of LAST_MODIFIED
                                                          (UTC, 20240301T120000Z)
    other_caldav_client.py delete CALENDAR_URL UID        deletes a task

The server and log-in come from OTHER_CLIENT_URL, OTHER_CLIENT_USER and OTHER_CLIENT_PASSWORD
(empty user: no log-in). The result goes to standard output, anything else to standard error.
"""

import datetime
import os
import sys

try:
    import caldav
except ImportError:
    sys.exit("python3-caldav is missing: scripts/setup installs it")

# A task as this client writes it: its own X- property, categories, a priority, a deadline in New
# York time with its VTIMEZONE, and two alarms (the first is the reminder Zephron shows; the
# second, a day before as a sound, is this client's alone).
TASK = """BEGIN:VCALENDAR
VERSION:2.0
PRODID:-//Other Device//python3-caldav test client//EN
BEGIN:VTIMEZONE
TZID:America/New_York
BEGIN:DAYLIGHT
TZOFFSETFROM:-0500
TZOFFSETTO:-0400
TZNAME:EDT
DTSTART:19700308T020000
RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU
END:DAYLIGHT
BEGIN:STANDARD
TZOFFSETFROM:-0400
TZOFFSETTO:-0500
TZNAME:EST
DTSTART:19701101T020000
RRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU
END:STANDARD
END:VTIMEZONE
BEGIN:VTODO
UID:{uid}
DTSTAMP:20240301T120000Z
CREATED:20240301T120000Z
LAST-MODIFIED:20240301T120000Z
SUMMARY:{summary}
DUE;TZID=America/New_York:20240515T090000
STATUS:NEEDS-ACTION
PRIORITY:3
CATEGORIES:errands,home
X-OTHER-CLIENT:kept by every client
BEGIN:VALARM
ACTION:DISPLAY
DESCRIPTION:{summary}
TRIGGER;RELATED=END:-PT30M
END:VALARM
BEGIN:VALARM
ACTION:AUDIO
TRIGGER;RELATED=END:-P1D
END:VALARM
END:VTODO
END:VCALENDAR
"""


def calendar(url):
    user = os.environ.get("OTHER_CLIENT_USER") or None
    client = caldav.DAVClient(
        url=os.environ["OTHER_CLIENT_URL"],
        username=user,
        password=os.environ.get("OTHER_CLIENT_PASSWORD") if user else None,
    )
    return client.calendar(url=url)


def main(arguments):
    if len(arguments) == 4 and arguments[0] == "put":
        _, url, uid, summary = arguments
        calendar(url).save_todo(TASK.format(uid=uid, summary=summary))
    elif len(arguments) == 3 and arguments[0] == "get":
        _, url, uid = arguments
        sys.stdout.write(calendar(url).todo_by_uid(uid).data)
    elif len(arguments) == 6 and arguments[0] == "set":
        _, url, uid, name, value, modified = arguments
        todo = calendar(url).todo_by_uid(uid)
        component = todo.icalendar_component
        for replaced in (name, "LAST-MODIFIED"):
            component.pop(replaced, None)
        component.add(name, value)
        component.add(
            "LAST-MODIFIED",
            datetime.datetime.strptime(modified, "%Y%m%dT%H%M%SZ").replace(
                tzinfo=datetime.timezone.utc
            ),
        )
        todo.save()
    elif len(arguments) == 3 and arguments[0] == "delete":
        _, url, uid = arguments
        calendar(url).todo_by_uid(uid).delete()
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv[1:])
