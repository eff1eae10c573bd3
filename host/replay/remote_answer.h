#pragma once
// The remote configuration's answers as replay inputs: what a fetch brought, kept so a replay
// gives the game the same answer in the same frame without asking the server again.
#include <optional>

#include "replay/replay_file.h"
#include "runtime/services/local_remote_config.h"

namespace replay {

// The RemoteAnswer input of `answer`, given in step `step`.
Event eventOf(const sw::rt::LocalRemoteConfig::FetchAnswer& answer, long step);
// The answer an input holds; nullopt when it is no RemoteAnswer or its text does not read.
std::optional<sw::rt::LocalRemoteConfig::FetchAnswer> answerOf(const Event& e);

}  // namespace replay
