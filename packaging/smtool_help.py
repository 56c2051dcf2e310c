"""smtool's commands as its own help tells them: the manual page and the
shell completion are made from this, so they always match the program."""

import re
import subprocess
from dataclasses import dataclass, field


@dataclass
class Command:
    name: str
    usage: str       # the arguments after the command name, one line
    summary: str
    details: str     # may be empty
    options: list = field(default_factory=list)   # "--name", in order of first mention
    keywords: list = field(default_factory=list)  # literal words of the usage ("define", "add")


def _run(smtool, *args):
    return subprocess.run([smtool, *args], check=True, capture_output=True, text=True).stdout


def command_names(overview):
    """The command names of `smtool --help`: the first word of each line
    of its "commands:" block."""
    names = []
    in_block = False
    for line in overview.splitlines():
        if line == "commands:":
            in_block = True
        elif in_block and not line.strip():
            break
        elif in_block:
            names.append(line.split()[0])
    return names


def _unique(words):
    return list(dict.fromkeys(words))


def parse_command_help(name, text):
    """`smtool help NAME`: "usage: smtool NAME ARGS", the summary and the
    details, blocks parted by an empty line."""
    blocks = text.rstrip("\n").split("\n\n")
    prefix = "usage: smtool " + name
    if not blocks[0].startswith(prefix):
        raise ValueError("unexpected help for " + name + ": " + blocks[0])
    usage = " ".join(blocks[0][len(prefix):].split())
    summary = " ".join(blocks[1].split()) if len(blocks) > 1 else ""
    details = "\n\n".join(blocks[2:])
    options = _unique(re.findall(r"(?<![\w-])--[a-z][a-z0-9-]*", usage + "\n" + details))
    keywords = _unique(w for w in re.split(r"[\s\[\]|]+", usage) if re.fullmatch(r"[a-z][a-z-]*", w))
    return Command(name, usage, summary, details, options, keywords)


def read_commands(smtool):
    return [parse_command_help(n, _run(smtool, "help", n)) for n in command_names(_run(smtool, "--help"))]


def read_version(smtool):
    return _run(smtool, "--version").split()[-1]
