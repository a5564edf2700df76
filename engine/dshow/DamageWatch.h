// Where a media file holds damage, as its reading through finds it
// (TimelineScan.h): data the demuxer skipped, a start whose first pictures
// lost their key frame, a stretch that every stream's times jump over (or
// the sound's alone, within one part of a join), times the stamp judge
// refused, and packet ids that damage made into streams of their own. Each
// place is told with its time on the encode's timeline.
//
// A jump in the packets' byte positions alone (a container's own structures
// and large frames make them too) is kept as an uncertain place: worth
// telling only where the data end early and it explains why.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "FileTimeline.h"
#include "ScannedPacket.h"

class DamageWatch {
 public:
  /// `inFileOrder`: the demuxer reads the file from start to end (a
  /// transport or program stream's), so that a packet out of byte order is
  /// one it held across a skip, not a sign of reading by an index. `joins`:
  /// the parts of a joined file.
  DamageWatch(bool inFileOrder, const std::vector<TimelineJoin>& joins);

  /// Every packet of the file, in the order the demuxer gave them, with its
  /// stream's type and the shift that puts it on the joined timeline.
  void Add(const ScannedPacket& packet, AVMediaType type, int64_t shift);
  /// A stray stream, from `at` on (joined clock), of `bytes`.
  void Stray(int64_t at, int64_t bytes);

  /// The places, at media times counted from `origin`, in the order of
  /// their times, those within a second and a half of each other told as one.
  std::vector<DamagePlace> Places(int64_t origin) const;

 private:
  struct Track {
    bool seen = false;
    /// Where it is expected to go on (joined clock), and the part its last
    /// packet lay in.
    int64_t expected = 0;
    size_t part = 0;
  };
  struct Place {
    DamagePlace place;
    /// Only a jump in byte positions, and the demuxer said nothing.
    bool bytesAlone = false;
  };
  void Note(int64_t at, int64_t bytes, bool certain, DamageKind kind, bool bytesAlone = false);
  /// Follows the packets' byte positions and what the demuxer said.
  void WatchBytes(const ScannedPacket& packet);
  /// Follows a timed audio or video packet at `time` (joined clock).
  void WatchTimes(const ScannedPacket& packet, AVMediaType type, int64_t time);

  const bool inFileOrder_;
  const std::vector<TimelineJoin>& joins_;
  std::vector<Place> places_;
  std::map<int, Track> tracks_;
  bool anyTimed_ = false;
  bool videoLooked_ = false;
  /// Where the file's streams have got to, and where they started (joined
  /// clock).
  int64_t reached_ = 0;
  int64_t firstTime_ = 0;
  /// Where the first timed packet lies in the file.
  int64_t firstPosition_ = 0;
  /// The furthest byte the packets have reached, -1 before any.
  int64_t furthest_ = -1;
  bool sequential_ = true;
  /// The latest byte gap, for the packets that may still show it in their
  /// times; a place of a byte gap alone waits as long for them to confirm it.
  int64_t recentGap_ = 0;
  int recentLeft_ = 0;
  size_t unconfirmed_ = 0;
  bool waiting_ = false;
};
