#pragma once
// ReplayView: shows a subtree that lives in another scene tree (the copy of
// the game a replay runs on) where this node stands in the drawn tree. The
// renderer draws `source` in this node's place in the draw order, at the
// source's own frame coordinates; input never reaches it.
#include "scene/Node.h"

namespace xiyou {

class ReplayView : public Node {
public:
    using Node::Node;
    NodeKind kind() const override { return NodeKind::Custom; }
    // Not owned; null draws nothing. The owner clears it before the source goes.
    Node* source = nullptr;
};

}  // namespace xiyou
