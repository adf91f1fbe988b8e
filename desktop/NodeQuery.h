#pragma once

#include <string>
#include <vector>

namespace qe {
class Node;
}

// A driver query: key=value terms that must all match a node. Keys are text (label
// string), frame (sprite frame name), tag, type (the node's type name) and name. A text
// term runs to the end of the line unless another known key= term follows it, so texts
// may hold spaces.
class NodeQuery {
public:
    struct Term {
        std::string key, value;
    };

    // False with a reason when the text holds no term, an unknown key or a tag that is no number.
    static bool parse(const std::string& text, NodeQuery& out, std::string& error);
    bool matches(const qe::Node* node) const;
    const std::vector<Term>& terms() const { return _terms; }

private:
    std::vector<Term> _terms;
};
