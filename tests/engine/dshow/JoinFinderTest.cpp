// The joins of clips joined byte for byte, found in the packets of all
// streams in file order: every part, whichever streams it has, lies where
// the parts before it end, and a stream's own gap is no join.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dshow/JoinFinder.h"

namespace {

constexpr int kVideo = 0;
constexpr int kAudio = 1;
constexpr int64_t kSecond = 10000000;
/// Pictures and sound blocks of 40 ms.
constexpr int64_t kStep = 400000;

struct Packet {
  int stream;
  int64_t time;
  int64_t position;
  size_t part;  ///< which part it belongs to
};

/// One clip of a join: which streams it has and where its times start.
struct Part {
  bool video = true;
  bool audio = true;
  double seconds = 5.0;
  double firstTime = 0.5;   ///< as its own file states it
  bool audioFirst = false;  ///< its first packet is sound
};

/// The packets of the parts one after the other, interleaved within each
/// part by time, 100 bytes each.
std::vector<Packet> Join(const std::vector<Part>& parts) {
  std::vector<Packet> packets;
  int64_t position = 0;
  for (size_t p = 0; p < parts.size(); ++p) {
    const Part& part = parts[p];
    const int64_t first = static_cast<int64_t>(part.firstTime * kSecond);
    for (int64_t at = 0; at < static_cast<int64_t>(part.seconds * kSecond); at += kStep) {
      const int order[2] = {part.audioFirst ? kAudio : kVideo, part.audioFirst ? kVideo : kAudio};
      for (int stream : order) {
        if (stream == kVideo ? !part.video : !part.audio) continue;
        packets.push_back({stream, first + at, position, p});
        position += 100;
      }
    }
  }
  return packets;
}

/// Where each part starts on the joined timeline when it goes on where the
/// one before ends.
std::vector<int64_t> JoinedStarts(const std::vector<Part>& parts) {
  std::vector<int64_t> starts;
  int64_t at = static_cast<int64_t>(parts.front().firstTime * kSecond);
  for (const Part& part : parts) {
    starts.push_back(at);
    at += static_cast<int64_t>(part.seconds * kSecond);
  }
  return starts;
}

TEST(JoinFinder, EveryPartLiesWhereTheOneBeforeEndsWhicheverStreamsItHas) {
  const Part av;
  Part video;
  video.audio = false;
  Part audio;
  audio.video = false;
  Part soundFirst;
  soundFirst.audioFirst = true;
  Part later;  // stamped 100 s on
  later.firstTime = 100.5;
  Part shortPicture = video;
  shortPicture.seconds = 3.0;
  struct Case {
    const char* name;
    std::vector<Part> parts;
  };
  const std::vector<Case> cases = {
      {"both streams in both parts", {av, av}},
      {"sound first missing", {video, av}},
      {"sound first missing, then first in its part", {video, soundFirst}},
      {"picture first missing", {audio, av}},
      {"sound missing in the middle, back first", {soundFirst, video, soundFirst}},
      {"a short part without sound", {soundFirst, shortPicture, soundFirst}},
      {"picture missing in the middle", {av, audio, av}},
      {"no stream in both parts", {audio, video}},
      {"the second stamped 100 s on", {av, later}},
      {"three parts", {av, video, av}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Packet> packets = Join(c.parts);
    const std::vector<int64_t> starts = JoinedStarts(c.parts);
    JoinFinder finder;
    for (const Packet& packet : packets) {
      const int64_t shift = finder.Place(packet.stream, packet.time, kStep, packet.position);
      const int64_t own = packet.time - static_cast<int64_t>(c.parts[packet.part].firstTime * kSecond);
      ASSERT_EQ(packet.time + shift, starts[packet.part] + own)
          << "stream " << packet.stream << " of part " << packet.part << " at byte " << packet.position;
    }
    EXPECT_EQ(finder.Joins().size(), c.parts.size() - 1);
  }
}

TEST(JoinFinder, AStreamsOwnGapThatTheOthersGoThroughIsNoJoin) {
  // The sound stops for 6 s (more than any interleaving, less than a jump)
  // while the picture goes on, then comes back where the picture is.
  JoinFinder finder;
  int64_t position = 0;
  for (int64_t at = 0; at < 15 * kSecond; at += kStep) {
    EXPECT_EQ(finder.Place(kVideo, at, kStep, position += 100), 0);
    if (at < 4 * kSecond || at >= 10 * kSecond) {
      EXPECT_EQ(finder.Place(kAudio, at, kStep, position += 100), 0);
    }
  }
  EXPECT_TRUE(finder.Joins().empty());
}

TEST(JoinFinder, APacketsPlaceGoesByItsByteNotByWhenItComes) {
  // A parser gives the first part's last picture after the second part's
  // first sound, and the second part's first picture after more of its
  // sound, from before the sound in the file: each stays in its own part.
  JoinFinder finder;
  const int64_t second = 5 * kSecond;
  int64_t position = 0;
  for (int64_t at = 0; at < second - kStep; at += kStep) {
    finder.Place(kVideo, at, kStep, position += 100);
    finder.Place(kAudio, at, kStep, position += 100);
  }
  finder.Place(kAudio, second - kStep, kStep, position += 100);
  const int64_t lastPicture = position += 100;
  const int64_t firstPicture = position + 100;
  EXPECT_EQ(finder.Place(kAudio, 0, kStep, position = firstPicture + 100), second);
  EXPECT_EQ(finder.Place(kVideo, second - kStep, kStep, lastPicture), 0);
  EXPECT_EQ(finder.Place(kVideo, 0, kStep, firstPicture), second);
  ASSERT_EQ(finder.Joins().size(), 1u);
  EXPECT_EQ(finder.Joins()[0].position, firstPicture);
  // A packet without a position (a parser's last frame at the end of the
  // file) stays in its stream's part.
  EXPECT_EQ(finder.Place(kVideo, kStep, kStep, -1), second);
}

}  // namespace
