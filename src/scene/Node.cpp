/*
 * Keeps the ownership, lifetime and geometry of the scene tree. A parent owns its children, and
 * attaching a subtree passes the tree pointer down through it. Freeing happens in two steps:
 * queueFree hides the subtree, kills its guards and marks the path up to the root, and the tree's
 * later sweep follows those marks to take the nodes out. Global geometry is not cached but worked
 * out through the parents at each call.
 */
#include "scene/Node.h"

#include <algorithm>

#include "scene/SceneTree.h"
#include "scene/Sprite.h"

namespace xiyou {

Node::Node(std::string n) : name(std::move(n)) {}

Node::~Node() = default;

Node& Node::addChild(std::unique_ptr<Node> child) {
    Node& ref = *child;
    // A subtree may arrive with freed nodes in it; without the mark the sweep would pass this
    // branch by.
    if (child->queuedFree_ || child->freedBelow_) markFreedBelow();
    child->parent_ = this;
    children_.push_back(std::move(child));
    // Done after the push, so enteredTree already sees the parent and its child list.
    if (tree_) ref.setTree(tree_);
    return ref;
}

std::unique_ptr<Node> Node::removeChild(Node& child) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [&](const auto& c) { return c.get() == &child; });
    // Only a direct child can be taken out; for any other node the result is null and nothing
    // changes.
    if (it == children_.end()) return nullptr;
    std::unique_ptr<Node> out = std::move(*it);
    children_.erase(it);
    out->parent_ = nullptr;
    out->setTree(nullptr);
    return out;
}

void Node::removeAllChildren() {
    for (auto& c : children_) c->queueFree();
}

void Node::setTree(SceneTree* tree) {
    const bool entering = tree && tree_ != tree;
    tree_ = tree;
    // Children go first, so a node's enteredTree runs when its whole subtree has the tree pointer.
    for (auto& c : children_) c->setTree(tree);
    if (entering) enteredTree();
}

Node* Node::find(const std::string& n) {
    // A node queued for freeing has left the game, and its subtree with it.
    if (queuedFree_) return nullptr;
    // Names of one length mostly differ in their last byte: checked before
    // the whole name is compared.
    if (name.size() == n.size() && (n.empty() || name.back() == n.back()) && name == n) return this;
    for (auto& c : children_) {
        if (Node* f = c->find(n)) return f;
    }
    return nullptr;
}

const Node* Node::find(const std::string& n) const { return const_cast<Node*>(this)->find(n); }

void Node::queueFree() {
    if (queuedFree_) return;
    queuedFree_ = true;
    visible = false;
    life_.reset();  // every callback it handed out is dropped from now on
    for (auto& c : children_) c->queueFree();
    if (parent_) parent_->markFreedBelow();
    if (tree_) tree_->noteFreed();
}

void Node::resetForReuse() {
    position = {};
    scale = {1, 1};
    rotation = 0;
    size = {};
    visible = true;
    tint = Color::white();
    zIndex = 0;
    raiseOrder = 0;
    pauseMode = PauseMode::Inherit;
    mouseFilterStop = false;
    camera = nullptr;
}

void Node::revive() {
    // Only the flags are cleared: visible stays false from queueFree, and resetForReuse restores
    // it for the pooled node itself, not for its children.
    queuedFree_ = false;
    freedBelow_ = false;
    for (auto& c : children_) c->revive();
}

void Node::markFreedBelow() {
    // Stops at the first marked node, since a marked node's ancestors are marked too.
    for (Node* p = this; p && !p->freedBelow_; p = p->parent_) p->freedBelow_ = true;
}

Vec2 Node::globalPosition() const {
    if (!parent_) return position;
    const Vec2 ps = parent_->globalScale();
    const Vec2 pp = parent_->globalPosition();
    Vec2 local = position;
    // The camera's offset is in the parent's units, so it comes off before scaling; the camera
    // itself is not shifted. Without a camera, a child at (10, 5) under a parent at (100, 50) with
    // scale 2 lands at (120, 60).
    if (parent_->camera && parent_->camera != this && parent_->camera->current) {
        local -= parent_->camera->viewOrigin();
    }
    return {pp.x + local.x * ps.x, pp.y + local.y * ps.y};
}

Vec2 Node::globalScale() const {
    if (!parent_) return scale;
    const Vec2 ps = parent_->globalScale();
    return {ps.x * scale.x, ps.y * scale.y};
}

Rect Node::globalRect() const {
    const Vec2 p = globalPosition();
    const Vec2 s = globalScale();
    return {p.x, p.y, size.x * s.x, size.y * s.y};
}

bool Node::visibleInTree() const {
    for (const Node* n = this; n; n = n->parent_) {
        if (!n->visible) return false;
    }
    return true;
}

bool Node::processesWhilePaused() const {
    for (const Node* n = this; n; n = n->parent_) {
        if (n->pauseMode == PauseMode::Always) return true;
    }
    return false;
}

std::vector<Node*> Node::drawOrder() const {
    std::vector<Node*> out;
    out.reserve(children_.size());
    for (const auto& c : children_) out.push_back(c.get());
    // The sort must be stable: siblings equal in both keys keep their child order.
    std::stable_sort(out.begin(), out.end(), [](const Node* a, const Node* b) {
        return a->zIndex != b->zIndex ? a->zIndex < b->zIndex : a->raiseOrder < b->raiseOrder;
    });
    return out;
}

void Node::raiseToTop() {
    if (!parent_) return;
    int top = 0;
    for (const auto& c : parent_->children_) {
        if (c.get() != this && c->zIndex == zIndex) top = std::max(top, c->raiseOrder);
    }
    // A tie also raises, as child order would decide it otherwise. Against siblings at 0 and 3, a
    // node at 2 or 3 becomes 4, while one at 5 stays.
    if (raiseOrder <= top) raiseOrder = top + 1;
}

}  // namespace xiyou
