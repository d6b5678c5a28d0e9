/* Loudest sample of a stretch of raw 16-bit little-endian PCM, as written by
 * SDL's disk audio driver. Usage: audio_level FILE FROM_BYTE TO_BYTE
 * Prints the peak absolute sample value (0 for silence). */
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
  if (argc != 4) {
    fprintf(stderr, "usage: audio_level FILE FROM_BYTE TO_BYTE\n");
    return 2;
  }
  FILE* f = fopen(argv[1], "rb");
  if (!f) {
    perror(argv[1]);
    return 2;
  }
  long from = atol(argv[2]) & ~3L, to = atol(argv[3]);
  if (fseek(f, from, SEEK_SET) != 0) {
    fclose(f);
    printf("0\n");
    return 0;
  }
  int peak = 0;
  unsigned char b[2];
  for (long at = from; at + 2 <= to && fread(b, 1, 2, f) == 2; at += 2) {
    int v = (short)(b[0] | b[1] << 8);
    if (v < 0) v = -v;
    if (v > peak) peak = v;
  }
  fclose(f);
  printf("%d\n", peak);
  return 0;
}
