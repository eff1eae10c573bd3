/*
 * Turns a recorded run into the bytes of a replay file and back, and writes, reads and checks such
 * files. encode puts a plain head (magic, format version, payload size) before a zlib-compressed
 * payload: the start and end as JSON, then the inputs, step hashes and checkpoints, each list led
 * by its count. decode takes the same parts in the same order, so the writing and reading
 * functions must change together. read adds the test that the run belongs to the caller's program
 * version and content hash, the latter as contentHash computes it.
 */
#include "replay/replay_file.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <zlib.h>

namespace replay {

namespace {

constexpr char kMagic[8] = {'S', 'W', 'R', 'E', 'P', 'L', 'A', 'Y'};
// A payload larger than this is no replay (a day of steps with an event each is far below).
constexpr std::uint64_t kMaxPayload = std::uint64_t{1} << 30;

class Writer {
 public:
  void u8(std::uint8_t v) { out_.push_back(static_cast<char>(v)); }
  // Seven bits to a byte, low bits first, the top bit set while more follow: 300 becomes AC 02,
  // and a number below 128 takes one byte.
  void varint(std::uint64_t v) {
    while (v >= 0x80) {
      u8(static_cast<std::uint8_t>(v | 0x80));
      v >>= 7;
    }
    u8(static_cast<std::uint8_t>(v));
  }
  // Folds the sign into the lowest bit so that small negatives stay short: 0, -1, 1, -2 become 0,
  // 1, 2, 3. A plain varint would spend ten bytes on -1.
  void svarint(std::int64_t v) { varint((static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63)); }
  // The bits themselves are kept, not a decimal text, so a replayed input equals the recorded one
  // exactly.
  void f32(float v) { fixed(std::bit_cast<std::uint32_t>(v), 4); }
  void u64(std::uint64_t v) { fixed(v, 8); }
  void str(const std::string& s) {
    varint(s.size());
    out_ += s;
  }
  std::string& bytes() { return out_; }

 private:
  void fixed(std::uint64_t v, int n) {
    for (int i = 0; i < n; ++i) u8(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  std::string out_;
};

// Takes the payload apart as Writer built it. Running out of bytes clears ok_ for good and yields
// zeros or empty text, so a caller may read several fields and ask ok() once. The bytes are held
// by reference: the string must outlive the reader.
class Reader {
 public:
  explicit Reader(const std::string& in) : in_(in) {}
  bool ok() const { return ok_; }
  std::uint8_t u8() {
    if (pos_ >= in_.size()) {
      ok_ = false;
      return 0;
    }
    return static_cast<std::uint8_t>(in_[pos_++]);
  }
  std::uint64_t varint() {
    std::uint64_t v = 0;
    // At most ten bytes, at shifts 0 to 63; if the tenth says that more follow, the number is
    // refused as damaged.
    for (int shift = 0; shift < 64 && ok_; shift += 7) {
      const std::uint8_t b = u8();
      v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
      if (!(b & 0x80)) return v;
    }
    ok_ = false;
    return 0;
  }
  std::int64_t svarint() {
    const std::uint64_t z = varint();
    return static_cast<std::int64_t>(z >> 1) ^ -static_cast<std::int64_t>(z & 1);
  }
  float f32() { return std::bit_cast<float>(static_cast<std::uint32_t>(fixed(4))); }
  std::uint64_t u64() { return fixed(8); }
  std::string str() {
    const std::uint64_t n = varint();
    if (!ok_ || n > in_.size() - pos_) {
      ok_ = false;
      return {};
    }
    std::string s = in_.substr(pos_, n);
    pos_ += n;
    return s;
  }
  // A count of items each at least one byte long: never more than the bytes left.
  std::uint64_t count() {
    const std::uint64_t n = varint();
    if (n > in_.size() - pos_) ok_ = false;
    return ok_ ? n : 0;
  }

 private:
  std::uint64_t fixed(int n) {
    std::uint64_t v = 0;
    for (int i = 0; i < n; ++i) v |= static_cast<std::uint64_t>(u8()) << (8 * i);
    return v;
  }
  const std::string& in_;
  std::size_t pos_ = 0;
  bool ok_ = true;
};

// The type is the key, as in {"int": 5}, so that an int, a float and a string of the same digits
// come back as what they were.
nlohmann::json valueJson(const sw::PrefValue& v) {
  switch (v.type) {
    case sw::PrefType::Int: return {{"int", v.i}};
    case sw::PrefType::Float: return {{"float", v.f}};
    case sw::PrefType::String: return {{"string", v.s}};
  }
  return nullptr;
}

sw::PrefValue valueFrom(const nlohmann::json& j) {
  if (j.contains("int")) return sw::PrefValue::ofInt(j["int"].get<std::int32_t>());
  if (j.contains("float")) return sw::PrefValue::ofFloat(j["float"].get<float>());
  return sw::PrefValue::ofString(j.at("string").get<std::string>());
}

// An array keeps the values in their order, where an object would sort them by key.
nlohmann::json valuesJson(const StoredValues& values) {
  nlohmann::json out = nlohmann::json::array();
  for (const StoredValue& v : values) out.push_back({{"key", v.key}, {"value", valueJson(v.value)}});
  return out;
}

StoredValues valuesFrom(const nlohmann::json& j) {
  StoredValues out;
  for (const auto& e : j) out.push_back({e.at("key").get<std::string>(), valueFrom(e.at("value"))});
  return out;
}

nlohmann::json coinJson(const sw::CoinEntry& e) {
  return {{"id", e.id},         {"gameSeconds", e.gameSeconds}, {"wallTime", e.wallTime}, {"amount", e.amount},
          {"balanceAfter", e.balanceAfter}, {"cause", e.cause}, {"detail", e.detail}, {"offer", e.offer}};
}

sw::CoinEntry coinFrom(const nlohmann::json& j) {
  sw::CoinEntry e;
  e.id = j.at("id").get<std::int64_t>();
  e.gameSeconds = j.at("gameSeconds").get<double>();
  e.wallTime = j.at("wallTime").get<std::string>();
  e.amount = j.at("amount").get<std::int64_t>();
  e.balanceAfter = j.at("balanceAfter").get<std::int64_t>();
  e.cause = j.at("cause").get<std::string>();
  e.detail = j.at("detail").get<std::string>();
  e.offer = j.at("offer").get<std::string>();
  return e;
}

// The start and the end as one JSON text: the part a person may want to read, and the part
// later versions add fields to.
nlohmann::json metaJson(const File& f) {
  const Start& s = f.start;
  // A JSON object here sorts its keys, so the files read back in name order, whatever order they
  // were recorded in.
  nlohmann::json files = nlohmann::json::object();
  for (const auto& [name, text] : s.files) files[name] = text;
  nlohmann::json start = {{"program", s.program},
                          {"contentHash", s.contentHash},
                          {"mode", s.mode},
                          {"commandLine", s.commandLine},
                          {"seed", s.seed},
                          {"frameSeconds", s.frameSeconds},
                          {"clock", s.clock},
                          {"utcOffsetMinutes", s.utcOffsetMinutes},
                          {"ads",
                           {{"fillRate", s.adsFillRate},
                            {"loadSeconds", s.adsLoadSeconds},
                            {"playSeconds", s.adsPlaySeconds},
                            {"ownThread", s.adsOwnThread}}},
                          {"remoteConfigSource", s.remoteConfigSource},
                          {"values", valuesJson(s.values)},
                          {"files", files}};
  if (s.lastCoinEntry) start["lastCoinEntry"] = coinJson(*s.lastCoinEntry);
  const End& e = f.end;
  nlohmann::json end = {{"steps", e.steps},         {"stateHash", e.stateHash}, {"values", valuesJson(e.values)},
                        {"level", e.level},         {"focusFrom", e.focusFrom}, {"focusTo", e.focusTo},
                        {"reason", e.reason},       {"afterInputs", e.afterInputs}};
  return {{"start", start}, {"end", end}, {"checkpointEvery", f.checkpointEvery}, {"stepHashesFrom", f.stepHashesFrom}};
}

// Reads what metaJson wrote. at() throws on a missing field, and decode catches that, so a
// half-filled File is not handed out. lastCoinEntry alone may be absent.
void metaFrom(const nlohmann::json& j, File& f) {
  const auto& s = j.at("start");
  Start& st = f.start;
  st.program = s.at("program").get<std::string>();
  st.contentHash = s.at("contentHash").get<std::string>();
  st.mode = s.at("mode").get<std::string>();
  st.commandLine = s.at("commandLine").get<std::string>();
  st.seed = s.at("seed").get<std::uint64_t>();
  st.frameSeconds = s.at("frameSeconds").get<float>();
  st.clock = s.at("clock").get<std::string>();
  st.utcOffsetMinutes = s.at("utcOffsetMinutes").get<int>();
  const auto& ads = s.at("ads");
  st.adsFillRate = ads.at("fillRate").get<double>();
  st.adsLoadSeconds = ads.at("loadSeconds").get<float>();
  st.adsPlaySeconds = ads.at("playSeconds").get<float>();
  st.adsOwnThread = ads.at("ownThread").get<bool>();
  st.remoteConfigSource = s.at("remoteConfigSource").get<std::string>();
  st.values = valuesFrom(s.at("values"));
  for (const auto& [name, text] : s.at("files").items()) st.files.emplace_back(name, text.get<std::string>());
  if (s.contains("lastCoinEntry")) st.lastCoinEntry = coinFrom(s["lastCoinEntry"]);
  const auto& e = j.at("end");
  f.end.steps = e.at("steps").get<long>();
  f.end.stateHash = e.at("stateHash").get<std::string>();
  f.end.values = valuesFrom(e.at("values"));
  f.end.level = e.at("level").get<int>();
  f.end.focusFrom = e.at("focusFrom").get<long>();
  f.end.focusTo = e.at("focusTo").get<long>();
  f.end.reason = e.at("reason").get<std::string>();
  f.end.afterInputs = e.at("afterInputs").get<bool>();
  f.checkpointEvery = j.at("checkpointEvery").get<int>();
  f.stepHashesFrom = j.at("stepHashesFrom").get<long>();
}

// Says which kinds carry text, for encodeEvent and decodeEvent alike. Changing the answer for a
// kind changes the byte layout, so files already written with that kind would no longer read.
bool hasText(Event::Kind k) {
  using K = Event::Kind;
  return k == K::Line || k == K::Click || k == K::Key || k == K::Axis || k == K::ClearAxis || k == K::Note ||
         k == K::AtSavePoint || k == K::RemoteAnswer;
}

// The step is stored as its distance from the event before: steps 5, 5, 9 are written as 5, 0, 4.
// lastStep carries the running step between calls and must start at 0 on both sides.
void encodeEvent(Writer& w, const Event& e, long& lastStep) {
  using K = Event::Kind;
  w.varint(static_cast<std::uint64_t>(e.step - lastStep));
  lastStep = e.step;
  w.u8(static_cast<std::uint8_t>(e.kind));
  if (hasText(e.kind)) w.str(e.text);
  // Each kind writes just the fields it uses; the others read back as Event's defaults. Touch
  // falls through to add its position, PointerButton and EnterLevel to add their down flag.
  switch (e.kind) {
    case K::Touch:
      w.varint(static_cast<std::uint64_t>(e.id));
      w.u8(static_cast<std::uint8_t>(e.phase));
      [[fallthrough]];
    case K::PointerMove:
      w.f32(e.x);
      w.f32(e.y);
      break;
    case K::Engage:
    case K::LoadScene: w.varint(static_cast<std::uint64_t>(e.id)); break;
    case K::PointerButton:
    case K::EnterLevel: w.varint(static_cast<std::uint64_t>(e.id)); [[fallthrough]];
    case K::Key: w.u8(e.down ? 1 : 0); break;
    case K::Axis:
    case K::FrameLength: w.f32(e.x); break;
    case K::Clock: w.svarint(e.seconds); break;
    case K::RemoteAnswer:
      w.varint(static_cast<std::uint64_t>(e.id));
      w.u8(static_cast<std::uint8_t>(e.phase));
      w.svarint(e.seconds);
      w.u8(e.down ? 1 : 0);
      break;
    default: break;
  }
}

bool decodeEvent(Reader& r, Event& e, long& lastStep) {
  using K = Event::Kind;
  lastStep += static_cast<long>(r.varint());
  e.step = lastStep;
  const std::uint8_t kind = r.u8();
  // Tested before the cast, as a damaged byte may hold any number. A kind numbered beyond
  // RemoteAnswer is refused until this bound is moved.
  if (kind < static_cast<std::uint8_t>(K::Line) || kind > static_cast<std::uint8_t>(K::RemoteAnswer)) return false;
  e.kind = static_cast<K>(kind);
  if (hasText(e.kind)) e.text = r.str();
  // The fields must be read in the order encodeEvent wrote them, fall-throughs included: nothing
  // in the bytes marks where a field or an event ends.
  switch (e.kind) {
    case K::Touch:
      e.id = static_cast<int>(r.varint());
      e.phase = r.u8();
      [[fallthrough]];
    case K::PointerMove:
      e.x = r.f32();
      e.y = r.f32();
      break;
    case K::Engage:
    case K::LoadScene: e.id = static_cast<int>(r.varint()); break;
    case K::PointerButton:
    case K::EnterLevel: e.id = static_cast<int>(r.varint()); [[fallthrough]];
    case K::Key: e.down = r.u8() != 0; break;
    case K::Axis:
    case K::FrameLength: e.x = r.f32(); break;
    case K::Clock: e.seconds = r.svarint(); break;
    case K::RemoteAnswer:
      e.id = static_cast<int>(r.varint());
      e.phase = r.u8();
      e.seconds = r.svarint();
      e.down = r.u8() != 0;
      break;
    default: break;
  }
  return r.ok();
}

std::string payloadOf(const File& f) {
  Writer w;
  w.str(metaJson(f).dump());
  w.varint(f.events.size());
  long last = 0;
  for (const Event& e : f.events) encodeEvent(w, e, last);
  w.varint(f.stepHashes.size());
  w.bytes().append(f.stepHashes.begin(), f.stepHashes.end());
  w.varint(f.checkpoints.size());
  for (std::uint64_t c : f.checkpoints) w.u64(c);
  // bytes() gives a reference to the writer's member, which a plain return would copy.
  return std::move(w.bytes());
}

}  // namespace

std::string encode(const File& file) {
  const std::string payload = payloadOf(file);
  // The most zlib can need for this payload. compress2 sets size to what it used, and the resize
  // cuts off the rest.
  uLongf size = compressBound(payload.size());
  std::string packed(size, '\0');
  compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(payload.data()),
            payload.size(), Z_BEST_COMPRESSION);
  packed.resize(size);
  Writer head;
  head.bytes().append(kMagic, sizeof kMagic);
  head.bytes().push_back(static_cast<char>(kFormatVersion & 0xff));
  head.bytes().push_back(static_cast<char>((kFormatVersion >> 8) & 0xff));
  head.bytes().push_back(static_cast<char>((kFormatVersion >> 16) & 0xff));
  head.bytes().push_back(static_cast<char>((kFormatVersion >> 24) & 0xff));
  head.u64(payload.size());
  return head.bytes() + packed;
}

namespace {

// The format version of a file's bytes; nullopt when they are no replay at all.
std::optional<std::uint32_t> formatOf(const std::string& bytes) {
  // Magic 8, version 4, size 8: fewer than 20 bytes cannot hold the head, and the fixed offsets
  // here and in decode rely on this test.
  if (bytes.size() < sizeof kMagic + 12 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return std::nullopt;
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[8 + i])) << (8 * i);
  return v;
}

}  // namespace

std::optional<File> decode(const std::string& bytes, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<File> {
    if (error) *error = why;
    return std::nullopt;
  };
  const auto format = formatOf(bytes);
  if (!format) return fail("not a stuntway replay");
  if (*format != kFormatVersion)
    return fail(fmt::format("a replay of format {}; this program reads format {}", *format, kFormatVersion));
  std::uint64_t size = 0;
  for (int i = 0; i < 8; ++i) size |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[12 + i])) << (8 * i);
  // Refused before the buffer is made, so a damaged head cannot ask for more than 1 GiB. The bound
  // also fits uLongf on platforms where that has 32 bits.
  if (size > kMaxPayload) return fail("the replay is damaged (its size is out of bounds)");
  std::string payload(size, '\0');
  // Goes in as the room in the buffer and comes out as the bytes written. The two must match, as a
  // shorter payload would leave zeros at the end.
  uLongf got = size;
  const std::size_t at = sizeof kMagic + 12;
  if (uncompress(reinterpret_cast<Bytef*>(payload.data()), &got, reinterpret_cast<const Bytef*>(bytes.data() + at),
                 bytes.size() - at) != Z_OK ||
      got != size)
    return fail("the replay is damaged (it does not decompress)");
  File f;
  Reader r(payload);
  try {
    metaFrom(nlohmann::json::parse(r.str()), f);
  } catch (const std::exception& e) {
    return fail(std::string("the replay is damaged (its start and end do not read: ") + e.what() + ")");
  }
  const std::uint64_t events = r.count();
  // count() has held this number to the bytes left, so a damaged count cannot ask for an endless
  // list.
  f.events.resize(events);
  long last = 0;
  for (Event& e : f.events)
    if (!decodeEvent(r, e, last)) return fail("the replay is damaged (an input does not read)");
  const std::uint64_t hashes = r.count();
  for (std::uint64_t i = 0; i < hashes; ++i) f.stepHashes.push_back(r.u8());
  const std::uint64_t checkpoints = r.count();
  // A checkpoint takes eight bytes while count() vouches for one: with 16 bytes left a count of 10
  // passes, and ok() ends the loop after the third read fails.
  for (std::uint64_t i = 0; i < checkpoints && r.ok(); ++i) f.checkpoints.push_back(r.u64());
  // Recorder::cut divides by checkpointEvery, and stepHashesFrom is a position, so a zero or
  // negative interval and a negative position count as damage too.
  if (!r.ok() || f.checkpointEvery <= 0 || f.stepHashesFrom < 0) return fail("the replay is damaged (it ends too soon)");
  return f;
}

// The bytes go to a neighbouring .part file that is then renamed onto path, so a write that fails
// halfway leaves an earlier replay at path as it was.
bool write(const File& file, const std::string& path, std::string* error) {
  const std::string part = path + ".part";
  const std::string bytes = encode(file);
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    if (out) out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closed before the test, since bytes still in the stream's buffer may fail to reach the disk
    // only now.
    out.close();
    if (!out) {
      if (error) *error = fmt::format("cannot write {}: {}", part, std::strerror(errno));
      std::error_code ec;
      std::filesystem::remove(part, ec);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(part, path, ec);
  if (ec) {
    // The message is built first because the remove below reuses ec and would overwrite the
    // reason.
    if (error) *error = fmt::format("cannot write {}: {}", path, ec.message());
    std::filesystem::remove(part, ec);
    return false;
  }
  return true;
}

std::optional<File> read(const std::string& path, const std::string& program, const std::string& content,
                         std::string* error) {
  std::error_code ec;
  // On Linux a folder can be opened as a stream and only reading it fails, so without this test it
  // would be reported as no replay.
  if (std::filesystem::is_directory(path, ec)) {
    if (error) *error = path + " is a folder, not a replay";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = fmt::format("cannot read {}: {}", path, std::strerror(errno));
    return std::nullopt;
  }
  std::ostringstream buffer;
  buffer << in.rdbuf();
  std::string why;
  auto f = decode(buffer.str(), &why);
  if (!f) {
    if (error) *error = path + ": " + why;
    return std::nullopt;
  }
  if (f->start.program != program) {
    if (error)
      *error = fmt::format("{} was recorded by stuntway {}; this is stuntway {}, which cannot replay it exactly", path,
                           f->start.program, program);
    return std::nullopt;
  }
  if (f->start.contentHash != content) {
    if (error)
      *error = fmt::format("{} was recorded on other content (hash {}; this content's is {}): it would not replay the same",
                           path, f->start.contentHash, content);
    return std::nullopt;
  }
  return f;
}

// Hashes the names and contents of the .json files under the folder, leaving out its top-level
// generator folder. A folder that cannot be opened counts as empty and gives cbf29ce484222325, the
// starting value.
std::string contentHash(const std::string& contentDir) {
  namespace fs = std::filesystem;
  std::vector<std::string> files;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(contentDir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
    // Relative and with forward slashes, so that the hash does not depend on where the content
    // lies or on the platform's separator.
    const std::string rel = fs::relative(it->path(), contentDir, ec).generic_string();
    if (rel.rfind("generator/", 0) == 0) continue;
    files.push_back(rel);
  }
  // A directory is listed in no fixed order, and the hash depends on the order of the files.
  std::sort(files.begin(), files.end());
  std::uint64_t h = 0xcbf29ce484222325ull;  // FNV-1a
  auto add = [&h](const char* p, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) h = (h ^ static_cast<unsigned char>(p[i])) * 0x100000001b3ull;
  };
  std::vector<char> buffer(1 << 16);
  for (const std::string& rel : files) {
    // The closing zero is hashed too and parts the name from the content: without it a.json
    // holding ".json1" and a.json.json holding "1" would feed the same bytes.
    add(rel.c_str(), rel.size() + 1);
    std::ifstream in(contentDir + "/" + rel, std::ios::binary);
    // The last, partial read fails yet still delivers bytes, hence gcount: a file of 70000 bytes
    // comes as 65536 and 4464, then the next try brings 0 and ends the loop.
    while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0)
      add(buffer.data(), static_cast<std::size_t>(in.gcount()));
  }
  return fmt::format("{:016x}", h);
}

}  // namespace replay
