#pragma once
// The equipment handbook: one row for every "zb-" item of the catalogue, in
// catalogue order, with its icon, the first line of its description
// (`lblTip`) and its stats (`lblTip2`). Built at the first opening, reused
// after; `btnTJClose` closes it.
#include "scene/FeaturePopup.h"

namespace xiyou {

class CityHost;
struct FeatureContext;

class TuJianPopup : public FeaturePopup {
public:
    TuJianPopup(FeatureContext& game, CityHost& host);

    ScrollBox& list() { return *list_; }
    int rowCount() const { return rows_; }

protected:
    void opened() override;

private:
    FeatureContext& game_;
    ScrollBox* list_ = nullptr;
    int rows_ = 0;
};

}  // namespace xiyou
