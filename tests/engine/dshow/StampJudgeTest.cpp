// What times a packet may claim: a time that the packets around it in the
// file contradict is refused, a jump that the packets after it carry on
// from (a join, a dropout) stands, and no length passes what the stream's
// rate allows.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "dshow/StampJudge.h"

namespace {

constexpr int kVideo = 0;
constexpr int kAudio = 1;
constexpr int64_t kSecond = 10000000;
constexpr int64_t kStep = 400000;

/// 4 s of both streams interleaved, a packet every 40 ms each, 100 bytes
/// apart; `change` may alter packet `index` (counted in file order).
struct Stream {
  std::vector<ScannedPacket> packets;
  std::vector<uint32_t> order;

  Stream() {
    int64_t position = 0;
    for (int64_t at = 0; at < 4 * kSecond; at += kStep) {
      for (int stream : {kVideo, kAudio}) {
        ScannedPacket packet;
        packet.stream = stream;
        packet.position = position += 100;
        packet.size = 100;
        packet.stamp = packet.shown = at;
        packet.duration = static_cast<int32_t>(kStep);
        packet.head = true;
        packets.push_back(packet);
      }
    }
  }
  void Judge() {
    order.resize(packets.size());
    std::iota(order.begin(), order.end(), 0u);
    JudgeStamps(&packets, order);
  }
  std::vector<size_t> Refused() const {
    std::vector<size_t> refused;
    for (size_t i = 0; i < packets.size(); ++i)
      if (packets[i].refused) refused.push_back(i);
    return refused;
  }
};

TEST(StampJudge, RefusesOnlyTimesTheDataAroundThemContradict) {
  struct Case {
    const char* name;
    void (*damage)(Stream*);
    std::vector<size_t> refused;
  };
  const std::vector<Case> cases = {
      {"whole", [](Stream*) {}, {}},
      {"one sound time 23 s on", [](Stream* s) { s->packets[41].stamp += 23 * kSecond; }, {41}},
      {"one picture time 100 s back", [](Stream* s) { s->packets[40].stamp -= 100 * kSecond; }, {40}},
      {"the first picture's time", [](Stream* s) { s->packets[0].stamp += 700 * kSecond; }, {0}},
      {"the last sound's time", [](Stream* s) { s->packets.back().stamp += 700 * kSecond; }, {199}},
      {"a dropout: every time from the middle on 1 s later",
       [](Stream* s) {
         for (size_t i = 100; i < s->packets.size(); ++i) s->packets[i].stamp += kSecond;
       },
       {}},
      {"a join: every time from the middle on starts over",
       [](Stream* s) {
         for (size_t i = 100; i < s->packets.size(); ++i) s->packets[i].stamp -= 2 * kSecond;
       },
       {}},
      {"a sound time a little off, within what muxers do", [](Stream* s) { s->packets[41].stamp += kStep; }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Stream stream;
    c.damage(&stream);
    stream.Judge();
    EXPECT_EQ(stream.Refused(), c.refused);
  }
}

TEST(StampJudge, AStreamsOnlyPacketAndAShownTimeAreJudgedApart) {
  Stream stream;
  // A stream with a single packet has nothing of its own to judge it by.
  ScannedPacket lone;
  lone.stream = 2;
  lone.position = 50;
  lone.head = true;
  lone.stamp = lone.shown = 30 * kSecond;
  stream.packets.insert(stream.packets.begin(), lone);
  // A picture shown 750 s after it is decoded, and one before.
  stream.packets[21].shown += 750 * kSecond;
  stream.packets[41].shown -= kSecond;
  stream.Judge();
  EXPECT_EQ(stream.Refused(), std::vector<size_t>{});
  for (size_t i = 0; i < stream.packets.size(); ++i) EXPECT_EQ(stream.packets[i].shownRefused, i == 21 || i == 41) << i;
  EXPECT_EQ(stream.packets[21].Shown(), stream.packets[21].stamp);
}

TEST(StampJudge, ALengthPastWhatTheRateAllowsIsOneFrame) {
  AVCodecParameters video{};
  video.codec_type = AVMEDIA_TYPE_VIDEO;
  const AVRational ninety{1, 90000};
  const DurationBound pictures = DurationBoundFor(video, AVRational{25, 1}, ninety);
  EXPECT_EQ(pictures.usual, 3600);
  EXPECT_EQ(pictures.Bound(3600), 3600);
  EXPECT_EQ(pictures.Bound(90000), 90000);  // a second is always allowed
  EXPECT_EQ(pictures.Bound(int64_t{1} << 40), 3600);
  AVCodecParameters sound{};
  sound.codec_type = AVMEDIA_TYPE_AUDIO;
  sound.frame_size = 1152;
  sound.sample_rate = 44100;
  EXPECT_EQ(DurationBoundFor(sound, AVRational{0, 1}, AVRational{1, 44100}).Bound(44100 * 3600), 1152);
  // No rate known: up to a second, and nothing made up past it.
  EXPECT_EQ(DurationBoundFor(video, AVRational{0, 1}, ninety).Bound(900000), 0);
}

}  // namespace
