#pragma once
// The online services' part of the play report: the analytics events and user properties of this
// play, the remote values in force at its end, and the profile's game services.
#include <nlohmann/json.hpp>

nlohmann::json servicesReportJson();
