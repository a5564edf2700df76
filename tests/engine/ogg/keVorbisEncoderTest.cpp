// Vorbis encoder: generated PCM through the audio hub, pages decoded back.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "EncodedOggStream.h"
#include "EncoderFeeds.h"
#include "OggDecoders.h"
#include "ogg/keAudioSilenceFillPolicy.h"
#include "ogg/keVorbisEncoder.h"

extern "C" {
#include <libavutil/mem.h>
}

namespace {

// One row per case: the source's format, the encoder's settings (0 channels or 0 rate keeps the
// source's), the bitrate triple, the policy, the context mode (2 encodes inline on the streaming
// thread), a gap of gapMs after block gapAfter (-1 for none), the last-block flag, and the
// channels, rate, length in seconds and bitrate tag the decoded stream must show.
struct EncodeCase {
  std::string name;
  int32_t sourceChannels, sourceRate;
  int32_t setChannels, setRate;
  int32_t maxBitrate, nominalBitrate, minBitrate;
  bool silenceFill;
  int contextMode;
  int gapAfter;
  int64_t gapMs;
  bool markLast;
  int32_t channels, rate;
  double seconds;
  std::string bitrateTag;
};

// Ten played blocks make one second of audio. In the silence-fill case, the one-second gap adds
// another second, so 2.0 s at 44100 Hz expects about 88200 decoded samples. The pass-through case
// plays the same gap and still expects 1.0 s.
TEST(VorbisEncoder, EncodesTheSourceIntoAStreamDecodersAccept) {
  const std::vector<EncodeCase> cases = {
      {"source format kept", 2, 44100, 0, 0, 300000, 200000, 100000, false, 0, -1, 0, true, 2, 44100, 1.0,
       "Audio bitrate=195 Kb/s"},
      {"resampled to 22050 Hz mono", 2, 44100, 1, 22050, 64000, 48000, 32000, false, 0, -1, 0, true, 1, 22050, 1.0,
       "Audio bitrate=46 Kb/s"},
      {"a profile row of 32 kbit/s at 22050 Hz stereo", 2, 44100, 2, 22050, 32000, 32000, 32000, false, 0, -1, 0, true,
       2, 22050, 1.0, "Audio bitrate=31 Kb/s"},
      {"mono source made stereo", 1, 22050, 2, 44100, 300000, 200000, 100000, false, 0, -1, 0, true, 2, 44100, 1.0,
       "Audio bitrate=195 Kb/s"},
      {"silence fills a one second gap", 2, 44100, 0, 0, 300000, 200000, 100000, true, 0, 4, 1000, true, 2, 44100, 2.0,
       "Audio bitrate=195 Kb/s"},
      {"pass-through policy ignores the gap", 2, 44100, 0, 0, 300000, 200000, 100000, false, 0, 4, 1000, true, 2, 44100,
       1.0, "Audio bitrate=195 Kb/s"},
      {"encoding inline on the streaming thread", 2, 44100, 0, 0, 300000, 200000, 100000, false, 2, -1, 0, true, 2,
       44100, 1.0, "Audio bitrate=195 Kb/s"},
      {"end of stream without a block flagged last", 2, 44100, 0, 0, 300000, 200000, 100000, false, 0, -1, 0, false, 2,
       44100, 1.0, "Audio bitrate=195 Kb/s"},
  };
  // Each case builds its own context, encoder and feed, so no queue, thread or failure state
  // carries over from one case to the next.
  for (const auto& c : cases) {
    keEngineContext context;
    context.mode = c.contextMode;
    keVorbisEncoder encoder(&context, " test");
    encoder.SetChannels(c.setChannels);
    encoder.SetSampleRate(c.setRate);
    encoder.SetMaxBitrate(c.maxBitrate);
    encoder.SetNominalBitrate(c.nominalBitrate);
    encoder.SetMinBitrate(c.minBitrate);
    // Other cases leave the policy unset, and the encoder picks its own once the format arrives;
    // those cases ignore the gap and decode to one second.
    if (c.silenceFill) encoder.SetAudioPolicy(new keAudioSilenceFillPolicy);
    AudioFeed feed(&context, c.sourceChannels, c.sourceRate);
    feed.hub.AddListener(&encoder);
    feed.Begin();
    feed.Play(10, c.gapAfter, c.gapMs, c.markLast);
    feed.End();
    // Wait(0) does not wait, so the finished event must already be set by the time End returns, in
    // the threaded mode as well as the inline one.
    EXPECT_TRUE(encoder.GetEncodingFinishedEvent().Wait(0)) << c.name;

    EXPECT_FALSE(encoder.HasFailed()) << c.name << ": " << encoder.GetFailureReason();
    // The rate pair is 1000 over the output sample rate, for example 1000/22050 in the resampled
    // case, so the output rate sets the denominator.
    EXPECT_EQ(encoder.GetRateNumerator(), 1000) << c.name;
    EXPECT_EQ(encoder.GetRateDenominator(), c.rate) << c.name;
    EncodedOggStream stream = DrainStream(encoder);
    ExpectStreamEndsOnce(stream, c.name);
    // Only a lower bound is checked here, since the Vorbis headers may span more than one page.
    EXPECT_GE(stream.headerPages, 1) << c.name;
    DecodedVorbis decoded = DecodeVorbis(stream);
    ASSERT_TRUE(decoded.headersAccepted) << c.name;
    EXPECT_EQ(decoded.channels, c.channels) << c.name;
    EXPECT_EQ(decoded.rate, c.rate) << c.name;
    EXPECT_FALSE(decoded.vendor.empty()) << c.name;
    // The tags come in this order. The expected bitrate figures match the nominal bitrate divided
    // by 1024 and truncated: 200000/1024 ≈ 195.3 gives 195, and 48000/1024 ≈ 46.9 gives 46.
    const std::vector<std::string> tags = {"Channels=" + std::to_string(c.channels),
                                           "Sample Rate=" + std::to_string(c.rate) + " Hz", c.bitrateTag};
    EXPECT_EQ(decoded.comments, tags) << c.name;
    // The tolerance is 1% of one second's samples, which is 441 at 44100 Hz and 220.5 at 22050 Hz.
    EXPECT_NEAR(static_cast<double>(decoded.samples), c.seconds * c.rate, 0.01 * c.rate) << c.name;
    std::string skipped;
    EXPECT_EQ(FfmpegComplaints(stream.bytes, &skipped), "") << c.name;
  }
}

// A channel count, a rate and a bitrate triple that the encoder refuses to set up.
struct RefusedCase {
  std::string name;
  int32_t channels, rate;
  int32_t maxBitrate, nominalBitrate, minBitrate;
};

// Whatever the refusal, every block must still come back to the feed; with the default last flag,
// 15 played blocks make 16 handed.
TEST(VorbisEncoder, RefusedSettingsFailTheStreamButStillEndIt) {
  const std::vector<RefusedCase> cases = {
      {"8 kbit/s maximum at 44100 Hz stereo", 2, 44100, 8000, -1, -1},
      {"the default bitrates at 22050 Hz mono", 1, 22050, 300000, 200000, 100000},
      // Rows of the profile audio table that libvorbis has no mode for.
      {"5 kbit/s at 8000 Hz mono", 1, 8000, 5000, 5000, 5000},
      {"25 kbit/s at 22050 Hz stereo", 2, 22050, 25000, 25000, 25000},
      {"42 kbit/s at 44100 Hz stereo", 2, 44100, 42000, 42000, 42000},
      {"600 kbit/s at 44100 Hz stereo", 2, 44100, 600000, 600000, 600000},
  };
  for (const auto& c : cases) {
    keEngineContext context;
    keVorbisEncoder encoder(&context, nullptr);
    encoder.SetMaxBitrate(c.maxBitrate);
    encoder.SetNominalBitrate(c.nominalBitrate);
    encoder.SetMinBitrate(c.minBitrate);
    AudioFeed feed(&context, c.channels, c.rate);
    feed.hub.AddListener(&encoder);
    feed.Begin();
    feed.Play(15);  // more blocks than the queue holds: every one must come back
    feed.End();
    EXPECT_EQ(feed.handed, 16) << c.name;
    EXPECT_TRUE(encoder.HasFailed()) << c.name;
    EXPECT_NE(encoder.GetFailureReason().find("Vorbis encoder refused"), std::string::npos)
        << c.name << ": " << encoder.GetFailureReason();
    EncodedOggStream stream = DrainStream(encoder);
    EXPECT_EQ(stream.headerPages, 0) << c.name;
    // No header pages and one data page means the stream holds only the page that ends it, even
    // though setting up failed.
    EXPECT_EQ(stream.dataPages, 1) << c.name;
    ExpectStreamEndsOnce(stream, c.name);
  }
}

// When the source never sends a start notice, no codec is set up, yet both events fire and the
// stream ends without headers and without failing.
TEST(VorbisEncoder, AStreamThatNeverStartedEndsAtOnce) {
  struct Case {
    std::string name;
    bool format;
    int blocksBeforeStart;
  };
  const std::vector<Case> cases = {
      {"no notice at all", false, 0},
      {"format only", true, 0},
      {"blocks before the start are given back", true, 3},
  };
  for (const auto& c : cases) {
    keEngineContext context;
    keVorbisEncoder encoder(&context, nullptr);
    AudioFeed feed(&context, 2, 44100);
    feed.hub.AddListener(&encoder);
    if (c.format) feed.hub.NotifyFormat(2, 44100);
    feed.Play(c.blocksBeforeStart, -1, 0, false);
    feed.End();
    // The set-up event is set even when no set-up ran, so nothing waiting on it is left blocked.
    EXPECT_TRUE(encoder.GetSetupCompletedEvent().Wait(0)) << c.name;
    EXPECT_TRUE(encoder.GetEncodingFinishedEvent().Wait(0)) << c.name;
    EXPECT_FALSE(encoder.HasFailed()) << c.name;
    // The rate denominator stays above zero even when no format notice arrived.
    EXPECT_GT(encoder.GetRateDenominator(), 0) << c.name;
    EncodedOggStream stream = DrainStream(encoder);
    EXPECT_EQ(stream.headerPages, 0) << c.name;
    ExpectStreamEndsOnce(stream, c.name);
  }
}

// Blocks are queued and no end of stream comes; the destructor alone must end the encoder's
// thread, and all three blocks must still reach the feed's count.
TEST(VorbisEncoder, DestroyingAStartedEncoderEndsItsThread) {
  keEngineContext context;
  AudioFeed feed(&context, 2, 44100);
  auto encoder = std::make_unique<keVorbisEncoder>(&context, nullptr);
  feed.hub.AddListener(encoder.get());
  feed.Begin();
  feed.Play(3, -1, 0, false);
  encoder.reset();  // no end of stream: the thread still waits for blocks
  EXPECT_EQ(feed.handed, 3);
}

// libswresample grows its buffers as the blocks come, and a growth it cannot
// have loses the block: the stream fails saying so, where it used to end
// short of that block as if complete. FFmpeg's ceiling on one allocation,
// lowered before the converter made any buffer of its own, stands in for the
// shortage.
TEST(VorbisEncoder, ABlockTheResamplerHasNoMemoryForFailsTheStreamSayingSo) {
  // While this guard lives, FFmpeg refuses any allocation above one byte. Its destructor puts back
  // INT_MAX when the scope closes.
  struct CeilingOnFfmpegAllocations {
    CeilingOnFfmpegAllocations() { av_max_alloc(1); }
    ~CeilingOnFfmpegAllocations() { av_max_alloc(INT_MAX); }  // FFmpeg's own ceiling
  };
  const std::vector<std::pair<std::string, int>> cases = {{"on the encoder's thread", 0},
                                                          {"inline on the streaming thread", 2}};
  for (const auto& [name, contextMode] : cases) {
    SCOPED_TRACE(name);
    keEngineContext context;
    context.mode = contextMode;
    keVorbisEncoder encoder(&context, nullptr);
    encoder.SetChannels(1);
    encoder.SetSampleRate(22050);
    encoder.SetMaxBitrate(64000);
    encoder.SetNominalBitrate(48000);
    encoder.SetMinBitrate(32000);
    AudioFeed feed(&context, 2, 44100);
    feed.hub.AddListener(&encoder);
    feed.Begin();
    {
      CeilingOnFfmpegAllocations ceiling;
      // Only this first block meets the ceiling, because Play returns once the block was taken and
      // the guard's scope closes right after.
      feed.Play(1, -1, 0, false);  // returns once the block was taken
    }
    // The later blocks arrive with allocations allowed again, yet the stream must stay failed and
    // still end once.
    feed.Play(3);
    feed.End();
    EXPECT_TRUE(encoder.HasFailed());
    // The exact reason is compared here, so a generic refusal message would not pass.
    EXPECT_EQ(encoder.GetFailureReason(), "there is not enough memory to resample its audio");
    EncodedOggStream stream = DrainStream(encoder);
    ExpectStreamEndsOnce(stream, name);
  }
}

// Sample rate and channel count start at 0, meaning the source's. OnFormat fills them in, for
// example 2 and 48000, and installs a policy when none was set.
TEST(VorbisEncoder, SettingsDefaultsAndTheSourceFormat) {
  keVorbisEncoder encoder(nullptr, nullptr);
  EXPECT_EQ(encoder.GetMaxBitrate(), 300000);
  EXPECT_EQ(encoder.GetNominalBitrate(), 200000);
  EXPECT_EQ(encoder.GetMinBitrate(), 100000);
  EXPECT_EQ(encoder.GetSampleRate(), 0);
  EXPECT_EQ(encoder.GetChannels(), 0);
  EXPECT_EQ(encoder.GetGain(), 1.0f);
  EXPECT_EQ(encoder.GetAudioPolicy(), nullptr);
  encoder.OnFormat(2, 48000);
  EXPECT_EQ(encoder.GetSampleRate(), 48000);
  EXPECT_EQ(encoder.GetChannels(), 2);
  EXPECT_NE(encoder.GetAudioPolicy(), nullptr);
  // The encoder ends here after a format notice with no start, so no codec set-up is run.
  encoder.OnEndOfStream();
}

}  // namespace
