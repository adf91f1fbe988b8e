"""Plays the game's screens with key presses alone, through the driver's `key` command. The
driver is asked only what a player sees (where the focus frame is, which pieces are offered,
whether a box is up); every move is a key."""
import sys

from driver import Game

LEVEL_END_TAG = 44739
RATING_TAG = 6666
EXPLANATION_TAGS = (29301, 29302)
# Slot centres of the three offered pieces, in design points.
SLOT_WIDTH = 320
# A piece rests in its slot at this z-order and is lifted above it while held.
RESTING_Z = 20
# Offered pieces sit below this height; a piece above it is on the board or on its way back.
AWAY_Y = 250


class KeyPlayer:
    def __init__(self, command):
        self.game = Game(command)
        self.presses = 0

    def ask(self, line):
        return self.game.ask(line)

    def key(self, name):
        self.presses += 1
        return self.ask("key " + name)

    def nodes(self, query):
        return self.ask("find " + query)["nodes"]

    def wait(self, seconds):
        self.ask("wait %g" % seconds)

    # The focus ring: Tab until it frames the first node of `query`.
    def focus_on(self, query, tries=40):
        for _ in range(tries):
            target = self.nodes(query)
            ring = self.nodes("type=FocusFrame")
            if target and ring and contains(ring[0]["box"], centre(target[0]["box"])):
                return
            self.key("Tab")
        sys.exit("the focus never reached " + query)

    def press(self, query):
        self.focus_on(query)
        self.key("Return")

    # Blocks and Make 10
    def offered(self):
        """The slots (0-2) holding a piece that is not held."""
        slots = set()
        for p in self.nodes("type=GorvanTileSeq"):
            x, y, w, h = p["box"]
            if p["z"] <= RESTING_Z:
                slots.add(int((x + w / 2) // SLOT_WIDTH))
        return sorted(slots)

    def held_position(self):
        """Where the held piece is (it is lifted above the others), or None."""
        for p in self.nodes("type=GorvanTileSeq"):
            if p["z"] > RESTING_Z:
                return tuple(round(v) for v in p["box"][:2])
        return None

    def away_from_slots(self):
        """A piece still away from the slots: one that did not fit, on its way home."""
        return any(p["box"][1] > AWAY_Y for p in self.nodes("type=GorvanTileSeq"))

    def boxes_up(self):
        return any(self.nodes("tag=%d" % tag) for tag in (LEVEL_END_TAG, RATING_TAG))

    def explanation_up(self):
        return any(self.nodes("tag=%d" % tag) for tag in EXPLANATION_TAGS)

    def try_here(self, slot, count):
        """Drops the held piece; True when it was placed: it leaves the board at once, while
        one that did not fit is still on its way home (no frame has run). Else it is picked
        up again."""
        self.key("Return")
        if not self.away_from_slots() or self.boxes_up():
            return True
        self.key(str(slot + 1))
        return False

    def place_somewhere(self):
        """Tries every offered piece on every cell, walking the board row by row from the
        top with the arrows; True once one was placed. Filling from the top ends a game
        sooner than from the bottom, where rows clear."""
        slots = self.offered()
        for slot in slots:
            self.key(str(slot + 1))
            if self.held_position() is None:
                continue
            for arrow, times in (("Up", 12), ("Left", 16)):
                for _ in range(times):
                    self.key(arrow)
            if self.try_here(slot, len(slots)):
                return True
            across = "Right"
            while True:
                last = self.held_position()
                while True:
                    self.key(across)
                    now = self.held_position()
                    if now == last:
                        break
                    last = now
                    if self.try_here(slot, len(slots)):
                        return True
                self.key("Down")
                if self.held_position() == last:
                    break
                if self.try_here(slot, len(slots)):
                    return True
                across = "Left" if across == "Right" else "Right"
            # Escape puts a held piece back; with none held it would leave the game.
            if self.held_position() is not None:
                self.key("Escape")
        return False

    def play_blocks(self, max_moves=400):
        """Plays until the end boxes come up; the number of pieces placed."""
        placed = 0
        idle = 0
        while placed < max_moves:
            if self.boxes_up():
                return placed
            if self.explanation_up():
                self.key("Return")  # shows the ring on the box
                self.key("Return")  # and presses it
                self.wait(1.5)
                continue
            if not self.offered():
                idle += 1
                if idle > 40:
                    self.ask("screenshot /tmp/keyplay_stuck.png")
                    sys.exit("no piece was offered and no box came up: %s" %
                             [(p["z"], p["box"]) for p in self.nodes("type=GorvanTileSeq")])
                self.wait(0.5)
                continue
            idle = 0
            if self.place_somewhere():
                placed += 1
                self.wait(1.2)
            else:
                self.wait(1.5)
        sys.exit("the game did not end after %d pieces" % max_moves)


def centre(box):
    return (box[0] + box[2] / 2, box[1] + box[3] / 2)


def contains(box, point):
    return box[0] <= point[0] <= box[0] + box[2] and box[1] <= point[1] <= box[1] + box[3]


class SlideKeyPlayer(KeyPlayer):
    """Block Slide by keys: the cursor walks the blocks, Return takes one, Left and Right
    slide it, Return drops it."""

    def holding(self):
        # The column highlight of a held block: a tall, narrow band over the board.
        return any(n["box"][3] > 400 and n["box"][2] < 500 for n in self.nodes("type=LayerColor"))

    def board_state(self):
        tree = self.ask("dump")["tree"]
        found = []

        def visit(node, inside):
            inside = inside or node["type"] == "DragDragMap"
            if inside and node.get("frame", "").startswith("driftyBlock"):
                found.append((node["frame"], tuple(round(v) for v in node["box"])))
            for child in node.get("children", []):
                visit(child, inside)

        visit(tree, False)
        return sorted(found)

    def ended(self):
        return self.boxes_up()

    def try_move(self, row, block, shift):
        """Walks the cursor to the block-th block of the row-th row with blocks and slides
        it by shift columns; True when the board changed, None when it could not be taken."""
        for arrow, times in (("Down", 10), ("Left", 10)):
            for _ in range(times):
                self.key(arrow)
        for _ in range(row):
            self.key("Up")
        for _ in range(10):
            self.key("Left")
        for _ in range(block):
            self.key("Right")
        self.key("Return")
        if not self.holding():
            return None
        before = self.board_state()
        for _ in range(abs(shift)):
            self.key("Right" if shift > 0 else "Left")
        self.key("Return")
        self.wait(2.5)
        return self.board_state() != before

    def play(self, max_moves=300):
        moves = idle = 0
        shifts = [1, -1, 2, -2, 3, -3, 4, -4, 5, -5, 6, -6, 7, -7]
        while moves < max_moves:
            if self.ended():
                return moves
            moved = False
            for row in range(8):
                for block in range(8):
                    for shift in shifts:
                        if self.ended():
                            return moves
                        outcome = self.try_move(row, block, shift)
                        if outcome:
                            moved = True
                            break
                        if outcome is None:
                            break  # this block cannot be taken (a tutorial names another)
                    if moved:
                        break
                if moved:
                    break
            if not moved:
                idle += 1
                if idle > 20:
                    sys.exit("no block could be moved and the game did not end")
                self.wait(1)
            else:
                idle = 0
            moves += moved
        sys.exit("Block Slide did not end after %d moves" % max_moves)
