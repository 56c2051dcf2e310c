#!/usr/bin/env python3
"""Writes the bash completion of smtool from the help of the smtool given:
the commands after smtool (and after smtool help), then each command's
options and the literal words of its usage, then file names.

usage: smtool_completion.py SMTOOL OUT"""

import sys

from smtool_help import read_commands

TEMPLATE = """\
# bash completion for smtool, made from smtool's own help.

_smtool() {
  local cur=${COMP_WORDS[COMP_CWORD]}
  local commands="%(commands)s"
  if [ "$COMP_CWORD" -eq 1 ]; then
    COMPREPLY=($(compgen -W "$commands help --help --version" -- "$cur"))
    return
  fi
  local options="" words=""
  case ${COMP_WORDS[1]} in
    help) [ "$COMP_CWORD" -eq 2 ] && COMPREPLY=($(compgen -W "$commands" -- "$cur"))
      return ;;
%(cases)s
  esac
  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "$options --help" -- "$cur"))
    return
  fi
  compopt -o filenames 2>/dev/null
  COMPREPLY=($(compgen -W "$words" -- "$cur") $(compgen -f -- "$cur"))
}
complete -F _smtool smtool
"""


def completion(commands):
    cases = []
    for c in commands:
        cases.append('    %s) options="%s"; words="%s" ;;' % (c.name, " ".join(c.options), " ".join(c.keywords)))
    return TEMPLATE % {"commands": " ".join(c.name for c in commands), "cases": "\n".join(cases)}


def main():
    smtool, out = sys.argv[1:3]
    with open(out, "w", encoding="utf-8") as f:
        f.write(completion(read_commands(smtool)))


if __name__ == "__main__":
    main()
