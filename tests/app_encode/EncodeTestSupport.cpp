// Helpers of the encode window tests.
#include "EncodeTestSupport.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "SourceRead.h"

// The repeating timer starts at construction, and step runs on each notification while events are
// handled.
WhileRunning::WhileRunning(std::function<bool()> step, int milliseconds) : step_(std::move(step)) {
  Start(milliseconds);
}

void WhileRunning::Notify() {
  // finished_ keeps a notification that arrives after Stop from running step again.
  if (finished_) return;
  if (step_()) {
    finished_ = true;
    Stop();
  }
}

// Reads are held from construction onward, and a one-shot timer of seconds times 1000 ms sets the
// deadline.
HeldReads::HeldReads(double seconds) {
  SourceRead::HoldReads(true);
  StartOnce(static_cast<int>(seconds * 1000));
}

HeldReads::~HeldReads() {
  // Stopping first keeps Notify from firing after destruction; the reads are released even if the
  // test never called Release.
  Stop();
  SourceRead::HoldReads(false);
}

void HeldReads::Release() {
  released_ = true;
  SourceRead::HoldReads(false);
}

void HeldReads::Notify() {
  // At the deadline, reads that are still held are recorded as a failure and let go.
  if (released_) return;
  ADD_FAILURE() << "the test never let its held reads end";
  Release();
}

std::string LongSource(int seconds) {
  namespace fs = std::filesystem;
  // The file is made once under the current folder; for example, seconds 30 gives long30.avi,
  // which later calls return as it stands.
  const fs::path dir = fs::current_path() / "test-media-window";
  fs::create_directories(dir);
  const fs::path path = dir / ("long" + std::to_string(seconds) + ".avi");
  if (fs::exists(path)) return path.string();
  // ffmpeg writes to a name carrying the process id, and the rename below gives the final name
  // only to a complete file.
  const fs::path part = dir / ("long" + std::to_string(seconds) + "." + std::to_string(::getpid()) + ".part.avi");
  const std::string command =
      "ffmpeg -hide_banner -nostdin -loglevel error -y -f lavfi -i testsrc=size=640x480:rate=25:duration=" +
      std::to_string(seconds) +
      " -f lavfi -i sine=frequency=440:sample_rate=44100:duration=" + std::to_string(seconds) +
      " -ac 2 -c:v mpeg4 -q:v 5 -c:a pcm_s16le '" + part.string() + "'";
  // A nonzero exit records a failure and returns an empty path.
  if (std::system(command.c_str()) != 0) {
    ADD_FAILURE() << "ffmpeg could not make " << path;
    return {};
  }
  fs::rename(part, path);
  return path.string();
}

std::string DamagedSource() {
  namespace fs = std::filesystem;
  const fs::path dir = fs::current_path() / "test-media-window";
  fs::create_directories(dir);
  const fs::path path = dir / "damaged.mp4";
  if (fs::exists(path)) return path.string();
  const fs::path part = dir / ("damaged." + std::to_string(::getpid()) + ".part.mp4");
  const std::string command =
      "ffmpeg -hide_banner -nostdin -loglevel error -y -f lavfi -i testsrc=size=320x240:rate=25:duration=4 "
      "-f lavfi -i sine=frequency=440:sample_rate=44100:duration=4 -ac 2 -c:v libx264 -pix_fmt yuv420p "
      "-c:a aac -movflags +faststart '" +
      part.string() + "'";
  if (std::system(command.c_str()) != 0) {
    ADD_FAILURE() << "ffmpeg could not make " << path;
    return {};
  }
  {
    std::fstream file(part, std::ios::in | std::ios::out | std::ios::binary);
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    // Past the header at the front, through the middle of the data.
    for (std::streamoff at = size / 4; at < 3 * size / 4; at += size / 10) {
      file.seekp(at);
      // Each run overwrites 800 bytes, each byte computed from its offset.
      for (std::streamoff i = at; i < at + 800; ++i) file.put(static_cast<char>((i * 7919 + 13) & 0xff));
    }
  }
  fs::rename(part, path);
  return path.string();
}

std::vector<std::string> DirectoryEntries(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  // Sorting makes the result independent of directory_iterator's unspecified order.
  std::sort(names.begin(), names.end());
  return names;
}
