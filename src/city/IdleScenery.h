#pragma once
// IdleScenery: the six backgrounds of the idle map and their table `mapdata`.
// Each background is a node (its own position and scale in the world) holding
// a painted backdrop larger than the frame and the decorations of its scene:
// 东海龙宫 under the sea, 花果山 in the mountains, 阴曹地府 in the underworld,
// 南天门 at the gate of heaven, 天河 on the river of stars, 蟠桃园 in the
// peach garden. The painted backdrop (an art key of its own) holds the still
// scenery; the decorations over it live and move: bubbles rise, ghosts
// drift, petals fall, stars twinkle.
#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "scene/Sprite.h"

namespace xiyou {

class Loop;

// One row of `mapdata`: the node's name, its size in map units, the name
// shown in the map label, and the hero's spawn offset inside it.
struct MapRow {
    std::string_view node;
    double w;
    double h;
    std::string_view name;
    double sx;
    double sy;
};

// Row 6 is carried in the table and never chosen.
inline constexpr std::array<MapRow, 7> mapdata{{
    {"MapShuiJingGong", 1088, 2496, "东海龙宫", 260, 560},
    {"MBHuaGuoShan", 1088, 2496, "花果山", 300, 300},
    {"MBYinCaoDiFu", 1088, 2496, "阴曹地府", 300, 600},
    {"MBNanTianMen", 1088, 1856, "南天门", 400, 600},
    {"MBTianHe", 1088, 1856, "天河", 200, 600},
    {"MBPanTaoYuan", 1088, 1856, "蟠桃园", 100, 500},
    {"", 1088, 1856, "兜率宫", 512, 336},
}};

inline constexpr int kIdleBackgroundCount = 6;

class IdleScenery {
public:
    // Where the backgrounds stand in the world: side by side, one scale.
    static constexpr double kScale = 0.6;
    static constexpr double kSpacing = 800;
    static constexpr double kTop = 0;

    // Builds the six background nodes under `world` (returned in index order).
    std::vector<Node*> build(Node& world);

    // Puts the decorations of one background into the scene and takes the
    // others' out (kept here, ready to come back): only the background in
    // view carries its hundred-odd decorations, so the tree the game walks
    // stays small.
    void show(int index);
    // The decorations of a background, in the scene or not.
    Node& decorations(int index);
    bool decorationsShown(int index) const;

    // Moves the decorations of one background that lie within `view` (world
    // coordinates) to time t; those out of sight keep still.
    void animate(int index, double t, Rect view);

    // The art key of a background's backdrop.
    static std::string_view backdropArt(int index);

private:
    enum class Motion { Sway, Bob, Rise, Drift, Spin, Twinkle, Pulse };
    struct Moving {
        Node* node;
        Motion motion;
        Vec2 base;
        double amount;
        double speed;
        double phase;
    };

    void scatter(Node& bg, int index, std::string_view art, int count, double size, Rect area,
                 Motion motion, double amount, double speed);
    Sprite& place(Node& bg, int index, std::string_view art, Vec2 at, double size,
                  Motion motion = Motion::Sway, double amount = 0, double speed = 0);
    void decorate(Node& bg, int index, const MapRow& row);

    std::array<std::vector<Moving>, kIdleBackgroundCount> moving_;
    std::array<Node*, kIdleBackgroundCount> backgrounds_{};
    std::array<Node*, kIdleBackgroundCount> decos_{};
    std::array<std::unique_ptr<Node>, kIdleBackgroundCount> detached_;
    int placed_ = 0;  // decorations placed so far: the next one's phase
};

}  // namespace xiyou
