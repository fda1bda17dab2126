#pragma once
// Node: one element of the retained scene tree. It has a name, a position
// relative to its parent, a scale, visibility, a tint, a draw order, a size
// (for widgets: the rectangle from the position; for sprites: the box centred
// on the position), and the children it owns.
//
// Every node has a Lifetime: callbacks and connections it hands out through
// `guard()` die with it. Freeing a node from inside a handler is deferred
// (`queueFree`): it leaves the game at once (hidden, its guards dead) and is
// deleted when the handler returns to the loop.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Lifetime.h"
#include "scene/Types.h"

namespace xiyou {

class SceneTree;
class Camera;
class NodeRecycler;

enum class NodeKind {
    Node,
    Label,
    Button,
    CheckBox,
    TextField,
    ProgressBar,
    Panel,
    Popup,
    Grid,
    ScrollBox,
    ColorPicker,
    Sprite,
    AnimatedSprite,
    Camera,
    Shape,      // a circle, ring, rounded rectangle or line (scene/Shapes.h)
    Particles,  // a particle system (scene/Shapes.h)
    Custom,     // drawn by a draw hook of the renderer (effects, backgrounds)
};

// While the game is paused only nodes that process Always receive input.
enum class PauseMode { Inherit, Always };

class Node {
public:
    explicit Node(std::string name = {});
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    virtual NodeKind kind() const { return NodeKind::Node; }

    std::string name;
    Vec2 position;
    Vec2 scale{1, 1};
    double rotation = 0;  // radians, for sprites
    Vec2 size;
    bool visible = true;
    Color tint = Color::white();
    int zIndex = 0;      // draw order among siblings (higher on top), then raise, then child order
    int raiseOrder = 0;  // set by raiseToTop: later raises draw above siblings of the same zIndex
    PauseMode pauseMode = PauseMode::Inherit;
    // Interactive nodes take presses; a modal node blocks presses behind it.
    bool mouseFilterStop = false;
    // A camera among the children: the other children are seen through it.
    Camera* camera = nullptr;

    // --- tree ---
    template <class T, class... Args>
    T& add(Args&&... args) {
        auto child = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *child;
        addChild(std::move(child));
        return ref;
    }
    Node& addChild(std::unique_ptr<Node> child);
    // Takes a child out of this node, handing over its ownership.
    std::unique_ptr<Node> removeChild(Node& child);
    void removeAllChildren();
    Node* parent() const { return parent_; }
    const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
    SceneTree* tree() const { return tree_; }

    // Depth-first search of the subtree (this node included) by name.
    Node* find(const std::string& name);
    const Node* find(const std::string& name) const;
    template <class T>
    T* findAs(const std::string& nodeName) {
        return dynamic_cast<T*>(find(nodeName));
    }
    // A named control that must exist (a screen's own control): throws when not.
    template <class T>
    T& get(const std::string& nodeName) {
        T* n = findAs<T>(nodeName);
        if (!n) throw std::logic_error("no control named " + nodeName);
        return *n;
    }

    // --- lifetime ---
    Guard guard() const { return life_.guard(); }
    void queueFree();
    bool freed() const { return queuedFree_; }

    // --- reuse (scene/NodePool.h) ---
    // Puts the node's own state back as a new one stands: here what every node
    // has (the name and the children stay); a kind kept in a pool adds its
    // own fields and drops children it did not make. Called by a pool on a
    // node that is in no tree.
    virtual void resetForReuse();

    // --- geometry ---
    // Position in the 360x640 frame (parents' positions and scales applied).
    Vec2 globalPosition() const;
    Vec2 globalScale() const;
    // The node's rectangle in frame coordinates (widgets: from the position).
    virtual Rect globalRect() const;
    // Visible here and in every parent.
    bool visibleInTree() const;
    // Pauses to the game affect this node.
    bool processesWhilePaused() const;

    // Draws (and takes presses) above every sibling of the same zIndex.
    void raiseToTop();

    void show() { visible = true; }
    void hide() { visible = false; }

    // Children sorted for drawing (zIndex, then insertion order).
    std::vector<Node*> drawOrder() const;

protected:
    // Called after the node joins a tree (itself or an ancestor attached).
    virtual void enteredTree() {}

private:
    friend class SceneTree;
    friend class NodeRecycler;
    void setTree(SceneTree* tree);
    // Taken back from freeing: the node and its subtree are in the game again.
    void revive();
    // The pool a freed node goes back to, while that pool lives.
    NodeRecycler* recycler() const { return recycleAlive_.alive() ? recycler_ : nullptr; }
    NodeRecycler* recycler_ = nullptr;
    Guard recycleAlive_;

    Node* parent_ = nullptr;
    SceneTree* tree_ = nullptr;
    // Some node at or below one of the children is queued for freeing: the
    // tree's sweep visits only such branches.
    bool freedBelow_ = false;
    void markFreedBelow();
    std::vector<std::unique_ptr<Node>> children_;
    Lifetime life_;
    bool queuedFree_ = false;
};

// A pointer to a node that knows when the node is gone.
template <class T>
class Ref {
public:
    Ref() : guard_(Guard::none()) {}
    Ref(T* node) : ptr_(node), guard_(node ? node->guard() : Guard::none()) {}  // NOLINT

    T* get() const {
        if (!ptr_ || !guard_.alive()) return nullptr;
        return ptr_->freed() ? nullptr : ptr_;
    }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    T* ptr_ = nullptr;
    Guard guard_;
};

}  // namespace xiyou
