// The probe of a source on a thread of its own: a file that is read through
// goes on past the caller's wait, however small, and tells its end; any
// other is answered within the wait, as before. A reading through can be
// stopped, and an abandoned read ends at once, held or not, its thread
// joined.
#include "SourceRead.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "PollUntil.h"
#include "SourceProbe.h"
#include "TestMedia.h"
#include "dshow/keMediaInfo.h"
#include "keFactory.h"

namespace {

/// Counts the ends a read tells, from its thread.
struct Ends {
  std::atomic<int> count{0};
  SourceRead::Ended Counter() {
    return [this] { ++count; };
  }
};

/// Reads that go on past the wait keep their result while it lives.
struct HeldReads {
  HeldReads() { SourceRead::HoldReads(true); }
  ~HeldReads() { SourceRead::HoldReads(false); }
};

}  // namespace

TEST(SourceRead, AFileReadThroughGoesOnPastTheWaitAndTellsItsEnd) {
  struct Case {
    const char* file;
    bool readThrough;
    int width;
    double duration;
    bool encodable;
  };
  const std::vector<Case> cases = {
      {"av.mp4", false, 160, 2.0, true},
      {"audio.mp3", false, 0, 2.06, false},
      {"random.mpg", false, 0, 0.0, false},  // not media: nothing to read through
      {"av.mpeg", true, 160, 2.0, true},     // small, but read through all the same
      // The sound of the second part, and the join's length: only the
      // reading finds them.
      {"join_v_av.mpg", true, 160, 15.0, true},
      {"join_h264_aac.ts", true, 160, 11.0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Ends ends;
    {
      SourceRead read(TestMedia::Path(c.file), ends.Counter());
      EXPECT_EQ(read.WaitForQuickResult(), !c.readThrough);
      if (c.readThrough) {
        ASSERT_TRUE(PollUntil([&] { return ends.count == 1; }, 60.0));
      }
      const SourceProbe probe = read.Result();
      EXPECT_EQ(probe.width, c.width);
      EXPECT_NEAR(probe.duration, c.duration, 0.1);
      EXPECT_EQ(probe.Encodable(), c.encodable) << probe.problem;
    }
    EXPECT_EQ(ends.count, c.readThrough ? 1 : 0);
  }
}

// Held after its reading, a read keeps its result until the hold ends; an
// abandon ends the hold for that read alone, and tells its end all the same
// (for whoever joins it).
TEST(SourceRead, AHeldReadKeepsItsResultUntilReleasedOrAbandoned) {
  const int before = SourceRead::ThreadsAlive();
  Ends keptEnds, abandonedEnds;
  {
    HeldReads held;
    SourceRead kept(TestMedia::Path("join_v_av.mpg"), keptEnds.Counter());
    SourceRead abandoned(TestMedia::Path("join_v_av.mpg"), abandonedEnds.Counter());
    EXPECT_EQ(SourceRead::ThreadsAlive(), before + 2);
    ASSERT_FALSE(kept.WaitForQuickResult());
    ASSERT_FALSE(abandoned.WaitForQuickResult());
    abandoned.Abandon();
    EXPECT_TRUE(abandoned.IsAbandoned());
    ASSERT_TRUE(PollUntil([&] { return abandonedEnds.count == 1; }, 60.0));
    EXPECT_EQ(keptEnds.count, 0) << "told its end while held";

    SourceRead::HoldReads(false);
    ASSERT_TRUE(PollUntil([&] { return keptEnds.count == 1; }, 60.0));
    EXPECT_NEAR(kept.Result().duration, 15.0, 0.1);
  }
  EXPECT_EQ(SourceRead::ThreadsAlive(), before);
}

// A read destroyed while held ends and is joined: the window's end.
TEST(SourceRead, DestroyingAHeldReadEndsAndJoinsIt) {
  const int before = SourceRead::ThreadsAlive();
  HeldReads held;
  Ends ends;
  {
    SourceRead read(TestMedia::Path("sync_joined.mpg"), ends.Counter());
    ASSERT_FALSE(read.WaitForQuickResult());
  }
  EXPECT_EQ(SourceRead::ThreadsAlive(), before);
  EXPECT_EQ(ends.count, 1);
}

// The engine's side: the probe says when it starts reading a file through,
// and a stop ends it there, the file not opened; other files are never read
// through.
TEST(SourceRead, AProbesReadingThroughCanBeStopped) {
  struct Case {
    const char* file;
    bool readThrough;
  };
  const std::vector<Case> cases = {
      {"av.mp4", false}, {"av.avi", false}, {"join_v_av.mpg", true}, {"join_h264_aac.ts", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::atomic<bool> stop{false};
    int starts = 0;
    keReadThroughControl control;
    control.stop = &stop;
    control.starting = [&] {
      ++starts;
      stop = true;
    };
    keFactory factory;
    const SourceProbe probe = ProbeSource(factory, TestMedia::Path(c.file), &control);
    EXPECT_EQ(starts, c.readThrough ? 1 : 0);
    if (c.readThrough) {
      EXPECT_FALSE(probe.good);
      EXPECT_NE(probe.problem.find("was stopped"), std::string::npos) << probe.problem;
    } else {
      EXPECT_TRUE(probe.Encodable()) << probe.problem;
    }
  }
}
