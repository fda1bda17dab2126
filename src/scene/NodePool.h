#pragma once
// NodePool: nodes of one kind kept for reuse, for what is made and gone many
// times a second (a battle's magic bursts and floating numbers). `take` hangs
// a node on a parent: one used before, put back as a new one stands
// (`resetForReuse`), or a new one. A node taken from a pool goes back to it
// instead of being deleted when it is freed (by itself, or with a parent that
// clears its children) and the tree sweeps it; its guards die at the free as
// any node's do, so nothing of its last life reaches the next. The pool keeps
// at most `keep` idle nodes; one more given back is deleted. Nodes of a pool
// that is gone are deleted as usual.
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Lifetime.h"
#include "scene/Node.h"

namespace xiyou {

// What the tree's sweep hands a freed pooled node to.
class NodeRecycler {
public:
    virtual ~NodeRecycler() = default;
    // The node, out of every tree.
    virtual void recycle(std::unique_ptr<Node> node) = 0;

protected:
    static void bind(Node& node, NodeRecycler& pool, Guard alive) {
        node.recycler_ = &pool;
        node.recycleAlive_ = alive;
    }
    static void revive(Node& node) { node.revive(); }
};

template <class T>
class NodePool final : public NodeRecycler {
public:
    using Make = std::function<std::unique_ptr<T>()>;

    explicit NodePool(Make make, std::size_t keep = 32) : make_(std::move(make)), keep_(keep) {}
    NodePool(const NodePool&) = delete;
    NodePool& operator=(const NodePool&) = delete;

    // A node as a new one stands, added to `parent`.
    T& take(Node& parent) {
        std::unique_ptr<T> node;
        if (!idle_.empty()) {
            node = std::move(idle_.back());
            idle_.pop_back();
            revive(*node);
            node->resetForReuse();
        } else {
            node = make_();
            bind(*node, *this, life_.guard());
            ++made_;
        }
        return static_cast<T&>(parent.addChild(std::move(node)));
    }

    void recycle(std::unique_ptr<Node> node) override {
        if (idle_.size() >= keep_) return;
        idle_.emplace_back(static_cast<T*>(node.release()));
    }

    // Nodes waiting for their next use, and nodes made in all (tests).
    std::size_t idleCount() const { return idle_.size(); }
    std::size_t madeCount() const { return made_; }

private:
    Make make_;
    std::size_t keep_;
    std::vector<std::unique_ptr<T>> idle_;
    std::size_t made_ = 0;
    Lifetime life_;
};

}  // namespace xiyou
