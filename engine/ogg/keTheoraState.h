// The legacy libtheora encoder states of one stream (<theora/theora.h>):
// the settings (theora_info), the encoder (theora_state, once started), the
// comment and the three header packets of the started encoder, each cleared
// when the owner goes.
#pragma once

#include <theora/theora.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

/// What theora_encode_init and the header packets allocate for a picture of
/// `width` by `height` (a multiple of 16), with room to spare.
size_t TheoraSetUpBytes(uint32_t width, uint32_t height);

class keTheoraState {
 public:
  enum class Start { kStarted, kLackedMemory, kRefused };

  /// theora_info_init and theora_comment_init; the encoder is not started.
  keTheoraState();
  ~keTheoraState();
  keTheoraState(const keTheoraState&) = delete;
  keTheoraState& operator=(const keTheoraState&) = delete;

  /// theora_encode_init with the current info, then the header packets with
  /// the comment as it is, only once the memory they take is there:
  /// libtheora does not check all of its allocations, and one it misses
  /// (its bit packer's first buffer) ends the process. kLackedMemory also
  /// when libtheora failed where it checks, kRefused when it refused the
  /// settings with the memory there. Unless started, the comment's tags are
  /// cleared. One set-up at a time (keCodecSetUpLock.h), on any thread.
  Start StartEncoding();
  bool IsEncoding() const { return encoding_; }
  /// The picture size, frame rate and bitrates in Info() are those the
  /// encoder was started with.
  bool StartedWithInfo() const;
  /// Clears the encoder, its header packets and the comment's tags.
  void StopEncoding();

  /// The identification, comment and tables packets of the started encoder,
  /// in that order; their bytes belong to this state.
  static constexpr int kHeaderPackets = 3;
  ogg_packet* HeaderPacket(int index);

  theora_info* Info() { return &info_; }
  theora_state* State() { return &state_; }
  theora_comment* Comment() { return &comment_; }

 private:
  struct KeptPacket {
    std::vector<unsigned char> bytes;
    ogg_packet packet{};
  };

  Start Begin();
  /// Copies the three header packets; false when one cannot be made.
  bool KeepHeaderPackets();
  bool Keep(int index, const ogg_packet& packet);
  void ClearComment();

  theora_info info_;
  theora_info startedWith_{};
  theora_state state_;
  theora_comment comment_;
  std::array<KeptPacket, kHeaderPackets> headers_;
  bool encoding_ = false;
};
