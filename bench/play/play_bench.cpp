// A whole play as `stuntway play --levels 1-100` plays it on a fresh profile (the launch screen
// and its ad, the menus and their bonuses, the loading screens, every level driven by the
// autopilot, the result pages, the double-reward videos), with every heap call of every frame on
// the game thread counted: malloc and its kin (so every `new`, and what Bullet's and SQLite's pools
// ask of the heap). A level entry builds objects and is counted apart: the frame that asks for a
// scene (the loading screen asking for the level's), the frame it becomes active in and the new
// scene's first frame, where it builds the level. The goal for every other frame is none.
//
// The play is recorded for replays as `play` records it (--no-record leaves the recorder out).
//
// --sites prints where the frames allocate: the stacks of their heap calls, grouped, most
// frequent first (slower: a backtrace per call).
#include <benchmark/benchmark.h>
#include <cxxabi.h>
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game_boot.h"
#include "heap_calls.h"
#include "platform/game_events.h"
#include "play/auto_player.h"
#include "replay/recorder.h"
#include "runtime/boot/engine.h"
#include "runtime/core/log_capture.h"
#include "runtime/core/scene_manager_impl.h"
#include "runtime/core/world.h"
#include "runtime/prefs/sqlite_memory.h"

namespace {

bool g_sites = false;
bool g_record = true;
bool g_sqliteWrapped = false;

// What a play's frames did with the heap, level entries apart from the rest.
struct FrameTally {
  std::int64_t frames = 0, allocating = 0, allocatingOrSqlite = 0;
  std::uint64_t calls = 0, news = 0, sqlite = 0, frees = 0, most = 0;
  void add(const heapcalls::Counts& c) {
    ++frames;
    allocating += c.calls > 0;
    allocatingOrSqlite += c.calls > 0 || c.sqlite > 0;
    calls += c.calls;
    news += c.news;
    sqlite += c.sqlite;
    frees += c.frees;
    most = std::max(most, c.calls);
  }
};

// Brackets every frame of the world: counting on at its start, off at its end, the frame then
// filed as a level entry or not.
class FrameCounter final : public sw::rt::FrameObserver {
 public:
  explicit FrameCounter(sw::rt::World& world) : world_(world), seenActivations_(world.scenes().activations()) {
    // A scene made active before the play (the first one, at boot) has its first frame to come.
    entryNext_ = true;
  }

  void frameBegins() override {
    activationsAtBegin_ = world_.scenes().activations();
    requestsAtBegin_ = world_.scenes().requests();
    heapcalls::begin();
  }

  void frameEnds() override {
    const heapcalls::Counts c = heapcalls::end();
    const std::uint64_t now = world_.scenes().activations();
    const bool activatedHere = now != activationsAtBegin_;
    const bool asked = world_.scenes().requests() != requestsAtBegin_;
    const bool firstOfScene = entryNext_ || activationsAtBegin_ != seenActivations_;
    seenActivations_ = now;
    entryNext_ = activatedHere;
    if (asked || activatedHere || firstOfScene) {
      entries.add(c);
      return;
    }
    others.add(c);
    if (g_sites && c.calls > 0) {
      for (int i = 0; i < heapcalls::keptStacks(); ++i) {
        void* const* frames = nullptr;
        const int depth = heapcalls::stack(i, &frames);
        ++sites[std::vector<void*>(frames, frames + depth)];
      }
    }
  }

  FrameTally entries, others;
  std::map<std::vector<void*>, int> sites;  // a heap call's stack: how many made there

 private:
  sw::rt::World& world_;
  std::uint64_t seenActivations_ = 0;
  std::uint64_t activationsAtBegin_ = 0;
  std::uint64_t requestsAtBegin_ = 0;
  bool entryNext_ = false;
};

std::string symbolOf(void* address) {
  Dl_info info{};
  if (dladdr(address, &info) == 0 || info.dli_sname == nullptr) {
    char raw[64];
    std::snprintf(raw, sizeof raw, "%p", address);
    return std::string(raw) + (info.dli_fname ? std::string(" in ") + info.dli_fname : std::string());
  }
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status),
                                                   std::free);
  std::string name = status == 0 && demangled ? demangled.get() : info.dli_sname;
  if (name.size() > 160) name = name.substr(0, 157) + "...";
  // The place in its file, for addr2line -e FILE -i ADDRESS (the caller's line: one byte back).
  char place[32];
  std::snprintf(place, sizeof place, " [+%#lx]",
                static_cast<unsigned long>(static_cast<char*>(address) - static_cast<char*>(info.dli_fbase) - 1));
  return name + place;
}

void printSites(const FrameCounter& counter) {
  std::vector<std::pair<int, const std::vector<void*>*>> sorted;
  for (const auto& [stack, frames] : counter.sites) sorted.emplace_back(frames, &stack);
  std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::printf("\nwhere the frames (level entries aside) call the heap (the first %d calls of a frame), %zu stacks:\n",
              heapcalls::kStacksKept, sorted.size());
  int shown = 0;
  for (const auto& [frames, stack] : sorted) {
    if (++shown > 40) break;
    std::printf("\n%d calls:\n", frames);
    for (void* address : *stack) {
      const std::string name = symbolOf(address);
      std::printf("    %s\n", name.c_str());
      if (name.starts_with("sw::rt::World::runFrame")) break;
    }
  }
}

// A fresh profile in the temporary folder, gone when the play is.
struct ScratchProfile {
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("stuntway-play-bench-" + std::to_string(::getpid()));
  ScratchProfile() { std::filesystem::remove_all(dir); }
  ~ScratchProfile() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

void BM_WholePlay(benchmark::State& state) {
  const int last = static_cast<int>(state.range(0));
  FrameTally entries, others;
  double gameSeconds = 0, wallSeconds = 0;
  bool completed = true;
  for (auto _ : state) {
    ScratchProfile profile;
    sw::rt::setLogEcho(false, false);
    sw::rt::EngineOptions eo;
    eo.profileDir = profile.dir.string();
    eo.contentDir = STUNTWAY_CONTENT_DIR;
    std::string error;
    auto engine = bootGame(eo, &error);
    if (!engine) {
      state.SkipWithError(("engine not started: " + error).c_str());
      return;
    }
    PlayOptions o;
    o.first = 1;
    o.last = last;
    o.quiet = true;
    std::FILE* sink = std::fopen("/dev/null", "w");
    Timeline timeline(sink, false, false);
    // The player's own listener of the game's events runs inside frames but is not the game: it
    // is told each event between these two, which leave it out of the count.
    sw::GameEvents::Subscription pauseForPlayer([](const sw::GameEvent&) { heapcalls::pause(); });
    AutoPlayer player(*engine, o, timeline);
    // Recorded as `play` records it: begun before the launch, the timeline's lines as its notes.
    replay::Recorder recorder(*engine, {.mode = "play", .program = "bench", .commandLine = "play"});
    if (g_record) {
      player.beforeLaunch = [&] {
        recorder.begin();
        recorder.launched();
      };
      timeline.tap = [&](const std::string& text) {
        if (!player.observing()) recorder.note(text);
      };
    }
    sw::GameEvents::Subscription resumeAfterPlayer([](const sw::GameEvent&) { heapcalls::resume(); });
    FrameCounter counter(engine->world());
    engine->world().setFrameObserver(&counter);
    const auto t0 = std::chrono::steady_clock::now();
    completed = player.run() && completed;
    timeline.tap = nullptr;
    recorder.finish(player.stopReason());
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    engine->world().setFrameObserver(nullptr);
    gameSeconds += player.gameSeconds();
    entries = counter.entries;
    others = counter.others;
    if (g_sites) printSites(counter);
    engine.reset();
    std::fclose(sink);
  }
  if (!completed) state.SkipWithError("the play did not complete every level");
  std::string label = g_record ? "recorded" : "not recorded";
  if (!g_sqliteWrapped) label += ", SQLite's allocator not told apart";
  state.SetLabel(label);
  auto& k = state.counters;
  k["frames"] = static_cast<double>(others.frames);
  k["allocating_frames"] = static_cast<double>(others.allocating);
  k["max_heap_calls_a_frame"] = static_cast<double>(others.most);
  k["heap_calls"] = static_cast<double>(others.calls);
  k["of_which_new"] = static_cast<double>(others.news);
  k["sqlite_allocator_calls"] = static_cast<double>(others.sqlite);
  // Frames that call the heap or SQLite's allocator (which its pool serves without the heap).
  k["frames_heap_or_sqlite"] = static_cast<double>(others.allocatingOrSqlite);
  k["frees"] = static_cast<double>(others.frees);
  k["entry_frames"] = static_cast<double>(entries.frames);
  k["entry_heap_calls"] = static_cast<double>(entries.calls);
  k["entry_max_a_frame"] = static_cast<double>(entries.most);
  // Counted, so a little slower than the program: the campaign's own speed is measured on it.
  k["x_real_time"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
}
BENCHMARK(BM_WholePlay)->Arg(100)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  // Before anything opens a database: SQLite's allocator can be set and wrapped only then. The
  // wrapper counts what SQLite asks of the store's pool; what the pool asks of the heap goes
  // through malloc like any other heap call.
  sw::rt::installSqliteMemory();
  g_sqliteWrapped = heapcalls::wrapSqliteAllocator();
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--sites") == 0) {
      g_sites = true;
      continue;
    }
    if (std::strcmp(argv[i], "--no-record") == 0) {
      g_record = false;
      continue;
    }
    args.push_back(argv[i]);
  }
  int count = static_cast<int>(args.size());
  heapcalls::keepStacks(g_sites);
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
