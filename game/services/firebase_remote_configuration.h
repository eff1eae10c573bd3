#pragma once
// Tunes the ads, the rate-us prompt, the leaderboard button and the banners from the
// remote-configuration service. One pass writes 19 targets in a fixed order (the rows of
// kRows in the .cpp): rows 1 to 4 from the record `data`, the others one remote key each. A pass
// stops at the first row whose value does not read; the targets of that row and later rows
// keep what they held. A pass runs on the first frame (from the values active since an earlier
// run) and once more after a fetch succeeds.
//
// The fetch answers on a thread of the service's own; the answer is handed to the game thread
// through the main-thread queue, so every write of a pass happens on the game thread in row order.
#include <optional>
#include <string>

#include "platform/behaviour.h"
#include "platform/remote_config.h"
#include "services/remote_property_data.h"

class FirebaseRemoteConfiguration final : public sw::Behaviour {
 public:
  static constexpr const char* kRecordKey = "RemoteDataCarGame";

  static inline FirebaseRemoteConfiguration* instance = nullptr;

  // The local record, given by the scene.
  std::string WinCounter = "0";
  std::string LoseCounter = "0";
  std::string BackButtonAd = "0";
  std::string ExtraTwoX = "0";
  // The record in force; nullopt when the fetched set held none.
  std::optional<RemotePropertyData> data;

  void awake() override;
  void onDestroy() override;
  void start() override;

  void FetchLibrary();
  void DefaultValues();
  void RefillInGameValuesWithRemote();
  void RefillRemoteValue();
  void FetchComplete(sw::RemoteFetchOutcome outcome);
  void remotejsondatainit();

  // Rows applied by the last pass (0..19), for reports and tests.
  int rowsAppliedLastPass() const { return rowsApplied_; }

  static void describe(sw::TypeBuilder<FirebaseRemoteConfiguration>& t);
  static void resetProcessState() { instance = nullptr; }

 private:
  // Rows `first`..`last` (1-based); false when a row did not read (`logError`: say so).
  bool applyRows(int first, int last, bool logError);

  int rowsApplied_ = 0;
  bool fetchRequested_ = false;
};
