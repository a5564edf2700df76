// Accepts or rejects one container the way the end-to-end tests do, for the
// mutation sweep (bench/mutation_sweep.sh), and says how long it plays.
//
//   check_container FILE
//
// Accepted means: the tests' reader takes the container apart without an
// error, it holds at least one profile, and every profile passes the tests'
// profile check (FFmpeg reads and decodes a Theora and a Vorbis stream
// without a complaint, in the declared sizes and formats), libtheora's own
// decoder takes every picture, and a seek index belongs to it.
//
// Prints one line per profile and then "length: S", the longest profile's
// length in seconds: its pictures over the Theora frame rate, or its Vorbis
// samples (the last granule position) over the sample rate, whichever is
// longer. Pictures are counted as Theora data packets, an empty one being the
// picture before shown again (the encoder writes a still picture that way),
// or from the last granule position where that says more; FFmpeg's own
// duration of the sound counts too when it says more. Exits 0 when accepted,
// 1 when rejected (each reason on a line of the error output), 2 for a wrong
// command line.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "OggTestStreams.h"
#include "OrvexaContainerReader.h"
#include "ProfileDecodeCheck.h"
#include "TheoraDecode.h"

namespace {

struct ProfileLength {
  int64_t pictures = 0;
  double fps = 0.0;
  int64_t samples = 0;
  int sampleRate = 0;
  double ffmpegAudioSeconds = 0.0;

  double VideoSeconds() const { return fps > 0.0 ? static_cast<double>(pictures) / fps : 0.0; }
  double AudioSeconds() const {
    const double counted = sampleRate > 0 ? static_cast<double>(samples) / sampleRate : 0.0;
    return std::max(counted, ffmpegAudioSeconds);
  }
  double Seconds() const { return std::max(VideoSeconds(), AudioSeconds()); }
};

const OrvexaOggStreamInfo* StreamOf(const OrvexaContent& content, const std::string& codec) {
  for (const auto& entry : content.streams)
    if (entry.second.codec == codec) return &entry.second;
  return nullptr;
}

/// Pictures the Theora stream shows: its data packets, or the
/// frame its last granule position names, whichever is more.
int64_t TheoraPictures(const OrvexaContent& content, const OrvexaOggStreamInfo& theora) {
  const auto packets = ExtractOggPackets(content.oggBytes);
  const auto found = packets.find(theora.serial);
  if (found == packets.end() || found->second.empty()) return 0;
  const std::vector<std::vector<uint8_t>>& list = found->second;
  const int64_t dataPackets = std::max<int64_t>(static_cast<int64_t>(list.size()) - 3, 0);
  // The identification header keeps the granule shift in bits 5..9 of bytes 40 and 41.
  const std::vector<uint8_t>& id = list.front();
  if (id.size() < 42 || theora.lastGranulePos < 0) return dataPackets;
  const int shift = (id[40] & 3) << 3 | id[41] >> 5;
  const int64_t granule = theora.lastGranulePos;
  const int64_t frames = (granule >> shift) + (granule & ((int64_t{1} << shift) - 1));
  return std::max(dataPackets, frames);
}

/// The tests' profile check, its failures kept as reasons instead of
/// failing a test.
DecodedProfile CheckProfileDecodes(const OrvexaContent& content, std::vector<std::string>& reasons) {
  ::testing::TestPartResultArray failures;
  DecodedProfile decoded;
  {
    ::testing::ScopedFakeTestPartResultReporter reporter(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &failures);
    decoded = ExpectProfileDecodes(content);
  }
  for (int i = 0; i < failures.size(); ++i)
    if (failures.GetTestPartResult(i).failed()) reasons.push_back(failures.GetTestPartResult(i).message());
  return decoded;
}

ProfileLength CheckProfile(const OrvexaContainer& container, const OrvexaContent& content,
                           std::vector<std::string>& reasons) {
  const std::string name = "profile \"" + content.Property("content-name") + "\"";
  std::vector<std::string> found;
  const DecodedProfile decoded = CheckProfileDecodes(content, found);
  const TheoraDecodeResult theora = DecodeTheoraWithLibtheora(content.oggBytes);
  if (!theora.headersDecoded) found.push_back("libtheora does not take the Theora headers");
  if (theora.errors > 0) found.push_back("libtheora refuses " + std::to_string(theora.errors) + " picture(s)");
  if (!container.SeekIndexFor(content.id)) found.push_back("no seek index");
  for (const std::string& reason : found) reasons.push_back(name + ": " + reason);

  ProfileLength length;
  if (decoded.audio) length.ffmpegAudioSeconds = std::max(decoded.audio->durationSeconds, 0.0);
  if (const OrvexaOggStreamInfo* video = StreamOf(content, "theora")) {
    length.pictures = TheoraPictures(content, *video);
    if (video->fpsDenominator > 0) length.fps = static_cast<double>(video->fpsNumerator) / video->fpsDenominator;
  }
  if (const OrvexaOggStreamInfo* audio = StreamOf(content, "vorbis")) {
    length.samples = std::max<int64_t>(audio->lastGranulePos, 0);
    length.sampleRate = audio->sampleRate;
  }
  std::printf("%s: %lld picture(s) at %.3f fps = %.3f s, %lld sample(s) at %d Hz = %.3f s\n", name.c_str(),
              static_cast<long long>(length.pictures), length.fps, length.VideoSeconds(),
              static_cast<long long>(length.samples), length.sampleRate, length.AudioSeconds());
  return length;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: check_container FILE\n");
    return 2;
  }
  const OrvexaContainer container = ReadOrvexaContainerFile(argv[1]);
  std::vector<std::string> reasons = container.errors;
  const auto profiles = container.AudioVideoContents();
  if (profiles.empty()) reasons.push_back("the container holds no profile");
  double seconds = 0.0;
  for (const OrvexaContent* content : profiles)
    seconds = std::max(seconds, CheckProfile(container, *content, reasons).Seconds());
  std::printf("length: %.3f\n", seconds);
  for (const std::string& reason : reasons) std::fprintf(stderr, "check_container: %s\n", reason.c_str());
  return reasons.empty() ? 0 : 1;
}
