/*
 * Writes the Ogg bytes to a scratch folder, has ffprobe report the first audio stream's rate, and
 * has ffmpeg decode the first video stream to 8x8 grey pictures and the first audio stream to mono
 * 16-bit samples; then it scans both for markers. Pictures are paired with the Theora packets
 * counted in the Ogg bytes, so an empty packet takes the brightness of the picture before it. Any
 * failure adds to errorText and leaves decoded false, which callers check before trusting the
 * other fields.
 */
#include "SyncMarkers.h"

#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "OggTestStreams.h"
#include "TempDir.h"
#include "TestFiles.h"

namespace {

// Wraps text in single quotes for the shell, turning each quote inside into '\'' (close, escaped
// quote, reopen), so any path passes as one word.
std::string ShellQuote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Runs `command` with its standard output caught in `outPath`; false, with
// what it printed on standard error added to `error`, when it fails.
bool Run(const std::string& command, const std::string& outPath, const TempDir& scratch, std::string* error) {
  const std::string errPath = scratch.File("stderr");
  // Standard input is /dev/null so the command cannot wait on the test's terminal.
  const std::string line = command + " </dev/null >" + ShellQuote(outPath) + " 2>" + ShellQuote(errPath);
  const int status = std::system(line.c_str());
  const std::string err = ReadWholeFile(errPath);
  const bool ok = status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  // Anything on standard error is recorded even when the command succeeds, prefixed with the
  // command's first word, its program name.
  if (!ok || !err.empty()) *error += command.substr(0, command.find(' ')) + ": " + err;
  return ok;
}

// The frame number of every Theora packet that holds a picture; the empty
// ones between them repeat the picture before. `frames` counts both.
std::vector<int64_t> CodedTheoraFrames(const std::vector<uint8_t>& oggBytes, int64_t* frames) {
  std::vector<int64_t> coded;
  *frames = 0;
  for (const auto& [serial, packets] : ExtractOggPackets(oggBytes)) {
    // Only a stream whose first packet begins with 0x80 and "theora" is counted, and the break
    // stops at the first such stream.
    if (packets.empty() || packets.front().size() < 7 || std::memcmp(packets.front().data(), "\x80theora", 7) != 0)
      continue;
    for (const std::vector<uint8_t>& packet : packets) {
      // Example: packets header, header, header, picture, empty, picture give coded {0, 2} and
      // frames 3. Headers are not frames; an empty packet is a frame with no picture of its own.
      if (!packet.empty() && (packet[0] & 0x80) != 0) continue;  // a header
      if (!packet.empty()) coded.push_back(*frames);
      ++*frames;
    }
    break;
  }
  return coded;
}

}  // namespace

SyncMarkers FindSyncMarkers(const std::vector<uint8_t>& oggBytes) {
  SyncMarkers markers;
  TempDir scratch;
  const std::string ogg = scratch.File("stream.ogg");
  {
    std::ofstream out(ogg, std::ios::binary);
    out.write(reinterpret_cast<const char*>(oggBytes.data()), static_cast<std::streamsize>(oggBytes.size()));
  }

  const std::string rateFile = scratch.File("rate"), grey = scratch.File("grey"), pcm = scratch.File("pcm");
  // Passthrough: one picture out for every picture decoded, none made up or
  // dropped to fit a rate.
  const bool ran =
      Run("ffprobe -v error -select_streams a:0 -show_entries stream=sample_rate -of csv=p=0 " + ShellQuote(ogg),
          rateFile, scratch, &markers.errorText) &&
      Run("ffmpeg -nostdin -v error -i " + ShellQuote(ogg) +
              " -map 0:v:0 -vf scale=8:8:flags=area,format=gray -fps_mode passthrough -f rawvideo -",
          grey, scratch, &markers.errorText) &&
      Run("ffmpeg -nostdin -v error -i " + ShellQuote(ogg) + " -map 0:a:0 -ac 1 -c:a pcm_s16le -f s16le -", pcm,
          scratch, &markers.errorText);
  // When any command failed, markers stays undecoded, with the error text already added.
  if (!ran) return markers;

  markers.sampleRate = std::atoi(ReadWholeFile(rateFile).c_str());

  const std::vector<int64_t> coded = CodedTheoraFrames(oggBytes, &markers.frames);
  constexpr size_t kPixels = 8 * 8;
  const std::vector<unsigned char> pictures = ReadWholeFileBytes(grey);
  // Passthrough yields one 64-byte picture per coded frame, so any other size means pictures and
  // frames cannot be paired.
  if (pictures.size() != coded.size() * kPixels) {
    markers.errorText += std::to_string(pictures.size() / kPixels) + " pictures decoded of " +
                         std::to_string(coded.size()) + " coded Theora frames";
    return markers;
  }
  for (size_t picture = 0; picture < coded.size(); ++picture) {
    int sum = 0;
    for (size_t i = 0; i < kPixels; ++i) sum += pictures[picture * kPixels + i];
    // Brighter than mid-grey means the 64 pixels sum to more than 128 * 64 = 8192.
    const bool bright = sum > 128 * static_cast<int>(kPixels);
    if (bright && markers.firstBrightFrame < 0) markers.firstBrightFrame = coded[picture];
    // A repeat shows the coded picture before it.
    const int64_t until = picture + 1 < coded.size() ? coded[picture + 1] : markers.frames;
    // The first resize fills frames before the first coded one with false; the second gives this
    // picture's brightness to it and its repeats. With coded {0, 2} and 3 frames the result is b0,
    // b0, b1.
    markers.brightFrames.resize(static_cast<size_t>(coded[picture]), false);
    markers.brightFrames.resize(static_cast<size_t>(until), bright);
  }

  const std::vector<unsigned char> sound = ReadWholeFileBytes(pcm);
  const size_t samples = sound.size() / 2;
  markers.samples = static_cast<int64_t>(samples);
  // A tenth of a second in samples, e.g. 4410 at 44100 Hz.
  const int64_t quiet = markers.sampleRate / 10;
  // Starting lastLoud further back than quiet makes the first loud sample an onset.
  int64_t lastLoud = -quiet - 1;
  for (size_t i = 0; i < samples; ++i) {
    // Samples are little-endian: the low byte comes first, and the int16_t cast restores the sign.
    const auto sample = static_cast<int16_t>(sound[2 * i] | (sound[2 * i + 1] << 8));
    // Loud means beyond a quarter of full scale, 8192 in magnitude.
    if (std::abs(static_cast<int>(sample)) <= 32768 / 4) continue;
    const auto at = static_cast<int64_t>(i);
    if (markers.firstLoudSample < 0) markers.firstLoudSample = at;
    // A new onset needs more than quiet samples since the last loud one. At 44100 Hz, loud samples
    // at 0 and 3000 make one onset, but at 0 and 5000 they make two.
    if (at - lastLoud > quiet) markers.loudOnsets.push_back(at);
    lastLoud = at;
  }

  // Decoded needs a rate, at least one coded frame and some samples; without any of them the
  // markers mean nothing.
  markers.decoded = markers.sampleRate > 0 && !coded.empty() && markers.samples > 0;
  if (!markers.decoded) markers.errorText += "no pictures or no sound decoded";
  return markers;
}

bool SyncMarkers::BrightNear(double seconds, double fps) const {
  // Checks frames round(seconds * fps) - 1 to + 1 that were decoded: at 3 s and 25 fps, frames 74,
  // 75 and 76.
  const auto frame = static_cast<int64_t>(std::llround(seconds * fps));
  for (int64_t f = frame - 1; f <= frame + 1; ++f)
    if (f >= 0 && f < static_cast<int64_t>(brightFrames.size()) && brightFrames[static_cast<size_t>(f)]) return true;
  return false;
}
