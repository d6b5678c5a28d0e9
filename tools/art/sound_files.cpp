/*
 * Turns mono float samples into complete sound files held in memory, either uncompressed 16-bit
 * WAV or Ogg Vorbis. The WAV path writes a fixed 44-byte header and then the samples, building its
 * little-endian fields from small byte helpers. The Vorbis path is a pipeline: samples go into the
 * analysis state, come back as blocks, become packets, and are packed into Ogg pages that are
 * appended to the caller's buffer.
 */
#include "tools/art/sound_files.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>

namespace art {

namespace {

void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}
// Low half first, so 0x11223344 is written as 44 33 22 11, the little-endian order RIFF needs.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
void PutTag(std::vector<uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(tag[i]));
}

}  // namespace

std::vector<uint8_t> EncodeWav16(const std::vector<float>& samples, int rate) {
  const uint32_t dataBytes = uint32_t(samples.size() * 2);
  std::vector<uint8_t> out;
  out.reserve(44 + dataBytes);
  PutTag(out, "RIFF");
  // RIFF counts what follows its first 8 bytes: the remaining 36 header bytes plus the samples.
  Put32(out, 36 + dataBytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // mono
  Put32(out, uint32_t(rate));
  Put32(out, uint32_t(rate) * 2);  // bytes per second
  Put16(out, 2);                   // block align
  Put16(out, 16);                  // bits per sample
  PutTag(out, "data");
  Put32(out, dataBytes);
  for (float s : samples) {
    // Scaling by 32767 keeps both ends within int16_t: 1.0 gives 32767 and -1.0 gives -32767.
    long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    Put16(out, uint32_t(int16_t(v)) & 0xFFFF);
  }
  return out;
}

bool EncodeOggVorbis(const std::vector<float>& samples, int rate, float quality, int serial,
                     std::vector<uint8_t>* out, std::string* error) {
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, 1, rate, quality) != 0) {
    vorbis_info_clear(&vi);
    *error = "the Vorbis encoder refuses " + std::to_string(rate) + " Hz at this quality";
    return false;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, serial);

  auto emitPage = [&](const ogg_page& page) {
    out->insert(out->end(), page.header, page.header + page.header_len);
    out->insert(out->end(), page.body, page.body + page.body_len);
  };
  ogg_packet header, comments, codebooks;
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codebooks);
  ogg_page page;
  // The audio starts on a fresh page, as players expect.
  while (ogg_stream_flush(&os, &page) != 0) emitPage(page);

  const size_t chunk = 1024;
  size_t pos = 0;
  bool done = false, ended = false;
  while (!done) {
    if (ended) {
      // Everything was handed over and flushed without an end page: nothing more will come.
      break;
    }
    if (pos < samples.size()) {
      size_t n = std::min(chunk, samples.size() - pos);
      float** buffer = vorbis_analysis_buffer(&vd, int(n));
      for (size_t i = 0; i < n; ++i) buffer[0][i] = std::clamp(samples[pos + i], -1.0f, 1.0f);
      vorbis_analysis_wrote(&vd, int(n));
      pos += n;
    } else {
      // Writing zero samples tells the encoder that the input has ended, so the loop below drains
      // its last blocks and the final packet carries the end-of-stream mark. Empty input comes
      // here on the first pass.
      vorbis_analysis_wrote(&vd, 0);
      ended = true;
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&vd, &packet)) {
        ogg_stream_packetin(&os, &packet);
        while (ogg_stream_pageout(&os, &page) != 0) {
          emitPage(page);
          if (ogg_page_eos(&page)) done = true;
        }
      }
    }
  }
  // Torn down in the reverse order of setup; vi goes last because vd was initialised from it.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return true;
}

}  // namespace art
