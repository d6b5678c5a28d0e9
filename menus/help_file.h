// Help files: "data\help\item%02d", "data\help\skill%d" and "data\help\help%02d",
// 32 entries a file, each entry one chunk (items) or two (skills and help pages:
// the text, then a comma-separated list of related HelpIds). Every chunk ends
// with '*'. The files come from outside the program and are read defensively.
#pragma once
#include <cstdio>

class CWindow;

namespace help {

enum class Family { kItem, kSkill, kPage };

constexpr int kEntriesPerFile = 32;
constexpr int kTextBufferSize = 512;   // a reading screen's text buffer
constexpr int kTextLimit = 500;        // bytes a chunk may hold before its '*'
constexpr int kMaxRelated = 8;
constexpr int kTokenLimit = 60;        // bytes read for one related id
constexpr int kRelatedCountParam = 1;  // CWindow::params entry of the related count
constexpr int kRelatedParam = 7;       // CWindow::params entries 7..14: the related ids

extern const char kMissingText[];  // the file cannot be opened
extern const char kTooLongText[];  // a chunk of more than 500 bytes, or the file ended early

struct Entry {
  int relatedCount = 0;
  int related[kMaxRelated] = {};  // every token read, counted or not
};

// The file that holds entry n of a family, e.g. "data\help\help24" for page 775.
void FileName(Family family, int n, char* out, int size);

// Reads text chunk `wantedChunk` from an open stream into text (kTextBufferSize
// bytes), then, with readRelated, the related list that follows it. With
// addGaugeTopic, a list ended by '*' within its first 7 ids gets the action gauge
// topic appended. Never writes past text or the entry.
void ReadStream(std::FILE* file, int wantedChunk, bool readRelated, bool addGaugeTopic, char* text,
                Entry* entry);

// Reads entry n of its family's file; the related list for skills and help pages
// when readRelated is set (command skills, below 127, also get the action gauge topic).
void ReadEntry(Family family, int n, bool readRelated, char* text, Entry* entry);

// The set-up shared by the reading screens: mode = n, a new text buffer in buffers
// entry 0 holding entry n's text and, with readRelated, the count in params entry 1
// and the ids in params entries 7 to 14. The cursor is left to the caller.
void SetupReadingWindow(CWindow* window, Family family, int n, bool readRelated);

// Frees the text buffer of a reading screen; a second call frees nothing.
void FreeText(CWindow* window);

}  // namespace help
