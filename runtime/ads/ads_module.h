#pragma once
namespace sw::rt {

// Console words that steer the installed LocalAds:
//   ads fill RATE          share of loads that fill (0..1)
//   ads delay SECONDS      time from a load to its outcome
//   ads play SECONDS       time an interstitial or video is on screen
//   ads fail next [N]      the next N loads fail (1 when not given)
//   ads skip next [N]      the player closes the next N videos early: no reward
//   ads thread own|main    the thread the events arrive on
//   ads log                prints what the service did, one line each
// and the reads Ads.readyVideos, Ads.readyInterstitials, Ads.visibleBanners.
// Call it once per process.
void registerAdsConsole();

}  // namespace sw::rt
