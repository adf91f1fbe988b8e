#pragma once

#include <cstddef>
#include <vector>

namespace qe {

class Action;
class Node;

// Steps every running action once a frame. Targets are visited in the order they first got
// an action, and each target's actions in the order they were added. A target is retained
// while it has actions, so an action never outlives the node it moves.
class ActionManager {
public:
    ~ActionManager();
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    void update(float dt);
    // Whether any action would step in the next update (its target not paused).
    bool hasRunningActions() const;
    // The same, counting only targets that show (they and every ancestor visible): an action
    // under a hidden node changes nothing on screen, so it need not keep a window awake.
    bool hasRunningActionsOnShownNodes() const;

private:
    struct Entry {
        Node* target;
        std::vector<Action*> actions;  // null once removed; compacted after the frame
        bool paused;
    };
    Entry* find(const Node* target);
    const Entry* find(const Node* target) const;
    void detach(Entry& entry, size_t index);
    void compact();

    std::vector<Entry> _entries;
    bool _updating = false;
};

}  // namespace qe
