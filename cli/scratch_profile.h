#pragma once
// A fresh profile of its own in the temp folder, removed at the end: what a command plays on
// when it is to change no player's progress.
#include <string>

struct ScratchProfile {
  // `prefix` names the folder: stuntway-run-XXXXXX. The path is empty when none could be made.
  explicit ScratchProfile(const std::string& prefix);
  ~ScratchProfile();
  ScratchProfile(const ScratchProfile&) = delete;
  ScratchProfile& operator=(const ScratchProfile&) = delete;
  std::string path;
};
