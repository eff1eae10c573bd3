/*
 * Writes a Drive as a flat byte string and reads it back. encodeDrive pushes fields through Out
 * and decodeDrive pulls them through In in exactly the same order, because nothing in the bytes
 * names a field: only the sample count and each sample's wheel count say what follows. In does not
 * throw on short or non-finite input; it drops its ok flag for good, so the decoder can read
 * several fields and test once.
 */
#include "render3d/drive_file.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace sw::view {

namespace {

// The closing zero belongs to the mark: all eight bytes are written and compared.
constexpr char kMagic[8] = {'S', 'W', 'P', 'O', 'S', 'E', 'S', 0};
constexpr std::uint32_t kVersion = 1;
constexpr std::uint32_t kMaxSamples = 60u * 60 * 60 * 4;  // four hours of frames

class Out {
 public:
  void u32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(char(v >> (8 * i)));
  }
  void f32(float v) { u32(std::bit_cast<std::uint32_t>(v)); }
  void f64(double v) {
    const auto bits = std::bit_cast<std::uint64_t>(v);
    u32(std::uint32_t(bits));
    u32(std::uint32_t(bits >> 32));
  }
  void part(const PartPose& p) {
    for (float v : {p.position.x, p.position.y, p.position.z, p.rotation.w, p.rotation.x, p.rotation.y, p.rotation.z}) f32(v);
  }
  std::string bytes;
};

class In {
 public:
  explicit In(const std::string& b) : bytes_(b) {}
  bool ok() const { return ok_; }
  bool atEnd() const { return at_ == bytes_.size(); }
  std::uint32_t u32() {
    // The subtraction cannot wrap, since at_ moves on only after four bytes were found to be
    // there.
    if (bytes_.size() - at_ < 4) {
      ok_ = false;
      return 0;
    }
    std::uint32_t v = 0;
    // The cast to an unsigned byte comes first: a char of 0xFF widened as signed would set all the
    // higher bits too.
    for (int i = 0; i < 4; ++i) v |= std::uint32_t(std::uint8_t(bytes_[at_ + i])) << (8 * i);
    at_ += 4;
    return v;
  }
  float f32() { return finite(std::bit_cast<float>(u32())); }
  double f64() {
    const std::uint64_t low = u32(), high = u32();
    return finite(std::bit_cast<double>(low | high << 32));
  }
  PartPose part() {
    PartPose p;
    p.position = {f32(), f32(), f32()};
    // Named one by one because the order in which call arguments are evaluated is not fixed; the
    // braces above do read left to right.
    const float w = f32(), x = f32(), y = f32(), z = f32();
    p.rotation = Quat(w, x, y, z);
    return p;
  }

 private:
  template <class T>
  T finite(T v) {
    if (!std::isfinite(v)) ok_ = false;
    return v;
  }
  const std::string& bytes_;
  std::size_t at_ = 0;
  bool ok_ = true;
};

}  // namespace

std::string encodeDrive(const Drive& d) {
  Out out;
  out.bytes.append(kMagic, sizeof kMagic);
  out.u32(kVersion);
  out.u32(std::uint32_t(d.level));
  out.u32(std::uint32_t(d.vehicle));
  out.u32(d.completed ? 1 : 0);
  out.f64(d.seconds);
  const auto& samples = d.poses.samples();
  out.u32(std::uint32_t(samples.size()));
  for (const auto& s : samples) {
    out.f64(s.seconds);
    out.u32(std::uint32_t(s.pose.tuning));
    out.part(s.pose.body);
    out.f32(s.pose.boxCentre.x), out.f32(s.pose.boxCentre.y), out.f32(s.pose.boxCentre.z);
    out.f32(s.pose.boxSize.x), out.f32(s.pose.boxSize.y), out.f32(s.pose.boxSize.z);
    out.u32(std::uint32_t(s.pose.wheelCount));
    for (int i = 0; i < s.pose.wheelCount; ++i) out.part(s.pose.wheels[i]);
  }
  return out.bytes;
}

std::optional<Drive> decodeDrive(const std::string& bytes, std::string* error) {
  auto fail = [error](const std::string& why) -> std::optional<Drive> {
    if (error) *error = why;
    return std::nullopt;
  };
  if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
    return fail("not a drive's poses (no SWPOSES at its start)");
  const std::string rest = bytes.substr(sizeof kMagic);
  In in(rest);
  // A cut-off version reads as 0, so ok() is asked first and the length check below reports it
  // instead.
  if (const std::uint32_t v = in.u32(); in.ok() && v != kVersion)
    return fail("poses of format version " + std::to_string(v) + "; this program reads version " + std::to_string(kVersion));
  Drive d;
  d.level = int(in.u32());
  d.vehicle = int(in.u32());
  d.completed = in.u32() != 0;
  d.seconds = in.f64();
  const std::uint32_t count = in.u32();
  if (!in.ok() || count > kMaxSamples) return fail("the drive's poses are cut short or damaged");
  // Below zero, so that a first sample at time 0 passes the strictly rising test.
  double last = -1;
  for (std::uint32_t i = 0; i < count && in.ok(); ++i) {
    const double t = in.f64();
    CarPose p;
    p.tuning = int(in.u32());
    p.body = in.part();
    p.boxCentre = {in.f32(), in.f32(), in.f32()};
    p.boxSize = {in.f32(), in.f32(), in.f32()};
    const std::uint32_t wheels = in.u32();
    // The wheel count must be checked before it indexes the pose's array.
    if (wheels > p.wheels.size() || t <= last) return fail("the drive's poses are cut short or damaged");
    p.wheelCount = int(wheels);
    for (std::uint32_t w = 0; w < wheels; ++w) p.wheels[w] = in.part();
    last = t;
    d.poses.add(t, p);
  }
  // Bytes left over after the last sample are refused as well.
  if (!in.ok() || !in.atEnd()) return fail("the drive's poses are cut short or damaged");
  return d;
}

}  // namespace sw::view
