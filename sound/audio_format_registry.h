// The registry of audio-file readers by file extension (without the dot),
// matched without regard to case. It holds one unopened prototype reader per
// extension and hands out fresh readers made from it.
#pragma once
#include "sound/audio_file.h"

class CAudioFormatRegistry {
 public:
  static constexpr int kEntries = 50;

  struct Entry {
    char* extension = nullptr;          // heap copy
    CQaAudioFile* prototype = nullptr;  // null: the entry is free
  };

  CAudioFormatRegistry() = default;
  CAudioFormatRegistry(const CAudioFormatRegistry&) = delete;
  CAudioFormatRegistry& operator=(const CAudioFormatRegistry&) = delete;
  ~CAudioFormatRegistry() { Clear(); }

  // Adds a prototype made by reader.CreateInstance() for the extension, or
  // replaces the one registered for it; false when all entries hold others.
  bool Register(const char* extension, CQaAudioFile& reader);
  // A new unopened reader for the extension, or null.
  CQaAudioFile* CreateForExtension(const char* extension);
  // Frees every prototype and extension copy.
  void Clear();

  Entry entries[kEntries];
};

extern CAudioFormatRegistry gAudioFormatRegistry;

// Case-insensitive comparison of CP932 text: ASCII letters fold, double-byte
// characters compare as they are. True when equal.
bool TextEqualsNoCase(const char* a, const char* b);
