/*
 * Drives actions from update, keeping one entry per target with its list of actions. The manager
 * holds one reference per action slot and one per entry's target, both taken in addAction; detach
 * gives back the first and compact the second. Removal nulls the slot at once, and compact later
 * erases null slots and empty entries. While update runs, _updating puts off that second step, so
 * the indexes in its loops stay valid when a callback adds or removes actions.
 */
#include "engine/action/ActionManager.h"

#include <algorithm>

#include "engine/action/Action.h"
#include "engine/scene/Node.h"

namespace qe {

// Stops whatever is still attached first; compact then finds the entries empty and releases their
// targets.
ActionManager::~ActionManager() {
    for (Entry& e : _entries) {
        for (size_t i = 0; i < e.actions.size(); ++i) detach(e, i);
    }
    compact();
}

ActionManager::Entry* ActionManager::find(const Node* target) {
    for (Entry& e : _entries)
        if (e.target == target) return &e;
    return nullptr;
}

const ActionManager::Entry* ActionManager::find(const Node* target) const {
    for (const Entry& e : _entries)
        if (e.target == target) return &e;
    return nullptr;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    Entry* entry = find(target);
    if (!entry) {
        target->retain();
        // The paused argument counts just for a new entry. A target that already has one keeps its
        // state, and the argument is ignored.
        _entries.push_back({target, {}, paused});
        entry = &_entries.back();
    }
    action->retain();
    entry->actions.push_back(action);
    // Comes last because it is virtual and could call back into the manager, after which entry may
    // no longer be valid.
    action->startWithTarget(target);
}

void ActionManager::detach(Entry& entry, size_t index) {
    Action* action = entry.actions[index];
    if (!action) return;
    // Emptied before stop and release, so a call back into the manager from either finds no action
    // here and cannot release it twice.
    entry.actions[index] = nullptr;
    action->stop();
    action->release();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (Entry& e : _entries)
        for (size_t i = 0; i < e.actions.size(); ++i)
            if (e.actions[i] == action) {
                detach(e, i);
                if (!_updating) compact();
                // Has to leave the loops now, as compact may have erased the entry being walked.
                return;
            }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* e = find(target);
    if (!e) return;
    for (size_t i = 0; i < e->actions.size(); ++i) detach(*e, i);
    if (!_updating) compact();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Entry* e = find(target);
    if (!e) return;
    for (size_t i = 0; i < e->actions.size(); ++i)
        if (e->actions[i] && e->actions[i]->getTag() == tag) {
            detach(*e, i);
            break;
        }
    if (!_updating) compact();
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    Entry* e = find(target);
    if (!e) return;
    for (size_t i = 0; i < e->actions.size(); ++i)
        if (e->actions[i] && e->actions[i]->getTag() == tag) detach(*e, i);
    if (!_updating) compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const Entry* e = find(target);
    if (!e) return nullptr;
    for (Action* a : e->actions)
        if (a && a->getTag() == tag) return a;
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Entry* e = find(target);
    if (!e) return 0;
    return size_t(std::count_if(e->actions.begin(), e->actions.end(), [](Action* a) { return a; }));
}

void ActionManager::pauseTarget(Node* target) {
    if (Entry* e = find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Entry* e = find(target)) e->paused = false;
}

void ActionManager::update(float dt) {
    _updating = true;
    // Entries and actions added during the frame wait for the next one.
    const size_t entryCount = _entries.size();
    for (size_t ei = 0; ei < entryCount; ++ei) {
        const size_t actionCount = _entries[ei].actions.size();
        for (size_t ai = 0; ai < actionCount; ++ai) {
            // Re-read each time: a callback may have added entries and moved the vector.
            Entry& entry = _entries[ei];
            // Tested before each action, so a callback that pauses the target also holds back the
            // rest of its actions in this frame.
            if (entry.paused) break;
            Action* action = entry.actions[ai];
            if (!action) continue;
            // Keeps the action alive when its own step removes it, since isDone is still read
            // afterwards.
            action->retain();
            action->step(dt);
            Entry& after = _entries[ei];
            // A slot that no longer holds the action means the step already removed it, so there
            // is nothing left to detach.
            if (after.actions[ai] == action && action->isDone()) detach(after, ai);
            action->release();
        }
    }
    _updating = false;
    compact();
}

bool ActionManager::hasRunningActions() const {
    for (const Entry& e : _entries)
        if (!e.paused && std::any_of(e.actions.begin(), e.actions.end(), [](const Action* a) { return a != nullptr; }))
            return true;
    return false;
}

bool ActionManager::hasRunningActionsOnShownNodes() const {
    for (const Entry& e : _entries) {
        if (e.paused || std::none_of(e.actions.begin(), e.actions.end(), [](const Action* a) { return a != nullptr; }))
            continue;
        bool shown = true;
        // Climbs from the target itself and ends at the first hidden node or past the root. A
        // visible node with a hidden grandparent gives false.
        for (const Node* n = e.target; shown && n; n = n->getParent()) shown = n->isVisible();
        if (shown) return true;
    }
    return false;
}

void ActionManager::compact() {
    std::vector<Node*> released;
    // Null slots go first, so that an entry whose actions were all removed counts as empty in the
    // pass below.
    for (Entry& e : _entries)
        e.actions.erase(std::remove(e.actions.begin(), e.actions.end(), nullptr), e.actions.end());
    auto it = std::remove_if(_entries.begin(), _entries.end(), [&](const Entry& e) {
        if (!e.actions.empty()) return false;
        // Noted here because remove_if leaves unspecified contents behind the new end, too late to
        // read the target from there.
        released.push_back(e.target);
        return true;
    });
    _entries.erase(it, _entries.end());
    // Released last: a node destructor may come back here to remove its own actions.
    for (Node* n : released) n->release();
}

}  // namespace qe
