#pragma once
// Art coverage: every art key a subtree asks for (a sprite's art, a button's
// icon), shown or hidden, checked against the art table. A key that would
// draw the neutral placeholder is reported with the path of the node that
// asks for it, "MapZhuCheng/LiXianPopup/sprLXIcon: sprite art deco-sparkle".
// Add a screen or a popup to the walk by building it and passing its root.
#include <string>
#include <vector>

#include "render/ArtTable.h"
#include "scene/Button.h"
#include "scene/Node.h"
#include "scene/Sprite.h"

namespace xiyou::testing {

namespace detail {
inline void collectMissingArt(const Node& n, const ArtTable& art, const std::string& parentPath,
                              std::vector<std::string>& out) {
    if (n.freed()) return;
    const std::string path = parentPath.empty() ? n.name : parentPath + "/" + n.name;
    if (n.kind() == NodeKind::Sprite || n.kind() == NodeKind::AnimatedSprite) {
        const auto& s = static_cast<const Sprite&>(n);
        // An empty key is a sprite with no picture (an empty slot): nothing drawn.
        if (!s.art.empty() && !art.known(s.art))
            out.push_back(path + ": sprite art \"" + s.art + "\"");
    } else if (n.kind() == NodeKind::Button) {
        const auto& b = static_cast<const Button&>(n);
        // An empty icon is a button without one.
        if (!b.icon.empty() && !art.known(b.icon)) {
            out.push_back(path + ": button icon \"" + b.icon + "\"");
        }
    }
    for (const auto& child : n.children()) collectMissingArt(*child, art, path, out);
}
}  // namespace detail

// Every sprite art key and button icon key under `root` (itself included)
// that has no art of its own or of its family, one line each.
inline std::vector<std::string> missingArt(const Node& root, const ArtTable& art) {
    std::vector<std::string> out;
    detail::collectMissingArt(root, art, {}, out);
    return out;
}

inline std::vector<std::string> missingArt(const Node& root) {
    const ArtTable art;
    return missingArt(root, art);
}

}  // namespace xiyou::testing
