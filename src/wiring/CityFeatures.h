#pragma once
// The main city's button table: every button of the city with the feature
// or action behind it. Adding a feature screen is one class and one row here.
#include "hub/CityButtons.h"

namespace xiyou {

const CityButtonTable& cityButtonTable();

}  // namespace xiyou
