"""The game's --script driver seen from a test: one line out, one JSON reply back, and the
node trees its "dump" answers with. A refusal or a silent driver ends the test with the
line that caused it, so a failing run says where it stopped."""
import json
import subprocess
import sys


class Game:
    """The game started on `command` (which must pass --script -), driven over its pipes."""

    def __init__(self, command, env=None):
        self.process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1,
                                        env=env)

    def ask(self, line):
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()
        answer = self.process.stdout.readline()
        if not answer:
            sys.exit("driver stopped answering at: " + line)
        reply = json.loads(answer)
        if "error" in reply:
            sys.exit("driver refused '%s': %s" % (line, reply["error"]))
        return reply

    def wait(self, timeout):
        return self.process.wait(timeout=timeout)


def walk(node, found):
    """Appends `node` and every node below it, depth first, to `found`."""
    found.append(node)
    for child in node.get("children", []):
        walk(child, found)
    return found


def first(nodes, **want):
    """The first node whose fields have all the wanted values, or None."""
    for n in nodes:
        if all(n.get(k) == v for k, v in want.items()):
            return n
    return None
