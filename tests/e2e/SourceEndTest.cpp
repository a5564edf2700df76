// Where an encode ends: at the end of the source's data, whatever length the
// file declares (an AVI cut off before its index, clips joined byte for
// byte); the parts of a join keep their streams together whichever streams
// each has; a start and an end count on the timeline the encode follows;
// picture and sound last what the container declares; and the run says so
// when the data end before the end asked for or declared, or when damaged
// data were skipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "EncodeRunner.h"
#include "SourceProbe.h"
#include "keFactory.h"
#include "OggDecodeCheck.h"
#include "OrvexaContainerReader.h"
#include "SyncMarkers.h"
#include "TempDir.h"
#include "TestMedia.h"

namespace {

constexpr double kFps = 25.0;
/// One picture at the sources' rate, and a little for rounding.
constexpr double kOnePicture = 1.0 / kFps + 1e-3;

struct Encoded {
  EncodeOutcome outcome;
  double declaredSeconds = -1.0;  ///< the container's "content-duration"
  SyncMarkers counted;            ///< pictures (repeats included) and samples
  OggDecodeResult decoded;        ///< what FFmpeg makes of the profile
  double PictureSeconds() const { return static_cast<double>(counted.frames) / kFps; }
  double SoundSeconds() const { return static_cast<double>(counted.samples) / counted.sampleRate; }
};

/// Encodes `file` into one profile at the sources' own rate, so that every
/// picture of the source is one frame of the profile.
/// A generated test medium's path, or that of one of the damaged samples
/// kept in the tree ("samples/...").
std::string SourcePath(const std::string& file) {
  const std::string samples = "samples/";
  if (file.compare(0, samples.size(), samples) == 0)
    return std::string(TEST_SAMPLES_DIR) + "/" + file.substr(samples.size());
  return TestMedia::Path(file);
}

Encoded EncodeWhole(const std::string& file, const std::string& start = "", const std::string& end = "") {
  TempDir dir;
  const std::string out = dir.File("out.osq");
  EncodeFields fields = AllFactoryProfiles(SourcePath(file), out, dir.Path());
  fields.rows = {};
  fields.rows[0] = {"1", "Whole", "160", "96", "25", "300", "32"};
  fields.startSeconds = start;
  fields.endSeconds = end;
  Encoded encoded;
  EXPECT_TRUE(ProbeInto(fields));
  encoded.outcome = RunEncode(fields);
  if (!encoded.outcome.succeeded) return encoded;
  const OrvexaContainer container = ReadOrvexaContainerFile(out);
  EXPECT_TRUE(container.errors.empty()) << container.ErrorText();
  const auto contents = container.AudioVideoContents();
  if (contents.size() != 1u) {
    ADD_FAILURE() << contents.size() << " contents";
    return encoded;
  }
  encoded.declaredSeconds = std::stod(contents[0]->Property("content-duration")) / 1000.0;
  encoded.counted = FindSyncMarkers(contents[0]->oggBytes);
  EXPECT_TRUE(encoded.counted.decoded) << encoded.counted.errorText;
  encoded.decoded = DecodeOggBytes(contents[0]->oggBytes);
  EXPECT_FALSE(encoded.decoded.decodeErrors) << encoded.decoded.errorText;
  return encoded;
}

// A file cut off before its index states about 2 s and holds about 6: every
// picture FFmpeg decodes from it is encoded (and the last one again where
// the sound runs on over a damaged picture), the sound as long, the
// container declares that much, and nothing is missing to warn about.
TEST(SourceEnd, ACutOffFileIsEncodedToTheEndOfItsData) {
  for (const char* file : {"cutoff_mpeg4_mp3.avi", "cutoff_h264_aac.avi", "cutoff_mjpeg_pcm.avi"}) {
    SCOPED_TRACE(file);
    const int pictures = TestMedia::FfmpegPictureCount(TestMedia::Path(file));
    ASSERT_GT(pictures, 125) << "FFmpeg decodes no more than the file states";
    const Encoded encoded = EncodeWhole(file);
    ASSERT_TRUE(encoded.outcome.succeeded) << encoded.outcome.failureText;
    EXPECT_TRUE(encoded.outcome.warnings.empty()) << encoded.outcome.warnings[0];
    EXPECT_GE(encoded.counted.frames, pictures);
    EXPECT_LE(encoded.counted.frames, pictures + 1);
    EXPECT_NEAR(encoded.SoundSeconds(), encoded.PictureSeconds(), kOnePicture);
    EXPECT_NEAR(encoded.declaredSeconds, encoded.PictureSeconds(), kOnePicture);
  }
}

// Two clips of 2 s joined byte for byte, dark and silent then bright with a
// tone: a start and an end are times of the joined 4 s, and a start past
// them is refused with where the data end.
TEST(SourceEnd, AStartAndAnEndCountOnTheJoinedTimeline) {
  struct Case {
    const char* start;
    const char* end;
    double seconds;
    int firstBrightFrame;
    double firstLoudSeconds;
  };
  const std::vector<Case> cases = {
      {"2.5", "", 1.5, 0, 0.0},  // inside the second clip, past the first clip's length
      {"1", "3", 2.0, 25, 1.0},  // across the join
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.start) + " to " + c.end);
    const Encoded encoded = EncodeWhole("sync_joined.mpg", c.start, c.end);
    ASSERT_TRUE(encoded.outcome.succeeded) << encoded.outcome.failureText;
    EXPECT_TRUE(encoded.outcome.warnings.empty()) << encoded.outcome.warnings[0];
    EXPECT_NEAR(encoded.declaredSeconds, c.seconds, 1e-3);
    EXPECT_NEAR(encoded.PictureSeconds(), c.seconds, kOnePicture);
    EXPECT_NEAR(encoded.SoundSeconds(), c.seconds, kOnePicture);
    EXPECT_NEAR(encoded.counted.firstBrightFrame, c.firstBrightFrame, 1);
    EXPECT_NEAR(static_cast<double>(encoded.counted.firstLoudSample) / encoded.counted.sampleRate, c.firstLoudSeconds,
                0.05);
  }
  const Encoded refused = EncodeWhole("sync_joined.mpg", "5");
  EXPECT_TRUE(refused.outcome.refused);
  EXPECT_NE(refused.outcome.failureText.find("The start time 5.00 s is not before the end of the source (4.00 s)"),
            std::string::npos)
      << refused.outcome.failureText;
  // A file that declares more than it holds: a start between the two is
  // found past the data when the run reads them, and fails it with the end.
  const Encoded pastData = EncodeWhole("half.mp4", "4");
  EXPECT_FALSE(pastData.outcome.succeeded);
  EXPECT_NE(pastData.outcome.failureText.find("The start time 4.00 s is not before the end of the source (2.8"),
            std::string::npos)
      << pastData.outcome.failureText;
}

// A clip with sound joined to one without: the sound goes on as silence to
// the end of the pictures, so that each stream lasts what the container
// declares (as FFmpeg reads the streams back).
TEST(SourceEnd, AJoinWhoseLaterPartLacksSoundIsSilentToTheEnd) {
  const Encoded encoded = EncodeWhole("joined_nosound.mpg");
  ASSERT_TRUE(encoded.outcome.succeeded) << encoded.outcome.failureText;
  EXPECT_TRUE(encoded.outcome.warnings.empty()) << encoded.outcome.warnings[0];
  EXPECT_NEAR(encoded.declaredSeconds, 4.0, kOnePicture);
  EXPECT_NEAR(encoded.PictureSeconds(), encoded.declaredSeconds, kOnePicture);
  EXPECT_NEAR(encoded.SoundSeconds(), encoded.declaredSeconds, kOnePicture);
  for (const char* kind : {"audio", "video"}) {
    SCOPED_TRACE(kind);
    const DecodedOggStream* stream = encoded.decoded.Stream(kind);
    ASSERT_NE(stream, nullptr);
    EXPECT_NEAR(stream->durationSeconds, encoded.declaredSeconds, kOnePicture);
  }
}

// One part of a join of flashes and beeps (TestMedia's "flash_..." clips).
struct JoinPart {
  bool picture;
  bool sound;
  double seconds;
};
constexpr JoinPart kBoth{true, true, 10.0};
constexpr JoinPart kPictureAlone{true, false, 5.0};
constexpr JoinPart kBothSix{true, true, 6.0};
constexpr JoinPart kSoundAlone{false, true, 5.0};
/// Longer than FFmpeg probes: the sound after it is found only by reading on.
constexpr JoinPart kLongPictureAlone{true, false, 12.0};
/// Shorter than the streams of one part are ever apart in the file.
constexpr JoinPart kOnePictureAlone{true, false, 0.04};
/// Whole pictures and whole MP2 frames: 13 pictures, 20 frames of 1152
/// samples (and the part before's sound runs 8 ms past its picture).
constexpr JoinPart kHalfSecondOfPicture{true, false, 0.52};
constexpr JoinPart kHalfSecondOfSound{false, true, 0.53};
constexpr JoinPart kTwoSecondsOfSound{false, true, 2.0};
/// H.264 and AAC: the sound of a part runs past its seconds by the AAC
/// encoder's priming and its whole frames of 1024 samples (5 s of sound
/// alone holds 217 of them), which moves the parts after it.
constexpr JoinPart kSoundAloneAac{false, true, 5.1};
/// A flash and a beep every this many seconds from each part's start.
constexpr double kFlashEvery = 1.2;

// Joins whose parts lack a stream, first, in the middle or last: every part
// lies where the one before ends, its beeps on its flashes within a frame, a
// stream that first appears in a later part starts where that part starts,
// and one missing from a part is continued across it (silence, the last
// picture), as FFmpeg's command line lays such joins out.
TEST(SourceEnd, TheStreamsOfAJoinsPartsStayTogether) {
  struct Case {
    const char* file;
    std::vector<JoinPart> parts;
  };
  const std::vector<Case> cases = {
      {"join_v_av.mpg", {kPictureAlone, kBoth}},
      {"join_a_av.mpg", {kSoundAlone, kBoth}},
      {"join_av_v_av.mpg", {kBoth, kPictureAlone, kBoth}},
      {"join_av_a_av.mpg", {kBoth, kSoundAlone, kBoth}},
      {"join_av_v.mpg", {kBoth, kPictureAlone}},
      {"join_av6_a5.mpg", {kBothSix, kSoundAlone}},
      {"join_v_av.ts", {kPictureAlone, kBoth}},
      {"join_a_av.ts", {kSoundAlone, kBoth}},
      {"join_av_v_av.ts", {kBoth, kPictureAlone, kBoth}},
      {"join_v12_av.ts", {kLongPictureAlone, kBoth}},
      // Sound alone in the middle or at both ends of a transport stream.
      {"join_av6_a5_av6.ts", {kBothSix, kSoundAlone, kBothSix}},
      {"join_a5_av6_a5.ts", {kSoundAlone, kBothSix, kSoundAlone}},
      {"join_h_av6_a5_av6.ts", {kBothSix, kSoundAloneAac, kBothSix}},
      // Parts shorter than the streams of one part are apart in the file.
      {"join_v1f_a5.mpg", {kOnePictureAlone, kSoundAlone}},
      {"join_av6_a2_av6.mpg", {kBothSix, kTwoSecondsOfSound, kBothSix}},
      {"join_av6_a05_v05_av6.mpg", {kBothSix, kHalfSecondOfSound, kHalfSecondOfPicture, kBothSix}},
  };
  // A part of sound alone is a few milliseconds longer than its seconds
  // (whole MP2 frames), which moves what follows; a frame on top of that,
  // and one more for a last frame shown whole.
  constexpr double kSlack = 2 * kOnePicture;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const Encoded encoded = EncodeWhole(c.file);
    ASSERT_TRUE(encoded.outcome.succeeded) << encoded.outcome.failureText;
    EXPECT_TRUE(encoded.outcome.warnings.empty()) << encoded.outcome.warnings[0];
    const SyncMarkers& markers = encoded.counted;
    double total = 0.0;
    for (const JoinPart& part : c.parts) total += part.seconds;
    EXPECT_NEAR(encoded.PictureSeconds(), total, kSlack);
    EXPECT_NEAR(encoded.SoundSeconds(), total, kSlack);

    size_t beeps = 0;
    double start = 0.0;
    for (const JoinPart& part : c.parts) {
      for (double at = start; at < start + part.seconds - 1e-6; at += kFlashEvery) {
        if (part.picture) {
          EXPECT_TRUE(markers.BrightNear(at, kFps)) << "no flash at " << at << " s";
        }
        if (!part.sound) continue;
        ++beeps;
        const bool heard = std::any_of(markers.loudOnsets.begin(), markers.loudOnsets.end(), [&](int64_t sample) {
          return std::abs(static_cast<double>(sample) / markers.sampleRate - at) < kSlack;
        });
        EXPECT_TRUE(heard) << "no beep at " << at << " s";
      }
      start += part.seconds;
    }
    // No beep anywhere else, and every beep on a flash where the part has both.
    EXPECT_EQ(markers.loudOnsets.size(), beeps);
    start = 0.0;
    for (const JoinPart& part : c.parts) {
      for (int64_t sample : markers.loudOnsets) {
        const double at = static_cast<double>(sample) / markers.sampleRate;
        if (part.picture && at >= start && at < start + part.seconds) {
          EXPECT_TRUE(markers.BrightNear(at, kFps)) << "the beep at " << at << " s has no flash";
        }
      }
      start += part.seconds;
    }
  }
}

// A join whose first part has no sound: the probe finds the sound however
// late it starts, and the join's length; the sound starts with its part.
TEST(SourceEnd, ASoundThatALaterPartBringsIsFound) {
  const Encoded encoded = EncodeWhole("join_h264_aac.ts");
  ASSERT_TRUE(encoded.outcome.succeeded) << encoded.outcome.failureText;
  EXPECT_NEAR(encoded.declaredSeconds, 11.0, kOnePicture);
  EXPECT_NEAR(encoded.PictureSeconds(), 11.0, kOnePicture);
  EXPECT_NEAR(encoded.SoundSeconds(), 11.0, kOnePicture);
  EXPECT_NEAR(static_cast<double>(encoded.counted.firstLoudSample) / encoded.counted.sampleRate, 5.0, kOnePicture);
}

// A start and an end inside a stretch that one stream alone covers count on
// the timeline the whole encode follows: the stream that ended goes on with
// its last picture or with silence, as in the whole encode.
TEST(SourceEnd, AStartAndAnEndInAStretchOfOneStream) {
  struct Case {
    const char* file;
    const char* start;
    const char* end;
    double seconds;
    std::vector<double> flashes;  ///< empty: the last picture held, no flash
    std::vector<double> beeps;    ///< empty: silence
  };
  const std::vector<Case> cases = {
      // 6 s of both, then 5 s of sound alone: beeps from 6 s on.
      {"join_av6_a5.mpg", "7", "10", 3.0, {}, {0.2, 1.4, 2.6}},
      // 6 s of both, then 5 s of picture alone: flashes from 6 s on.
      {"join_av6_v5.mpg", "8", "", 3.0, {0.4, 1.6, 2.8}, {}},
      // The same in a transport stream, the sound alone between two parts.
      {"join_av6_a5_av6.ts", "7", "10", 3.0, {}, {0.2, 1.4, 2.6}},
      // Cut off, the picture's data reaching further than the sound's: a
      // start between the two ends.
      {"flash_half20.mpg", "10.2", "", 0.48, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " from " + c.start + " to " + c.end);
    const Encoded encoded = EncodeWhole(c.file, c.start, c.end);
    ASSERT_TRUE(encoded.outcome.succeeded) << encoded.outcome.failureText;
    EXPECT_TRUE(encoded.outcome.warnings.empty()) << encoded.outcome.warnings[0];
    EXPECT_NEAR(encoded.declaredSeconds, c.seconds, 2 * kOnePicture);
    EXPECT_NEAR(encoded.PictureSeconds(), c.seconds, 2 * kOnePicture);
    EXPECT_NEAR(encoded.SoundSeconds(), c.seconds, 2 * kOnePicture);
    const SyncMarkers& markers = encoded.counted;
    for (double at : c.flashes) EXPECT_TRUE(markers.BrightNear(at, kFps)) << "no flash at " << at << " s";
    if (c.flashes.empty()) {
      EXPECT_EQ(markers.firstBrightFrame, -1);
    }
    ASSERT_EQ(markers.loudOnsets.size(), c.beeps.size());
    for (size_t i = 0; i < c.beeps.size(); ++i)
      EXPECT_NEAR(static_cast<double>(markers.loudOnsets[i]) / markers.sampleRate, c.beeps[i], 2 * kOnePicture);
  }
}

/// The places a warning names ("the source's data are damaged at 7.92 s and
/// 14.16 s: ..."): as many as `places`, each within `tolerance` seconds.
void ExpectPlacesTold(const std::string& warning, const std::vector<double>& places, double tolerance) {
  const std::string lead = "the source's data are damaged at ";
  const size_t from = warning.find(lead);
  const size_t colon = warning.find(':', from);
  ASSERT_NE(from, std::string::npos) << warning;
  ASSERT_NE(colon, std::string::npos) << warning;
  // "7.92 s", "7.92 s and 14.16 s", "1.00 s, 2.00 s, 3.00 s and 2 more places"
  std::vector<double> told;
  std::string named = warning.substr(from + lead.size(), colon - from - lead.size());
  for (size_t and_ = named.find(" and "); and_ != std::string::npos; and_ = named.find(" and "))
    named.replace(and_, 5, ", ");
  std::stringstream items(named);
  for (std::string item; std::getline(items, item, ',');) {
    if (item.find("more") != std::string::npos) break;
    told.push_back(std::stod(item));
  }
  ASSERT_EQ(told.size(), places.size()) << warning;
  for (size_t i = 0; i < told.size(); ++i) EXPECT_NEAR(told[i], places[i], tolerance) << warning;
}

// A transport or program stream with dropouts (its bytes overwritten by
// zeros) is encoded around them, to the length FFmpeg decodes, and the run
// says where each lies: also one the demuxer found its way past without
// saying so, told by the jump in the streams' times.
TEST(SourceEnd, ADamagedStreamIsEncodedAroundTheDamage) {
  struct Case {
    const char* file;
    std::vector<double> places;  ///< about where the zeros lie in the 20 s
  };
  const std::vector<Case> cases = {
      {"dropout40.ts", {8.0}},
      {"dropout70.ts", {14.0}},
      {"dropout70short.ts", {14.0}},
      {"dropout40_70.ts", {8.0, 14.0}},
      {"dropout40.mpg", {8.0}},
      // Less than a container's own structures can span: told by the
      // streams' times alone.
      {"dropout10.ts", {2.0}},
      {"dropout60.ts", {12.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const Encoded encoded = EncodeWhole(c.file);
    ASSERT_TRUE(encoded.outcome.succeeded) << encoded.outcome.failureText;
    ASSERT_FALSE(encoded.outcome.warnings.empty());
    const std::string& warning = encoded.outcome.warnings[0];
    EXPECT_NE(warning.find("that could not be read were skipped"), std::string::npos) << warning;
    ExpectPlacesTold(warning, c.places, 0.5);
    EXPECT_NEAR(encoded.declaredSeconds, 20.0, kOnePicture);
    EXPECT_NEAR(encoded.PictureSeconds(), 20.0, kOnePicture);
    EXPECT_NEAR(encoded.SoundSeconds(), 20.0, kOnePicture);
  }
}

// Damage that the times themselves carry never stretches or shifts the
// encode: a few flipped bits (one time hours away, every packet claiming
// months), a flipped stream id taken for a stream of its own, a start whose
// first pictures lost their key frame, dropouts that only the times show,
// in transport and program streams and in Matroska. Each is encoded to the
// length its data hold (what FFmpeg decodes from it), its sound on its
// pictures, and every damaged place is told with its time.
TEST(SourceEnd, DamagedTimesNeverStretchOrShiftTheEncode) {
  struct Case {
    const char* file;
    double seconds;              ///< what FFmpeg decodes from it
    double tolerance;            ///< of the length
    std::vector<double> places;  ///< the places told; none: not looked at
    bool flashesOnBeeps;         ///< every beep has its flash
    const char* said;            ///< a part of the warning; empty: none looked for
  };
  const std::vector<Case> cases = {
      // 212 random bits of a 20 s H.264 + AAC transport stream flipped: a
      // sound time 23 s off, picture lengths of 248 days.
      {"samples/flipped-bits.ts", 20.04, 1.0, {}, false, "contradict the data around"},
      // One audio packet's stream id turned from 0xC0 into 0xC1.
      {"samples/stray-stream-id.mpg", 20.0, 2 * kOnePicture, {14.6}, true, ""},
      {"hstart2.ts", 20.04, 0.1, {0.0}, true, ""},
      {"start2.mpg", 19.7, 0.1, {0.0}, true, ""},
      {"hdropouts.ts", 20.0, 2 * kOnePicture, {6.0, 12.0}, true, ""},
      {"dropout40.mkv", 20.0, 2 * kOnePicture, {8.0}, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    keFactory factory;
    const SourceProbe probe = ProbeSource(factory, SourcePath(c.file));
    EXPECT_TRUE(probe.Encodable()) << probe.problem;
    EXPECT_LE(probe.duration, c.seconds + c.tolerance);
    const Encoded encoded = EncodeWhole(c.file);
    ASSERT_TRUE(encoded.outcome.succeeded) << encoded.outcome.failureText;
    EXPECT_NEAR(encoded.declaredSeconds, c.seconds, c.tolerance);
    EXPECT_NEAR(encoded.PictureSeconds(), c.seconds, c.tolerance);
    EXPECT_NEAR(encoded.SoundSeconds(), c.seconds, c.tolerance);
    ASSERT_EQ(encoded.outcome.warnings.size(), 1u);
    const std::string& warning = encoded.outcome.warnings[0];
    if (!c.places.empty()) ExpectPlacesTold(warning, c.places, 1.0);
    EXPECT_NE(warning.find(c.said), std::string::npos) << warning;
    if (!c.flashesOnBeeps) continue;
    const SyncMarkers& markers = encoded.counted;
    EXPECT_GE(markers.loudOnsets.size(), static_cast<size_t>(c.seconds / kFlashEvery) - 1);
    // Before the first whole picture the first one stands: its flash is
    // there from the start, the later ones on their beeps.
    for (size_t i = 1; i < markers.loudOnsets.size(); ++i) {
      const double at = static_cast<double>(markers.loudOnsets[i]) / markers.sampleRate;
      EXPECT_TRUE(markers.BrightNear(at, kFps)) << "the beep at " << at << " s has no flash";
    }
  }
}

// Data that end well before the end: the run says where, and before what,
// an end time asked for or the length the file declares.
TEST(SourceEnd, AnEarlyEndIsToldAgainstTheEndAskedForOrDeclared) {
  struct Case {
    const char* file;
    const char* end;
    const char* said;  ///< empty: no warning
  };
  const std::vector<Case> cases = {
      {"half.mp4", "", "before the 6.00 s it declares: only that much was encoded"},
      {"half.mp4", "5", "before the 5.00 s asked: only that much was encoded"},
      {"cutoff_mpeg4_mp3.avi", "8", "the source ends at 6.04 s, before the 8.00 s asked"},
      {"cutoff_mpeg4_mp3.avi", "4", ""},
      // Its end is there but its middle is missing: said so, not taken for
      // a cut-off file.
      {"dropout40.avi", "", "KiB that could not be read were skipped, so the encode ends at 18.9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " to " + c.end);
    const Encoded encoded = EncodeWhole(c.file, "", c.end);
    ASSERT_TRUE(encoded.outcome.succeeded) << encoded.outcome.failureText;
    if (*c.said == '\0') {
      EXPECT_TRUE(encoded.outcome.warnings.empty()) << encoded.outcome.warnings[0];
      continue;
    }
    ASSERT_EQ(encoded.outcome.warnings.size(), 1u);
    EXPECT_NE(encoded.outcome.warnings[0].find(c.said), std::string::npos) << encoded.outcome.warnings[0];
  }
}

}  // namespace
