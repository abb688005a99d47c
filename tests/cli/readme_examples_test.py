"""The README's command-line examples are what tarvo-cli prints.

Every fenced block (between lines that start with ```) that holds a line starting "$ " is
an example session. A line "$ COMMAND" is a command, continued on the next line while it
ends with a backslash; the lines after it, up to the next command or the end of the
block, are what it prints, standard output and standard error together as a terminal
shows them. Every command of the session runs, in order, in one shell, so that
"$ echo $?" shows the status of the command before it and "$ cat FILE" the file that an
earlier command wrote. Each session runs in a temporary folder of its own, which is
removed afterwards, with the tarvo-cli under test first on PATH and the C.UTF-8 locale
(the README's numbers are written with ".").

Blank lines at the end of an example's output are left out on both sides: the README
parts two commands of a session with one. A printed line matches a README line that is
the same, character for character. A README
line whose text starts with "..." (after any indentation) stands for lines the README
leaves out: it matches any run of printed lines, none included; the rest of that line is
a remark for the reader ("... (prototype table and design as above)").

Usage: python3 readme_examples_test.py PATH_TO_tarvo-cli PATH_TO_README.md
Exits 1 when a command prints what its example does not show, with the difference; and
when the README has no "$ tarvo-cli" example at all, which would mean that this reader
no longer finds them.
"""

import difflib
import os
import subprocess
import sys
import tempfile
from dataclasses import dataclass, field

MARKER = "@@tarvo-readme-example-{}@@"


@dataclass
class Example:
    line: int  # of the command in the README, from 1
    command: str
    expected: list = field(default_factory=list)


def sessions(readme_lines):
    """The example sessions of the README: one list of Examples per fenced block."""
    found = []
    inside = False
    current = []
    i = 0
    while i < len(readme_lines):
        text = readme_lines[i]
        if text.startswith("```"):
            if inside and current:
                found.append(current)
            inside = not inside
            current = []
            i += 1
            continue
        if inside and text.startswith("$ "):
            start = i
            command = text[2:]
            while command.endswith("\\") and i + 1 < len(readme_lines):
                i += 1
                command = command[:-1] + " " + readme_lines[i].strip()
            current.append(Example(start + 1, command))
        elif inside and current:
            current[-1].expected.append(text)
        i += 1
    return found


def elided(line):
    return line.lstrip().startswith("...")


def withouttrailingblanks(lines):
    lines = list(lines)
    while lines and lines[-1] == "":
        lines.pop()
    return lines


def matches(expected, printed):
    """Whether the printed lines are the expected ones, "..." lines standing for any run."""
    expected = withouttrailingblanks(expected)
    printed = withouttrailingblanks(printed)
    # reachable[j]: the first i expected lines can match the first j printed lines.
    reachable = [True] + [False] * len(printed)
    for line in expected:
        following = [False] * (len(printed) + 1)
        if elided(line):
            seen = False
            for j in range(len(printed) + 1):
                seen = seen or reachable[j]
                following[j] = seen
        else:
            for j in range(len(printed)):
                following[j + 1] = reachable[j] and printed[j] == line
        reachable = following
    return reachable[len(printed)]


def run(session, program_folder):
    """What each command of the session printed, as lists of lines."""
    script = []
    for index, example in enumerate(session):
        # The status of the previous command survives the marker, for "echo $?".
        script.append("status=$?; printf '\\n%s\\n' '" + MARKER.format(index) + "'; (exit $status)")
        script.append("{ " + example.command + "\n} 2>&1")
    environment = {
        "PATH": program_folder + os.pathsep + "/usr/bin:/bin",
        "LC_ALL": "C.UTF-8",
        "HOME": os.environ.get("HOME", "/tmp"),
    }
    with tempfile.TemporaryDirectory(prefix="tarvo-readme-") as folder:
        result = subprocess.run(["bash", "-c", "\n".join(script)], cwd=folder, env=environment,
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                timeout=600)
    output = result.stdout
    printed = []
    for index in range(len(session)):
        begin = output.index("\n" + MARKER.format(index) + "\n") + len(MARKER.format(index)) + 2
        end = output.find("\n" + MARKER.format(index + 1) + "\n")
        chunk = output[begin:] if end < 0 else output[begin:end]
        printed.append(chunk.splitlines())
    return printed


def checkmatcher():
    """The matcher itself, on the cases where a faulty one goes wrong."""
    rows = [
        (["a", "b"], ["a", "b"], True),
        (["a"], ["a", "b"], False),  # a line printed that the README does not show
        (["a", "b"], ["a"], False),  # a line the README shows that is not printed
        (["a", "... (as above)", "d"], ["a", "b", "c", "d"], True),
        (["a", "...", "d"], ["a", "d"], True),  # "..." may stand for no line
        (["...", "x"], ["a", "b"], False),
        (["..."], [], True),
        (["  ...", "b", "...", "b"], ["b", "b", "b"], True),
        (["a "], ["a"], False),  # trailing blanks count
        (["a", ""], ["a"], True),  # a blank line parts two commands
        (["a", "", "b"], ["a", "b"], False),
    ]
    for expected, printed, result in rows:
        if matches(expected, printed) != result:
            sys.exit(f"FAIL: the matcher gives {not result} for {expected} against {printed}")


def main():
    checkmatcher()
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    program, readme = sys.argv[1], sys.argv[2]
    with open(readme, encoding="utf-8") as file:
        readme_lines = file.read().splitlines()
    found = sessions(readme_lines)
    commands = [example for session in found for example in session]
    if not any(example.command.startswith("tarvo-cli") for example in commands):
        sys.exit(f"FAIL: no '$ tarvo-cli' example found in {readme}")
    failures = 0
    for session in found:
        for example, printed in zip(session, run(session, os.path.dirname(os.path.abspath(program)))):
            if matches(example.expected, printed):
                continue
            failures += 1
            print(f"FAIL: README.md line {example.line}: $ {example.command}")
            sys.stdout.writelines(difflib.unified_diff([line + "\n" for line in example.expected],
                                                       [line + "\n" for line in printed],
                                                       "README", "printed"))
    print(f"{len(commands) - failures} of {len(commands)} README commands print what the README shows")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
