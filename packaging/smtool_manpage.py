#!/usr/bin/env python3
"""Writes smtool's manual page (roff) from the help of the smtool given.

usage: smtool_manpage.py SMTOOL OUT"""

import sys

from smtool_help import read_commands, read_version


def roff(text):
    """Plain text as roff: backslashes and minus signs escaped, and no line
    that roff would take for a request."""
    text = text.replace("\\", "\\e").replace("-", "\\-")
    return "\n".join("\\&" + line if line.startswith((".", "'")) else line for line in text.split("\n"))


def starts_own_line(previous, line):
    """The help's lines are wrapped by hand; a line that follows a finished
    sentence or is indented starts a line on the page too (the help's items
    and rows), and the others are filled."""
    return previous.rstrip().endswith((".", ":", ";")) or line.startswith((" ", "\t"))


def paragraphs(details):
    out = []
    for block in details.split("\n\n"):
        out.append(".PP")
        previous = None
        for line in block.split("\n"):
            if previous is not None and starts_own_line(previous, line):
                out.append(".br")
            out.append(roff(line.strip()))
            previous = line
    return out


def manpage(version, commands):
    lines = [
        '.TH SMTOOL 1 "" "Stallminder %s" "User Commands"' % version,
        ".SH NAME",
        "smtool \\- command\\-line companion of Stallminder",
        ".SH SYNOPSIS",
        ".B smtool",
        ".I COMMAND",
        ".RI [ ARGS ...]",
        ".br",
        ".B smtool help",
        ".I COMMAND",
        ".br",
        ".B smtool \\-\\-help",
        "|",
        ".B \\-\\-version",
        ".SH DESCRIPTION",
        roff("smtool reads and writes the same settings and site folders as the window program "
             "stallminder: it shows and changes settings, registers sites, evaluates expressions, "
             "computes reports, renders charts, exports CSV, imports data and runs downloads, "
             "without a display. Each command below is also explained by smtool help COMMAND."),
        ".PP",
        roff("Exit status: 0 on success, 1 when a command fails, 2 on wrong usage."),
        ".SH COMMANDS",
    ]
    for c in commands:
        lines += [".SS " + roff(c.name), ".B smtool " + roff(c.name)]
        if c.usage:
            lines.append(roff(c.usage))
        lines += [".PP", roff(c.summary[:1].upper() + c.summary[1:] + ".")]
        if c.details:
            lines += paragraphs(c.details)
    lines += [
        ".SH ENVIRONMENT",
        ".TP",
        ".B STALLMINDER_REGISTRY",
        roff("the settings file; by default $XDG_CONFIG_HOME/stallminder/registry.ini "
             "(~/.config/stallminder/registry.ini)"),
        ".TP",
        ".B XDG_DATA_HOME",
        roff("holds the default Main Logging Directory, stallminder/Data (~/.local/share/stallminder/Data)"),
        ".TP",
        ".B STALLMINDER_DESKTOP",
        roff("the desktop whose folder \"orvex data\" receives dropped files; by default the XDG desktop folder"),
        ".TP",
        ".B TMPDIR",
        roff("the temporary folder, /tmp when unset"),
        ".SH SEE ALSO",
        ".BR stallminder (1)",
    ]
    return "\n".join(lines) + "\n"


def main():
    smtool, out = sys.argv[1:3]
    page = manpage(read_version(smtool), read_commands(smtool))
    with open(out, "w", encoding="utf-8") as f:
        f.write(page)


if __name__ == "__main__":
    main()
