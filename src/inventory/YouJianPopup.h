#pragma once
// YouJianPopup: the mail popup of the main city (`btnYouJian`). Lists the
// mails of the mailbox, newest first: messages the game sent and the items a
// full inventory could not take, each with its take button; `btnLingQuQuanBu`
// takes every item that fits, `btnMailClose` closes it.
#include "scene/FeaturePopup.h"

namespace xiyou {

class CityHost;
struct FeatureContext;
class ScrollBox;

class YouJianPopup : public FeaturePopup {
public:
    YouJianPopup(FeatureContext& game, CityHost& host);

    // Rebuilds the list from the mailbox.
    void refresh();

protected:
    void opened() override { refresh(); }

private:
    void afterTake(int taken, bool full);

    FeatureContext& game_;
    CityHost& host_;
    ScrollBox* list_ = nullptr;
    Label* empty_ = nullptr;
};

}  // namespace xiyou
