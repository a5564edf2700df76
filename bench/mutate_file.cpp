// Damages a copy of a file the way a fuzzer does, for the mutation sweep
// (bench/mutation_sweep.sh): one mutation, chosen from a seed and an index
// alone, so that any run of the sweep can be made again byte for byte.
//
//   mutate_file --kind flip|zero|cut|repeat --seed S --index I IN OUT
//
//   flip    1 to 8 bits anywhere in the file are inverted
//   zero    a stretch of 1 byte to 128 KiB is overwritten with zeros
//   cut     the file ends at a point before its end
//   repeat  a stretch of 1 byte to 128 KiB is written twice in a row
//
// Prints what it did on one line ("flip 3 bits at byte.bit 812.5 ..."). Exits
// 0 when OUT is written, 1 when IN cannot be read or OUT written, 2 for a
// wrong command line. The random numbers are our own (splitmix64), not the
// standard library's, so the same seed damages the same bytes on any system.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

class SplitMix64 {
 public:
  explicit SplitMix64(uint64_t seed) : state_(seed) {}

  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }

  /// A number in [0, bound); 0 when bound is 0.
  uint64_t Below(uint64_t bound) {
    return static_cast<uint64_t>((static_cast<unsigned __int128>(Next()) * bound) >> 64);
  }

 private:
  uint64_t state_;
};

/// Lengths spread evenly over the powers of two, so that single bytes and
/// whole packets are hit as often as each other: [1, 128 KiB).
uint64_t StretchLength(SplitMix64& random) {
  const uint64_t base = uint64_t{1} << random.Below(17);
  return base + random.Below(base);
}

std::string Mutate(const std::string& kind, SplitMix64& random, std::vector<uint8_t>& bytes) {
  std::ostringstream said;
  const uint64_t size = bytes.size();
  if (kind == "flip") {
    if (size == 0) return "flip nothing: the file is empty";
    const uint64_t count = 1 + random.Below(8);
    said << "flip " << count << " bit(s) at byte.bit";
    for (uint64_t i = 0; i < count; ++i) {
      const uint64_t bit = random.Below(size * 8);
      bytes[bit / 8] ^= static_cast<uint8_t>(1u << (bit % 8));
      said << ' ' << bit / 8 << '.' << bit % 8;
    }
  } else if (kind == "zero") {
    if (size == 0) return "zero nothing: the file is empty";
    const uint64_t at = random.Below(size);
    const uint64_t length = std::min(StretchLength(random), size - at);
    std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(at + length),
              0);
    said << "zero " << length << " byte(s) at " << at;
  } else if (kind == "cut") {
    const uint64_t at = random.Below(size);
    bytes.resize(at);
    said << "cut at " << at << " of " << size << " byte(s)";
  } else {  // repeat
    if (size == 0) return "repeat nothing: the file is empty";
    const uint64_t at = random.Below(size);
    const uint64_t length = std::min(StretchLength(random), size - at);
    const std::vector<uint8_t> stretch(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                       bytes.begin() + static_cast<std::ptrdiff_t>(at + length));
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at + length), stretch.begin(), stretch.end());
    said << "repeat " << length << " byte(s) at " << at;
  }
  return said.str();
}

bool ParseNumber(const char* text, uint64_t* value) {
  if (!text || !*text) return false;
  char* end = nullptr;
  *value = std::strtoull(text, &end, 10);
  return *end == '\0' && text[0] != '-';
}

int Usage(const char* why) {
  std::fprintf(stderr, "mutate_file: %s\nusage: mutate_file --kind flip|zero|cut|repeat --seed S --index I IN OUT\n",
               why);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string kind;
  uint64_t seed = 0, index = 0;
  bool haveSeed = false, haveIndex = false;
  std::vector<std::string> paths;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    if (arg == "--kind" && value) {
      kind = value;
      ++i;
    } else if (arg == "--seed") {
      if (!ParseNumber(value, &seed)) return Usage("--seed needs a whole number");
      haveSeed = true;
      ++i;
    } else if (arg == "--index") {
      if (!ParseNumber(value, &index)) return Usage("--index needs a whole number");
      haveIndex = true;
      ++i;
    } else {
      paths.push_back(arg);
    }
  }
  if (kind != "flip" && kind != "zero" && kind != "cut" && kind != "repeat")
    return Usage("--kind must be flip, zero, cut or repeat");
  if (!haveSeed || !haveIndex || paths.size() != 2) return Usage("--seed, --index, IN and OUT are required");

  std::ifstream in(paths[0], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "mutate_file: cannot read %s\n", paths[0].c_str());
    return 1;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

  // Each index its own stream of numbers: neighbouring seeds or indices share nothing.
  SplitMix64 mixer(seed);
  SplitMix64 random(mixer.Next() ^ (index * 0xD1B54A32D192ED03ull));
  const std::string said = Mutate(kind, random, bytes);

  std::ofstream out(paths[1], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    std::fprintf(stderr, "mutate_file: cannot write %s\n", paths[1].c_str());
    return 1;
  }
  std::printf("%s\n", said.c_str());
  return 0;
}
