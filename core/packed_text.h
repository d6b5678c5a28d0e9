// Texts packed three bytes to a 32-bit word (hero names in saves, event texts).
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

// Longest text a reader takes back, in bytes before the terminator.
constexpr int kPackedTextReadLimit = 501;
// Words a reader consumes at most (positions 0, 3, ... below 500).
constexpr int kPackedTextMaxReadWords = 167;

// Writes the packed words of a zero-terminated text at the file's position.
void WritePackedText(const char* text, FILE* file);

// Reads packed words into text (bufferSize bytes, at least 1) and terminates it.
// Always consumes the same words whatever the buffer's size: up to the word that
// holds the terminator, or 167 words. Bytes beyond the buffer are dropped.
void ReadPackedText(char* text, FILE* file, size_t bufferSize = kPackedTextReadLimit);

// The same packing on words in memory (the content tools and tests use these).
std::vector<int32_t> PackText(const char* text);
// Reads from words[*pos...]; a word past the end counts as -1, as in a file.
void UnpackText(const std::vector<int32_t>& words, size_t* pos, char* text, size_t bufferSize);
