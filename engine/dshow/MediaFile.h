// A media file opened with libavformat, and what its container states about
// its audio and video streams. Attached pictures (cover art) are not streams
// here; subtitle and data streams are left out as well.
//
// What a reading of the whole file found (FileTimeline) can be adopted: the
// streams then include those that appear only later in the file, with their
// parameters, and times go by the joined timeline's origin and lengths.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FfmpegHandles.h"
#include "FileTimeline.h"
#include "MediaResult.h"

struct MediaFileStream {
  /// The stream's index in the container.
  int index = -1;
  StreamKind kind = StreamKind::Audio;
};

class MediaFile {
 public:
  /// Opens and probes `path`: S_OK, or MG_E_CANNOT_OPEN_FILE with a reason.
  HRESULT Open(const std::string& path);
  bool IsOpen() const { return context_ != nullptr; }
  /// Why Open failed (empty after success).
  const std::string& FailureReason() const { return failureReason_; }

  AVFormatContext* Context() const { return context_.get(); }
  const std::string& Path() const { return path_; }
  /// Takes what a reading of this same file through found; null takes
  /// nothing. Streams the opening did not see are added after the others.
  void Adopt(std::shared_ptr<const FileTimeline> timeline);
  /// The adopted timeline, or null.
  const FileTimeline* Timeline() const { return timeline_.get(); }

  /// The audio and video streams in container order.
  const std::vector<MediaFileStream>& Streams() const { return streams_; }
  /// The position in Streams() of the stream with container index `index`;
  /// -1 when it is not there.
  int Find(int index) const;
  /// Null for a stream that the demuxer has not met yet (it appears later
  /// in the file: only an adopted timeline knows it).
  AVStream* Stream(size_t i) const;
  /// Stream `i`'s codec parameters: the container's, or for a stream that
  /// appears late, what the timeline found.
  const AVCodecParameters* Parameters(size_t i) const;
  AVRational TimeBase(size_t i) const;
  /// av_read_frame, reading on where the demuxer answers EAGAIN (it met data
  /// it could not read, and skipped some: "read again", as FFmpeg's command
  /// line takes it), or ENOMEM while the heap has room (a damaged size field
  /// asked for a packet larger than any memory), as long as that gets on
  /// through the file; `*skipped` is set when it did. The end of the file is
  /// AVERROR_EOF; a want of memory that is one is AVERROR(ENOMEM).
  int ReadPacket(AVPacket* packet, bool* skipped = nullptr);

  /// Where stream `i` ends on the file's timeline (see Origin), in seconds:
  /// a stream that starts late is as long as the part of the timeline it
  /// reaches. With an adopted timeline, where its data end; otherwise what
  /// the container states, its end standing in when the stream states no
  /// length; false when neither is known.
  bool StreamLength(size_t i, double* seconds) const;
  /// The container's times may start over within the file (MPEG transport
  /// and program streams): see JoinFinder.
  bool HasDiscontinuousTimes() const { return (context_->iformat->flags & AVFMT_TS_DISCONT) != 0; }
  /// The frame rate that the container states for video stream `i`; false
  /// when it states none.
  bool StatedFrameRate(size_t i, double* fps) const;
  /// The origin of the file's timeline, in 100-ns units of the container's
  /// clock: where its first video stream starts, so that media time 0 is the
  /// first picture and every stream is laid out from there (audio that
  /// starts later is preceded by silence, audio before it is cut). Without a
  /// video stream, or when the video states no start, the earliest start of
  /// the file's streams. With an adopted timeline, its origin.
  int64_t Origin() const;

 private:
  /// The earliest start of the file's streams, 100-ns units (0 when unknown).
  int64_t FileStart() const;
  /// What the adopted timeline knows of stream `i`, or null.
  const TimelineStream* Known(size_t i) const;

  FormatContextPtr context_;
  std::string path_;
  std::vector<MediaFileStream> streams_;
  std::string failureReason_;
  std::shared_ptr<const FileTimeline> timeline_;
};

/// A decoder opened for a stream of these parameters and time base; null when
/// none exists or it fails to open.
CodecContextPtr OpenDecoder(const AVCodecParameters* parameters, AVRational timeBase);
inline CodecContextPtr OpenDecoder(const AVStream* stream) { return OpenDecoder(stream->codecpar, stream->time_base); }

/// The stream's parameters describe its decoded data: a picture size, or a
/// sample rate and a channel count.
bool DescribesDecodedData(const AVCodecParameters& parameters);

/// `size` made even: odd sizes of 3 and more lose their last row or column,
/// a size of 1 becomes 2 (the single row or column is stretched), 0 stays 0.
int EvenPictureSize(int size);

/// 100-ns units per second.
constexpr int64_t kUnitsPerSecond = 10000000;
