#pragma once
// The rename popup: the field `txtName` holds the current name when it opens;
// `btnNameQueDing` checks the new name (length, special signs, forbidden
// characters and words, in that order) and keeps it.
#include "scene/FeaturePopup.h"

namespace xiyou {

class CityHost;
struct FeatureContext;
class TextField;

class UIGaiMingPopup : public FeaturePopup {
public:
    UIGaiMingPopup(FeatureContext& game, CityHost& host);

    TextField& txtName() { return *field_; }
    void _on_btnNameQueDing_pressed();

protected:
    void opened() override;

private:
    FeatureContext& game_;
    CityHost& host_;
    TextField* field_ = nullptr;
};

}  // namespace xiyou
