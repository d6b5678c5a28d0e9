// CQaAudioFile: the interface of an audio-file reader, and TonvoxWaveFormat, the
// format record of the PCM bytes a reader delivers.
//
// A client adds a file format by deriving a reader from CQaAudioFile,
// implementing every pure operation (GetName may stay the base's), and passing
// one instance with an extension to Tonvox_RegisterAudioFormat. The library
// keeps what that instance's CreateInstance returns and, for every load of a
// path with the extension (any case), makes a fresh reader from it, opens it
// on the path, reads it, and ends its life with Close followed by delete. So a
// reader releases what it holds in Close, and CreateInstance allocates with new.
#ifndef TONVOX_AUDIO_FILE_H
#define TONVOX_AUDIO_FILE_H

#include <cstddef>
#include <cstdint>

// 18 bytes, packed, in this order; extraSize bytes of codec data may follow.
#pragma pack(push, 1)
struct TonvoxWaveFormat {
  static constexpr uint16_t kPcm = 1;  // formatTag of plain PCM

  uint16_t formatTag;
  uint16_t channels;
  uint32_t samplesPerSec;
  uint32_t avgBytesPerSec;  // samplesPerSec * blockAlign for PCM
  uint16_t blockAlign;      // bytes per frame
  uint16_t bitsPerSample;
  uint16_t extraSize;       // bytes of codec data after the record
};
#pragma pack(pop)
static_assert(sizeof(TonvoxWaveFormat) == 18, "format record size");
static_assert(offsetof(TonvoxWaveFormat, samplesPerSec) == 4 && offsetof(TonvoxWaveFormat, avgBytesPerSec) == 8 &&
                  offsetof(TonvoxWaveFormat, blockAlign) == 12 && offsetof(TonvoxWaveFormat, extraSize) == 16,
              "format record layout");

class CQaAudioFile {
 public:
  // Read positions with a meaning of their own; any other value is a time in ms.
  static constexpr uint32_t kFromStart = 0xFFFFFFFEu;
  static constexpr uint32_t kContinue = 0xFFFFFFFFu;

  // The operations, in their fixed order.
  // Copies the path as the name (a null path reopens the file of an earlier
  // Open) and opens and parses the file; true when sound can be delivered.
  virtual bool Open(const char* path) = 0;
  // Positions the reader (kFromStart, kContinue or milliseconds), then copies up
  // to *inOutBytes bytes of PCM to dst and stores the count delivered. The
  // library uses only the count.
  virtual bool Read(uint32_t position, void* dst, uint32_t* inOutBytes) = 0;
  // Releases the file, the name and everything Open acquired.
  virtual bool Close() = 0;
  // A new, unopened reader of the same class (from new); null when memory runs out.
  virtual CQaAudioFile* CreateInstance() = 0;
  virtual const char* GetName() { return name; }
  // The format of the delivered bytes, owned by the reader.
  virtual TonvoxWaveFormat* GetFormat() = 0;
  // PCM bytes of the sound (what a static channel's buffer holds).
  virtual uint32_t GetSize() = 0;
  virtual uint32_t GetLengthMSec() = 0;

  // The library deletes readers through this interface, so the destructor is
  // virtual; declared after the operations, it leaves their slots unchanged.
  virtual ~CQaAudioFile() = default;

 protected:
  CQaAudioFile() = default;

  char* name = nullptr;  // heap copy (strdup) of the path, null when none
};

#endif
