// The joins of clips joined byte for byte, found in the packets of all
// streams in file order: every part, whichever streams it has and however
// short, lies where the parts before it end; a stream's own gap is no join,
// and a gap that only the clock made is not filled.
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

/// Where `packet` lies on the joined timeline by the joins found in the end.
int64_t Placed(const JoinFinder& finder, int64_t time, int64_t position) {
  return time + PartShift(finder.Joins(), PartAt(finder.Joins(), position));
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
  // Shorter than the streams of one part are ever apart: only where the
  // parts lie in the file tells them.
  Part halfSecondOfSound = audio;
  halfSecondOfSound.seconds = 0.4;
  Part halfSecondOfPicture = video;
  halfSecondOfPicture.seconds = 0.4;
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
      {"a short part of sound alone", {av, halfSecondOfSound, av}},
      {"short parts of sound alone, then of picture alone", {av, halfSecondOfSound, halfSecondOfPicture, av}},
      {"and last", {av, halfSecondOfSound, halfSecondOfPicture}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Packet> packets = Join(c.parts);
    const std::vector<int64_t> starts = JoinedStarts(c.parts);
    JoinFinder finder;
    for (const Packet& packet : packets) finder.Place(packet.stream, packet.time, kStep, packet.position, 100);
    finder.Finish();
    for (const Packet& packet : packets) {
      const int64_t own = packet.time - static_cast<int64_t>(c.parts[packet.part].firstTime * kSecond);
      ASSERT_EQ(Placed(finder, packet.time, packet.position), starts[packet.part] + own)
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
    EXPECT_EQ(finder.Place(kVideo, at, kStep, position += 100, 100), 0);
    if (at < 4 * kSecond || at >= 10 * kSecond) {
      EXPECT_EQ(finder.Place(kAudio, at, kStep, position += 100, 100), 0);
    }
  }
  EXPECT_TRUE(finder.Joins().empty());
}

TEST(JoinFinder, AGapInEveryStreamIsFilledOnlyAsFarAsTheBytesBetweenHold) {
  // 10 s of both streams, 100 bytes a packet; then the times jump 5 s on,
  // with the bytes of that much data between (a dropout) or none (the
  // clock alone jumped).
  struct Case {
    const char* name;
    int64_t bytesBetween;
    int64_t gap;  ///< what stays of the 5 s on the joined timeline
  };
  const int64_t bytesPerSecond = 2 * 100 * (kSecond / kStep);
  const std::vector<Case> cases = {
      {"a dropout", 5 * bytesPerSecond, 5 * kSecond},
      {"a clock that jumped", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    JoinFinder finder;
    int64_t position = 0;
    for (int64_t at = 0; at < 10 * kSecond; at += kStep) {
      finder.Place(kVideo, at, kStep, position += 100, 100);
      finder.Place(kAudio, at, kStep, position += 100, 100);
    }
    position += c.bytesBetween;
    const int64_t after = 15 * kSecond;
    finder.Place(kVideo, after, kStep, position += 100, 100);
    finder.Place(kAudio, after, kStep, position += 100, 100);
    finder.Finish();
    EXPECT_EQ(Placed(finder, after, position), 10 * kSecond + c.gap);
  }
}

}  // namespace
