#pragma once
// The save notice of the start screen: after a zone pick, when a save file
// could not be read and was set aside, when its last good copy was loaded in
// its place, or when some of its values could not be used, the player is told
// before the city opens: which save, what was kept, and where the set-aside
// copy lies. `btnSaveNoticeOK` (or Back) closes it and the city opens.
#include <filesystem>
#include <string>

#include "scene/FeaturePopup.h"

namespace xiyou {

class GameSaves;

class SaveNoticePopup : public FeaturePopup {
public:
    SaveNoticePopup();

    // What the player is told about the zone just read; "" when every file
    // was read whole (or missing: a first start).
    static std::string noticeText(const GameSaves& saves, const std::filesystem::path& dataDir);

    // Shows the text; the city opens when the popup closes.
    void show(const std::string& text);

private:
    Label* text_ = nullptr;
    ScrollBox* box_ = nullptr;
};

}  // namespace xiyou
