"""What the sessions of one database's TCP clients sent, from a MariaDB general log.

    python3 logged_sessions.py DATABASE < general.log

Prints each session that connected over TCP/IP to DATABASE as a "session"
line followed by its commands and their texts, in the order it sent them,
without the times and session ids, which differ from run to run. The
sessions are sorted by what they sent: a program's sessions run side by
side, and which of them connects first is up to timing.
"""
import re
import sys

# "270102  3:22:33\t    27 Connect\troot@localhost on db using TCP/IP": the
# time only on the first line of its second; a statement's further lines
# follow without the prefix.
ENTRY = re.compile(r"^(?:\d{6}\s+\d{1,2}:\d\d:\d\d)?\t\s*(\d+) ([A-Za-z_ ]+?)\t(.*)$")


def sessions(lines, database):
    chosen, order, entries = set(), [], {}
    last = None
    for line in lines:
        line = line.rstrip("\n")
        match = ENTRY.match(line)
        if not match:
            if last is not None:
                last[1] += "\n" + line
            continue
        session, command, argument = match.groups()
        if command == "Connect" and argument.endswith(f" on {database} using TCP/IP"):
            chosen.add(session)
            order.append(session)
            entries[session] = []
        if session in chosen:
            last = [command, argument]
            entries[session].append(last)
        else:
            last = None
    return [entries[s] for s in order]


def main():
    blocks = ["".join(f"{command}\t{argument}\n" for command, argument in session)
              for session in sessions(sys.stdin, sys.argv[1])]
    for block in sorted(blocks):
        print("session")
        print(block, end="")


if __name__ == "__main__":
    main()
