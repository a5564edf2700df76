// What one reading of a whole media file found (TimelineScan.h), for every
// later opening of the same file to go by.
//
// Joined clips: MPEG transport and program streams can be clips joined byte
// for byte (`cat a.ts b.ts`), whose times start over at each join. The parts
// lie one after the other in the file, so a packet's byte position says which
// part it belongs to, and every stream of a part takes the same shift, also a
// stream that the earlier parts lack: the parts keep their streams together
// on one timeline. A stream that first appears in a later part starts where
// that part starts; one missing from a part has nothing there, and the graph
// continues it across (its last picture, or silence).
//
// Streams that appear late: a stream the opening of the file did not see
// (its first packets lie beyond what FFmpeg probes, as in a join whose first
// part lacks it) is known here, with its codec parameters. One that holds
// only a sliver of data, or none that a decoder takes, is damage rather than
// a stream (a flipped bit in a packet's id): it is left out.
//
// Damage: the places that hold it, and the packets whose times the data
// around them contradict, which every opening ignores alike.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "FfmpegHandles.h"

enum class StreamKind { Audio, Video };

struct CodecParametersFreer {
  void operator()(AVCodecParameters* parameters) const { avcodec_parameters_free(&parameters); }
};
using CodecParametersPtr = std::unique_ptr<AVCodecParameters, CodecParametersFreer>;

/// From `position` (bytes) on, the file's times are shifted by `shift`
/// (100-ns units) onto the joined timeline.
struct TimelineJoin {
  int64_t position = 0;
  int64_t shift = 0;
};

/// One audio or video stream of the file.
struct TimelineStream {
  /// The stream's index in the container, as a reading from the start of
  /// the file numbers them.
  int index = -1;
  StreamKind kind = StreamKind::Audio;
  /// The container's own identifier (a transport stream's PID, a program
  /// stream's stream id), by which another opening finds the same stream.
  int id = 0;
  /// Where its first packet lies in the file; -1 when it has none.
  int64_t firstPosition = -1;
  /// Where its data end, media time (100-ns units from the origin); -1 when
  /// its packets state no time.
  int64_t end = -1;
  /// For a stream whose parameters the opening of the file could not find
  /// (it appears late): what a look at its own first packets found; null
  /// otherwise, and when even that found nothing.
  std::shared_ptr<const AVCodecParameters> parameters;
  AVRational timeBase{1, 90000};
  AVRational frameRate{0, 1};
  AVRational baseFrameRate{0, 1};
  /// The opening of the file did not describe it: it appears late.
  bool late = false;
  /// Video: frames per second over its first second of packets, as the
  /// frame-rate probe measures a stream that is there from the start; not a
  /// number when they cover no time.
  double measuredFrameRate = 0.0;
};

/// What kind of damage a place of the file holds.
enum class DamageKind {
  /// Data that could not be read: skipped, or lost from the streams' times.
  LostData,
  /// A time that the data around it contradict: ignored (StampJudge.h).
  DamagedTime,
  /// A packet that a decoder refused: skipped.
  DamagedPacket,
};

/// A place of the file that holds damage.
struct DamagePlace {
  /// The media time at which it lies, and how many bytes it holds (0 when
  /// unknown).
  int64_t at = 0;
  int64_t bytes = 0;
  /// Known to be damage: the demuxer said so itself (it met data it could
  /// not read), the streams' times show it, or a decoder refused it.
  /// Otherwise it is only a jump in the byte positions of the packets, which
  /// a container's own structures and large frames can also make, and which
  /// is worth telling only where it explains missing data.
  bool certain = false;
  DamageKind kind = DamageKind::LostData;
  /// How many times or packets it holds, for the kinds that count them.
  int64_t count = 1;
};

/// A packet whose times the stamp judge refused, by its stream and its byte
/// position; the packets of its stream after it that state no position of
/// their own go with it.
struct RefusedStamp {
  int stream = -1;
  int64_t position = 0;
  /// Only when it is shown: when it is decoded stands.
  bool onlyShown = false;
  bool operator<(const RefusedStamp& other) const {
    return position != other.position ? position < other.position : stream < other.stream;
  }
};

/// The part of a file joined at `joins` (in file order) that the byte at
/// `position` (0 or more) belongs to: 0 before the first join.
size_t PartAt(const std::vector<TimelineJoin>& joins, int64_t position);
/// The shift of part `part`.
inline int64_t PartShift(const std::vector<TimelineJoin>& joins, size_t part) {
  return part == 0 ? 0 : joins[part - 1].shift;
}

struct FileTimeline {
  /// The joins in the order they come; empty for a file that is one piece.
  std::vector<TimelineJoin> joins;
  /// Every audio and video stream, attached pictures left out, in container
  /// order.
  std::vector<TimelineStream> streams;
  /// Where media time 0 lies on the joined timeline, 100-ns units of the
  /// container's clock (see MediaFile::Origin): the first picture, or the
  /// file's start when the first part has no picture.
  int64_t origin = 0;
  /// Where the data of the first video and of the first audio stream (the
  /// ones an encode decodes) end, media time; -1 for a stream that the file
  /// lacks or whose packets state no time.
  int64_t videoEnd = -1;
  int64_t audioEnd = -1;
  /// The places of the file that hold damage, in the order of their times.
  std::vector<DamagePlace> damage;
  /// The packets whose times are damage, in file order.
  std::vector<RefusedStamp> refused;
  /// Container indices of what the demuxer took for streams but are damage
  /// (a packet id or a stream id that a damaged byte turned into one of its
  /// own): left out of `streams`, and no stream of the file.
  std::vector<int> strays;

  /// The stream with container index `index`, or null.
  const TimelineStream* Stream(int index) const;
  /// The refused times of the packet of stream `stream` at byte
  /// `position`, or null.
  const RefusedStamp* Refused(int stream, int64_t position) const;
};
